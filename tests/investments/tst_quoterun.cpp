// A quote run over a list of holdings against a small server of the test on 127.0.0.1: the markets in
// their order, status lines and the total, rows reported in order, a bounded number of requests at a
// time, and cancelling.
#include "QuoteTestServer.h"
#include "core/investments/QuoteClient.h"
#include "core/investments/QuoteRun.h"

#include <QNetworkProxy>
#include <QtTest>

using namespace tb;
using tb::test::QuotePageReply;
using tb::test::QuoteTestServer;
using R = QuoteResult::Reason;

namespace {

// Smallest page that carries the marker with a quoted price, for the server to answer with.
QByteArray pricePage(const QByteArray& price) { return "<div data-last-price=\"" + price + "\"></div>"; }
// Path the client asks for: symbol followed by the market suffix, such as /finance/quote/IBM:NYSE.
QByteArray pathOf(const QByteArray& symbolAndMarket) { return "/finance/quote/" + symbolAndMarket; }

// Everything a run reported, in the order it came.
struct RunLog {
    // Row, progress and finished events go into one list, so their relative order can be compared
    // in a single check.
    QStringList events;
    QList<QuoteRunRow> rows;
    // Counted rather than flagged, so a second finished signal after a cancel would show up as 2.
    int finishedCount = 0;
    bool completed = false;

    // Each connection uses the run as its context, so it is dropped when the run is destroyed; the
    // log must outlive the run.
    void watch(QuoteRun& run) {
        QObject::connect(&run, &QuoteRun::rowDone, &run, [this](int row, const QuoteRunRow& r) {
            events << QStringLiteral("row %1").arg(row);
            rows << r;
        });
        QObject::connect(&run, &QuoteRun::progress, &run,
                         [this](int done, int count) { events << QStringLiteral("%1/%2").arg(done).arg(count); });
        QObject::connect(&run, &QuoteRun::finished, &run, [this](bool c) {
            events << (c ? QStringLiteral("finished") : QStringLiteral("cancelled"));
            ++finishedCount;
            completed = c;
        });
    }
};

}  // namespace

