// The investment history window's rules without a window: a price point typed for the holding in view and
// corrected, what a price point refuses (and that other rows are not typed into), deleting, the latest-rows
// view and the reason filter, the holding's transactions beside the rows, and the quotes for one holding
// and for every holding held.
#include "InvstSumFixture.h"
#include "core/investments/InvestChecks.h"
#include "core/investments/InvestHistoryRules.h"
#include "core/investments/InvestPosting.h"
#include "core/investments/InvestPrice.h"
#include "core/investments/InvstSum.h"
#include "core/investments/QuoteRun.h"
#include "core/shell/Money.h"
#include "storage/Columns.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tb;
namespace H = tb::col::InvestHistory;

namespace {

const HoldingKey kCedar{QStringLiteral("Granite Brokerage"), QStringLiteral("BR-1"), QStringLiteral("Cedar Fund")};

// Cedar Fund: 100 bought at 10 and 50 at 12 in BR-1; Oak Corp: 20 bought at 50 and all sold in BR-2.
struct Fixture : tbtest::InvstSumFixture {
    Fixture() {
        account(QStringLiteral("BR-1"));
        account(QStringLiteral("BR-2"), QStringLiteral("Aspen Securities"));
        holding(QStringLiteral("Cedar Fund"), QStringLiteral("CDF"), QStringLiteral("BR-1"), 100, 10, QStringLiteral("2020-01-15"));
        holding(QStringLiteral("Cedar Fund"), QStringLiteral("CDF"), QStringLiteral("BR-1"), 50, 12, QStringLiteral("2020-03-01"));
        holding(QStringLiteral("Oak Corp"), QStringLiteral("OAK"), QStringLiteral("BR-2"), 20, 50, QStringLiteral("2020-02-01"));
        InvestTransaction sale;
        sale.reason = QStringLiteral("Sell");
        sale.name = QStringLiteral("Oak Corp");
        sale.symbol = QStringLiteral("OAK");
        sale.account = QStringLiteral("BR-2");
        sale.quantity = 20;
        sale.price = 60;
        sale.date = QDateTime(QDate(2020, 4, 1), QTime(0, 0));
        if (!InvestPosting(db, state).post(sale).ok) qWarning("sale refused");
    }
    int rows(const QString& where = QStringLiteral("1")) {
        return scalar(QStringLiteral("SELECT count(*) FROM InvestHistory WHERE ") + where).toInt();
    }
    double cedarLatest() {
        return scalar(QStringLiteral("SELECT VHAMOUNT FROM InvestHistory WHERE VHNAME = 'Cedar Fund' AND VHQRYMARK = '*'")).toDouble();
    }
};

// Opens the rules on Cedar Fund's latest row.
void openOnCedar(InvestHistoryRules& r) {
    QVERIFY(r.open().ok);
    bool found = false;
    QVERIFY(r.showHolding(kCedar, &found).ok);
    QVERIFY(found);
}

}  // namespace

