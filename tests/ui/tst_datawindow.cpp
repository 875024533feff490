// What every data window shares. On a save only the columns the user typed into are written: a stored
// amount the field shows rounded, or a stored date-time the field shows as a day, keeps its exact stored
// value when the user saves another field of the row. Amounts show in one format and are read back as
// shown; the tool rows look alike; grid columns open wide enough for their headings and values.
#include "FakeHost.h"
#include "NoLauncher.h"
#include "SignedOnUser.h"
#include "core/shell/Format.h"
#include "core/shell/WinSizes.h"
#include "core/utilities/SetOptions.h"
#include "ui/banking/TBankMain1.h"
#include "ui/banking/TCredCard1.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"
#include "ui/main/WindowRegistry.h"

#include <QAction>
#include <QHeaderView>
#include <QLineEdit>
#include <QLabel>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include <memory>

using namespace tb;

Q_DECLARE_METATYPE(tb::Command)

namespace {
// 0.30000000000000004: a field shows it as 0.30, which written back would be stored as 0.3.
const double kOddAmount = 0.1 + 0.2;
// A date field shows the day only: written back, the time of day would be lost.
const QString kStampWithTime = QStringLiteral("2023-04-05 13:45:10");
// A data window as the main window makes it for its command.
struct MadeWindow {
    tbtest::SignedOnUser f;
    FakeHost host;
    WinSizes sizes{f.state};
    SetOptions options{f.state};
    NoLauncher launcher;
    std::unique_ptr<TSecondaryWindow> made;

    explicit MadeWindow(Command command) {
        for (const WindowMaker& maker : windowMakers())
            if (maker.command == command) made.reset(maker.make({f.state, host, f.ask, sizes, options, launcher, nullptr}));
    }
    TDataWindow* window() const { return qobject_cast<TDataWindow*>(made.get()); }
};

// The windows over one table (the transaction windows apart).
void maintenanceWindowRows() {
    QTest::addColumn<Command>("command");
    QTest::newRow("Bank Accounts") << Command::BankAccounts;
    QTest::newRow("Credit Cards") << Command::CreditCards;
    QTest::newRow("Payer / Payee") << Command::PayerPayee;
    QTest::newRow("Expense Types") << Command::ExpenseTypes;
    QTest::newRow("Income Types") << Command::IncomeTypes;
    QTest::newRow("Investment Types") << Command::InvestTypes;
    QTest::newRow("Investment Accounts") << Command::InvestAccounts;
}

void dataWindowRows() {
    maintenanceWindowRows();
    QTest::newRow("Expense Transactions") << Command::ExpenseTransactions;
    QTest::newRow("Income Transactions") << Command::IncomeTransactions;
    QTest::newRow("Investment Transactions") << Command::InvestTransactions;
}

}  // namespace

