// The investment inquiries driven through their widgets: a day picked on the calendar or typed, the result
// window each OK opens with the holdings, the totals by the grouping chosen and the pie; one account's
// holdings by their value; a day that is not on the calendar refused before anything opens; the archived
// history browsed with its holding's transactions beside it, narrowed, searched and a row deleted.
#include "TestDb.h"
#include "WindowTestUser.h"
#include "core/inquiries/InvestOnDay.h"
#include "core/shell/MainCommands.h"
#include "storage/Columns.h"
#include "ui/inquiries/TInvstAHQ1.h"
#include "ui/inquiries/TInvstOnDay1.h"
#include "ui/investments/TInvstFind1.h"
#include "ui/inquiries/TInvstProgress1.h"
#include "ui/shell/TChartView.h"
#include "ui/shell/TDataGrid.h"

#include <QCalendarWidget>
#include <QChart>
#include <QChartView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

using namespace tb;
namespace H = col::InvestHistory;
namespace V = col::InvestAccounts;

namespace {

// Puts two live rows in account A-1 and two archived Growth Fund rows in B-2, the later one worth
// 0 from 1 June. It also adds two names to the investment summary and two accounts.
void seed(tbtest::WindowTestUser& f) {
    Database db = f.open();
    // The lambda takes the table name, so the InvestHistory column names are used for the archive
    // table as well.
    const auto row = [&](const QString& table, const QString& account, const QString& name, const QString& type, const QString& day, double amount) {
        tbtest::TestDb::insert(db, table, {{H::VHUSER, "bob"}, {H::VHACCOUNT, account}, {H::VHNAME, name}, {H::VHTYPE, type},
                                           {H::VHYRMNTHDY, day}, {H::VHAMOUNT, amount}});
    };
    row(H::kTable, "A-1", "Harbor Bond", "Bond", "20240201", 500);
    row(H::kTable, "A-1", "Cedar Index", "Fund", "20240301", 1500.5);
    row(col::InvestHistArch::kTable, "B-2", "Growth Fund", "Fund", "20240115", 250);
    row(col::InvestHistArch::kTable, "B-2", "Growth Fund", "Fund", "20240601", 0);
    for (const char* name : {"Cedar Index", "Harbor Bond"})
        tbtest::TestDb::insert(db, col::InvestSummary::kTable, {{col::InvestSummary::VSUSER, "bob"}, {col::InvestSummary::VSNAME, name}});
    for (const char* account : {"A-1", "B-2"})
        tbtest::TestDb::insert(db, V::kTable, {{V::VAUSER, "bob"}, {V::VAACCOUNT, account}, {V::VABOOKID, "*HOME"}, {V::VACOMPANY, "Granite"}});
}

}  // namespace