class TstInvestHistoryRules : public QObject {
    Q_OBJECT
private slots:
    // The chart button copies the holding in view; the price typed makes 150 held worth 3,750 from the
    // point's date on; the point is the latest row, the summary and the account follow. Corrected, the one
    // point is replaced, and the next point takes its date.
    void pricePointTypedAndCorrected() {
        Fixture f;
        InvestHistoryRules r(f.state, f.ask);
        openOnCedar(r);
        QCOMPARE(r.holding(), kCedar);
        QCOMPARE(r.holdingTransactions()->count(), 2);
        QVERIFY(!r.pricePointInView());
        QVERIFY(r.newRow().ok);
        TableCursor& c = *r.cursor();
        QVERIFY(r.pricePointInView());
        QCOMPARE(c.text(H::VHTRANTYPE), QStringLiteral("Chart"));
        QCOMPARE(c.text(H::VHNAME), QStringLiteral("Cedar Fund"));
        QCOMPARE(c.text(H::VHSYMBOL), QStringLiteral("CDF"));
        QCOMPARE(c.number(H::VHPQTY), 150.0);
        QCOMPARE(c.dateTime(H::VHPRDATE).date(), QDate::currentDate());
        QVERIFY(r.setField(H::VHPRICE, QStringLiteral("25")).ok);
        QVERIFY(r.setField(H::VHPRDATE, QStringLiteral("2020-06-01")).ok);
        QVERIFY(moneyEqual(c.number(H::VHAMOUNT), 3750));
        QVERIFY(r.save().ok);
        QCOMPARE(c.text(H::VHTRANTYPE), QStringLiteral("Chart"));
        QCOMPARE(c.text(H::VHQRYMARK), QStringLiteral("*"));
        QVERIFY(moneyEqual(f.cedarLatest(), 3750));
        QVERIFY(moneyEqual(f.scalar(QStringLiteral("SELECT VABALNCE FROM InvestAccounts WHERE VAACCOUNT = 'BR-1'")).toDouble(), 3750));
        QCOMPARE(f.scalar(QStringLiteral("SELECT VSPRICE FROM InvestSummary WHERE VSNAME = 'Cedar Fund'")).toDouble(), 25.0);
        QCOMPARE(r.nextPointDate(), QDate(2020, 6, 1));

        // The stored point is corrected in place of itself.
        QVERIFY(r.pricePointInView());
        QVERIFY(r.setField(H::VHPRICE, QStringLiteral("20")).ok);
        QVERIFY(r.save().ok);
        QCOMPARE(f.rows(QStringLiteral("VHTRANTYPE = 'Chart'")), 1);
        QVERIFY(moneyEqual(f.cedarLatest(), 3000));
        QCOMPARE(r.cursor()->number(H::VHPRICE), 20.0);
        QCOMPARE(f.rows(QStringLiteral("VHNAME = 'Cedar Fund' AND VHQRYMARK = '*'")), 1);
    }

    void typingRefused_data() {
        QTest::addColumn<bool>("pricePoint");  // typed on a new price point, else on the purchase row
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");  // empty: accepted
        QTest::newRow("two slashes") << true << H::VHFRACTION << "1/2/3" << kFractionSlash;
        QTest::newRow("no slash") << true << H::VHFRACTION << "12" << kFractionSlash;
        QTest::newRow("a letter") << true << H::VHFRACTION << "1/a" << kFractionDigits;
        QTest::newRow("over zero") << true << H::VHFRACTION << "1/0" << kFractionZero;
        QTest::newRow("blanks only") << true << H::VHFRACTION << "   " << QString();
        QTest::newRow("blank symbol") << true << H::VHSYMBOL << "  " << kSymbolBlank;
        QTest::newRow("price in letters") << true << H::VHPRICE << "abc" << kPriceNotNumber;
        QTest::newRow("no such day") << true << H::VHPRDATE << "2020-13-01" << kPricePointDate;
        QTest::newRow("a purchase's price") << false << H::VHPRICE << "25" << kHistoryFollowsTransactions;
        QTest::newRow("a purchase's date") << false << H::VHPRDATE << "2020-06-01" << kHistoryFollowsTransactions;
    }
    void typingRefused() {
        QFETCH(bool, pricePoint);
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        InvestHistoryRules r(f.state, f.ask);
        openOnCedar(r);
        if (pricePoint) QVERIFY(r.newRow().ok);
        const QVariant before = r.cursor()->value(column);
        const Outcome o = r.setField(column, text);
        QCOMPARE(o.message, message);
        QCOMPARE(o.ok, message.isEmpty());
        if (!o.ok) {
            QCOMPARE(o.focus, column);
            QCOMPARE(r.cursor()->value(column), before);
        }
        r.cancel();
        QCOMPARE(f.rows(), 4);
    }

    // A trade's row is refused before any question; a price point is asked about, and once it is gone the
    // holding's last row carries the mark again.
    void deleting() {
        Fixture f;
        InvestHistoryRules r(f.state, f.ask);
        openOnCedar(r);
        const Outcome refused = r.deleteCurrent();
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, QStringLiteral("   Stock") + kDeleteOnlyPricePoints);
        QVERIFY(f.ask.shown.isEmpty());