class TstDataWindow final : public QObject {
    Q_OBJECT
private slots:
    // The delete button and every other button of a tool row: one builder, one look (the icon with its
    // word beside it at the tool-bar size, and a hint); adding a row is the navigator's "+" everywhere.
    void oneToolRowLook_data() { dataWindowRows(); }
    void oneToolRowLook() {
        QFETCH(Command, command);
        MadeWindow m(command);
        TDataWindow* w = m.window();
        QVERIFY(w);
        QVERIFY(w->deleteButton);
        QCOMPARE(w->deleteButton->objectName(), QString("DeleteBtn"));
        QCOMPARE(w->deleteButton->text(), QString("Delete"));
        const int iconSide = w->style()->pixelMetric(QStyle::PM_ToolBarIconSize, nullptr, w);
        // The tool row's buttons: the delete button's siblings (the navigator's are its own, in its bar).
        for (QToolButton* b : w->deleteButton->parentWidget()->findChildren<QToolButton*>(Qt::FindDirectChildrenOnly)) {
            QVERIFY2(!b->icon().isNull(), qPrintable(b->objectName()));
            QVERIFY2(!b->text().isEmpty(), qPrintable(b->objectName()));
            QVERIFY2(!b->toolTip().isEmpty(), qPrintable(b->objectName()));
            QCOMPARE(b->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
            QCOMPARE(b->iconSize(), QSize(iconSide, iconSide));
        }
        if (QAction* add = w->navigatorAction(TDataWindow::Nav::Insert)) QCOMPARE(add->text(), QString("+"));
    }

    // The stamps of the row shown can be read: where the window has them, each label shows its whole text.
    void stampsShowWhole_data() {
        maintenanceWindowRows();
        QTest::newRow("User Maintenance") << Command::UserMaintenance;
    }
    void stampsShowWhole() {
        QFETCH(Command, command);
        MadeWindow m(command);
        TDataWindow* w = m.window();
        QVERIFY(w);
        if (!w->createdLabel) QSKIP("the window shows no stamps");
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Measured with the widest stamp a row can carry, not the empty one this window shows.
        const QString late = shortDateLongTime(QDateTime(QDate(2000, 12, 28), QTime(23, 58, 58)));
        for (QLabel* l : {w->createdLabel, w->updatedLabel}) {
            QVERIFY2(l->isVisible(), qPrintable(l->objectName()));
            const QString widest = l->text() + late;
            QVERIFY2(l->width() >= l->fontMetrics().horizontalAdvance(widest),
                     qPrintable(QStringLiteral("%1: %2 of %3 pixels").arg(widest).arg(l->width()).arg(l->fontMetrics().horizontalAdvance(widest))));
        }
        w->close();
    }

    // Each shown column opens as wide as its heading, and a money, price or date column as its widest value.
    void gridColumnsShowHeadingsAndValuesWhole_data() {
        dataWindowRows();
        QTest::newRow("Investment Summary") << Command::InvestSummary;
    }
    void gridColumnsShowHeadingsAndValuesWhole() {
        QFETCH(Command, command);
        MadeWindow m(command);
        TDataWindow* w = m.window();
        QVERIFY(w && w->grid);
        const QFontMetrics headingFont = w->grid->horizontalHeader()->fontMetrics();
        const QFontMetrics cellFont = w->grid->fontMetrics();
        const QDateTime late(QDate(2000, 12, 28), QTime(23, 58, 58));
        for (int c = 0; c < w->gridModel()->columnCount(); ++c) {
            if (w->grid->isColumnHidden(c)) continue;
            const GridColumn& def = w->gridModel()->columnAt(c);
            const int width = w->grid->columnWidth(c);
            QVERIFY2(width > headingFont.horizontalAdvance(def.header) + 8, qPrintable(def.header));
            QString widest;
            if (def.format == GridColumn::Money && def.picture.isEmpty()) widest = moneyText(999999999.99);
            if (def.format == GridColumn::Date) widest = shortDate(late.date());
            if (def.format == GridColumn::DateTime) widest = shortDateLongTime(late);
            if (def.chars > 0) widest = QString(def.chars, QLatin1Char('n'));
            QVERIFY2(width > cellFont.horizontalAdvance(widest) + 4, qPrintable(def.header + ": " + widest));
        }
    }

    // A grid cell, a field and a typed amount agree: grouped with two decimals, and taken back as shown.
    void cellsShowTheOneMoneyFormat_data() {
        QTest::addColumn<int>("format");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("shown");
        QTest::newRow("amount") << int(GridColumn::Money) << 5000.0 << "5,000.00";
        QTest::newRow("negative") << int(GridColumn::Money) << -1000.0 << "-1,000.00";
        QTest::newRow("nothing left") << int(GridColumn::Money) << -0.001 << "0.00";
        QTest::newRow("whole price") << int(GridColumn::Price) << 20.0 << "20.00";
        QTest::newRow("price with cents") << int(GridColumn::Price) << 20.25 << "20.25";
    }
    void cellsShowTheOneMoneyFormat() {
        QFETCH(int, format);
        QFETCH(double, value);
        QFETCH(QString, shown);
        const GridColumn column{"Amount", "X", GridColumn::Format(format)};
        QCOMPARE(TGridModel::formatValue(column, value), shown);
    }

    void amountFieldsShowAndTakeGroupedAmounts() {
        tbtest::SignedOnUser f;
        FakeHost host;
        f.seed.card({.number = "4111", .balance = 5000.0, .limit = 12000.0});
        TCredCard1 w(f.state, host);
        w.setAsker(&f.ask);
        w.show();
        auto* limit = qobject_cast<QLineEdit*>(w.fieldWidget("CRMAXAMT"));
        QVERIFY(limit);
        QCOMPARE(limit->text(), QString("12,000.00"));
        QCOMPARE(qobject_cast<QLineEdit*>(w.fieldWidget("CRBALNCE"))->text(), QString("5,000.00"));
        limit->selectAll();
        QTest::keyClicks(limit, "6,500.50");
        w.navigatorAction(TDataWindow::Nav::Post)->trigger();
        QVERIFY2(f.ask.shown.isEmpty(), qPrintable(f.ask.shown.join('\n')));
        QCOMPARE(f.scalar("SELECT CRMAXAMT FROM CreditCards").toDouble(), 6500.5);
        QCOMPARE(limit->text(), QString("6,500.50"));
        w.close();
    }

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
