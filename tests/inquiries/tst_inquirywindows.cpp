// The inquiry windows driven through their widgets: the month at a glance recomputed on OK and with the
// excluded rows ticked in; a year's table, chart and status line, and the chart saved as a picture; the
// expense inquiry's selection opening a result window whose rows, groups and pie show what was entered.
#include "TestDb.h"
#include "WindowTestUser.h"
#include "core/inquiries/IncExpBreakdown.h"
#include "core/reports/MonthReport.h"
#include "core/shell/MainCommands.h"
#include "storage/Columns.h"
#include "ui/inquiries/TIncExpInquiry1.h"
#include "ui/inquiries/TQuickMonth1.h"
#include "ui/inquiries/TYearByMonth1.h"
#include "ui/shell/TChartView.h"
#include "ui/shell/TDataGrid.h"

#include <QChart>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPieSeries>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QtTest>

using namespace tb;
namespace I = col::Income;
namespace E = col::Expenses;

namespace {

// Writes every row as user "bob": three income rows, four expense rows and 700 filler expenses.
// One counter numbers the transactions of both tables, padded to width 10, so each row gets its
// own key.
void seed(tbtest::WindowTestUser& f) {
    Database db = f.open();
    int tran = 0;
    // Each income row keeps a gross amount and a separate net amount. The excluded flag is stored
    // as 1 or 0.
    const auto income = [&](const QString& month, double amount, double net, bool excluded) {
        tbtest::TestDb::insert(db, I::kTable,
                               {{I::INUSER, "bob"}, {I::INTRAN, QStringLiteral("%1").arg(++tran, 10)}, {I::INCKYRMNTH, month},
                                {I::INAMOUNT, amount}, {I::INNETAMT, net}, {I::INTYPE, "Salary"}, {I::INPAYER, "Acme"},
                                {I::INEXCLTOTL, excluded ? 1 : 0}});
    };
    // Each expense row's excluded flag goes into EXTOTLFLG as 1 or 0.
    const auto expense = [&](const QString& month, double amount, const QString& payee, bool excluded) {
        tbtest::TestDb::insert(db, E::kTable,
                               {{E::EXUSER, "bob"}, {E::EXTRAN, QStringLiteral("%1").arg(++tran, 10)}, {E::EXYRMNTH, month},
                                {E::EXAMOUNT, amount}, {E::EXPAYEE, payee}, {E::EXTYPE, "Household"}, {E::EXTOTLFLG, excluded ? 1 : 0}});
    };
    // March nets 830 and February 500, so the quick month for March shows 830 and the year shows
    // 1330. The excluded March row adds 40 once its box is ticked, giving 870.
    income("202403", 900, 830, false);
    income("202402", 600, 500, false);
    income("202403", 50, 40, true);
    // Only the 50.25 counts toward March until the excluded box is ticked, which adds the 100 for
    // 150.25. The year's difference is 1330 - 50.25 = 1279.75.
    expense("202403", 50.25, "Baker", false);
    expense("202403", 100, "Baker", true);
    // May and July fall after March, so the quick month ignores them. The year table counts them:
    // 50.25 + 150 + 300 = 500.25.
    expense("202405", 150, "Grocer", false);
    expense("202407", 300, "Garage", false);
    // Enough rows for the grid to read them a page at a time.
    for (int i = 0; i < 700; ++i) expense(QStringLiteral("2023%1").arg(1 + i % 12, 2, 10, QLatin1Char('0')), 1, "Many", false);
}

}  // namespace

// Each slot builds its own user and seeds it, so no slot depends on another's rows.
class TstInquiryWindows final : public QObject {
    Q_OBJECT

private slots:
    // The month list is zero-based, so index 2 is March and the year runs January to March.
    void quickMonth() {
        tbtest::WindowTestUser f;
        seed(f);
        TQuickMonth1 w(f.state, f.host);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        tbtest::retype(w.yearEdit, QStringLiteral("2024"));
        w.monthList->setCurrentIndex(2);
        QTest::mouseClick(w.okButton, Qt::LeftButton);
        QCOMPARE(w.monthHeading->text(), QStringLiteral("March"));
        QCOMPARE(w.yearHeading->text(), QStringLiteral("January To March"));
        // 830 is March's net amount, not the gross 900.
        QCOMPARE(w.monthIncomeEdit->text(), QStringLiteral("830"));
        QCOMPARE(w.yearIncomeEdit->text(), QStringLiteral("1330"));
        QCOMPARE(w.monthExpenseEdit->text(), QStringLiteral("50.25"));
        QCOMPARE(w.yearDifferenceEdit->text(), QStringLiteral("1279.75"));
        // Ticking the boxes changes nothing until OK is clicked again.
        w.withExcludedExpenseBox->setChecked(true);
        w.withExcludedIncomeBox->setChecked(true);
        QTest::mouseClick(w.okButton, Qt::LeftButton);
        QCOMPARE(w.monthExpenseEdit->text(), QStringLiteral("150.25"));
        QCOMPARE(w.monthIncomeEdit->text(), QStringLiteral("870"));
        // A letter in the year is reported through the asker as kReportYear.
        tbtest::retype(w.yearEdit, QStringLiteral("20x5"));
        QTest::mouseClick(w.okButton, Qt::LeftButton);
        QCOMPARE(f.ask.shown.last(), kReportYear);
        QCOMPARE(w.monthIncomeEdit->text(), QStringLiteral("870"));  // the figures of the last good year stay
    }

