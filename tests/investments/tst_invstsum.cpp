// The Investment Summary window's rules: the totals on the status line, the order shown and the rebuild a
// change of order makes, the chosen row's line, deleting a row, and the quote run against a server of the
// test on 127.0.0.1 — rows priced as their quotes arrive, a failing symbol leaving its row, a cancelled
// run leaving the rows it had not reached.
#include "InvstSumFixture.h"
#include "core/investments/InvstSum.h"
#include "core/investments/QuoteRun.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"

#include <QtTest>

using namespace tb;
using tbtest::InvstSumFixture;
using Order = InvstSum::Order;

namespace {

const QString kNothing =
    "Bank + Money Market + Investments: 0.00 = Bank: 0.00 + Investment: 0.00 + Money Market: 0.00";

// Cedar Fund in two accounts of two companies, Oak Bond in one; the summary as the posts built it (by name).
void holdings(InvstSumFixture& f) {
    f.account("BR-1", "Granite Brokerage Services", 200);
    f.account("HS-7", "Harbor");
    f.holding("Cedar Fund", "CDF", "BR-1", 100, 10);
    f.holding("Cedar Fund", "CDF", "HS-7", 30, 12);
    f.holding("Oak Bond", "OAK", "BR-1", 5, 200);
}

// Runs the quotes and waits for the run's end.
bool quoteAll(InvstSum& sum) {
    if (!sum.startQuotes().ok) return false;
    return QTest::qWaitFor([&] { return !sum.isQuoting(); }, 20000);
}

}  // namespace

class TstInvstSum final : public QObject {
    Q_OBJECT
private slots:
    void totalsOnOpen_data() {
        QTest::addColumn<bool>("held");
        QTest::addColumn<bool>("duplicate");
        QTest::addColumn<int>("order");
        QTest::addColumn<QString>("status");
        QTest::newRow("nothing at all") << false << false << int(Order::ByNameCompany) << kNothing;
        QTest::newRow("bank, money market and holdings")
            << true << false << int(Order::ByName)
            << "Bank + Money Market + Investments: 4,060.25 = Bank: 1,500.25 + Investment: 2,360.00 + Money Market: 200.00";
        QTest::newRow("a holding marked twice")
            << true << true << int(Order::ByName)
            << "Bank + Money Market + Investments: 4,060.25 = Bank: 1,500.25 + Investment: 2,360.00 + Money Market: "
               "200.00 - Please Click Reset History - Duplicate History Marked.";
    }
    // The status line shows the totals, not the first row's line; the order shown is the one the rows
    // were built in (posts into an empty summary build it by name), by name/company when there are none.
    void totalsOnOpen() {
        QFETCH(bool, held);
        QFETCH(bool, duplicate);
        QFETCH(int, order);
        QFETCH(QString, status);
        InvstSumFixture f;
        if (held) {
            holdings(f);
            f.seed.bankAccount({.account = "123", .balance = 1500.25});
        }
        if (duplicate)  // an older row of the holding left marked
            f.db.run("INSERT INTO InvestHistory (VHUSER, VHCOMPANY, VHACCOUNT, VHNAME, VHTRAN, VHYRMNTHDY, VHPQTY, "
                     "VHAMOUNT, VHQRYMARK) VALUES ('bob', 'Granite Brokerage Services', 'BR-1', 'Oak Bond', "
                     "'       900', '20200101', 1, 1, '*')");
        f.seed.bankAccount({.account = "9", .balance = 77, .user = "eve"});  // another user's
        InvstSum sum{f.state, f.ask, f.quotes};
        QVERIFY(sum.open().ok);
        QCOMPARE(sum.statusText(), status);
        QCOMPARE(int(sum.order()), order);
        QCOMPARE(sum.duplicatesMarked(), duplicate);
        QCOMPARE(sum.cursor()->count(), held ? 2 : 0);
    }

