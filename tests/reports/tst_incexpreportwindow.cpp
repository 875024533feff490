// The report windows driven through their widgets: each report's range and form chosen, OK opening the
// preview with the report's pages, and the PDF saved from it read back as text; a bad year and an empty
// range told; a PDF that cannot be written refused without leaving a file.
#include "PdfText.h"
#include "TestDb.h"
#include "WindowTestUser.h"
#include "core/reports/IncExpReports.h"
#include "storage/Columns.h"
#include "ui/reports/TMonthReport1.h"
#include "ui/shell/TReportPreview.h"

#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

using namespace tb;
namespace I = col::Income;
namespace E = col::Expenses;
namespace D = col::IncomeDetail;

namespace {

// Gives the test user two income rows and two expense rows in March and April 2024, plus one
// income detail row for each income. The totals the data rows expect follow from these: income
// 1,250.75 + 300 = 1,550.75 and expenses 89.99 + 1,200 = 1,289.99. The quotes, the tab and the
// comma in the descriptions must reach the PDF text as written. The 120-letter expense description
// is the text the expense row expects to be cut with an ellipsis.
void seed(tbtest::WindowTestUser& f) {
    Database db = f.open();
    // The net amount is always the gross less 10, so 1,250.75 nets 1,240.75, as the income-by-date
    // row expects. The check date is built from the month text: "202403" gives "2024-03-02
    // 00:00:00". The month must be six digits for left(4) and mid(4) to split it.
    const auto income = [&](const QString& tran, const QString& month, double amount, const QString& payer, const QString& desc) {
        tbtest::TestDb::insert(db, I::kTable,
                               {{I::INUSER, "bob"}, {I::INTRAN, tran}, {I::INCKYRMNTH, month}, {I::INAMOUNT, amount},
                                {I::INNETAMT, amount - 10}, {I::INTYPE, "Dividend"}, {I::INPAYER, payer}, {I::INDESC, desc},
                                {I::INEXCLTOTL, 0}, {I::INCHKDATE, month.left(4) + "-" + month.mid(4) + "-02 00:00:00"}});
    };
    // Expenses follow the same pattern. They are dated the 3rd of the month, all on the same bank
    // and with EXTOTLFLG 0.
    const auto expense = [&](const QString& tran, const QString& month, double amount, const QString& payee, const QString& desc) {
        tbtest::TestDb::insert(db, E::kTable,
                               {{E::EXUSER, "bob"}, {E::EXTRAN, tran}, {E::EXYRMNTH, month}, {E::EXAMOUNT, amount},
                                {E::EXPAYEE, payee}, {E::EXTYPE, "Household"}, {E::EXDESC, desc}, {E::EXBKBANK, "First Bank"},
                                {E::EXTOTLFLG, 0}, {E::EXCHKDATE, month.left(4) + "-" + month.mid(4) + "-03 00:00:00"}});
    };
    // Transaction numbers are padded to ten characters. The detail rows below repeat the same
    // padded text in IDICTRAN for the income each one belongs to.
    income("         1", "202403", 1250.75, "Granite Funds", "Quarterly \"special\"\tdividend");
    income("         2", "202404", 300, "Harbor Bonds", "Coupon");
    expense("         1", "202403", 89.99, "Corner Grocer", "Food, \"bulk\" order");
    expense("         2", "202404", 1200, "City Water", QString(120, QLatin1Char('W')));
    // Each detail amount equals its income's gross amount, so the detail summary's total is again
    // $1,550.75.
    tbtest::TestDb::insert(db, D::kTable, {{D::IDUSER, "bob"}, {D::IDICTRAN, "         1"}, {D::IDINVSTNAM, "Granite Growth Fund"},
                                           {D::IDCKYEARMN, "202403"}, {D::IDAMOUNT, 1250.75}});
    tbtest::TestDb::insert(db, D::kTable, {{D::IDUSER, "bob"}, {D::IDICTRAN, "         2"}, {D::IDINVSTNAM, "Harbor Bond Fund"},
                                           {D::IDCKYEARMN, "202404"}, {D::IDAMOUNT, 300}});
}

// Maps the data rows' report column to a report. Every value above 3 gives the expense report,
// which the last row reaches with 4.
std::unique_ptr<MonthReport> makeReport(int which, AppState& state) {
    switch (which) {
    case 0: return std::make_unique<YearlyReport>(state);
    case 1: return std::make_unique<IncomeReport>(state);
    case 2: return std::make_unique<IncomeDetailReport>(state);
    case 3: return std::make_unique<IncomeWorksheet>(state);
    default: return std::make_unique<ExpenseReport>(state);
    }
}

}  // namespace

