// The investment reports as data, against a small hand-made portfolio: every line and total of the summary
// (with and without the sold holdings), the account history of one account and of all accounts with each
// account's value at the end of the range, and the archived sold security report with its totals per
// holding, account and report; what is refused and what says there is nothing to print.
#include "SignedOnUser.h"
#include "core/reports/InvestReports.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"

#include <QtTest>

using namespace tb;
namespace H = col::InvestHistory;
namespace HA = col::InvestHistArch;
namespace S = col::InvestSummary;
namespace TA = col::InvestTranArch;
namespace V = col::InvestAccounts;

namespace {

// This name contains both an apostrophe and double quotes. The expected lines show it unchanged
// after it passes through the tables and into the report texts.
const QString kQuoted = QStringLiteral("O'Brien \"Quote\" Co");

// Each line as its texts joined by " | ".
QStringList linesOf(MonthReport& r) {
    QStringList out;
    for (const ReportLine& line : r.lines()) {
        QStringList texts;
        for (const ReportText& t : line.texts) texts << t.text;
        out << texts.join(QStringLiteral(" | "));
    }
    return out;
}

// Finds the last day of a month by taking the first day, adding a month and going back a day.
// endOf(2024, 3) takes 2024-04-01 back to 2024-03-31, in shortDate's form; February 2024 would
// give the 29th.
QString endOf(int year, int month) { return shortDate(QDate(year, month, 1).addMonths(1).addDays(-1)); }

}  // namespace

// init creates a fresh user and portfolio for each test, and cleanup drops it.
class TstInvestReports final : public QObject {
    Q_OBJECT

    std::unique_ptr<tbtest::SignedOnUser> f;

    // Writes one history row to either the archive table or the live table, filling both with the
    // live table's column names. The transaction number is right-aligned in ten characters, so 1
    // becomes nine spaces followed by "1".
    void history(bool archived, const QString& account, const QString& name, const QString& day, double qty, double price,
                 double amount, const QString& reason, int tran) {
        tbtest::TestDb::insert(f->db, archived ? HA::kTable : H::kTable,
                               {{H::VHUSER, "bob"}, {H::VHACCOUNT, account}, {H::VHNAME, name}, {H::VHTYPE, "Fund"},
                                {H::VHYRMNTHDY, day}, {H::VHPQTY, qty}, {H::VHPRICE, price}, {H::VHAMOUNT, amount},
                                {H::VHTRANTYPE, reason}, {H::VHTRAN, QStringLiteral("%1").arg(tran, 10)}});
    }
    // Writes one archived investment transaction, always at a price of 50. The amount is signed
    // and negative for sales.
    void archivedTransaction(const QString& account, const QString& name, const QString& day, double qty, double amount,
                             double commission, const QString& reason) {
        tbtest::TestDb::insert(f->db, TA::kTable,
                               {{TA::VRUSER, "bob"}, {TA::VRACCOUNT, account}, {TA::VRNAME, name}, {TA::VRYRMNTHDY, day},
                                {TA::VRPQTY, qty}, {TA::VRPRICE, 50}, {TA::VRAMOUNT, amount}, {TA::VRCOMMSION, commission},
                                {TA::VRTRANTYPE, reason}});
    }

private slots:
    // The accounts are inserted with B-2 first, so A-1 coming first in the lines and in entries
    // shows that the reports order them themselves. Eve's archived row of 1,000,000 belongs to
    // another user and must never reach bob's totals. The fractional amounts 100.005, 720.004 and
    // 99.934 exercise rounding to cents. A-1's Growth Fund sale in January 2025 lies outside every
    // 2024 range.
    void init() {
        f = std::make_unique<tbtest::SignedOnUser>();
        for (const char* account : {"B-2", "A-1"})
            tbtest::TestDb::insert(f->db, V::kTable, {{V::VAUSER, "bob"}, {V::VAACCOUNT, account}, {V::VABOOKID, "*HOME"}, {V::VACOMPANY, "Granite"}});
        history(false, "A-1", "Cedar Fund", "20240110", 10, 100, 1000, "Purchase", 1);
        history(false, "A-1", "Cedar Fund", "20240301", 10, 110, 1100, "Chart", 5);
        history(false, "A-1", "Cedar Fund", "20240415", 6, 120, 720, "Sell", 7);
        history(false, "A-1", kQuoted, "20240201", 5, 20, 100.005, "Purchase", 3);
        history(true, "B-2", "Growth Fund", "20231201", 8, 50, 400, "Purchase", 2);
        history(true, "B-2", "Growth Fund", "20240220", 0, 60, 0, "Sell", 4);
        tbtest::TestDb::insert(f->db, HA::kTable, {{H::VHUSER, "eve"}, {H::VHACCOUNT, "A-1"}, {H::VHNAME, "Cedar Fund"},
                                                   {H::VHYRMNTHDY, "20240201"}, {H::VHAMOUNT, 1e6}});
        tbtest::TestDb::insert(f->db, S::kTable, {{S::VSUSER, "bob"}, {S::VSNAME, "Cedar Fund"}, {S::VSTYPE, "Fund"}, {S::VSTRDATE, "20240415"},
                                                  {S::VSPQTY, 6}, {S::VSPRICE, 120}, {S::VSAMOUNT, 720.004}});
        tbtest::TestDb::insert(f->db, S::kTable, {{S::VSUSER, "bob"}, {S::VSNAME, kQuoted}, {S::VSTYPE, "Stock"}, {S::VSTRDATE, "20240201"},
                                                  {S::VSPQTY, 5.125}, {S::VSPRICE, 19.5}, {S::VSAMOUNT, 99.934}});
        archivedTransaction("B-2", "Growth Fund", "20231201", 8, 400, 5, "Purchase");
        archivedTransaction("B-2", "Growth Fund", "20240220", 8, -480, 5, "Sell");
        archivedTransaction("A-1", "Growth Fund", "20240105", 2, 100, 0, "Purchase");
        archivedTransaction("A-1", "Growth Fund", "20250105", 2, -130, 0, "Sell");
    }
    void cleanup() { f.reset(); }

