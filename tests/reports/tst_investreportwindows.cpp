// The investment report windows driven through their widgets: each window's own fields (no months, a list,
// a check box), OK opening the preview, and the PDF saved from it read back as text; an empty list refused.
#include "PdfText.h"
#include "TestDb.h"
#include "WindowTestUser.h"
#include "core/reports/InvestReports.h"
#include "storage/Columns.h"
#include "ui/reports/TMonthReport1.h"
#include "ui/shell/TReportPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QtTest>

using namespace tb;
namespace H = col::InvestHistory;

namespace {

// Seeds one account, A-1. The quoted Cedar fund gets a live history row and a summary row, and
// Maple Rail gets an archived sale with zero shares. Maple Rail's archived purchase of 500.00 and
// sale of -650.00 give the sold archive's -150.00 total.
void seed(tbtest::WindowTestUser& f) {
    Database db = f.open();
    namespace V = col::InvestAccounts;
    namespace S = col::InvestSummary;
    namespace TA = col::InvestTranArch;
    tbtest::TestDb::insert(db, V::kTable, {{V::VAUSER, "bob"}, {V::VAACCOUNT, "A-1"}, {V::VABOOKID, "*HOME"}, {V::VACOMPANY, "Granite"}});
    // Every history row has a price of 10 and the same account, type and mark. Only the table,
    // name, day, quantity, amount and transaction type vary.
    const auto history = [&](const QString& table, const QString& name, const QString& day, double qty, double amount, const QString& reason) {
        tbtest::TestDb::insert(db, table, {{H::VHUSER, "bob"}, {H::VHACCOUNT, "A-1"}, {H::VHNAME, name}, {H::VHTYPE, "Fund"},
                                           {H::VHYRMNTHDY, day}, {H::VHPQTY, qty}, {H::VHPRICE, 10}, {H::VHAMOUNT, amount},
                                           {H::VHTRANTYPE, reason}, {H::VHQRYMARK, "*"}});
    };
    history(H::kTable, "Cedar \"Index\" Fund", "20240310", 100, 1000, "Purchase");
    history(col::InvestHistArch::kTable, "Maple Rail", "20240120", 0, 0, "Sell");
    tbtest::TestDb::insert(db, S::kTable, {{S::VSUSER, "bob"}, {S::VSNAME, "Cedar \"Index\" Fund"}, {S::VSTYPE, "Fund"},
                                           {S::VSTRDATE, "20240310"}, {S::VSPQTY, 100}, {S::VSPRICE, 10}, {S::VSAMOUNT, 1000}});
    // Structured bindings over two tuples give the day, amount and type of each archived
    // transaction; both are for 50 shares at 10.
    for (const auto& [day, amount, reason] : {std::tuple{"20231105", 500.0, "Purchase"}, std::tuple{"20240120", -650.0, "Sell"}})
        tbtest::TestDb::insert(db, TA::kTable, {{TA::VRUSER, "bob"}, {TA::VRACCOUNT, "A-1"}, {TA::VRNAME, "Maple Rail"}, {TA::VRYRMNTHDY, day},
                                                {TA::VRPQTY, 50}, {TA::VRPRICE, 10}, {TA::VRAMOUNT, amount}, {TA::VRTRANTYPE, reason}});
}

// Index 3 is also used on its own by the empty-list test. Any value above 3 gives the sold archive
// report.
std::unique_ptr<MonthReport> makeReport(int which, AppState& state) {
    switch (which) {
    case 0: return std::make_unique<InvestSummaryReport>(state);
    case 1: return std::make_unique<InvestAccountHistoryReport>(state, InvestAccountHistoryReport::Mode::OneAccount);
    case 2: return std::make_unique<CapitalGainReport>(state, CapitalGainReport::Mode::CapitalGain);
    case 3: return std::make_unique<ProgressHistoryReport>(state);
    default: return std::make_unique<SoldArchiveReport>(state);
    }
}

}  // namespace

