/*
 * Finds other copies of the program and accepts transfers from them. start binds a shared
 * discovery port, a private talk port and a TCP server. find sends one question per network, and
 * answerDatagram walks the datagram exchange: question 'h', answer 'c', proof 'p', name 'n'. In it
 * each side proves the pairing key over both challenges before a peer is recorded. Failed proofs
 * feed a count per address that refuses a host for a while; both datagrams and incoming
 * connections check it. Incoming connections become Receiving objects, and send starts a single
 * Sending.
 */
#include "core/utilities/ExchangeEndpoint.h"

#include "core/utilities/ExchangeCrypto.h"
#include "core/utilities/ExchangeTransfer.h"

#include <QDateTime>
#include <QNetworkDatagram>
#include <QNetworkInterface>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUdpSocket>
#include <QtEndian>

namespace tb {

QString exchangePortInUse(quint16 port, const QString& why) {
    return QStringLiteral("The exchange port %1 cannot be used (%2): close the program that uses it, or the other copy of "
                          "Tallybrook on this computer.")
        .arg(port)
        .arg(why);
}

namespace {

// A datagram is "TBX1", one kind byte, then its parts. The body therefore starts at offset 5,
// which answerDatagram relies on.
const QByteArray kMagic("TBX1");
constexpr int kChallenge = exchange::kChallengeBytes;
constexpr int kProof = exchange::kProofBytes;
// Up to 64 unfinished answers are kept, each for 10 seconds, and at most 4 incoming transfers run
// at once.
constexpr int kAnsweredKept = 64;
constexpr qint64 kAnswerMilliseconds = 10000;
constexpr int kReceivingAtOnce = 4;

// Parts are joined without lengths. The receiver splits them by fixed sizes (32-byte challenges
// and proofs, a 2-byte port), so only the last part may vary in size.
QByteArray datagram(char kind, std::initializer_list<QByteArray> parts) {
    QByteArray d = kMagic;
    d.append(kind);
    for (const QByteArray& p : parts) d.append(p);
    return d;
}

// Two bytes, big-endian: 47130 becomes 0xB8 0x1A.
QByteArray portBytes(quint16 port) {
    QByteArray b(2, '\0');
    qToBigEndian(port, b.data());
    return b;
}

QString keyOf(const QHostAddress& address, quint16 port) { return address.toString() + QLatin1Char('|') + QString::number(port); }

}  // namespace

// Nothing is bound here; start must be called before find or the transfer ports mean anything.
ExchangeEndpoint::ExchangeEndpoint(QByteArray key, ExchangeSetup setup, QObject* parent)
    : QObject(parent), m_key(std::move(key)), m_setup(std::move(setup)) {}

ExchangeEndpoint::~ExchangeEndpoint() { stop(); }

// stop comes first, so a second start drops the earlier sockets and transfers before binding
// again.
Outcome ExchangeEndpoint::start() {
    stop();
    m_udp = new QUdpSocket(this);
    // Shared: another copy on this computer listens on the same port and hears the same broadcasts.
    if (!m_udp->bind(m_setup.listenOn, m_setup.discoveryPort, QAbstractSocket::ShareAddress | QAbstractSocket::ReuseAddressHint)) {
        // The Outcome is built before stop, because stop deletes the socket whose errorString it
        // reads.
        const Outcome o = Outcome::refused(exchangePortInUse(m_setup.discoveryPort, m_udp->errorString()));
        stop();
        return o;
    }
    // Port 0 takes any free port. Answers and proofs go out from it and come back to it, so they
    // reach only this copy.
    m_talk = new QUdpSocket(this);
    if (!m_talk->bind(m_setup.listenOn, 0)) {
        const Outcome o = Outcome::refused(exchangePortInUse(0, m_talk->errorString()));
        stop();
        return o;
    }
    m_tcp = new QTcpServer(this);
    if (!m_tcp->listen(m_setup.listenOn, m_setup.transferPort)) {
        const Outcome o = Outcome::refused(exchangePortInUse(m_setup.transferPort, m_tcp->errorString()));
        stop();
        return o;
    }
    // Signals are connected only once all three sockets are bound; a failed start leaves nothing
    // connected.
    connect(m_udp, &QUdpSocket::readyRead, this, [this] { readDatagrams(m_udp); });
    connect(m_talk, &QUdpSocket::readyRead, this, [this] { readDatagrams(m_talk); });
    connect(m_tcp, &QTcpServer::newConnection, this, &ExchangeEndpoint::acceptConnection);
    return Outcome::done();
}

// Transfers are dropped before the sockets. The pointers are nulled, so the ports read as 0 and
// find and acceptConnection do nothing until the next start.
void ExchangeEndpoint::stop() {
    m_sending.reset();
    m_receiving.clear();
    delete m_udp;
    m_udp = nullptr;
    delete m_talk;
    m_talk = nullptr;
    delete m_tcp;
    m_tcp = nullptr;
}

// Both are 0 while the endpoint is not started.
quint16 ExchangeEndpoint::discoveryPort() const { return m_udp ? m_udp->localPort() : 0; }
quint16 ExchangeEndpoint::transferPort() const { return m_tcp ? m_tcp->serverPort() : 0; }

// ---- Find ----

void ExchangeEndpoint::find() {
    // Before start, find does nothing and no found signal follows.
    if (!m_talk) return;
    // Each Find starts empty. Answers to an earlier Find's challenges no longer match m_asked and
    // are ignored.
    m_peers.clear();
    m_asked.clear();
    m_finding = true;
    // askAt, when given, replaces the broadcast addresses. When discoveryPort is 0 (any free
    // port), questions still go to kExchangePort.
    QList<QPair<QHostAddress, quint16>> where = m_setup.askAt;
    if (where.isEmpty()) {
        // Every network this computer is on, and this computer itself through them.
        const quint16 port = m_setup.discoveryPort ? m_setup.discoveryPort : kExchangePort;
        where << qMakePair(QHostAddress(QHostAddress::Broadcast), port);
        for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
            // Only interfaces that are up and can broadcast are used, and only their IPv4 entries
            // that have a broadcast address.
            if (!(i.flags() & QNetworkInterface::IsUp) || !(i.flags() & QNetworkInterface::CanBroadcast)) continue;
            for (const QNetworkAddressEntry& e : i.addressEntries())
                if (!e.broadcast().isNull() && e.ip().protocol() == QAbstractSocket::IPv4Protocol) where << qMakePair(e.broadcast(), port);
        }
    }
    // Each address gets its own fresh challenge, so each answer is tied to the question that drew
    // it.
    for (const auto& [address, port] : where) {
        const QByteArray mine = exchange::challenge();
        m_asked << mine;
        m_talk->writeDatagram(datagram('h', {mine}), address, port);
    }
    // If find is called again before the timer fires, the earlier timer's finishFind ends the
    // newer Find.
    QTimer::singleShot(m_setup.findMilliseconds, this, &ExchangeEndpoint::finishFind);
}