    // An empty choice prints the held holdings only. Each held line ends with an empty text, which
    // gives the trailing separator.
    void summaryWithAndWithoutTheSoldHoldings() {
        InvestSummaryReport r(f->state);
        QVERIFY(r.prepare({}).ok);
        QCOMPARE(r.header().title, QString("Investment Summary Report"));
        const QStringList held{"Cedar Fund | Fund | 04/15/2024 | 6 | $120.00 | $720.00 | ",
                               kQuoted + " | Stock | 02/01/2024 | 5.125 | $19.50 | $99.93 | ", "-------------", "$819.94"};
        // 720.004 + 99.934 rounded once, as the summary window totals it (the lines' cents add to 819.93).
        QCOMPARE(linesOf(r), held);
        // Checking the box adds the sold holdings under their own heading. The three rows are the
        // two held and the one sold.
        ReportChoice sold;
        sold.checked = true;
        QVERIFY(r.prepare(sold).ok);
        QCOMPARE(r.rowCount(), 3);
        QCOMPARE(linesOf(r), (held + QStringList{"Sold Securities", "Growth Fund | Fund | 02/20/2024 | 0 | $60.00 | $0.00 | Sell"}));
    }

    // The values trace as follows. Cedar Fund contributes 1,100.00 from its March Chart row, and
    // its January 1,000.00 is not added. Adding 100.005 for the quoted name gives 1,200.005, shown
    // as $1,200.01. B-2's only row in range is a sale at 0.00, so its value is $0.00.
    void accountHistory_data() {
        QTest::addColumn<bool>("oneAccount");
        QTest::addColumn<QStringList>("expected");
        // One account: every row up to the end of March, whatever the first month; April's sale is after it.
        QTest::newRow("one account to March") << true
            << QStringList{"Account: A-1", "Cedar Fund | Fund | 01/10/2024 | 10 | $100.00 | $1,000.00 | Purchase",
                           "Cedar Fund | Fund | 03/01/2024 | 10 | $110.00 | $1,100.00 | Chart",
                           kQuoted + " | Fund | 02/01/2024 | 5 | $20.00 | $100.01 | Purchase", "-------------",
                           "Value on " + endOf(2024, 3) + ": | $1,200.01", "-------------",
                           "Total Value on " + endOf(2024, 3) + ": | $1,200.01"};
        // All accounts, February to March: the archived sale with the live rows; each account's value counts
        // the holdings bought before the range.
        QTest::newRow("all accounts February to March") << false
            << QStringList{"Account: A-1", "Cedar Fund | Fund | 03/01/2024 | 10 | $110.00 | $1,100.00 | Chart",
                           kQuoted + " | Fund | 02/01/2024 | 5 | $20.00 | $100.01 | Purchase", "-------------",
                           "Value on " + endOf(2024, 3) + ": | $1,200.01", "Account: B-2",
                           "Growth Fund | Fund | 02/20/2024 | 0 | $60.00 | $0.00 | Sell", "-------------",
                           "Value on " + endOf(2024, 3) + ": | $0.00", "-------------",
                           "Total Value on " + endOf(2024, 3) + ": | $1,200.01"};
    }
    void accountHistory() {
        QFETCH(bool, oneAccount);
        QFETCH(QStringList, expected);
        using R = InvestAccountHistoryReport;
        // Both modes are given entry A-1, yet the all-accounts run still lists B-2.
        R r(f->state, oneAccount ? R::Mode::OneAccount : R::Mode::AllAccounts);
        // The one-account run starts in March and the all-accounts run in February; both end in
        // March 2024.
        ReportChoice c{"2024", oneAccount ? 3 : 2, "2024", 3};
        c.entry = "A-1";
        QVERIFY(r.prepare(c).ok);
        QCOMPARE(linesOf(r), expected);
        // The subtitle names the account in one mode and the month range in the other.
        QCOMPARE(r.header().subtitle, oneAccount ? QString("Account: A-1") : QString("February 2024 to March 2024"));
        if (oneAccount) QCOMPARE(r.entries(), (QStringList{"A-1", "B-2"}));
    }