class TstInvestReportWindows final : public QObject {
    Q_OBJECT
private slots:
    // The caption is the window title, while the first expected text is the report title as
    // printed, and the two can differ.
    void reportToPdf_data() {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("summary with sold") << 0 << "Print Investment Summary Report"
                                           << QStringList{"Investment Summary Report", "Last Updated", "Cedar \"Index\" Fund",
                                                          "$1,000.00", "Sold Securities", "Maple Rail"};
        QTest::newRow("account history") << 1 << "Investment Account Progress Report Selection"
                                         << QStringList{"Investment Account History Report", "Account: A-1", "Transaction Type",
                                                        "03/10/2024", "Maple Rail", "$1,000.00"};
        QTest::newRow("capital gain") << 2 << "Investment Capital Gain/Loss Report"
                                      << QStringList{"Investment Capital Gain/Loss Report", "Maple Rail", "-$650.00", "unknown",
                                                     "Total Sold:", "without an earlier purchase"};
        QTest::newRow("progress history") << 3 << "Investment Progress History Report"
                                          << QStringList{"Individual Investment History Report", "Investment: Cedar \"Index\" Fund",
                                                         "Trans. Type", "03/10/2024", "Held, average cost and cost:", "$10.00"};
        QTest::newRow("sold archive") << 4 << "Sold Security Archive Report"
                                      << QStringList{"Archived Sold Security Report", "Maple Rail", "$500.00", "-$650.00",
                                                     "Investment Total:", "-$150.00"};
    }
    // Each window goes through the same flow: set whatever fields it has, press OK with no
    // message, open the preview, then read back the saved PDF.
    void reportToPdf() {
        QFETCH(int, report);
        QFETCH(QString, caption);
        QFETCH(QStringList, expected);
        tbtest::WindowTestUser f;
        seed(f);
        TMonthReport1 w(f.state, f.host, makeReport(report, f.state));
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), caption);
        // Windows with month fields get January 2023 to December 2024, which covers every seeded
        // date. A window without a from year must have no to year either.
        if (w.fromYearEdit) {
            w.fromYearEdit->setText(QStringLiteral("2023"));
            w.fromMonthList->setCurrentIndex(0);
            w.toYearEdit->setText(QStringLiteral("2024"));
            w.toMonthList->setCurrentIndex(11);
        } else {
            QVERIFY(!w.toYearEdit);
        }
        // Where a check box exists it is ticked. For the summary this adds the sold holdings,
        // which the expected texts include.
        if (w.checkBox) w.checkBox->setChecked(true);
        if (w.entryList) QCOMPARE(w.entryList->currentIndex(), 0);  // the first account or investment
        w.okButton->click();
        QVERIFY2(f.ask.shown.isEmpty(), qPrintable(f.ask.shown.join('\n')));
        TReportPreview* preview = w.openPreview();
        QVERIFY(preview);
        QVERIFY(QTest::qWaitForWindowExposed(preview));

        QTemporaryDir out;
        const QString path = out.filePath(QStringLiteral("report.pdf"));
        QVERIFY(preview->savePdf(path));
        const QString text = tbtest::pdfText(path);
        for (const QString& e : expected) QVERIFY2(text.contains(e), qPrintable(e + QStringLiteral(" not in:\n") + text));
        w.close();
    }

    // Nothing is seeded, so the progress history window has no investment to list. OK is refused
    // with its message, and the focus goes to the list.
    void anEmptyListIsRefused() {
        tbtest::WindowTestUser f;
        TMonthReport1 w(f.state, f.host, makeReport(3, f.state));
        w.setAsker(&f.ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.entryList->count(), 0);
        w.okButton->click();
        QCOMPARE(f.ask.shown.last(), QStringLiteral("Select the Investment to Print."));
        QVERIFY(w.entryList->hasFocus());
    }
};

// QTEST_MAIN provides the application object the windows need.
QTEST_MAIN(TstInvestReportWindows)
#include "tst_investreportwindows.moc"