// Clearing m_finding and m_asked makes later 'c' and 'n' datagrams be dropped. found carries only
// peers whose name proof passed.
void ExchangeEndpoint::finishFind() {
    if (!m_finding) return;
    m_finding = false;
    m_asked.clear();
    emit found(m_peers);
}

void ExchangeEndpoint::readDatagrams(QUdpSocket* socket) {
    while (socket && socket->hasPendingDatagrams()) {
        // At most 512 bytes are read. The longest datagram this code sends, an 'n' with a 200-byte
        // name, is 303 bytes.
        const QNetworkDatagram d = socket->receiveDatagram(512);
        if (!d.isValid()) continue;
        answerDatagram(d.data(), d.senderAddress(), quint16(d.senderPort()));
    }
}

void ExchangeEndpoint::answerDatagram(const QByteArray& d, const QHostAddress& from, quint16 port) {
    // A datagram must hold the header and at least one challenge. Anything from a refused address
    // is dropped unread.
    if (d.size() < 5 + kChallenge || !d.startsWith(kMagic) || isRefused(from)) return;
    const char kind = d.at(4);
    const QByteArray body = d.mid(5);
    // first is the asker's challenge in every kind: the question itself in 'h', and echoed back in
    // the others.
    const QByteArray first = body.left(kChallenge);
    const qint64 now = QDateTime::currentMSecsSinceEpoch();
    // The exchange is: A asks 'h'(a); B answers 'c'(a, b, proof); A proves 'p'(a, b, proof); B
    // names itself 'n'(a, b, port, proof, name).
    switch (kind) {
    case 'h': {
        // Our own question, heard back through the broadcast, is not another copy.
        if (body.size() != kChallenge || m_asked.contains(first)) return;
        // Answers older than 10 seconds are pruned before the cap is checked. Only a flood of
        // fresh questions can fill the 64 places.
        for (auto it = m_answered.begin(); it != m_answered.end();)
            it = now - it->at > kAnswerMilliseconds ? m_answered.erase(it) : std::next(it);
        // Once the table is full, further questions go unanswered until entries age out.
        if (m_answered.size() >= kAnsweredKept) return;
        const QByteArray ours = exchange::challenge();
        // By asker and question: a copy asks once on every network, and each question gets its own answer.
        m_answered.insert(keyOf(from, port) + QString::fromLatin1(first.toHex()), {first, ours, now});
        // This copy proves first, before knowing the asker. Its proof covers the asker's challenge
        // and its own fresh one, so it cannot be used for another question.
        m_talk->writeDatagram(datagram('c', {first, ours, exchange::proof(m_key, "udp-here", first, ours)}), from, port);
        return;
    }
    case 'c': {
        // The answer of a copy: it proves the secret first; then this copy proves it.
        if (!m_finding || body.size() != 2 * kChallenge + kProof || !m_asked.contains(first)) return;
        const QByteArray theirs = body.mid(kChallenge, kChallenge);
        // A wrong proof counts toward refusing that address.
        if (!exchange::proves(body.mid(2 * kChallenge), m_key, "udp-here", first, theirs)) {
            failedProof(from);
            return;
        }
        // The role text differs and the challenges are in reverse order, so a 'c' proof cannot
        // pass as this 'p' proof.
        m_talk->writeDatagram(datagram('p', {first, theirs, exchange::proof(m_key, "udp-prove", theirs, first)}), from, port);
        return;
    }
    case 'p': {
        // Built the same way as the key stored for 'h': address, port and the asker's challenge in
        // hex.
        const QString asker = keyOf(from, port) + QString::fromLatin1(first.toHex());
        const auto it = m_answered.constFind(asker);
        if (it == m_answered.cend() || body.size() != 2 * kChallenge + kProof) return;
        const Answered a = *it;
        // The answer is removed before the proof is checked, so each answer can be proven at most
        // once, right or wrong.
        m_answered.remove(asker);
        if (first != a.theirs || body.mid(kChallenge, kChallenge) != a.ours ||
            !exchange::proves(body.mid(2 * kChallenge), m_key, "udp-prove", a.ours, a.theirs)) {
            failedProof(from);
            return;
        }
        // The name is capped at 200 bytes so the 'n' datagram stays within the 512 bytes a reader
        // takes.
        const QByteArray name = m_setup.name.toUtf8().left(200);
        const QByteArray where = portBytes(transferPort());
        // The proof covers both challenges, the transfer port and the name, so none of them can be
        // changed on the way.
        m_talk->writeDatagram(datagram('n', {a.theirs, a.ours, where, exchange::proof(m_key, "udp-name", a.theirs + a.ours, where, name), name}),
                              from, port);
        return;
    }
    case 'n': {
        // The name is everything after the proof, so only a lower bound on size is checked; an
        // empty name passes.
        if (!m_finding || body.size() < 2 * kChallenge + 2 + kProof || !m_asked.contains(first)) return;
        const QByteArray theirs = body.mid(kChallenge, kChallenge);
        const QByteArray where = body.mid(2 * kChallenge, 2);
        const QByteArray name = body.mid(2 * kChallenge + 2 + kProof);
        if (!exchange::proves(body.mid(2 * kChallenge + 2, kProof), m_key, "udp-name", first + theirs, where, name)) {
            failedProof(from);
            return;
        }
        // The port arrives as two big-endian bytes, for example 0xB8 0x1A for 47130.
        const ExchangePeer peer{QString::fromUtf8(name), from, qFromBigEndian<quint16>(where.constData())};
        // A copy reached through several networks answers each question, and each answer gives the
        // same peer; it is listed once.
        if (!m_peers.contains(peer)) m_peers << peer;
        return;
    }
    default: return;
    }
}

