// The database exchange between two copies, both in this process on 127.0.0.1 only: found and sent with the
// same pairing secret; nothing found, nothing sent and finally refused with another secret; a stream cut in
// the middle, a name reaching out of the folder, a frame and a file announced larger than allowed — each
// refused with nothing left in the receiving folder.
#include "core/utilities/ExchangeCrypto.h"
#include "core/utilities/ExchangeEndpoint.h"
#include "core/utilities/ExchangeFrames.h"
#include "core/utilities/ExchangeTransfer.h"

#include <QRandomGenerator>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUdpSocket>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <sodium.h>

using namespace tb;

namespace {

// Derived once in initTestCase and shared by every slot: the pairing key, and a second one from a
// slightly different secret.
QByteArray g_key, g_otherKey;

// Listens only on LocalHost. Ports of 0 let the system choose free ones, which are read back
// through discoveryPort() and transferPort(); finding waits 400 ms.
ExchangeSetup loopback(const QString& name, const QString& folder) {
    ExchangeSetup s;
    s.name = name;
    s.listenOn = QHostAddress::LocalHost;
    s.discoveryPort = 0;
    s.transferPort = 0;
    s.receiveFolder = folder;
    s.findMilliseconds = 400;
    return s;
}

// Counts hidden files too, so a hidden temporary left in the folder fails the checks.
QStringList filesIn(const QString& folder) { return QDir(folder).entryList(QDir::Files | QDir::Hidden); }

// A sender written by hand, to send what a copy of the program never would.
class RawSender {
public:
    // Speaks the transfer protocol by hand, so tests can send frames that an endpoint never would.
    explicit RawSender(const QByteArray& key) : m_key(key) {}
    // Connects, sends Hello with our challenge and reads the reply, taking bytes 1 to 32 as the
    // receiver's challenge. It then sends the proof, derives the stream key from ours then theirs,
    // and opens a secretstream push state whose header goes out in StreamStart. The push state
    // must exist before message is called.
    bool handshake(quint16 port) {
        m_socket.connectToHost(QHostAddress::LocalHost, port);
        // The receiver runs in this thread: every wait keeps its events going.
        if (!QTest::qWaitFor([this] { return m_socket.state() == QAbstractSocket::ConnectedState; }, 5000)) return false;
        m_ours = exchange::challenge();
        m_socket.write(exchange::frame(exchange::Frame::Hello, m_ours));
        const QByteArray here = readFrame();
        // The reply must be exactly one byte plus 64; any other size fails the handshake.
        if (here.size() != 1 + 64) return false;
        const QByteArray theirs = here.mid(1, 32);
        m_socket.write(exchange::frame(exchange::Frame::Prove, exchange::proof(m_key, "tcp-prove", theirs, m_ours)));
        const QByteArray streamKey = exchange::streamKey(m_key, m_ours, theirs);
        QByteArray header(crypto_secretstream_xchacha20poly1305_HEADERBYTES, '\0');
        crypto_secretstream_xchacha20poly1305_init_push(&m_stream, reinterpret_cast<unsigned char*>(header.data()),
                                                        reinterpret_cast<const unsigned char*>(streamKey.constData()));
        m_socket.write(exchange::frame(exchange::Frame::StreamStart, header));
        return flush();
    }
    // qWaitFor keeps the event loop running, so the receiver in this thread reads while we wait
    // for the buffer to empty.
    bool flush() {
        return QTest::qWaitFor([this] { return m_socket.bytesToWrite() == 0; }, 5000);
    }
    // The plain message is a two-byte big-endian length, the UTF-8 text "File" plus the name, an
    // eight-byte big-endian file length and a 32-byte hash (32 'h' bytes by default).
    void describe(const QString& name, quint64 length, const QByteArray& hash = QByteArray(32, 'h')) {
        const QByteArray text = ("File" + name).toUtf8();
        QByteArray d(2, '\0');
        qToBigEndian(quint16(text.size()), d.data());
        QByteArray l(8, '\0');
        qToBigEndian(length, l.data());
        message(d + text + l + hash, crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
    }
    // Each message grows by ABYTES when pushed, is wrapped in a Data frame and flushed; a flush
    // that times out is ignored here.
    void message(const QByteArray& plain, unsigned char tag) {
        QByteArray out(plain.size() + crypto_secretstream_xchacha20poly1305_ABYTES, '\0');
        crypto_secretstream_xchacha20poly1305_push(&m_stream, reinterpret_cast<unsigned char*>(out.data()), nullptr,
                                                   reinterpret_cast<const unsigned char*>(plain.constData()), size_t(plain.size()), nullptr, 0, tag);
        m_socket.write(exchange::frame(exchange::Frame::Data, out));
        flush();
    }
    QTcpSocket& socket() { return m_socket; }

private:
    // Reads a four-byte big-endian length and then that many bytes; it returns empty if the length
    // does not arrive within five seconds.
    QByteArray readFrame() {
        if (!QTest::qWaitFor([this] { return m_socket.bytesAvailable() >= 4; }, 5000)) return {};
        const quint32 n = qFromBigEndian<quint32>(m_socket.read(4).constData());
        QTest::qWaitFor([this, n] { return m_socket.bytesAvailable() >= n; }, 5000);
        return m_socket.read(n);
    }
    QByteArray m_key, m_ours;
    QTcpSocket m_socket;
    // Zero until handshake calls init_push on it.
    crypto_secretstream_xchacha20poly1305_state m_stream{};
};

}  // namespace

// The temporary folders last for the whole test case; the endpoints are built in each test and
// destroyed in cleanup.
class TstExchange final : public QObject {
    Q_OBJECT