class TstIncExpReportWindow final : public QObject {
    Q_OBJECT
private slots:
    // A sort of -1 clicks no sort button and keeps the window's default; any other value indexes
    // sortButtons. A detail of false clicks the summary button. The first expected text also
    // serves as the preview's title.
    void reportToPdf_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<bool>("detail");
        QTest::addColumn<int>("sort");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("yearly") << 0 << "Yearly Income and Expenses by Month" << true << -1
                                << QStringList{"Income and Expense Report", "Transaction No.", "Transaction Source",
                                               "Income - Dividend", "Expense - Household", "1250.75", "89.99",
                                               "Granite Funds", "Income Total:", "1550.75", "1289.99", "User:", "bob"};
        QTest::newRow("income by date") << 1 << "Income Transaction Report" << true << 1
                                        << QStringList{"Income Transaction Detail Report", "Gross Amount", "Quarterly \"spe",
                                                       "$1,250.75", "$1,240.75", "$300.00", "Total:", "$1,550.75"};
        QTest::newRow("income detail summary") << 2 << "Income Detail Report Selection" << false << -1
                                               << QStringList{"Income Detail Summary Report", "Granite Growth Fund",
                                                              "Harbor Bond Fund", "$1,550.75"};
        QTest::newRow("worksheet") << 3 << "Income WorkSheet Selection" << true << -1
                                   << QStringList{"Income Detail WorkSheet", "Investment Name", "March", "April", "May",
                                                  "June", "Granite Growth Fund", "$1,250.75", "$300.00", "$0.00"};
        QTest::newRow("expenses by payee") << 4 << "Expense Transaction Report" << true << 4
                                           << QStringList{"Expense Transaction Report", "Bank Name", "Corner Grocer",
                                                          "Food, \"bulk\" order", "$89.99", "$1,200.00", "$1,289.99"};
    }
    // Each row builds a fresh user and window, so nothing carries over between rows. The order
    // matters: the fields are set before OK, OK must raise no message, and only then can
    // openPreview give a preview to save.
    void reportToPdf() {
        QFETCH(int, report);
        QFETCH(QString, caption);
        QFETCH(bool, detail);
        QFETCH(int, sort);
        QFETCH(QStringList, expected);
        tbtest::WindowTestUser f;
        seed(f);
        TMonthReport1 w(f.state, f.host, makeReport(report, f.state));
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), caption);
        // Before any edit, the from year is the current year.
        QCOMPARE(w.fromYearEdit->text(), QString::number(QDate::currentDate().year()));

        w.fromYearEdit->setText(QStringLiteral("2024"));
        // Index 2 is March, because the list starts at January; the expense window preselects the
        // current month less one. March to April 2024 takes in every seeded row.
        w.fromMonthList->setCurrentIndex(2);
        // Reports without a to-year field have no to-month list either, so the two are set only
        // together.
        if (w.toYearEdit) {
            w.toYearEdit->setText(QStringLiteral("2024"));
            w.toMonthList->setCurrentIndex(3);
        }
        if (sort >= 0) w.sortButtons[sort]->click();
        if (!detail) w.summaryButton->click();
        w.okButton->click();
        // Any message the asker recorded means OK was refused; the messages are joined into the
        // failure text.
        QVERIFY2(f.ask.shown.isEmpty(), qPrintable(f.ask.shown.join('\n')));
        TReportPreview* preview = w.openPreview();
        QVERIFY(preview);
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QCOMPARE(preview->windowTitle(), expected.front());

        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("report.pdf"));
        // savePdf reports a failed write by returning false. pdfText then reads the written file
        // back as plain text for the checks below.
        QVERIFY(preview->savePdf(path));
        const QString text = tbtest::pdfText(path);
        for (const QString& e : expected) QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" not in:\n") + text));
        // A long text stops before the next column with an ellipsis.
        if (report == 4) QVERIFY(text.contains(QStringLiteral("WWW…")));
        // Exactly one file remains in the folder, so saving leaves nothing beside the PDF.
        QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{QStringLiteral("report.pdf")});
        w.close();
    }

    // Nothing is seeded here, so the expense report has nothing to print for any range.
    void refusedInTheWindow() {
        tbtest::WindowTestUser f;
        TMonthReport1 w(f.state, f.host, std::make_unique<ExpenseReport>(f.state));
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The expense window offers six sort orders, starts in detail form and preselects the
        // current month.
        QCOMPARE(w.sortButtons.size(), 6);
        QVERIFY(w.detailButton->isChecked());
        QCOMPARE(w.fromMonthList->currentIndex(), QDate::currentDate().month() - 1);

        // A year containing a letter is refused with kReportYear, and the focus goes back to the
        // field in error.
        w.toYearEdit->setText(QStringLiteral("20x5"));
        w.okButton->click();
        QCOMPARE(f.ask.shown.last(), kReportYear);
        QVERIFY(w.toYearEdit->hasFocus());

        // Once both years are valid, the range is checked against the data. The empty database
        // gives the nothing-to-print message, and no preview can be opened.
        w.toYearEdit->setText(w.fromYearEdit->text());
        w.okButton->click();
        QVERIFY(f.ask.shown.last().startsWith(QStringLiteral("There is nothing to print: no expenses")));
        QVERIFY(!w.openPreview());
    }

    // A folder that cannot be written (here a file where the folder should be, which no user can write
    // into): the reason told, no file left behind.
    void pdfCannotBeWritten() {
        tbtest::WindowTestUser f;
        seed(f);
        // The report is prepared for the whole of 2024 and turned into a job. It is then saved
        // directly with saveReportPdf, without the window or the preview.
        ExpenseReport report(f.state);
        QVERIFY(report.prepare({"2024", 1, "2024", 12, 0, true}).ok);
        const ReportJob job = report.job({QDate(2024, 5, 1), QTime(9, 0), QStringLiteral("bob")}, 8);
        QTemporaryDir dir;
        // An empty file named plain turns plain/report.pdf into a path beneath a file, which
        // cannot be created.
        QFile plain(dir.filePath(QStringLiteral("plain")));
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        const QString path = dir.filePath(QStringLiteral("plain/report.pdf"));
        const Outcome out = saveReportPdf(job, path);
        QVERIFY(!out.ok);
        QVERIFY2(out.message.startsWith(QStringLiteral("The PDF cannot be written to")), qPrintable(out.message));
        // Only plain is left, so the failed save created nothing next to it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("plain")});
    }
};

// Unlike the GUI-less form, QTEST_MAIN gives the windows and the preview the application object
// they need.
QTEST_MAIN(TstIncExpReportWindow)
#include "tst_incexpreportwindow.moc"
