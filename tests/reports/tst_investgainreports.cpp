// The capital gain/loss and the individual investment history reports against a portfolio posted as the
// transaction window posts it (bought twice, split, part-sold, transferred out, renamed; another holding
// bought, sold out and archived; a sale with no purchase before it): every line and total, the gain at average cost to
// the cent, the cost that cannot be known said so, and the sales agreeing with the archived sold security
// report.
#include "SignedOnUser.h"
#include "core/investments/InvestArchive.h"
#include "core/investments/InvestPosting.h"
#include "core/investments/InvestRegroup.h"
#include "core/reports/InvestReports.h"
#include "storage/Columns.h"

#include <QtTest>

using namespace tb;
namespace TA = col::InvestTranArch;

namespace {

// Flattens each prepared line into its texts joined by " | ". A line with a single text comes out
// as that text alone, so the expected lists can be written as plain strings.
QStringList linesOf(MonthReport& r) {
    QStringList out;
    for (const ReportLine& line : r.lines()) {
        QStringList texts;
        for (const ReportText& t : line.texts) texts << t.text;
        out << texts.join(QStringLiteral(" | "));
    }
    return out;
}

}  // namespace

// init builds a fresh signed-on user and portfolio before every test, and cleanup drops it. A test
// that renames a holding or posts more therefore cannot affect the next one.
class TstInvestGainReports final : public QObject {
    Q_OBJECT

    std::unique_ptr<tbtest::SignedOnUser> f;

    // Posts one transaction through InvestPosting, the way the transaction window does. The symbol
    // is the first three letters of the name in upper case ("Cedar Fund" gives "CED"), and the
    // time is midnight of the ISO day. A failure here returns only from this helper, but the test
    // is already marked failed with the posting's message.
    void post(const QString& reason, const QString& name, const QString& account, double quantity, double price,
              const QString& day, double commission = 0) {
        InvestTransaction t;
        t.reason = reason;
        t.name = name;
        t.account = account;
        t.symbol = name.left(3).toUpper();
        t.quantity = quantity;
        t.price = price;
        t.commission = commission;
        t.date = QDateTime(QDate::fromString(day, Qt::ISODate), QTime(0, 0));
        const Outcome o = InvestPosting(f->db, f->state).post(t);
        QVERIFY2(o.ok, qPrintable(o.message));
    }

private slots:
    // Every test starts from the same history. BR-1 holds Cedar Fund, bought twice, split, partly
    // sold and partly transferred out. BR-2 held Oak Corp, bought and then sold out. Both accounts
    // are active with a zero balance.
    void init() {
        f = std::make_unique<tbtest::SignedOnUser>();
        for (const char* account : {"BR-1", "BR-2"})
            tbtest::TestDb::insert(f->db, col::InvestAccounts::kTable,
                                   {{col::InvestAccounts::VAUSER, "bob"}, {col::InvestAccounts::VABOOKID, "*FINANCE"},
                                    {col::InvestAccounts::VACOMPANY, "Granite Brokerage"}, {col::InvestAccounts::VAACCOUNT, account},
                                    {col::InvestAccounts::VASTATUS, "A"}, {col::InvestAccounts::VABALNCE, 0.0}});
        post("Purchase", "Cedar Fund", "BR-1", 10, 100, "2023-01-10", 5);  // cost 1,005.00
        post("Purchase", "Cedar Fund", "BR-1", 10, 120, "2023-03-01");     // 20 shares, 2,205.00
        post("Split", "Cedar Fund", "BR-1", 40, 55.125, "2023-06-01");     // 40 shares, the same cost
        post("Sell", "Cedar Fund", "BR-1", 10, 70, "2024-02-01", 7);       // a quarter of the cost: 551.25
        post("Transfer From", "Cedar Fund", "BR-1", 5, 60, "2024-04-01");  // a sixth of 1,653.75: 275.625
        post("Purchase", "Oak Corp", "BR-2", 20, 50, "2022-05-01");
        post("Sell", "Oak Corp", "BR-2", 20, 40, "2024-03-01");
        // Archiving through the end of 2024 moves Oak Corp's sold-out holding into InvestTranArch,
        // and the count shows both of its rows arrived there.
        QVERIFY(InvestArchive(f->db, "bob").archive("20241231").ok);
        QCOMPARE(f->scalar("SELECT count(*) FROM InvestTranArch WHERE VRNAME = 'Oak Corp'").toInt(), 2);
        // A sale whose purchase is not in the data.
        tbtest::TestDb::insert(f->db, TA::kTable, {{TA::VRUSER, "bob"}, {TA::VRACCOUNT, "BR-2"}, {TA::VRNAME, "Ghost Co"},
                                                   {TA::VRYRMNTHDY, "20240310"}, {TA::VRPQTY, 3}, {TA::VRPRICE, 10},
                                                   {TA::VRAMOUNT, -30}, {TA::VRCOMMSION, 0}, {TA::VRTRANTYPE, "Sell"}});
    }
    void cleanup() { f.reset(); }