// Each slot builds and seeds its own user. The selection windows only ask the host to open a
// result window, so each test builds the result window itself and feeds it the recorded argument.
class TstInvestInquiryWindows final : public QObject {
    Q_OBJECT

private slots:
    void summaryOnADay() {
        tbtest::WindowTestUser f;
        seed(f);
        TInvstOnDaySel1 select(f.state, f.host, false);
        select.setAsker(&f.ask);
        select.show();
        QVERIFY(QTest::qWaitForWindowExposed(&select));
        QCOMPARE(select.windowTitle(), QStringLiteral("Investment Summary Inquiry"));
        // The selection opens on the current year.
        QCOMPARE(select.yearEdit->text(), QString::number(QDate::currentDate().year()));
        // A day picked on the calendar fills the fields.
        select.calendar->setSelectedDate(QDate(2024, 3, 15));
        // setSelectedDate does not emit clicked, so the test emits it to run the window's handler.
        emit select.calendar->clicked(QDate(2024, 3, 15));
        // The month and day fields are filled without leading zeros.
        QCOMPARE((QStringList{select.yearEdit->text(), select.monthEdit->text(), select.dayEdit->text()}), (QStringList{"2024", "3", "15"}));
        // The click lands on the radio mark, as in the other tests; button 0 groups by type.
        QTest::mouseClick(select.groupingButtons[0], Qt::LeftButton, {}, QPoint(8, select.groupingButtons[0]->height() / 2));
        QTest::mouseClick(select.okButton, Qt::LeftButton);
        QCOMPARE(f.host.openedWindows.size(), 1);
        QCOMPARE(f.host.openedWindows[0].first, Command::InvestDayResult);

        TInvstOnDay1 result(f.state, f.host, false);
        result.setAsker(&f.ask);
        result.openFor(f.host.openedWindows[0].second);
        result.show();
        QVERIFY(QTest::qWaitForWindowExposed(&result));
        // 2,250.50 = 500 + 1500.5 + 250; on 15 March the archived Growth Fund is still worth 250.
        QCOMPARE(result.totalLabel->text(), QStringLiteral("Total: 2,250.50"));
        QAbstractItemModel* groups = result.groupGrid->model();
        // The three rows are Bond, Fund and the total row; Fund is 1500.5 + 250 = 1750.5.
        QCOMPARE(groups->rowCount(), 3);
        QCOMPARE(groups->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Type"));
        QCOMPARE(groups->index(1, 0).data().toString(), QStringLiteral("Fund"));
        QCOMPARE(groups->index(1, 1).data().toString(), QStringLiteral("1750.5"));
        // The three holdings are Harbor Bond, Cedar Index and Growth Fund.
        QCOMPARE(result.holdingGrid->model()->rowCount(), 3);
        auto* pie = qobject_cast<QPieSeries*>(result.chart->view()->chart()->series().value(0));
        QVERIFY(pie);
        // There are two slices, one per type; the total row gets none.
        QCOMPARE(pie->count(), 2);
        QCOMPARE(result.chart->view()->chart()->title(), QStringLiteral("Investment Distribution"));

        // 31 February is refused in the selection window; nothing more opens.
        tbtest::retype(select.monthEdit, QStringLiteral("2"));
        tbtest::retype(select.dayEdit, QStringLiteral("31"));
        QTest::mouseClick(select.okButton, Qt::LeftButton);
        QVERIFY(f.ask.shown.last().contains(QStringLiteral("calendar")));
        // An empty day gets its own message, kInvestDayMissing.
        tbtest::retype(select.dayEdit, QString());
        QTest::mouseClick(select.okButton, Qt::LeftButton);
        QCOMPARE(f.ask.shown.last(), kInvestDayMissing);
        // Neither rejected OK opens a window.
        QCOMPARE(f.host.openedWindows.size(), 1);
    }

    // This selection is for one account; its list holds the two seeded accounts.
    void oneAccountByAmount() {
        tbtest::WindowTestUser f;
        seed(f);
        TInvstOnDaySel1 select(f.state, f.host, true);
        select.setAsker(&f.ask);
        select.show();
        QVERIFY(QTest::qWaitForWindowExposed(&select));
        QCOMPARE(select.accountList->count(), 2);
        QCOMPARE(select.groupingButtons[2]->text(), QStringLiteral("Investment Amount"));
        tbtest::retype(select.yearEdit, QStringLiteral("2024"));
        tbtest::retype(select.monthEdit, QStringLiteral("4"));
        tbtest::retype(select.dayEdit, QStringLiteral("1"));
        QTest::mouseClick(select.groupingButtons[2], Qt::LeftButton, {}, QPoint(8, select.groupingButtons[2]->height() / 2));
        QTest::mouseClick(select.okButton, Qt::LeftButton);
        QCOMPARE(f.host.openedWindows.size(), 1);
        QCOMPARE(f.host.openedWindows[0].first, Command::InvestAccountDayResult);
        // With the account list left as it opened, the argument's key is A-1.
        QCOMPARE(f.host.openedWindows[0].second.key, QStringLiteral("A-1"));

        TInvstOnDay1 result(f.state, f.host, true);
        result.setAsker(&f.ask);
        result.openFor(f.host.openedWindows[0].second);
        result.show();
        QVERIFY(QTest::qWaitForWindowExposed(&result));
        QAbstractItemModel* groups = result.groupGrid->model();
        QCOMPARE(groups->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Amount"));
        QCOMPARE(groups->index(0, 0).data().toString(), QStringLiteral("A-1"));
        // 2000.5 = 500 + 1500.5; B-2's archived rows stay out.
        QCOMPARE(groups->index(0, 1).data().toString(), QStringLiteral("2000.5"));
        QAbstractItemModel* holdings = result.holdingGrid->model();
        QCOMPARE(holdings->rowCount(), 2);
        // The name column is found by its header text; it stays -1 if no header matches.
        int name = -1;
        for (int c = 0; c < holdings->columnCount(); ++c)
            if (holdings->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Investment Name")) name = c;
        QCOMPARE(holdings->index(0, name).data().toString(), QStringLiteral("Harbor Bond"));  // the smaller first
    }

    // One investment's progress, then an account's; a run with nothing in it says so in place of the chart.
    void progress() {
        tbtest::WindowTestUser f;
        seed(f);
        TInvstProgressSel1 select(f.state, f.host, ProgressOf::Investment);
        select.setAsker(&f.ask);
        select.show();
        QVERIFY(QTest::qWaitForWindowExposed(&select));
        QCOMPARE(select.windowTitle(), QStringLiteral("Investments Progress Inquiry Selection"));
        QCOMPARE(select.subjectList->count(), 2);
        QCOMPARE(select.fromMonthList->currentIndex(), 0);
        tbtest::retype(select.fromYearEdit, QStringLiteral("2024"));
        tbtest::retype(select.toYearEdit, QStringLiteral("2024"));
        select.toMonthList->setCurrentIndex(11);
        select.subjectList->setCurrentIndex(select.subjectList->findText(QStringLiteral("Harbor Bond")));
        QTest::mouseClick(select.okButton, Qt::LeftButton);
        QCOMPARE(f.host.openedWindows.size(), 1);
        QCOMPARE(f.host.openedWindows[0].first, Command::InvestProgressResult);

        TInvstProgress1 result(f.state, f.host, ProgressOf::Investment);
        result.setAsker(&f.ask);
        result.openFor(f.host.openedWindows[0].second);
        result.show();
        QVERIFY(QTest::qWaitForWindowExposed(&result));
        // Harbor Bond has one history row in 2024.
        QCOMPARE(result.rowGrid->model()->rowCount(), 1);
        QChart* chart = result.chart->view()->chart();
        QCOMPARE(chart->title(), QStringLiteral("Harbor Bond"));
        QCOMPARE(chart->series().size(), 2);  // the account's line with its squares
        // Opened again for a run without rows: the old chart goes, the window says why.
        result.openFor(ProgressChoice{"2030", 1, "2030", 2, "Harbor Bond"}.asSubject(kInvestProgressSubject));
        QCOMPARE(result.rowGrid->model()->rowCount(), 0);
        QCOMPARE(result.chart->view()->chart()->series().size(), 0);
        QVERIFY(result.statusText->text().contains(QStringLiteral("No history")));

        // This second window shows progress for account A-1 over 2024.
        TInvstProgress1 account(f.state, f.host, ProgressOf::Account);
        account.setAsker(&f.ask);
        account.openFor(ProgressChoice{"2024", 1, "2024", 12, "A-1"}.asSubject(kAccountProgressSubject));
        account.show();
        QVERIFY(QTest::qWaitForWindowExposed(&account));
        QAbstractItemModel* days = account.rowGrid->model();
        // Row 1 is 1 March, where A-1's holdings add up to 500 + 1500.5.
        QCOMPARE(days->rowCount(), 2);
        QCOMPARE(days->index(1, 1).data().toString(), QStringLiteral("2,000.50"));
    }

    // This test skips seed and writes its own archived history and transactions.
    void archivedHistoryBrowsed() {
        tbtest::WindowTestUser f;
        {
            Database db = f.open();
            namespace A = col::InvestHistArch;
            namespace TA = col::InvestTranArch;
            // One counter runs through both tables: history rows take 1 to 3 and transactions 4 to
            // 7. Days run 20240101 to 20240103, and only the first row has an empty query mark.
            int n = 0;
            for (const char* name : {"Growth Fund", "Growth Fund", "Oak Corp"})
                tbtest::TestDb::insert(db, A::kTable, {{A::VHUSER, "bob"}, {A::VHTRAN, QString("%1").arg(++n, 10)}, {A::VHCOMPANY, "Granite"},
                                                       {A::VHACCOUNT, "B-2"}, {A::VHNAME, name}, {A::VHDESC, "Sold out"},
                                                       {A::VHYRMNTHDY, "2024010" + QString::number(n)}, {A::VHQRYMARK, n == 1 ? "" : "*"}});
            for (const char* name : {"Growth Fund", "Growth Fund", "Growth Fund", "Oak Corp"})
                tbtest::TestDb::insert(db, TA::kTable, {{TA::VRUSER, "bob"}, {TA::VRTRAN, QString("%1").arg(++n, 10)}, {TA::VRCOMPANY, "Granite"},
                                                        {TA::VRACCOUNT, "B-2"}, {TA::VRNAME, name}});
        }
        TInvstAHQ1 w(f.state, f.host, &f.sizes);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Archived Investment Transaction History Inquiry"));
        QCOMPARE(w.grid->model()->rowCount(), 3);
        QCOMPARE(w.holdingLabel->text(), QStringLiteral("Growth Fund - Sold out"));
        // The three transactions are Growth Fund's, matching the first history row.
        QCOMPARE(w.transactionsGrid->model()->rowCount(), 3);
        // Nothing is typed here.
        QVERIFY(qobject_cast<QLineEdit*>(w.fieldWidget(col::InvestHistArch::VHDESC))->isReadOnly());
        // The insert action is hidden.
        QVERIFY(!w.navigatorAction(TDataWindow::Nav::Insert)->isVisible());

        // The transactions' own navigator moves their grid, not the history.
        w.transactionsNavigator->findChild<QAction*>(QStringLiteral("Last record"))->trigger();
        // The transactions' last record is row 2 of 3, while the history stays on row 0.
        QCOMPARE(w.transactionsGrid->currentIndex().row(), 2);
        QCOMPARE(w.grid->currentIndex().row(), 0);
        // Moving the history to Oak Corp reloads the transactions to its single row.
        w.navigatorAction(TDataWindow::Nav::Last)->trigger();
        QCOMPARE(w.holdingLabel->text(), QStringLiteral("Oak Corp - Sold out"));
        QCOMPARE(w.transactionsGrid->model()->rowCount(), 1);

        // The first click narrows the history to 2 of its 3 rows, and the second click brings all
        // 3 back.
        w.latestButton->click();
        QCOMPARE(w.grid->model()->rowCount(), 2);
        w.latestButton->click();
        QCOMPARE(w.grid->model()->rowCount(), 3);

        w.findButton->click();
        TInvstFind1* find = w.findWindow();
        QVERIFY(find && find->isVisible());
        QCOMPARE(find->windowTitle(), QStringLiteral("Find Investments in Archived History"));
        // Finding "Oak" by name selects the Oak Corp row and checks sort button 3.
        find->fields[size_t(FindBy::Name)]->setText(QStringLiteral("Oak"));
        find->check(FindBy::Name);
        find->okButton->click();
        QVERIFY(w.sortButtons[3]->isChecked());
        QCOMPARE(w.holdingLabel->text(), QStringLiteral("Oak Corp - Sold out"));

        // The prepared answer confirms the deletion prompt.
        f.ask.answers = {true};
        w.deleteButton->click();
        // The prompt names transaction 3, the selected Oak Corp row.
        QCOMPARE(f.ask.shown.last(), QStringLiteral("Do You want to Delete this Archived Investment Transacton - 3 ?"));
        QCOMPARE(w.grid->model()->rowCount(), 2);
        // Deleting the history row leaves all 4 archived transactions in place.
        QCOMPARE(f.open().scalar("SELECT count(*) FROM InvestTranArch").toInt(), 4);
        // Closing the history window also hides its find window.
        w.close();
        QVERIFY(!find->isVisible());
    }
};

// QTEST_MAIN makes the application object the widgets need and runs each slot.
QTEST_MAIN(TstInvestInquiryWindows)
#include "tst_investinquirywindows.moc"