    QTemporaryDir m_sendDir, m_receiveDir;
    std::unique_ptr<ExchangeEndpoint> m_sender, m_receiver;

    // The receiver starts first so its discovery port can be given to the sender; senderKey lets a
    // test give the sender a different secret.
    void makeEndpoints(const QByteArray& senderKey) {
        m_receiver = std::make_unique<ExchangeEndpoint>(g_key, loopback("Tallybrook:Den 7", m_receiveDir.path()));
        QVERIFY(m_receiver->start().ok);
        ExchangeSetup s = loopback("Tallybrook:Kitchen 3", m_sendDir.path());
        s.askAt = {{QHostAddress::LocalHost, m_receiver->discoveryPort()}};
        m_sender = std::make_unique<ExchangeEndpoint>(senderKey, s);
        QVERIFY(m_sender->start().ok);
    }
    // Built by hand, so a send can be tried even when discovery found nothing.
    ExchangePeer receiverPeer() const { return {"Tallybrook:Den 7", QHostAddress::LocalHost, m_receiver->transferPort()}; }

private slots:
    void initTestCase() {
        // Four characters are too short to give a key; the same text always gives the same key,
        // and one extra character gives a different one.
        QVERIFY(!exchange::pairingKey("1234").has_value());  // too short to be a secret
        g_key = *exchange::pairingKey("correct horse battery");
        g_otherKey = *exchange::pairingKey("correct horse battery!");
        QCOMPARE(*exchange::pairingKey("correct horse battery"), g_key);
        QVERIFY(g_key != g_otherKey);
    }
    void init() {
        // Empties the receiving folder so each test sees only the files it caused.
        for (const QString& f : filesIn(m_receiveDir.path())) QFile::remove(m_receiveDir.filePath(f));
    }
    void cleanup() {
        // The sender is destroyed before the receiver.
        m_sender.reset();
        m_receiver.reset();
    }

    void sameSecretFindsAndSends() {
        makeEndpoints(g_key);
        QSignalSpy found(m_sender.get(), &ExchangeEndpoint::found);
        m_sender->find();
        QVERIFY(found.wait(3000));
        // The first argument of found is the list of peers.
        const auto peers = found[0][0].value<QList<ExchangePeer>>();
        QCOMPARE(peers.size(), 1);
        QCOMPARE(peers[0].name, QString("Tallybrook:Den 7"));
        QCOMPARE(peers[0].port, m_receiver->transferPort());

        // Three parts and a bit, so the last part is a short one.
        QByteArray content(3 * 1024 * 1024 + 123, '\0');
        // 3,145,851 bytes hold 786,462 whole quint32 words, so the seeded fill covers all but the
        // last three bytes, which stay zero.
        QRandomGenerator(7).fillRange(reinterpret_cast<quint32*>(content.data()), content.size() / 4);
        const QString path = m_sendDir.filePath("Tallybrook.mdb");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        QSignalSpy sent(m_sender.get(), &ExchangeEndpoint::sent);
        QSignalSpy received(m_receiver.get(), &ExchangeEndpoint::received);
        // Sent under a new name; the receiver stores the file under the name given here.
        m_sender->send(peers[0], path, "Tallybrook.mdb2");
        QVERIFY(sent.wait(10000));
        const Outcome o = sent[0][0].value<Outcome>();
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(o.message, QString("File: Tallybrook.mdb2 sent to other computer."));
        QTRY_COMPARE(received.count(), 1);
        QCOMPARE(received[0][1].toString(), QString("Tallybrook.mdb2"));
        QFile got(received[0][0].toString());
        QVERIFY(got.open(QIODevice::ReadOnly));
        QCOMPARE(got.readAll(), content);
        QCOMPARE(filesIn(m_receiveDir.path()), QStringList{"Tallybrook.mdb2"});
        const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther;
        // The received file must give no read or write permission to group or others.
        QCOMPARE(QFileInfo(got).permissions() & others, QFileDevice::Permissions());
    }

