// What every data window writes back on a save: only the columns the user typed into. A stored amount
// the field shows rounded, or a stored date-time the field shows as a day, keeps its exact stored value
// when the user saves another field of the row.
#include "FakeHost.h"
#include "SignedOnUser.h"
#include "ui/banking/TBankMain1.h"
#include "ui/banking/TCredCard1.h"

#include <QAction>
#include <QLineEdit>
#include <QtTest>

#include <memory>

using namespace tb;

namespace {
// 0.30000000000000004: a field shows it as 0.30, which written back would be stored as 0.3.
const double kOddAmount = 0.1 + 0.2;
// A date field shows the day only: written back, the time of day would be lost.
const QString kStampWithTime = QStringLiteral("2023-04-05 13:45:10");
}  // namespace

class TstDataWindow final : public QObject {
    Q_OBJECT
private slots:
    void untouchedColumnsKeepTheirStoredValues_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("typedColumn");
        QTest::addColumn<QStringList>("amountColumns");
        QTest::addColumn<QStringList>("dateColumns");
        QTest::newRow("bank account, description typed")
            << "bank" << "BKDESC" << QStringList{"BKBALNCE"} << QStringList{"BKCRTDATE"};
        QTest::newRow("credit card, description typed")
            << "card" << "CREDDESC" << QStringList{"CRBALNCE", "CRMAXAMT"} << QStringList{"CREXPDATE"};
        QTest::newRow("credit card, name typed")
            << "card" << "CREDCDNAME" << QStringList{"CRBALNCE", "CRMAXAMT"} << QStringList{"CREXPDATE"};
    }
    void untouchedColumnsKeepTheirStoredValues() {
        QFETCH(QString, window);
        QFETCH(QString, typedColumn);
        QFETCH(QStringList, amountColumns);
        QFETCH(QStringList, dateColumns);
        tbtest::SignedOnUser f;
        FakeHost host;
        std::unique_ptr<TDataWindow> w;
        QString table;
        if (window == "bank") {
            f.seed.bankAccount({.account = "9", .balance = kOddAmount, .created = kStampWithTime});
            w = std::make_unique<TBankMain1>(f.state, host);
            table = "BankAccounts";
        } else {
            f.seed.card({.number = "4111", .balance = kOddAmount, .limit = kOddAmount, .expires = kStampWithTime});
            w = std::make_unique<TCredCard1>(f.state, host);
            table = "CreditCards";
        }
        w->setAsker(&f.ask);
        w->show();
        auto* typed = qobject_cast<QLineEdit*>(w->fieldWidget(typedColumn));
        QVERIFY(typed);
        QTest::keyClicks(typed, " typed");
        w->navigatorAction(TDataWindow::Nav::Post)->trigger();
        QVERIFY2(f.ask.shown.isEmpty(), qPrintable(f.ask.shown.join('\n')));

        const auto stored = [&](const QString& column) {
            return f.scalar(QString("SELECT \"%1\" FROM \"%2\"").arg(column, table));
        };
        QVERIFY(stored(typedColumn).toString().endsWith(" typed"));
        for (const QString& column : amountColumns) {
            const double value = stored(column).toDouble();
            // Exactly, not to the cent: QCOMPARE would take 0.3 for it.
            QVERIFY2(value == kOddAmount, qPrintable(column + " = " + QString::number(value, 'g', 17)));
        }
        for (const QString& column : dateColumns) QCOMPARE(stored(column).toString(), kStampWithTime);
        w->close();
    }
};

QTEST_MAIN(TstDataWindow)
#include "tst_datawindow.moc"