        QVERIFY(r.newRow().ok);
        QVERIFY(r.setField(H::VHPRICE, QStringLiteral("30")).ok);
        QVERIFY(r.save().ok);
        f.ask.answers = {false, true};
        QVERIFY(r.deleteCurrent().ok);  // No: it stays
        QCOMPARE(f.rows(QStringLiteral("VHTRANTYPE = 'Chart'")), 1);
        QVERIFY(f.ask.shown.last().startsWith(kDeleteHistoryQuestion));
        QVERIFY(r.deleteCurrent().ok);
        QCOMPARE(f.rows(QStringLiteral("VHTRANTYPE = 'Chart'")), 0);
        QCOMPARE(f.scalar(QStringLiteral("SELECT VHYRMNTHDY FROM InvestHistory WHERE VHNAME = 'Cedar Fund' AND VHQRYMARK = '*'"))
                     .toString(),
                 QStringLiteral("20200301"));
        QVERIFY(moneyEqual(f.cedarLatest(), 1600));
    }

    // The latest rows are one per holding; the reason filter shows one reason; a holding asked for while the
    // filters hide it shows every row again.
    void latestRowsAndReasonFilter() {
        Fixture f;
        InvestHistoryRules r(f.state, f.ask);
        QVERIFY(r.open().ok);
        QCOMPARE(r.cursor()->count(), 4);
        QVERIFY(r.setLatestOnly(true).ok);
        QCOMPARE(r.cursor()->count(), 2);
        QVERIFY(r.setSort(InvestHistoryRules::Sort::Name).ok);
        QCOMPARE(r.cursor()->text(H::VHNAME), QStringLiteral("Cedar Fund"));
        QVERIFY(r.setLatestOnly(false).ok);
        QVERIFY(r.setReasonFilter(QStringLiteral("Sell")).ok);
        QCOMPARE(r.cursor()->count(), 1);
        QCOMPARE(r.holding().name, QStringLiteral("Oak Corp"));
        QCOMPARE(r.holdingTransactions()->count(), 2);
        bool found = false;
        QVERIFY(r.showHolding(kCedar, &found).ok);
        QVERIFY(found);
        QCOMPARE(r.reasonFilter(), QStringLiteral("All"));
        QCOMPARE(r.cursor()->count(), 4);
        QCOMPARE(r.cursor()->text(H::VHYRMNTHDY), QStringLiteral("20200301"));
        QVERIFY(r.showHolding({QString(), QStringLiteral("BR-9"), QStringLiteral("None")}, &found).ok);
        QVERIFY(!found);
    }

    // Every holding held is asked (the one sold out is not), each price recorded as a price point of today,
    // the run's total told; the quote of the holding in view records one point.
    void quotes() {
        Fixture f;
        QVERIFY(f.listening);
        f.server.setPage(f.path("CDF:NYSE"), {200, f.pricePage("20")});
        InvestHistoryRules r(f.state, f.ask);
        r.useQuoteClient(f.quotes);
        openOnCedar(r);

        QVERIFY(r.quoteHolding().ok);
        QVERIFY(r.quoteJob());
        QSignalSpy done(r.quoteJob(), &LongJob::finished);
        QVERIFY(done.wait(10000));
        QCOMPARE(f.rows(QStringLiteral("VHTRANTYPE = 'Chart'")), 1);
        QVERIFY(moneyEqual(f.cedarLatest(), 3000));
        QVERIFY(!r.allQuotesCompleted());

        f.ask.answers = {true};
        QVERIFY(r.quoteAll().ok);
        QCOMPARE(f.ask.shown.last(), kAllQuotesQuestion);
        QVERIFY(r.latestOnly());
        QCOMPARE(r.quoteJob()->count(), 1);  // Oak Corp holds nothing
        QVERIFY(done.wait(10000));
        QVERIFY(r.allQuotesCompleted());
        QCOMPARE(r.quoteText(), QuoteRun::totalLine(3000));
        QCOMPARE(f.rows(QStringLiteral("VHTRANTYPE = 'Chart' AND VHYRMNTHDY = '%1'").arg(QDate::currentDate().toString("yyyyMMdd"))), 2);
        for (const QByteArray& target : f.server.targets()) QVERIFY(!target.contains("OAK"));

        // No price anywhere: nothing recorded, and the run says so.
        f.server.setPage(f.path("CDF:NYSE"), {404, {}});
        f.ask.answers = {true};
        QVERIFY(r.quoteAll().ok);
        QVERIFY(done.wait(10000));
        QCOMPARE(r.quoteText(), kNoQuoteArrived);
        QCOMPARE(f.rows(QStringLiteral("VHTRANTYPE = 'Chart'")), 2);
    }
};

QTEST_GUILESS_MAIN(TstInvestHistoryRules)
#include "tst_investhistoryrules.moc"