// ---- proofs that failed ----

bool ExchangeEndpoint::failedProof(const QHostAddress& from) {
    // Failures are counted per address string, without the port, so all copies on one host share
    // one count.
    Failures& f = m_failures[from.toString()];
    // With failuresAllowed 3, the third failure refuses the host for refusedSeconds and resets the
    // count. Three more failures are needed after the refusal ends.
    if (++f.count >= m_setup.failuresAllowed) {
        f.count = 0;
        f.refusedUntil = QDateTime::currentMSecsSinceEpoch() + qint64(m_setup.refusedSeconds) * 1000;
        return true;
    }
    return false;
}

bool ExchangeEndpoint::isRefused(const QHostAddress& from) const {
    const auto it = m_failures.constFind(from.toString());
    // A refusal ends on its own once refusedUntil passes. The entry stays in the hash.
    return it != m_failures.cend() && it->refusedUntil > QDateTime::currentMSecsSinceEpoch();
}

// ---- transfers ----

void ExchangeEndpoint::acceptConnection() {
    while (m_tcp && m_tcp->hasPendingConnections()) {
        QTcpSocket* socket = m_tcp->nextPendingConnection();
        // Finished transfers are dropped first, so only live ones count toward the limit of four.
        std::erase_if(m_receiving, [](const std::unique_ptr<Receiving>& r) { return r->finished(); });
        // A refused host or a full table has its connection aborted at once. The socket is freed
        // later through the event loop.
        if (isRefused(socket->peerAddress()) || int(m_receiving.size()) >= kReceivingAtOnce) {
            socket->abort();
            socket->deleteLater();
            continue;
        }
        // Receiving takes the socket as its child.
        m_receiving.push_back(std::make_unique<Receiving>(*this, socket));
    }
}

void ExchangeEndpoint::send(const ExchangePeer& peer, const QString& path, const QString& name) {
    // Only one send runs at a time. A call during a send is ignored, and no sent signal follows
    // for it.
    if (isSending()) return;
    m_sending = std::make_unique<Sending>(*this, peer, path, name);
    m_sending->begin();
}

// A finished Sending stays in m_sending until the next send, so isSending also asks whether it has
// finished.
bool ExchangeEndpoint::isSending() const { return m_sending && !m_sending->finished(); }

}  // namespace tb