    // Unlike the quick month, this table uses gross income: 900 + 600 = 1500. The status line
    // reads 1,500 - 500.25 = 999.75.
    void yearByMonth() {
        tbtest::WindowTestUser f;
        seed(f);
        TYearByMonth1 w(f.state, f.host);
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        w.yearList->setCurrentIndex(w.yearList->findText(QStringLiteral("2024")));
        QTest::mouseClick(w.okButton, Qt::LeftButton);
        QAbstractItemModel* table = w.monthGrid->model();
        // There is one row per month, so row 1 is February, row 2 March and row 6 July.
        QCOMPARE(table->rowCount(), 12);
        QCOMPARE(table->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Income"));
        QCOMPARE(table->index(2, 1).data().toString(), QStringLiteral("900"));  // the excluded 50 left out
        QCOMPARE(table->index(1, 1).data().toString(), QStringLiteral("600"));
        QCOMPARE(table->index(6, 2).data().toString(), QStringLiteral("300"));
        QCOMPARE(w.statusText->text(), QStringLiteral("Income and Expenses for 2024: 1,500 - 500.25 = 999.75"));
        QChart* chart = w.chart->view()->chart();
        QCOMPARE(chart->title(), QStringLiteral("Income and Expenses"));
        QCOMPARE(chart->series().size(), 4);  // each line with its squares
        QVERIFY(chart->legend()->isVisible());

        // The temporary folder is removed when the slot ends.
        QTemporaryDir dir;
        const QString png = dir.filePath(QStringLiteral("year.png"));
        QVERIFY(w.chart->savePng(png));
        QVERIFY(!QImage(png).isNull());
        QString why;
        // A path under a folder that does not exist makes savePng fail and fill the reason text.
        QVERIFY(!w.chart->savePng(dir.filePath(QStringLiteral("missing/folder/year.png")), &why));
        QVERIFY(!why.isEmpty());
    }

    // The range from January 2023 to December 2024 takes in every seeded expense.
    void expenseInquiry() {
        tbtest::WindowTestUser f;
        seed(f);
        TIncExpInqSel1 select(f.state, f.host, InquirySide::Expense);
        select.setAsker(&f.ask);
        select.show();
        QVERIFY(QTest::qWaitForWindowExposed(&select));
        QCOMPARE(select.windowTitle(), QStringLiteral("Expense Inquiry Selection"));
        tbtest::retype(select.fromYearEdit, QStringLiteral("2023"));
        select.fromMonthList->setCurrentIndex(0);
        tbtest::retype(select.toYearEdit, QStringLiteral("2024"));
        select.toMonthList->setCurrentIndex(11);
        // On the button's mark: a radio button takes clicks on its mark and words only.
        QTest::mouseClick(select.groupingButtons[1], Qt::LeftButton, {}, QPoint(8, select.groupingButtons[1]->height() / 2));
        // OK does not show results itself; it asks the host to open a window, recorded as a
        // command with its argument.
        QTest::mouseClick(select.okButton, Qt::LeftButton);
        QCOMPARE(f.host.openedWindows.size(), 1);
        QCOMPARE(f.host.openedWindows[0].first, Command::ExpenseInquiryResult);

        // The result window is built here and given the argument the selection passed to the host.
        TIncExpInq1 result(f.state, f.host, InquirySide::Expense);
        result.setAsker(&f.ask);
        result.openFor(f.host.openedWindows[0].second);
        result.show();
        QVERIFY(QTest::qWaitForWindowExposed(&result));
        // 1,200.25 = 50.25 + 150 + 300 + 700; the excluded 100 is left out of the total.
        QCOMPARE(result.windowTitle(), QStringLiteral("Expense Monthy Inquiry - Total: 1,200.25     1 / 2023  -  12 / 2024"));
        QCOMPARE(result.totalLabel->text(), QStringLiteral("Total: 1,200.25"));
        QAbstractItemModel* groups = result.groupGrid->model();
        // There are four payees: Baker, Grocer, Garage and the filler "Many".
        QCOMPARE(groups->rowCount(), 4);
        QCOMPARE(groups->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Payee"));
        QCOMPARE(groups->index(0, 0).data().toString(), QStringLiteral("Baker"));
        // Baker shows only its counted 50.25.
        QCOMPARE(groups->index(0, 1).data().toString(), QStringLiteral("50.25"));
        // "Many" sums its 700 rows of 1.
        QCOMPARE(groups->index(3, 1).data().toString(), QStringLiteral("700"));
        // value(0) gives null when the chart has no series, so the QVERIFY below catches a missing
        // pie.
        auto* pie = qobject_cast<QPieSeries*>(result.chart->view()->chart()->series().value(0));
        QVERIFY(pie);
        QCOMPARE(pie->count(), 4);
        QCOMPARE(pie->slices()[3]->label(), QStringLiteral("Many"));

        // 704 rows, the excluded one among them, read as the grid scrolls to the end.
        QAbstractItemModel* rows = result.rowGrid->model();
        QCOMPARE(rows->rowCount(), 704);
        // Scrolling to the end and processing events lets the grid fetch its later pages before
        // row 703 is read.
        result.rowGrid->verticalScrollBar()->setValue(result.rowGrid->verticalScrollBar()->maximum());
        QCoreApplication::processEvents();
        QCOMPARE(rows->index(703, 4).data().toString(), QStringLiteral("Many"));
        QVERIFY(result.statusText->text().isEmpty());

        // A range the wrong way round is refused in the selection window; nothing more opens.
        tbtest::retype(select.fromYearEdit, QStringLiteral("2025"));
        QTest::mouseClick(select.okButton, Qt::LeftButton);
        QCOMPARE(f.ask.shown.last(), kReportMonthOrder);
        QCOMPARE(f.host.openedWindows.size(), 1);
    }
};

// QTEST_MAIN makes the application object the widgets need and runs each slot.
QTEST_MAIN(TstInquiryWindows)
#include "tst_inquirywindows.moc"