class TstQuoteRun final : public QObject {
    Q_OBJECT
private slots:
    // Requests to the local test server must go direct, not through any system proxy.
    void initTestCase() { QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy)); }

    void marketsInOrder_data() {
        QTest::addColumn<QList<QByteArray>>("pages");  // "market=status body"
        // The paths the server must see, in that order; a market missing from this list must never
        // be asked.
        QTest::addColumn<QList<QByteArray>>("asked");
        QTest::addColumn<QString>("market");
        QTest::addColumn<double>("value");
        const QList<QByteArray> all{":NYSE", ":NASDAQ", ":MUTF", ":NYSEAMERICAN", ":NYSEARCA"};
        QTest::newRow("first market") << QList<QByteArray>{":NYSE=10"} << all.mid(0, 1) << ":NYSE" << 10.0;
        QTest::newRow("fund on the third") << QList<QByteArray>{":MUTF=22.5"} << all.mid(0, 3) << ":MUTF" << 22.5;
        QTest::newRow("last market") << QList<QByteArray>{":NYSEARCA=5"} << all << ":NYSEARCA" << 5.0;
        // With no page set for any market, all five are asked in turn and the row ends with no
        // market and -1.
        QTest::newRow("none has it") << QList<QByteArray>{} << all << QString() << -1.0;
        // An available-but-null price on the first market ends the search: NASDAQ is never asked
        // and the value is 0.
        QTest::newRow("no price now stops") << QList<QByteArray>{":NYSE=null", ":NASDAQ=3"} << all.mid(0, 1) << ":NYSE"
                                            << 0.0;
        // A page without the marker, like a server error on the next row, makes the run try the
        // following market.
        QTest::newRow("page without a price goes on") << QList<QByteArray>{":NYSE=", ":NASDAQ=3"} << all.mid(0, 2)
                                                      << ":NASDAQ" << 3.0;
        QTest::newRow("server error goes on") << QList<QByteArray>{":NYSE=500", ":NASDAQ=3"} << all.mid(0, 2)
                                              << ":NASDAQ" << 3.0;
        // A time-out on NYSE ends the symbol: NASDAQ is never asked and the row has no market and
        // -1.
        QTest::newRow("time-out ends the symbol") << QList<QByteArray>{":NYSE=slow", ":NASDAQ=3"} << all.mid(0, 1)
                                                  << QString() << -1.0;
    }
    void marketsInOrder() {
        QFETCH(QList<QByteArray>, pages);
        QFETCH(QList<QByteArray>, asked);
        QFETCH(QString, market);
        QFETCH(double, value);
        QuoteTestServer server;
        QVERIFY(server.listen());
        for (const QByteArray& p : pages) {
            // Splits at the first '=', so ":MUTF=22.5" gives market ":MUTF" and body "22.5"; an
            // empty body becomes a page without the marker.
            const QByteArray m = p.left(p.indexOf('=')), what = p.mid(p.indexOf('=') + 1);
            QuotePageReply reply{200, what.isEmpty() ? QByteArray("<html></html>") : pricePage(what)};
            if (what == "500") reply.status = 500;
            // A delay of 60 s lies far past the 500 ms time-out set below, so the client gives up
            // first.
            if (what == "slow") reply.delayMs = 60000;
            server.setPage(pathOf("FUND" + m), reply);
        }
        QuoteClient client(server.url());
        // The short time-out is used only when a slow page is present, so ordinary answers are
        // never at risk of timing out.
        client.setTimeoutMs(pages.join().contains("slow") ? 500 : 30000);
        QuoteRun run(client);
        RunLog log;
        log.watch(run);
        // The third field of an item is the quantity shown in the status line and the fourth the
        // value the row keeps when no price comes.
        QVERIFY(run.start({{"Fund", "FUND", 10, 100}}));
        QTRY_VERIFY_WITH_TIMEOUT(log.finishedCount == 1, 60000);
        QList<QByteArray> expected;
        for (const QByteArray& m : asked) expected << pathOf("FUND" + m);
        // Compares the exact sequence of requests, which proves both the market order and where
        // asking stopped.
        QCOMPARE(server.targets(), expected);
        QCOMPARE(log.rows.size(), 1);
        QCOMPARE(log.rows[0].market, market);
        QCOMPARE(log.rows[0].result.value, value);
    }

    void statusLinesAndTotal() {
        QuoteTestServer server;
        QVERIFY(server.listen());
        server.setPage(pathOf("IBM:NYSE"), {200, pricePage("125.50")});
        server.setPage(pathOf("VFIAX:MUTF"), {200, pricePage("1,010.25")});
        server.setPage(pathOf("GONE:NYSE"), {200, pricePage("null")});
        QuoteClient client(server.url());
        QuoteRun run(client);
        RunLog log;
        log.watch(run);
        // Covers a trimmed symbol (" VFIAX " is asked as VFIAX:MUTF), an empty symbol, a symbol
        // held twice, a null price, a symbol no market knows and a zero quantity.
        QVERIFY(run.start({{"IBM", "IBM", 10, 1000},
                           {"Index fund", " VFIAX ", 2.5, 2000},
                           {"Cash reserve", "", 0, 300.10},
                           {"IBM", "IBM", 4, 400},
                           {"Old stock", "GONE", 7, 70},
                           {"Unknown", "NOPE", 1, 12.34},
                           {"Sold out", "IBM", 0, 0}}));
        QTRY_VERIFY_WITH_TIMEOUT(log.finishedCount == 1, 60000);
        QVERIFY(log.completed);
        const QStringList lines = [&] {
            QStringList l;
            for (const QuoteRunRow& r : log.rows) l << r.statusLine;
            return l;
        }();
        // 1,010.25 x 2.5 = 2525.625, shown to the cent as 2,525.63; the quantity keeps its own
        // decimals.
        QCOMPARE(lines, (QStringList{"IBM : 125.50 x 10 = 1,255.00",
                                     "Index fund : 1,010.25 x 2.5 = 2,525.63",
                                     "Cash reserve : no symbol",
                                     "IBM : 125.50 x 4 = 502.00",
                                     "Old stock : " + QuoteResult::notAvailable().message(),
                                     "Unknown : " + QuoteResult::failed(R::NotFound).message(),
                                     "Sold out : 125.50 x 0 = 0.00"}));
        QCOMPARE(log.rows[0].priced, true);
        QCOMPARE(log.rows[4].priced, false);  // no price now: the row keeps its value
        QCOMPARE(log.rows[4].amount, 70.0);
        QCOMPARE(log.rows[6].priced, false);  // nothing held: nothing to price
        // 1255 + 2525.625 + 300.10 + 502 + 70 + 12.34, each to the cent
        QCOMPARE(run.total(), 4665.07);
        // totalLine groups thousands with a comma and always shows two decimals.
        QCOMPARE(QuoteRun::totalLine(run.total()), QStringLiteral("Total: 4,665.07"));
        // A symbol held in several rows is asked once.
        QCOMPARE(server.targets().count(pathOf("IBM:NYSE")), 1);
    }

    // SLOW answers 1.5 s late, so FAST and QUICK finish first; progress counts answers as they
    // come, yet rowDone waits for row 0, so all three progress events precede the rows.
    void rowsReportedInOrder() {
        QuoteTestServer server;
        QVERIFY(server.listen());
        server.setPage(pathOf("SLOW:NYSE"), {200, pricePage("1"), 1500});
        server.setPage(pathOf("FAST:NYSE"), {200, pricePage("2")});
        server.setPage(pathOf("QUICK:NYSE"), {200, pricePage("3")});
        QuoteClient client(server.url());
        QuoteRun run(client);
        RunLog log;
        log.watch(run);
        QVERIFY(run.start({{"a", "SLOW", 1, 1}, {"b", "FAST", 1, 1}, {"c", "QUICK", 1, 1}}));
        // A second start while a run is active is refused and leaves the active run untouched.
        QVERIFY(!run.start({{"d", "FAST", 1, 1}}));  // one run at a time
        QTRY_VERIFY_WITH_TIMEOUT(log.finishedCount == 1, 60000);
        QCOMPARE(log.events, (QStringList{"1/3", "2/3", "3/3", "row 0", "row 1", "row 2", "finished"}));
    }

    void boundedRequestsAtOnce_data() {
        QTest::addColumn<int>("parallel");
        QTest::newRow("one") << 1;
        QTest::newRow("three") << 3;
    }
    void boundedRequestsAtOnce() {
        QFETCH(int, parallel);
        QuoteTestServer server;
        QVERIFY(server.listen());
        // Every path without its own page answers after 100 ms, so the eight requests overlap long
        // enough for the in-flight peak to show.
        server.setOtherPages({200, pricePage("1"), 100});
        QuoteClient client(server.url());
        QuoteRun run(client);
        run.setMaxParallel(parallel);
        RunLog log;
        log.watch(run);
        QList<QuoteRunItem> items;
        for (int i = 0; i < 8; ++i) items.append({{}, QStringLiteral("S%1").arg(i), 1, 1});
        QVERIFY(run.start(items));
        QTRY_VERIFY_WITH_TIMEOUT(log.finishedCount == 1, 60000);
        QCOMPARE(server.targets().size(), 8);
        // maxInFlight is the most requests the server held open at the same moment.
        QVERIFY(server.maxInFlight() <= parallel);
        QCOMPARE(log.rows.size(), 8);
    }

    void cancelStopsEverything_data() {
        QTest::addColumn<bool>("fromRowSignal");
        QTest::newRow("from outside") << false;
        QTest::newRow("while a row is reported") << true;
    }
    void cancelStopsEverything() {
        QFETCH(bool, fromRowSignal);
        QuoteTestServer server;
        QVERIFY(server.listen());
        server.setPage(pathOf("A:NYSE"), {200, pricePage("1")});
        server.setPage(pathOf("B:NYSE"), {200, pricePage("2")});
        // A and B answer at once, so two rows are reported before the others come back 800 ms
        // later.
        server.setOtherPages({200, pricePage("9"), 800});  // the rest answer late
        QuoteClient client(server.url());
        QuoteRun run(client);
        RunLog log;
        log.watch(run);
        if (fromRowSignal)
            connect(&run, &QuoteRun::rowDone, this, [&run](int row) {
                if (row == 1) run.cancel();
            });
        QVERIFY(run.start({{"a", "A", 1, 1}, {"b", "B", 1, 1}, {"c", "C", 1, 1}, {"d", "D", 1, 1}, {"e", "E", 1, 1}}));
        QTRY_COMPARE_WITH_TIMEOUT(log.rows.size(), 2, 60000);
        if (!fromRowSignal) run.cancel();
        QVERIFY(!run.isRunning());
        const QStringList before = log.events;
        // Cancel reports "cancelled" before it returns, since the events are read straight after
        // it with no waiting.
        QCOMPARE(before.last(), QStringLiteral("cancelled"));
        // The late answers arrive and change nothing.
        QTRY_VERIFY_WITH_TIMEOUT(server.targets().size() >= 3, 60000);
        QTest::qWait(1500);
        QCOMPARE(log.events, before);
        QCOMPARE(log.finishedCount, 1);
        QVERIFY(!log.completed);
        QVERIFY(!run.isDone(2) && !run.isDone(4));
        // Only the two reported rows count: 1 + 2.
        QCOMPARE(run.total(), 3.0);  // the two rows reported before
        run.cancel();  // again: nothing more
        QCOMPARE(log.finishedCount, 1);
        // The run can be started again afterwards.
        QVERIFY(run.start({{"a", "A", 1, 1}}));
        QTRY_COMPARE_WITH_TIMEOUT(log.finishedCount, 2, 60000);
        QVERIFY(log.completed);
    }

    void emptyRun() {
        // The port is never contacted because the list is empty.
        QuoteClient client(QUrl(QStringLiteral("http://127.0.0.1:9")));
        QuoteRun run(client);
        RunLog log;
        log.watch(run);
        QVERIFY(run.start({}));
        QTRY_COMPARE(log.finishedCount, 1);
        // An empty run emits no progress and no rows, only finished with true.
        QCOMPARE(log.events, QStringList{"finished"});
        QCOMPARE(run.total(), 0.0);
        QCOMPARE(QuoteRun::totalLine(run.total()), QStringLiteral("Total: 0.00"));
    }

    // The run is destroyed while both requests are outstanding and the client outlives it; the
    // wait past the 300 ms delay lets the answers arrive with no run to receive them.
    void runGoneWhileAsking() {
        QuoteTestServer server;
        QVERIFY(server.listen());
        server.setOtherPages({200, pricePage("1"), 300});
        QuoteClient client(server.url());
        {
            QuoteRun run(client);
            QVERIFY(run.start({{"a", "A", 1, 1}, {"b", "B", 1, 1}}));
            QTRY_COMPARE(server.targets().size(), 2);
        }
        QTest::qWait(600);  // the answers come to nobody, quietly
    }
};

QTEST_GUILESS_MAIN(TstQuoteRun)
#include "tst_quoterun.moc"