    void resetHistoryClearsTheNote() {
        InvstSumFixture f;
        holdings(f);
        f.db.run("INSERT INTO InvestHistory (VHUSER, VHCOMPANY, VHACCOUNT, VHNAME, VHTRAN, VHYRMNTHDY, VHPQTY, VHAMOUNT, "
                 "VHQRYMARK, VHSYMBOL) VALUES ('bob', 'Harbor', 'HS-7', 'Cedar Fund', '       900', '20200101', 1, 1, '*', "
                 "'CDF')");  // an old row left marked
        InvstSum sum{f.state, f.ask, f.quotes};
        sum.open();
        QVERIFY(sum.duplicatesMarked());
        QVERIFY(sum.resetHistory().ok);
        QVERIFY(!sum.duplicatesMarked());
        QVERIFY(!sum.statusText().contains("Reset History"));
        QCOMPARE(f.summary(), (QStringList{"Cedar Fund||130|12|1360", "Oak Bond||5|200|1000"}));
        QCOMPARE(sum.cursor()->count(), 2);
    }

    void rebuildOnOrderChange_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("same order: nothing rebuilt") << int(Order::ByName)
                                                     << QStringList{"Cedar Fund||1|1|1", "Oak Bond||5|200|1000"};
        QTest::newRow("by name/company") << int(Order::ByNameCompany)
                                         << QStringList{"Cedar Fund|Granite Br - BR-1|100|10|1000",
                                                        "Cedar Fund|Harbor - HS-7|30|12|360",
                                                        "Oak Bond|Granite Br - BR-1|5|200|1000"};
    }
    void rebuildOnOrderChange() {
        QFETCH(int, choice);
        QFETCH(QStringList, rows);
        InvstSumFixture f;
        holdings(f);
        f.db.run("UPDATE InvestSummary SET VSPQTY = 1, VSPRICE = 1, VSAMOUNT = 1 WHERE VSNAME = 'Cedar Fund'");  // drifted
        InvstSum sum{f.state, f.ask, f.quotes};
        sum.open();
        QCOMPARE(sum.order(), Order::ByName);
        QVERIFY(sum.chooseOrder(Order(choice)).ok);
        QCOMPARE(f.summary(), rows);
        QCOMPARE(sum.order(), Order(choice));
        // The window shows the rows as stored now, from the first, with the totals.
        QCOMPARE(sum.cursor()->count(), rows.size());
        QCOMPARE(sum.cursor()->position(), 0);
        QVERIFY(sum.statusText().startsWith("Bank + Money Market + Investments: "));

        // And back: one row per name again.
        if (Order(choice) == Order::ByName) return;
        QVERIFY(sum.chooseOrder(Order::ByName).ok);
        QCOMPARE(f.summary(), (QStringList{"Cedar Fund||130|12|1360", "Oak Bond||5|200|1000"}));
    }

    void chosenRowLine() {
        InvstSumFixture f;
        holdings(f);
        f.db.run("UPDATE InvestSummary SET VSAMOUNT = 0 WHERE VSNAME = 'Oak Bond'");
        InvstSum sum{f.state, f.ask, f.quotes};
        sum.open();
        QVERIFY(sum.moveTo(0).ok);
        QCOMPARE(sum.statusText(), QString("Cedar Fund 1,360.00 CDF"));
        // A row without a value leaves the line as it was.
        QVERIFY(sum.navigate(DataRules::Move::Next).ok);
        QCOMPARE(sum.statusText(), QString("Cedar Fund 1,360.00 CDF"));
    }

    void deleteAsksFirst() {
        InvstSumFixture f;
        holdings(f);
        InvstSum sum{f.state, f.ask, f.quotes};
        sum.open();
        f.ask.answers = {false, true};
        QVERIFY(!sum.deleteCurrent().ok);
        QCOMPARE(sum.cursor()->count(), 2);
        QVERIFY(sum.deleteCurrent().ok);
        QCOMPARE(f.ask.shown.size(), 2);
        QCOMPARE(f.ask.shown[1], kDeleteSummaryRowQuestion.arg("Cedar Fund"));
        QCOMPARE(f.summary(), QStringList{"Oak Bond||5|200|1000"});
        QVERIFY(sum.statusText().contains("Investment: 1,000.00"));
    }

    void quoteOneRow_data() {
        QTest::addColumn<QList<QByteArray>>("pages");  // "market=price"
        QTest::addColumn<QString>("cedar");            // Cedar Fund's row after the run
        QTest::addColumn<QString>("line");             // its status line
        QTest::newRow("first market") << QList<QByteArray>{":NYSE=12.5"} << "Cedar Fund||130|12.5|1625"
                                      << "CDF : 12.50 x 130 = 1,625.00";
        QTest::newRow("second market, thousands comma")
            << QList<QByteArray>{":NASDAQ=1,012.25"} << "Cedar Fund||130|1012.25|131592.5"
            << "CDF : 1,012.25 x 130 = 131,592.50";
        QTest::newRow("no market has it") << QList<QByteArray>{} << "Cedar Fund||130|12|1560"
                                          << "CDF : The quote server has no page for this symbol.";
        QTest::newRow("no price now") << QList<QByteArray>{":NYSE=null"} << "Cedar Fund||130|12|1560"
                                      << "CDF : The quote page shows no price for this symbol now.";
        QTest::newRow("page without a price") << QList<QByteArray>{":NYSE=", ":NASDAQ=", ":MUTF=", ":NYSEAMERICAN=",
                                                                   ":NYSEARCA="}
                                              << "Cedar Fund||130|12|1560"
                                              << "CDF : The quote page has no price on it.";
    }
    // One row per run: priced when a market answers with a price, left as it was otherwise.
    void quoteOneRow() {
        QFETCH(QList<QByteArray>, pages);
        QFETCH(QString, cedar);
        QFETCH(QString, line);
        InvstSumFixture f;
        QVERIFY(f.listening);
        f.account("BR-1");
        f.holding("Cedar Fund", "CDF", "BR-1", 130, 12);
        for (const QByteArray& p : pages) {
            const QByteArray market = p.left(p.indexOf('=')), price = p.mid(p.indexOf('=') + 1);
            f.server.setPage(f.path("CDF" + market),
                             {200, price.isEmpty() ? QByteArray("<html></html>") : f.pricePage(price)});
        }
        f.db.run("UPDATE InvestSummary SET LastUpdated = '2021-03-15 10:00:00'");
        const QString before = f.scalar("SELECT LastUpdated FROM InvestSummary").toString();
        InvstSum sum{f.state, f.ask, f.quotes};
        sum.open();
        QStringList lines;
        sum.quotesChanged = [&] { lines << sum.statusText(); };
        QVERIFY(quoteAll(sum));
        QCOMPARE(f.summary(), QStringList{cedar});
        QVERIFY(lines.contains(line));
        const bool priced = cedar != "Cedar Fund||130|12|1560";
        // A run that brought no price says so, rather than ending with the total it started with.
        QCOMPARE(sum.quoteResultText(), priced ? QuoteRun::totalLine(cedar.section('|', 4).toDouble()) : kNoQuoteArrived);
        // At the end the totals take the status line, with the new value.
        QVERIFY(sum.statusText().startsWith("Bank + Money Market + Investments: "));
        QVERIFY(sum.statusText().contains(" + Investment: " + formatPicture(cedar.section('|', 4).toDouble(),
                                                                            "###,###,###,##0.00")));
        QCOMPARE(f.scalar("SELECT VSCLCPRICE FROM InvestSummary").toDouble(), cedar.section('|', 3, 3).toDouble());
        QCOMPARE(f.scalar("SELECT LastUpdated FROM InvestSummary").toString() != before, priced);
        // The grid reads the written row, not the one it had read before.
        QCOMPARE(sum.cursor()->number("VSAMOUNT"), cedar.section('|', 4).toDouble());
    }

    // Several rows: each written as its quote arrives, a failing symbol and a row without a symbol left
    // as they were, the status line row by row in the grid's order, the total of all at the end.
    void quoteEveryRow() {
        InvstSumFixture f;
        QVERIFY(f.listening);
        holdings(f);
        f.account("OT-3", "Otter");
        f.holding("Birch Trust", "", "OT-3", 10, 7);  // a bond without a symbol
        f.holding("Zinc Mines", "ZNC", "OT-3", 40, 2);
        f.server.setPage(f.path("CDF:MUTF"), {200, f.pricePage("11")});
        f.server.setPage(f.path("OAK:NYSE"), {200, f.pricePage("210.5")});
        InvstSum sum{f.state, f.ask, f.quotes};
        sum.open();
        QVERIFY(sum.chooseOrder(Order::ByNameCompany).ok);
        QStringList lines;
        sum.quotesChanged = [&] {
            if (!lines.contains(sum.statusText())) lines << sum.statusText();
        };
        QVERIFY(quoteAll(sum));
        QCOMPARE(f.summary(), (QStringList{"Birch Trust|Otter - OT-3|10|7|70", "Cedar Fund|Granite Br - BR-1|100|11|1100",
                                           "Cedar Fund|Harbor - HS-7|30|11|330", "Oak Bond|Granite Br - BR-1|5|210.5|1052.5",
                                           "Zinc Mines|Otter - OT-3|40|2|80"}));
        QCOMPARE(lines.filter(" : "), (QStringList{"Birch Trust : no symbol", "CDF : 11.00 x 100 = 1,100.00", "CDF : 11.00 x 30 = 330.00",
                                               "OAK : 210.50 x 5 = 1,052.50",
                                               "ZNC : The quote server has no page for this symbol."}));
        QCOMPARE(sum.quoteResultText(), QString("Total: 2,632.50"));
        QCOMPARE(sum.quotesDone(), 5);
        // The symbol held in two rows was asked once per market.
        QCOMPARE(f.server.targets().count("/finance/quote/CDF:NYSE"), 1);
    }

    // Cancelled while the second row waits for a slow page: the first row keeps its new price, the second
    // and third stay as they were, and nothing changes afterwards.
    void cancelledRun() {
        InvstSumFixture f;
        QVERIFY(f.listening);
        holdings(f);
        f.holding("Zinc Mines", "ZNC", "HS-7", 40, 2);
        f.server.setPage(f.path("CDF:NYSE"), {200, f.pricePage("11")});
        f.server.setPage(f.path("OAK:NYSE"), {200, f.pricePage("300"), 60000});
        f.server.setPage(f.path("ZNC:NYSE"), {200, f.pricePage("3")});
        InvstSum sum{f.state, f.ask, f.quotes};
        sum.open();
        int reports = 0;
        sum.quotesChanged = [&] { ++reports; };
        QVERIFY(sum.startQuotes().ok);
        QVERIFY(sum.isQuoting());
        // While the run writes to the rows, nothing replaces or removes them.
        QVERIFY(!sum.rebuild().ok);
        QVERIFY(!sum.resetHistory().ok);
        QVERIFY(!sum.chooseOrder(Order::ByNameCompany).ok);
        QVERIFY(!sum.deleteCurrent().ok);
        QVERIFY(QTest::qWaitFor([&] { return f.summary().value(0) == "Cedar Fund||130|11|1430"; }, 20000));
        // The third row's answer came before the cancel, but rows are written in order: it waits for the second.
        QVERIFY(QTest::qWaitFor([&] { return sum.quotesDone() == 2; }, 20000));
        sum.cancelQuotes();
        QVERIFY(!sum.isQuoting());
        QCOMPARE(sum.quoteResultText(), QString("Quotes cancelled after 1 of 3 investments."));
        const QStringList after{"Cedar Fund||130|11|1430", "Oak Bond||5|200|1000", "Zinc Mines||40|2|80"};
        QCOMPARE(f.summary(), after);
        QVERIFY(sum.statusText().contains(" + Investment: 2,510.00"));
        const int reportsAtCancel = reports;
        QTest::qWait(300);
        QCOMPARE(f.summary(), after);
        QCOMPARE(reports, reportsAtCancel);
        // Another run may start at once; a rebuild replaces the quoted prices, and their total goes with them.
        QVERIFY(sum.rebuild().ok);
        QCOMPARE(sum.quoteResultText(), QString());
    }

    // A post while the run waits for a page rewrites the name's row under another number and quantity: the
    // price is written to the row as it is then, valued at the quantity stored then.
    void postDuringRun() {
        InvstSumFixture f;
        QVERIFY(f.listening);
        f.account("BR-1");
        f.holding("Cedar Fund", "CDF", "BR-1", 100, 10);
        f.server.setPage(f.path("CDF:NYSE"), {200, f.pricePage("12"), 400});
        InvstSum sum{f.state, f.ask, f.quotes};
        sum.open();
        QVERIFY(sum.startQuotes().ok);
        f.db.run("DELETE FROM InvestSummary");
        f.db.run("INSERT INTO InvestSummary (VSUSER, VSNAME, VSSYMBOL, VSPQTY, VSPRICE, VSCLCPRICE, VSAMOUNT) "
                 "VALUES (?, 'Placeholder', 'PLC', 1, 1, 1, 1), (?, 'Cedar Fund', 'CDF', 40, 10, 10, 400)",
                 {f.state.USER_ID, f.state.USER_ID});
        QVERIFY(QTest::qWaitFor([&] { return !sum.isQuoting(); }, 20000));
        QCOMPARE(f.summary(), (QStringList{"Cedar Fund||40|12|480", "Placeholder||1|1|1"}));
        QCOMPARE(sum.quoteResultText(), QuoteRun::totalLine(481));
    }

    // A quote whose value the money arithmetic cannot hold leaves the row as it was.
    void valueTooLargeIsNotWritten() {
        InvstSumFixture f;
        QVERIFY(f.listening);
        f.account("BR-1");
        f.holding("Cedar Fund", "CDF", "BR-1", 100, 10);
        f.db.run("UPDATE InvestSummary SET VSPQTY = 1e9");
        f.server.setPage(f.path("CDF:NYSE"), {200, f.pricePage("1e11")});
        InvstSum sum{f.state, f.ask, f.quotes};
        sum.open();
        QStringList lines;
        sum.quotesChanged = [&] { lines << sum.statusText(); };
        QVERIFY(quoteAll(sum));
        QCOMPARE(f.scalar("SELECT VSCLCPRICE FROM InvestSummary").toDouble(), 10.0);
        QVERIFY(!lines.filter("not saved: the value is too large.").isEmpty());
        QCOMPARE(sum.quoteResultText(), kNoQuoteArrived);
    }

    // Closing the window drops a run without a word: nothing written after.
    void closedDuringRun() {
        InvstSumFixture f;
        QVERIFY(f.listening);
        holdings(f);
        f.server.setPage(f.path("CDF:NYSE"), {200, f.pricePage("11"), 200});
        InvstSum sum{f.state, f.ask, f.quotes};
        sum.open();
        int reports = 0;
        sum.quotesChanged = [&] { ++reports; };
        QVERIFY(sum.startQuotes().ok);
        sum.close();
        QVERIFY(!sum.isQuoting());
        QTest::qWait(500);
        QCOMPARE(reports, 0);
        QCOMPARE(f.summary(), (QStringList{"Cedar Fund||130|12|1360", "Oak Bond||5|200|1000"}));
    }
};

QTEST_MAIN(TstInvstSum)
#include "tst_invstsum.moc"
