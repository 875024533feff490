// One quote page fetched from a small server of the test on 127.0.0.1: good pages, errors, slow, empty,
// huge and strange pages, symbols that try to leave the path, moves to other servers, untrusted
// certificates, and the quote server's settings.
#include "QuoteTestServer.h"
#include "core/investments/QuoteClient.h"
#include "core/shell/InstallSettings.h"

#include <QNetworkProxy>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslKey>
#include <QSslServer>
#include <QSslSocket>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

using namespace tb;
using tb::test::QuotePageReply;
using tb::test::QuoteTestServer;
using R = QuoteResult::Reason;

namespace {

// Waits for one request's answer in the event loop.
QuoteResult fetch(QuoteClient& client, const QString& symbol, const QString& market = QStringLiteral(":NYSE")) {
    std::optional<QuoteResult> got;
    QEventLoop loop;
    QuoteRequest* request = client.GetQuote(symbol, market);
    QObject::connect(request, &QuoteRequest::finished, &loop, [&](const QuoteResult& r) {
        got = r;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
    return got.value_or(QuoteResult::failed(R::Cancelled, QStringLiteral("no answer at all")));
}

QByteArray pricePage(const QByteArray& price) {
    return "<html><body><div class=\"price\" data-last-price=\"" + price + "\" data-currency-code=\"USD\">" + price +
           "</div></body></html>";
}

// A throw-away self-signed certificate for 127.0.0.1, made for this test only: no client trusts it.
const char kTestKey[] = R"(-----BEGIN PRIVATE KEY-----
MIGHAgEAMBMGByqGSM49AgEGCCqGSM49AwEHBG0wawIBAQQg+dlWiuig0hYHoFP9
05p91/fpwInTvsJTI476WplTBH+hRANCAASs8xPUU0MxWP7cJaNLCk1ih6gZ3y8c
DR56KXVrAf7Tug69vl8Lwm9A6p5bZk0myoBta3q8z3T3592MINrkUMGJ
-----END PRIVATE KEY-----
)";
const char kTestCertificate[] = R"(-----BEGIN CERTIFICATE-----
MIIBjzCCATagAwIBAgIUMQBeMuCnRQgP9fZALqCipmg94uEwCgYIKoZIzj0EAwIw
FDESMBAGA1UEAwwJMTI3LjAuMC4xMCAXDTI2MTIxNTA5NDM0M1oYDzIxMjYxMTIx
MDk0MzQzWjAUMRIwEAYDVQQDDAkxMjcuMC4wLjEwWTATBgcqhkjOPQIBBggqhkjO
PQMBBwNCAASs8xPUU0MxWP7cJaNLCk1ih6gZ3y8cDR56KXVrAf7Tug69vl8Lwm9A
6p5bZk0myoBta3q8z3T3592MINrkUMGJo2QwYjAdBgNVHQ4EFgQUiZmcDKGROdx2
Gne1LERcHylT2mIwHwYDVR0jBBgwFoAUiZmcDKGROdx2Gne1LERcHylT2mIwDwYD
VR0TAQH/BAUwAwEB/zAPBgNVHREECDAGhwR/AAABMAoGCCqGSM49BAMCA0cAMEQC
IBQYvrSR7ecMzMefCbjgQ8KTGFHG4h5Og7y32h8e95/rAiBzTP9UBNSoP7fsIy+8
DafKOXoO1l2ye3MLFmkJXKGX/w==
-----END CERTIFICATE-----
)";

constexpr qint64 kPageLimit = 1024 * 1024;
const QByteArray kFiller(3 * kPageLimit, 'x');

}  // namespace