    // The expected lines trace the average cost. Cedar Fund's sale gives 700.00 proceeds less the
    // 7.00 commission less the 551.25 cost, which is 141.75. The transfer moves 275.625, shown as
    // $275.63, with no gain. Oak Corp gives 800.00 less 1,000.00, which is -200.00. The report
    // total of -58.25 is 141.75 - 200.00, with Ghost Co's unknown gain left out.
    void capitalGainAtAverageCost() {
        CapitalGainReport r(f->state, CapitalGainReport::Mode::CapitalGain);
        QVERIFY(r.prepare({"2024", 1, "2024", 12}).ok);
        QCOMPARE(r.header().title, QString("Investment Capital Gain/Loss Report"));
        // Four matches the four events out in 2024: Cedar Fund's sale and transfer, Ghost Co's
        // sale and Oak Corp's sale.
        QCOMPARE(r.rowCount(), 4);
        const QString rules = "------------- | ------------- | -------------";
        // The purchases and the split follow each holding's events out. The 15 is the 10 shares
        // sold plus the 5 moved. The sold totals add the signed amounts: for BR-1, -700 - 300 =
        // -1,000, and for BR-2, -30 - 800 = -830.
        QCOMPARE(linesOf(r),
                 (QStringList{"BR-1 | Cedar Fund | 02/01/2024 | 10 | $70.00 | -$700.00 | $7.00 | Sell",
                              "Cost of the shares sold at average cost: | $551.25", "Gain or Loss: | $141.75",
                              "BR-1 | Cedar Fund | 04/01/2024 | 5 | $60.00 | -$300.00 | $0.00 | Transfer From",
                              "Cost of the shares moved (no gain or loss): | $275.63",
                              "BR-1 | Cedar Fund | 01/10/2023 | 10 | $100.00 | $1,000.00 | $5.00 | Purchase",
                              "BR-1 | Cedar Fund | 03/01/2023 | 10 | $120.00 | $1,200.00 | $0.00 | Purchase",
                              "BR-1 | Cedar Fund | 06/01/2023 | 40 | $55.13 | $2,205.00 | $0.00 | Split", rules,
                              "Total Investment Purchased Gain/Loss: | 15 | $141.75 | $7.00", "-------------",
                              "Total Account Sold: | -$1,000.00", "Account Gain/Loss: | $141.75",
                              "BR-2 | Ghost Co | 03/10/2024 | 3 | $10.00 | -$30.00 | $0.00 | Sell",
                              "Cost of the shares sold at average cost: | unknown", "Gain or Loss: | unknown", rules,
                              "Total Investment Purchased Gain/Loss: | 3 | unknown | $0.00",
                              "BR-2 | Oak Corp | 03/01/2024 | 20 | $40.00 | -$800.00 | $0.00 | Sell",
                              "Cost of the shares sold at average cost: | $1,000.00", "Gain or Loss: | -$200.00",
                              "BR-2 | Oak Corp | 05/01/2022 | 20 | $50.00 | $1,000.00 | $0.00 | Purchase", rules,
                              "Total Investment Purchased Gain/Loss: | 20 | -$200.00 | $0.00", "-------------",
                              "Total Account Sold: | -$830.00", "Account Gain/Loss: | -$200.00", "-------------",
                              "Total Sold: | -$1,830.00", "Total Gain/Loss: | -$58.25",
                              "1 sale(s) without an earlier purchase: their cost is unknown and not in the gains above."}));

        // The other mode prints the same under its own title; a range without a sale says so.
        CapitalGainReport sold(f->state, CapitalGainReport::Mode::SoldSecurities);
        // Both modes must give identical lines for the same range; only the title differs.
        QVERIFY(sold.prepare({"2024", 1, "2024", 12}).ok);
        QCOMPARE(sold.header().title, QString("Investment Sold Securities Report"));
        QCOMPARE(linesOf(sold), linesOf(r));
        // 2023 holds only purchases and the split, so that range is refused.
        const Outcome none = sold.prepare({"2023", 1, "2023", 12});
        QVERIFY(!none.ok);
        QVERIFY(none.message.contains("no sales or transfers out"));
    }