    // The range runs from December 2023 to December 2024, so A-1's January 2025 sale stays out and
    // three transactions remain.
    void soldArchiveTotalsPerHoldingAccountAndReport() {
        SoldArchiveReport r(f->state);
        // The totals add the signed amounts and leave the commissions out: B-2 gives 400 - 480 =
        // -80, A-1 gives 100, and the report gives 20.
        QVERIFY(r.prepare({"2023", 12, "2024", 12}).ok);
        QCOMPARE(r.rowCount(), 3);
        // The same name in two accounts is two holdings, each with its own total.
        QCOMPARE(linesOf(r), (QStringList{"A-1 | Growth Fund | 01/05/2024 | 2 | $50.00 | $100.00 | $0.00 | Purchase",
                                          "-------------", "Investment Total: | $100.00", "-------------", "Account Total: | $100.00",
                                          "B-2 | Growth Fund | 12/01/2023 | 8 | $50.00 | $400.00 | $5.00 | Purchase",
                                          "B-2 | Growth Fund | 02/20/2024 | 8 | $50.00 | -$480.00 | $5.00 | Sell",
                                          "-------------", "Investment Total: | -$80.00", "-------------", "Account Total: | -$80.00",
                                          "-------------", "Total: | $20.00"}));
        // This report prints no user line in its header.
        QVERIFY(!r.header().showUser);
    }

    // 2019 has no archived rows, so the message names the empty range in words. A year containing
    // a letter is refused as well.
    void refusalsAndNothingToPrint() {
        SoldArchiveReport archive(f->state);
        Outcome o = archive.prepare({"2019", 1, "2019", 12});
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString("There is nothing to print: no archived investment transactions from January 2019 to December 2019."));
        QVERIFY(!archive.prepare({"20x4", 1, "2024", 12}).ok);

        using R = InvestAccountHistoryReport;
        // One-account mode without an entry is refused with the focus on the list field. An
        // account not in the data is refused too.
        R one(f->state, R::Mode::OneAccount);
        o = one.prepare({"2024", 1, "2024", 12});
        QVERIFY(!o.ok);
        QCOMPARE(o.focus, kReportListField);
        ReportChoice unknown{"2024", 1, "2024", 12};
        unknown.entry = "Z-9";
        QVERIFY(!one.prepare(unknown).ok);

        // Once the summary table is emptied, the summary report has nothing to print.
        f->db.run("DELETE FROM InvestSummary");
        InvestSummaryReport summary(f->state);
        o = summary.prepare({});
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString("There is nothing to print: no investments in the summary."));
    }
};

QTEST_GUILESS_MAIN(TstInvestReports)
#include "tst_investreports.moc"