    // A copy asks on every network it is on: the same receiver asked twice answers each question and is
    // listed once.
    void askedTwiceListedOnce() {
        m_receiver = std::make_unique<ExchangeEndpoint>(g_key, loopback("Tallybrook:Den 7", m_receiveDir.path()));
        QVERIFY(m_receiver->start().ok);
        ExchangeSetup s = loopback("Tallybrook:Kitchen 3", m_sendDir.path());
        // The same discovery address is listed twice, so the receiver answers two questions.
        s.askAt = {{QHostAddress::LocalHost, m_receiver->discoveryPort()}, {QHostAddress::LocalHost, m_receiver->discoveryPort()}};
        m_sender = std::make_unique<ExchangeEndpoint>(g_key, s);
        QVERIFY(m_sender->start().ok);
        QSignalSpy found(m_sender.get(), &ExchangeEndpoint::found);
        m_sender->find();
        QVERIFY(found.wait(3000));
        QCOMPARE(found[0][0].value<QList<ExchangePeer>>().size(), 1);
    }

    void anotherSecretFindsNothingAndIsRefused() {
        makeEndpoints(g_otherKey);
        QSignalSpy found(m_sender.get(), &ExchangeEndpoint::found);
        m_sender->find();
        QVERIFY(found.wait(3000));
        QVERIFY(found[0][0].value<QList<ExchangePeer>>().isEmpty());

        const QString path = m_sendDir.filePath("small.mdb");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("secret rows");
        }
        QSignalSpy sent(m_sender.get(), &ExchangeEndpoint::sent);
        QSignalSpy failed(m_receiver.get(), &ExchangeEndpoint::receiveFailed);
        // After each of the first three attempts the test waits for the receiver to report its
        // failure, so the attempts are counted one at a time.
        for (int attempt = 0; attempt < 4; ++attempt) {
            m_sender->send(receiverPeer(), path, "Tallybrook.mdb2");
            QVERIFY(sent.wait(10000));
            QVERIFY(!sent.last()[0].value<Outcome>().ok);
            // The receiver took the attempt for what it was before the next one.
            if (attempt < 3) QTRY_COMPARE(failed.count(), attempt + 1);
        }
        // The first attempt is refused with kPeerNotProven; the fourth ends with some other
        // message.
        QCOMPARE(sent[0][0].value<Outcome>().message, kPeerNotProven);
        // After a few failed proofs the receiver does not even answer.
        QVERIFY(sent.last()[0].value<Outcome>().message != kPeerNotProven);
        QVERIFY(filesIn(m_receiveDir.path()).isEmpty());
    }

