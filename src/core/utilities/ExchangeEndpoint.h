// One copy of the program on the local network, ready to exchange a user's database file with another copy
// that knows the same pairing secret. Find asks on the exchange port (UDP) who is there; a copy answers only
// a copy that proves the secret, and proves it in turn, before it tells its name and where it receives.
// Send connects to that copy (TCP), both prove the secret again, and the file travels in an authenticated
// stream with its length and hash; the receiver writes it to a temporary file and renames it to the name it
// was sent under only when all of it arrived and checked. Peers that fail a proof a few times are refused
// for a while. Everything runs on the thread that made the endpoint, driven by its event loop.
#pragma once

#include "core/shell/Outcome.h"

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class QTcpServer;
class QUdpSocket;

namespace tb {

inline constexpr quint16 kExchangePort = 47130;
// The largest file a copy receives.
inline constexpr qint64 kExchangeFileLimit = qint64(4) * 1024 * 1024 * 1024;

inline const QString kNoPeerFound = QStringLiteral("No other computer running Tallybrook with the same Pairing Secret answered.");
inline const QString kPeerNotProven = QStringLiteral("The other computer does not know the Pairing Secret: nothing was sent.");
// "The exchange port 47130 is in use by another program: ..."
QString exchangePortInUse(quint16 port, const QString& why);

// Another copy found by Find: its network name, and where it receives files.
struct ExchangePeer {
    QString name;
    QHostAddress address;
    quint16 port = 0;
    bool operator==(const ExchangePeer& o) const { return name == o.name && address == o.address && port == o.port; }
};

struct ExchangeSetup {
    QString name;                               // this copy's network name
    QHostAddress listenOn = QHostAddress::AnyIPv4;
    quint16 discoveryPort = kExchangePort;      // 0: any free port (tests)
    quint16 transferPort = 0;                   // 0: any free port
    // Where Find asks: the local network's broadcast addresses on the exchange port unless given.
    QList<QPair<QHostAddress, quint16>> askAt;
    QString receiveFolder;                      // where received files are written
    int findMilliseconds = 1500;                // how long Find waits for answers
    int failuresAllowed = 3;                    // failed proofs before a peer is refused
    int refusedSeconds = 60;                    // for how long
};

class ExchangeEndpoint final : public QObject {
    Q_OBJECT
public:
    // `key` is the pairing key (exchange::pairingKey).
    ExchangeEndpoint(QByteArray key, ExchangeSetup setup, QObject* parent = nullptr);
    ~ExchangeEndpoint() override;

    // Binds the two ports; refused (with why) when one is in use.
    Outcome start();
    void stop();
    quint16 discoveryPort() const;
    quint16 transferPort() const;
    const ExchangeSetup& setup() const { return m_setup; }

    // Asks who is there; `found` follows once the answers had their time.
    void find();
    const QList<ExchangePeer>& peers() const { return m_peers; }
    // Sends the file at `path` under `name` (a plain file name); `sent` follows.
    void send(const ExchangePeer& peer, const QString& path, const QString& name);
    bool isSending() const;

signals:
    void found(const QList<tb::ExchangePeer>& peers);
    void sent(const tb::Outcome& outcome);
    // A file arrived whole and checked: where it was written and the name it was sent under.
    void received(const QString& path, const QString& name);
    // A transfer to this copy was refused or broke off; nothing was kept.
    void receiveFailed(const QString& why);

private:
    class Receiving;
    class Sending;
    friend class Receiving;
    friend class Sending;

    void readDatagrams(QUdpSocket* socket);
    void answerDatagram(const QByteArray& d, const QHostAddress& from, quint16 port);
    void acceptConnection();
    void finishFind();
    // A failed proof from `from`: counted; true when it is now refused.
    bool failedProof(const QHostAddress& from);
    bool isRefused(const QHostAddress& from) const;

    QByteArray m_key;
    ExchangeSetup m_setup;
    // Questions arrive on the shared exchange port; everything else (answers, proofs, names) goes between
    // each copy's own port, so that two copies on one computer never take each other's datagrams.
    QUdpSocket* m_udp = nullptr;
    QUdpSocket* m_talk = nullptr;
    QTcpServer* m_tcp = nullptr;
    // Challenges of the Find in progress, and the challenges this copy answered with, by asker.
    QList<QByteArray> m_asked;
    struct Answered {
        QByteArray theirs, ours;
        qint64 at = 0;
    };
    QHash<QString, Answered> m_answered;
    struct Failures {
        int count = 0;
        qint64 refusedUntil = 0;
    };
    QHash<QString, Failures> m_failures;
    QList<ExchangePeer> m_peers;
    bool m_finding = false;
    std::vector<std::unique_ptr<Receiving>> m_receiving;
    std::unique_ptr<Sending> m_sending;
};

}  // namespace tb
