// The investment history window driven through its widgets: opened for a holding from the transaction
// window's history button, it shows the holding's latest row with its transactions beneath; the chart
// button and a typed price record a price point that the grid, the summary and the account follow; a wrong
// fraction says so as it is typed; the latest-rows button and the reason filter narrow the rows.
#include "WindowTestUser.h"
#include "core/investments/InvestPosting.h"
#include "core/investments/InvestPrice.h"
#include "core/shell/AppState.h"
#include "core/shell/MainCommands.h"
#include "core/shell/WinSizes.h"
#include "storage/Columns.h"
#include "storage/TableCursor.h"
#include "ui/investments/TInvstFind1.h"
#include "ui/investments/TInvstHist1.h"
#include "ui/investments/TInvstHistView1.h"
#include "ui/investments/TInvstTrn1.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace tb;
namespace H = tb::col::InvestHistory;

namespace {

struct Fixture : tbtest::WindowTestUser {
    Fixture() {
        Database db = open();
        db.run("INSERT INTO InvestAccounts (VAUSER, VABOOKID, VACOMPANY, VAACCOUNT, VABALNCE, VASTATUS, VAMNYMKBALC) "
               "VALUES ('bob', '*BROKERS', 'Granite Brokerage', 'BR-1', 0, 'A', 0)");
        for (const auto& [name, symbol, day, quantity] :
             {std::tuple{"Cedar Fund", "CDF", "2021-01-10", 100.0}, std::tuple{"Cedar Fund", "CDF", "2021-02-10", 50.0},
              std::tuple{"Oak Corp", "OAK", "2021-03-10", 10.0}}) {
            InvestTransaction t;
            t.reason = QStringLiteral("Purchase");
            t.name = QString::fromUtf8(name);
            t.symbol = QString::fromUtf8(symbol);
            t.account = QStringLiteral("BR-1");
            t.quantity = quantity;
            t.price = 10;
            t.date = QDateTime(QDate::fromString(QString::fromUtf8(day), Qt::ISODate), QTime(0, 0));
            if (!InvestPosting(db, state).post(t).ok) qWarning("purchase refused");
        }
        sizes.OpenWinSizes();
    }
    QVariant scalar(const QString& sql) { return open().scalar(sql); }
};

using tbtest::navAction;

using tbtest::retype;

}  // namespace

