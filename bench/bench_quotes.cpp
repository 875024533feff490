// Quotes for 50 holdings from a quote server on 127.0.0.1 that takes 50 ms over every page, as a run of
// the summary window asks them: several symbols at a time, each on the markets in order.
#include "core/investments/QuoteClient.h"
#include "core/investments/QuoteRun.h"
#include "investments/QuoteTestServer.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QNetworkProxy>
#include <QThread>
#include <benchmark/benchmark.h>

using namespace tb;
using tb::test::QuotePageReply;
using tb::test::QuoteTestServer;

namespace {

constexpr int kSymbols = 50;
constexpr int kServerDelayMs = 50;

// The server answers from its own thread, as a real one would, whatever the client is busy with.
class ServerThread final {
public:
    explicit ServerThread(const QByteArray& market) {
        m_thread.start();
        m_home.moveToThread(&m_thread);
        QMetaObject::invokeMethod(
            &m_home,
            [this, market] {
                m_server = new QuoteTestServer;
                m_server->listen();
                for (int i = 0; i < kSymbols; ++i)
                    m_server->setPage("/finance/quote/S" + QByteArray::number(i) + market,
                                      {200, "<div data-last-price=\"1" + QByteArray::number(i) + ".25\"></div>",
                                       kServerDelayMs});
                m_server->setOtherPages({404, "<html>no such page</html>", kServerDelayMs});
                m_url = m_server->url();
            },
            Qt::BlockingQueuedConnection);
    }
    ~ServerThread() {
        QMetaObject::invokeMethod(&m_home, [this] { delete m_server; }, Qt::BlockingQueuedConnection);
        m_thread.quit();
        m_thread.wait();
    }
    QUrl url() const { return m_url; }

private:
    QThread m_thread;
    QObject m_home;
    QuoteTestServer* m_server = nullptr;
    QUrl m_url;
};

void runQuotes(benchmark::State& st, const QByteArray& market) {
    ServerThread server(market);
    QList<QuoteRunItem> items;
    for (int i = 0; i < kSymbols; ++i) items.append({{}, QStringLiteral("S%1").arg(i), 10, 100});
    int priced = 0;
    for (auto _ : st) {
        QuoteClient client(server.url());
        QuoteRun run(client);
        run.setMaxParallel(int(st.range(0)));
        QEventLoop loop;
        QObject::connect(&run, &QuoteRun::finished, &loop, &QEventLoop::quit);
        run.start(items);
        loop.exec();
        priced = 0;
        for (int i = 0; i < run.count(); ++i) priced += run.row(i).priced ? 1 : 0;
    }
    if (priced != kSymbols) st.SkipWithError("not every symbol got its price");
    st.counters["symbols"] = kSymbols;
    st.counters["parallel"] = double(st.range(0));
}

// Every symbol answers on the first market: 50 pages.
void BM_Quotes50Symbols(benchmark::State& st) { runQuotes(st, ":NYSE"); }
BENCHMARK(BM_Quotes50Symbols)->Arg(1)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

// Funds answer only on the third market: 150 pages.
void BM_Quotes50FundsOnTheThirdMarket(benchmark::State& st) { runQuotes(st, ":MUTF"); }
BENCHMARK(BM_Quotes50FundsOnTheThirdMarket)->Arg(6)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