    // A rename moves the shares to the new name at the cost they had: no gain, and a later sale of the new
    // name gains against the old average cost.
    void aRenamedHoldingKeepsItsCost() {
        // The date is fixed so that the rename falls inside the 2025 range prepared below.
        InvestRegroup regroup(f->db, f->state);
        regroup.setToday(QDate(2025, 1, 15));
        // The rename moves the 25 remaining shares with their 1,378.125 cost, shown as $1,378.13.
        const Outcome renamed = regroup.rename({"Granite Brokerage", "BR-1", "Cedar Fund"}, "Cedar Global Fund");
        QVERIFY2(renamed.ok, qPrintable(renamed.message));
        // Selling 5 of the 25 shares costs a fifth of 1,378.125, which is 275.625, shown as
        // $275.63, against 300.00 in proceeds.
        post("Sell", "Cedar Global Fund", "BR-1", 5, 60, "2025-02-01");
        CapitalGainReport r(f->state, CapitalGainReport::Mode::CapitalGain);
        QVERIFY(r.prepare({"2025", 1, "2025", 12}).ok);
        const QStringList lines = linesOf(r);
        QVERIFY2(lines.contains("Cost of the shares moved (no gain or loss): | $1,378.13"), qPrintable(lines.join('\n')));
        const qsizetype sale = lines.indexOf("BR-1 | Cedar Global Fund | 02/01/2025 | 5 | $60.00 | -$300.00 | $0.00 | Sell");
        QVERIFY2(sale >= 0, qPrintable(lines.join('\n')));
        QCOMPARE(lines.at(sale + 1), QString("Cost of the shares sold at average cost: | $275.63"));
        QCOMPARE(lines.at(sale + 2), QString("Gain or Loss: | $24.37"));
        // The 2025 total holds only this sale's gain, since the rename added none.
        QVERIFY(lines.contains("Total Gain/Loss: | $24.37"));
    }

    // The one-month range limits both reports to that sale. The line is compared whole: date,
    // quantity, price, amount, commission and type.
    void archivedSalesAgreeWithTheArchiveReport() {
        // Oak Corp's archived sale: -800.00 in both reports.
        SoldArchiveReport archive(f->state);
        QVERIFY(archive.prepare({"2024", 3, "2024", 3}).ok);
        QVERIFY(linesOf(archive).contains("BR-2 | Oak Corp | 03/01/2024 | 20 | $40.00 | -$800.00 | $0.00 | Sell"));
        CapitalGainReport gain(f->state, CapitalGainReport::Mode::CapitalGain);
        QVERIFY(gain.prepare({"2024", 3, "2024", 3}).ok);
        QVERIFY(linesOf(gain).contains("BR-2 | Oak Corp | 03/01/2024 | 20 | $40.00 | -$800.00 | $0.00 | Sell"));
    }

    // The rows read as name, date, shares held after, change, price, cost and type. The split
    // turns 20 shares into 40 at the same 2,205.00 cost.
    void progressHistory_data() {
        QTest::addColumn<QString>("fromYear");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("the whole life") << "2023"
            << QStringList{"Cedar Fund | 01/10/2023 | 10 | 10 | $100.00 | $1,005.00 | Purchase",
                           "Cedar Fund | 03/01/2023 | 20 | 10 | $120.00 | $2,205.00 | Purchase",
                           "Cedar Fund | 06/01/2023 | 40 | 20 | $55.13 | $2,205.00 | Split"};
        // The first row of the range differs from the holding's row before it.
        QTest::newRow("from 2024") << "2024" << QStringList{};
    }
    // Whatever the first year, the account line comes first, followed by the 2024 rows, a rule of
    // 68 dashes and the closing line. After the 10-share sale out of 40, the cost is three
    // quarters of 2,205.00, which is 1,653.75. The closing average cost is 1,378.125 / 25 =
    // 55.125, shown as $55.13.
    void progressHistory() {
        QFETCH(QString, fromYear);
        QFETCH(QStringList, rows);
        ProgressHistoryReport r(f->state);
        ReportChoice c{fromYear, 1, "2024", 12};
        c.entry = "Cedar Fund";
        QVERIFY(r.prepare(c).ok);
        QCOMPARE(r.header().subtitle, QString("Investment: Cedar Fund"));
        QCOMPARE(linesOf(r), (QStringList{"Account: BR-1"} + rows +
                              QStringList{"Cedar Fund | 02/01/2024 | 30 | -10 | $70.00 | $1,653.75 | Sell",
                                          "Cedar Fund | 04/01/2024 | 25 | -5 | $60.00 | $1,378.13 | Transfer From",
                                          QString(68, '-'), "Held, average cost and cost: | 25 | $55.13 | $1,378.13"}));
        // entries lists the investments the window can offer, and a name not among them is
        // refused.
        QVERIFY(r.entries().contains("Cedar Fund"));
        c.entry = "Nothing Such";
        QVERIFY(!r.prepare(c).ok);
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstInvestGainReports)
#include "tst_investgainreports.moc"