class TstInvestHistWindow : public QObject {
    Q_OBJECT
private slots:
    void pricePointForHoldingOfTransactionWindow() {
        Fixture f;
        TInvstTrn1 trn(f.state, f.host, &f.sizes);
        trn.setAsker(&f.ask);
        trn.show();
        QVERIFY(QTest::qWaitForWindowExposed(&trn));
        navAction(trn.navigator, "|<")->trigger();
        // The transaction window's history button shows the holding's history beside it; its navigator
        // steps through the transactions and the rows follow; its price history button asks for the
        // history window of the holding.
        QVERIFY(trn.historyButton->isEnabled());
        trn.historyButton->click();
        TInvstHistView1* view = trn.historyView();
        QVERIFY(view && view->isVisible());
        QCOMPARE(view->windowTitle(), QStringLiteral("Investment History Transactions"));
        QCOMPARE(view->grid->gridModel()->rowCount(), 2);
        navAction(view->navigator, ">|")->trigger();
        QCOMPARE(trn.nameList->currentText(), QStringLiteral("Oak Corp"));
        QCOMPARE(view->grid->gridModel()->rowCount(), 1);
        QCOMPARE(view->statusText->text(), QString());
        navAction(view->navigator, "|<")->trigger();
        view->priceHistoryButton->click();
        QCOMPARE(f.host.openedWindows.size(), 1);
        const auto [command, subject] = f.host.openedWindows.front();
        QCOMPARE(command, Command::InvestHistory);
        QCOMPARE(subject.kind, QStringLiteral("holding"));
        QCOMPARE(subject.key, QStringLiteral("Cedar Fund"));
        trn.close();
        QVERIFY(!view->isVisible());

        TInvstHist1 w(f.state, f.host, &f.sizes);
        w.setAsker(&f.ask);
        w.openFor(subject);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Investment History"));
        QCOMPARE(w.form().lineEdit(H::VHNAME)->text(), QStringLiteral("Cedar Fund"));
        QCOMPARE(w.form().lineEdit(H::VHPQTY)->text().toDouble(), 150.0);
        QCOMPARE(w.transactionsGrid->gridModel()->rowCount(), 2);
        // A purchase's row is only shown.
        QVERIFY(w.priceEdit->isReadOnly());

        w.chartButton->click();
        QVERIFY(!w.priceEdit->isReadOnly());
        QCOMPARE(w.form().lineEdit(H::VHTRANTYPE)->text(), QStringLiteral("Chart"));
        QTest::keyClicks(w.fractionEdit, "1/x");
        QCOMPARE(f.ask.shown.last(), kFractionDigits);
        retype(w.fractionEdit, "");
        retype(w.priceEdit, "12");
        navAction(w.navigator, "Post")->trigger();
        QVERIFY2(!w.rules().cursor()->isEditing(), qPrintable(f.ask.shown.join('\n')));
        QCOMPARE(w.form().lineEdit(H::VHTRANTYPE)->text(), QStringLiteral("Chart"));
        QCOMPARE(w.form().lineEdit(H::VHAMOUNT)->text(), QStringLiteral("1,800.00"));
        QCOMPARE(w.grid->gridModel()->rowCount(), 4);
        QCOMPARE(f.scalar("SELECT VSAMOUNT FROM InvestSummary WHERE VSNAME = 'Cedar Fund'").toDouble(), 1800.0);
        QCOMPARE(f.scalar("SELECT VABALNCE FROM InvestAccounts WHERE VAACCOUNT = 'BR-1'").toDouble(), 1900.0);

        // One latest row per holding; then the price points alone.
        w.latestButton->click();
        QCOMPARE(w.grid->gridModel()->rowCount(), 2);
        w.latestButton->click();
        const int chart = w.reasonFilterList->findText(QStringLiteral("Chart"));
        w.reasonFilterList->setCurrentIndex(chart);
        emit w.reasonFilterList->activated(chart);
        QCOMPARE(w.grid->gridModel()->rowCount(), 1);
        w.close();
    }

    // The transaction window's find window: a number, a company's first letters and a month each order the
    // list and move it; a text that matches nothing says so and leaves the row.
    void findTransactions() {
        Fixture f;
        TInvstTrn1 w(f.state, f.host, &f.sizes);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.findButton->click();
        TInvstFind1* find = w.findWindow();
        QVERIFY(find && find->isVisible());
        QCOMPARE(find->windowTitle(), QStringLiteral("Find Investments"));
        const auto search = [&](FindBy by, const QString& text) {
            QLineEdit* field = find->fields[size_t(by)];
            field->setText(QString());
            QTest::keyClicks(field, text);
            find->check(by);
            find->okButton->click();
        };
        search(FindBy::Number, "2");
        QCOMPARE(w.numberEdit->text(), QStringLiteral("2"));
        QVERIFY(w.sortButtons[0]->isChecked());
        search(FindBy::Date, "2021/03");
        QCOMPARE(w.nameList->currentText(), QStringLiteral("Oak Corp"));
        QVERIFY(w.sortButtons[1]->isChecked());
        search(FindBy::Company, "Gran");
        QVERIFY(w.sortButtons[2]->isChecked());
        QCOMPARE(w.numberEdit->text(), QStringLiteral("1"));
        search(FindBy::Name, "Zinc");
        QCOMPARE(find->statusText->text(), kFindNothing.arg(QStringLiteral("Zinc")));
        QCOMPARE(w.numberEdit->text(), QStringLiteral("1"));
        w.close();
    }
};

QTEST_MAIN(TstInvestHistWindow)
#include "tst_investhistwindow.moc"