    void refusedStreams_data() {
        QTest::addColumn<int>("how");
        // how picks the fault sent after a valid handshake, in the switch below.
        QTest::newRow("cut in the middle") << 0;
        QTest::newRow("a name out of the folder") << 1;
        QTest::newRow("a file of 5 GiB announced") << 2;
        QTest::newRow("a frame of 4 GiB announced") << 3;
        QTest::newRow("a part that does not authenticate") << 4;
    }
    void refusedStreams() {
        QFETCH(int, how);
        makeEndpoints(g_key);
        QSignalSpy failed(m_receiver.get(), &ExchangeEndpoint::receiveFailed);
        QSignalSpy received(m_receiver.get(), &ExchangeEndpoint::received);
        RawSender raw(g_key);
        // The handshake uses the right key, so any refusal comes from what is sent afterwards.
        QVERIFY(raw.handshake(m_receiver->transferPort()));
        switch (how) {
        case 0:
            // Announces 2 MiB, sends 1 MiB, then disconnects.
            raw.describe("Tallybrook.mdb2", 2 * 1024 * 1024);
            raw.message(QByteArray(1024 * 1024, 'x'), crypto_secretstream_xchacha20poly1305_TAG_MESSAGE);
            raw.socket().disconnectFromHost();
            break;
        case 1: raw.describe("../Tallybrook.mdb", 10); break;
        // Computed in quint64, since 5 GiB does not fit in an int.
        case 2: raw.describe("Tallybrook.mdb2", quint64(5) * 1024 * 1024 * 1024); break;
        case 3: {
            // A frame length of 0xFFFFFFFF is sent outside the stream with 1 KiB behind it; the
            // test expects a failure within five seconds without the rest ever arriving.
            QByteArray head(4, '\0');
            qToBigEndian(quint32(0xFFFFFFFF), head.data());
            raw.socket().write(head + QByteArray(1024, 'z'));
            raw.flush();
            break;
        }
        default: {
            raw.describe("Tallybrook.mdb2", 4);
            // Bytes of the right size for four plain bytes that push never produced, so they
            // cannot authenticate.
            QByteArray forged(4 + crypto_secretstream_xchacha20poly1305_ABYTES, 'f');
            raw.socket().write(exchange::frame(exchange::Frame::Data, forged));
            raw.flush();
            break;
        }
        }
        QVERIFY(failed.wait(5000));
        QCOMPARE(received.count(), 0);
        if (how == 1) QVERIFY(failed[0][0].toString().contains("only a plain file name"));
        QVERIFY2(filesIn(m_receiveDir.path()).isEmpty(), qPrintable(filesIn(m_receiveDir.path()).join(',')));
        // Also checks that nothing landed in the parent folder under the name the "../" tried to
        // reach.
        QVERIFY(!QFileInfo::exists(QFileInfo(m_receiveDir.path()).dir().filePath("Tallybrook.mdb")));
    }

    void plainFileNames_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("plain");
        QTest::newRow("database") << "Tallybrook.mdb2" << true;
        QTest::newRow("parent") << ".." << false;
        QTest::newRow("up and over") << "../x" << false;
        QTest::newRow("absolute") << "/etc/passwd" << false;
        QTest::newRow("backslash") << "..\\x" << false;
        QTest::newRow("drive") << "C:x" << false;
        QTest::newRow("empty") << "" << false;
        QTest::newRow("control") << "a\nb" << false;
    }
    void plainFileNames() {
        QFETCH(QString, name);
        QFETCH(bool, plain);
        QCOMPARE(isPlainFileName(name), plain);
    }

    // Ports held by another program: said, and nothing listens. Two copies share the discovery port.
    void aPortInUseIsSaid() {
        QUdpSocket other;
        // DontShareAddress holds the UDP port exclusively, so the endpoint cannot bind its
        // discovery port and says which port is taken.
        QVERIFY(other.bind(QHostAddress::LocalHost, 0, QAbstractSocket::DontShareAddress));
        ExchangeSetup s = loopback("two", m_receiveDir.path());
        s.discoveryPort = other.localPort();
        ExchangeEndpoint second(g_key, s);
        const Outcome o = second.start();
        QVERIFY(!o.ok);
        QVERIFY(o.message.startsWith(QString("The exchange port %1 cannot be used").arg(other.localPort())));

        QTcpServer taken;
        // A listening TCP server holds the transfer port, and start fails for that too.
        QVERIFY(taken.listen(QHostAddress::LocalHost, 0));
        ExchangeSetup t = loopback("three", m_receiveDir.path());
        t.transferPort = taken.serverPort();
        ExchangeEndpoint third(g_key, t);
        QVERIFY(!third.start().ok);

        ExchangeEndpoint first(g_key, loopback("one", m_receiveDir.path()));
        QVERIFY(first.start().ok);
        ExchangeSetup u = loopback("four", m_receiveDir.path());
        // A port bound by another endpoint, rather than by a foreign socket, can be shared, so
        // both endpoints start.
        u.discoveryPort = first.discoveryPort();
        ExchangeEndpoint fourth(g_key, u);
        QVERIFY(fourth.start().ok);
    }
};

QTEST_GUILESS_MAIN(TstExchange)
#include "tst_exchange.moc"