class TstQuoteClient final : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { QNetworkProxy::setApplicationProxy(QNetworkProxy(QNetworkProxy::NoProxy)); }

    void pages_data() {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<QByteArray>("headers");
        QTest::addColumn<bool>("untilClose");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("reason");
        const auto row = [](const char* name, int status, const QByteArray& body, double value, R reason,
                            int delayMs = 0, bool untilClose = false, const QByteArray& headers = {}) {
            QTest::newRow(name) << status << body << delayMs << headers << untilClose << value << int(reason);
        };
        row("good page", 200, pricePage("187.20"), 187.2, R::Price);
        row("thousands comma", 200, pricePage("1,234.50"), 1234.5, R::Price);
        row("long value cut", 200, pricePage("98765.4321987"), -1, R::BadPrice);
        row("null price", 200, pricePage("null"), 0, R::NotAvailable);
        row("malformed price", 200, pricePage("12..5"), 0, R::NotAvailable);
        row("not found", 404, pricePage("10"), -1, R::NotFound);
        row("server error with a price", 500, pricePage("10"), -1, R::HttpError);
        row("move without a target", 302, pricePage("10"), -1, R::HttpError);
        row("empty page", 200, QByteArray(), -1, R::NoMarker);
        row("not html", 200, QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), -1, R::NoMarker);
        row("json", 200, "{\"last\": 12.5}", -1, R::NoMarker);
        row("page ends at close", 200, pricePage("55.5"), 55.5, R::Price, 0, true);
        row("slow within the time-out", 200, pricePage("7.25"), 7.25, R::Price, 100);
        row("slow past the time-out", 200, pricePage("7.25"), -1, R::TimedOut, 60000);
        row("huge without price", 200, kFiller, -1, R::TooLarge);
        row("huge with the price first", 200, pricePage("31.5") + kFiller, 31.5, R::Price);
        row("huge with the price past the limit", 200, kFiller + pricePage("31.5"), -1, R::TooLarge);
        row("huge until close", 200, kFiller, -1, R::TooLarge, 0, true);
    }
    void pages() {
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(int, delayMs);
        QFETCH(QByteArray, headers);
        QFETCH(bool, untilClose);
        QFETCH(double, value);
        QFETCH(int, reason);
        QuoteTestServer server;
        QVERIFY(server.listen());
        server.setPage("/finance/quote/IBM:NYSE", {status, body, delayMs, headers, untilClose});
        QuoteClient client(server.url());
        client.setTimeoutMs(delayMs > 1000 ? 1000 : 30000);
        client.setMaxPageBytes(kPageLimit);
        const QuoteResult r = fetch(client, QStringLiteral("IBM"));
        QCOMPARE(int(r.reason), reason);
        QCOMPARE(r.value, value);
        // Only that page was asked (the network layer may ask once more when a server closes on it).
        QVERIFY(!server.targets().isEmpty());
        for (const QByteArray& target : server.targets()) QCOMPARE(target, QByteArray("/finance/quote/IBM:NYSE"));
    }

    void symbolStaysInThePath_data() {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QByteArray>("target");
        const auto row = [](const char* name, const QString& symbol, const QByteArray& encoded) {
            QTest::newRow(name) << symbol << "/finance/quote/" + encoded + ":NYSE";
        };
        row("plain", "IBM", "IBM");
        row("class share", "BRK.B", "BRK.B");
        row("trimmed", "  IBM ", "IBM");
        row("blank inside", "A B", "A%20B");
        row("quotes", "a\"b'c", "a%22b%27c");
        row("folders up", "../../admin", "..%2F..%2Fadmin");
        row("dots", "..", "..");
        row("query and fragment", "x?y=1#z", "x%3Fy%3D1%23z");
        row("another server", "@127.0.0.2:80/", "%40127.0.0.2%3A80%2F");
        row("whole address", "http://127.0.0.2/", "http%3A%2F%2F127.0.0.2%2F");
        row("escapes", "%2e%2e%2f", "%252e%252e%252f");
        row("backslash", "..\\..\\x", "..%5C..%5Cx");
        row("line break", "IBM\r\nHost: 127.0.0.2", "IBM%0D%0AHost%3A%20127.0.0.2");
        row("not ascii", QString::fromUtf8("\xC3\x84\xC3\x96"), "%C3%84%C3%96");
    }
    void symbolStaysInThePath() {
        QFETCH(QString, symbol);
        QFETCH(QByteArray, target);
        QuoteTestServer server;
        QVERIFY(server.listen());
        server.setOtherPages({200, pricePage("10")});
        QuoteClient client(server.url());
        const QuoteResult r = fetch(client, symbol);
        QCOMPARE(int(r.reason), int(R::Price));
        QCOMPARE(server.targets(), QList<QByteArray>{target});
        QCOMPARE(server.hosts(), QList<QByteArray>{"127.0.0.1:" + QByteArray::number(server.port())});
    }

    void unusableSymbolAsksNothing_data() {
        QTest::addColumn<QString>("symbol");
        QTest::addColumn<QString>("market");
        QTest::newRow("empty") << QString() << ":NYSE";
        QTest::newRow("blanks") << "   " << ":NYSE";
        QTest::newRow("this folder") << "." << QString();
        QTest::newRow("folder above") << ".." << QString();
        QTest::newRow("too long") << QString(65, QLatin1Char('A')) << ":NYSE";
    }
    void unusableSymbolAsksNothing() {
        QFETCH(QString, symbol);
        QFETCH(QString, market);
        QuoteTestServer server;
        QVERIFY(server.listen());
        QuoteClient client(server.url());
        const QuoteResult r = fetch(client, symbol, market);
        QCOMPARE(int(r.reason), int(R::BadSymbol));
        QCOMPARE(r.value, -1.0);
        QVERIFY(server.targets().isEmpty());
    }

    void moves_data() {
        QTest::addColumn<bool>("sameServer");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("reason");
        QTest::newRow("to the same server") << true << 64.0 << int(R::Price);
        QTest::newRow("to another port") << false << -1.0 << int(R::Refused);
    }
    void moves() {
        QFETCH(bool, sameServer);
        QFETCH(double, value);
        QFETCH(int, reason);
        QuoteTestServer server, other;
        QVERIFY(server.listen() && other.listen());
        other.setOtherPages({200, pricePage("99")});
        const QuoteTestServer& target = sameServer ? server : other;
        const QByteArray location = target.url().toEncoded() + "/finance/quote/NEW:NYSE";
        server.setPage("/finance/quote/OLD:NYSE", {301, {}, 0, "Location: " + location + "\r\n"});
        server.setPage("/finance/quote/NEW:NYSE", {200, pricePage("64")});
        QuoteClient client(server.url());
        const QuoteResult r = fetch(client, QStringLiteral("OLD"));
        QCOMPARE(int(r.reason), reason);
        QCOMPARE(r.value, value);
        QVERIFY(other.targets().isEmpty());
    }

    void noServerListening() {
        quint16 port = 0;
        {
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost, 0));
            port = probe.serverPort();
        }
        QuoteClient client(QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port)));
        const QuoteResult r = fetch(client, QStringLiteral("IBM"));
        QCOMPARE(int(r.reason), int(R::NetworkError));
        QCOMPARE(r.value, -1.0);
        QVERIFY(!r.message().isEmpty());
    }

    void untrustedCertificateGivesNoPrice() {
        if (!QSslSocket::supportsSsl()) QSKIP("no TLS library on this machine");
        QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
        tls.setLocalCertificate(QSslCertificate(QByteArray(kTestCertificate)));
        tls.setPrivateKey(QSslKey(QByteArray(kTestKey), QSsl::Ec));
        QVERIFY(!tls.localCertificate().isNull() && !tls.privateKey().isNull());
        QSslServer server;
        server.setSslConfiguration(tls);
        int requests = 0;
        connect(&server, &QTcpServer::pendingConnectionAvailable, this, [&] {
            while (QTcpSocket* s = server.nextPendingConnection())
                connect(s, &QTcpSocket::readyRead, this, [&requests] { ++requests; });
        });
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        QuoteClient client(QUrl(QStringLiteral("https://127.0.0.1:%1").arg(server.serverPort())));
        client.setTimeoutMs(10000);
        const QuoteResult r = fetch(client, QStringLiteral("IBM"));
        QCOMPARE(int(r.reason), int(R::Refused));
        QCOMPARE(r.value, -1.0);
        QCOMPARE(requests, 0);
    }

    void clientGoneWhileAsking() {
        QuoteTestServer server;
        QVERIFY(server.listen());
        server.setOtherPages({200, pricePage("10"), 300});
        bool reported = false;
        {
            QuoteClient client(server.url());
            connect(client.GetQuote(QStringLiteral("IBM"), QStringLiteral(":NYSE")), &QuoteRequest::finished, this,
                    [&reported] { reported = true; });
            QTRY_COMPARE(server.targets().size(), 1);
        }
        QTest::qWait(600);
        QVERIFY(!reported);
    }

    void abortedRequestStaysSilent() {
        QuoteTestServer server;
        QVERIFY(server.listen());
        server.setOtherPages({200, pricePage("10"), 200});
        QuoteClient client(server.url());
        bool reported = false;
        QuoteRequest* request = client.GetQuote(QStringLiteral("IBM"), QStringLiteral(":NYSE"));
        connect(request, &QuoteRequest::finished, this, [&reported] { reported = true; });
        QTRY_COMPARE(server.targets().size(), 1);
        request->abort();
        QTest::qWait(500);
        QVERIFY(!reported);
    }

    void hostSettings_data() {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QString>("server");
        QTest::newRow("no file") << QByteArray() << "https://www.google.com";
        QTest::newRow("older file with a host only") << QByteArray("[Quotes]\nHost=quotes.example\n[Exchange]\nPort=50000\n")
                                                 << "https://quotes.example";
        QTest::newRow("scheme host and port") << QByteArray("[Quotes]\nScheme=http\nHost=127.0.0.1\nPort=8080\n")
                                              << "http://127.0.0.1:8080";
        QTest::newRow("whole address as host") << QByteArray("[Quotes]\nHost=https://q.example:8443\n")
                                               << "https://q.example:8443";
        QTest::newRow("unknown scheme") << QByteArray("[Quotes]\nScheme=ftp\nHost=q.example\n") << "https://q.example";
        QTest::newRow("host with a path") << QByteArray("[Quotes]\nHost=\"q.example/x?y\"\n") << "https://www.google.com";
        QTest::newRow("host with a user") << QByteArray("[Quotes]\nHost=me@q.example\n") << "https://www.google.com";
        QTest::newRow("port out of range") << QByteArray("[Quotes]\nHost=q.example\nPort=99999\n") << "https://q.example";
        QTest::newRow("port not a number") << QByteArray("[Quotes]\nHost=q.example\nPort=abc\n") << "https://q.example";
    }
    void hostSettings() {
        QFETCH(QByteArray, ini);
        QFETCH(QString, server);
        QTemporaryDir dir;
        const QString path = dir.path() + "/Tallybrook.ini";
        if (!ini.isEmpty()) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(ini);
        }
        const InstallSettings s = InstallSettings::load(dir.path());
        QCOMPARE(s.quoteServer().toString(), server);
        // Every quote key is in the file afterwards, and what the file held before is kept.
        QSettings written(path, QSettings::IniFormat);
        for (const char* key : {"Quotes/Scheme", "Quotes/Host", "Quotes/Port", "Quotes/TimeoutSeconds"})
            QVERIFY2(written.contains(key), key);
        if (ini.contains("Port=50000")) QCOMPARE(written.value("Exchange/Port").toInt(), 50000);
        QCOMPARE(InstallSettings::load(dir.path()).quoteServer().toString(), server);
    }

    void settingsNameTheServerAsked() {
        QuoteTestServer server;
        QVERIFY(server.listen());
        server.setPage("/finance/quote/VTI:NYSEARCA", {200, pricePage("250.10")});
        QTemporaryDir dir;
        InstallSettings s = InstallSettings::load(dir.path());
        s.quoteScheme = "http";
        s.quoteHost = "127.0.0.1";
        s.quotePort = server.port();
        QVERIFY(s.save(dir.path()));
        QuoteClient client(InstallSettings::load(dir.path()));
        QCOMPARE(client.timeoutMs(), s.quoteTimeoutSeconds * 1000);
        QCOMPARE(fetch(client, QStringLiteral("VTI"), QStringLiteral(":NYSEARCA")).value, 250.1);
    }
};

QTEST_GUILESS_MAIN(TstQuoteClient)
#include "tst_quoteclient.moc"
