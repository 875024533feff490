// The two ends of one file transfer of the exchange: the copy that receives (it answers a connection) and
// the copy that sends. See ExchangeEndpoint for the protocol.
#pragma once

#include "core/utilities/ExchangeEndpoint.h"
#include "core/utilities/ExchangeFrames.h"

#include <QFile>
#include <QSaveFile>
#include <QTimer>

#include <sodium.h>

class QTcpSocket;

namespace tb {

// "File: Tallybrook.mdb2 sent to other computer."
QString exchangeSentText(const QString& name);
// A name a received file may take: a plain file name, never a path or a parent folder.
bool isPlainFileName(const QString& name);

class ExchangeEndpoint::Receiving final : public QObject {
public:
    Receiving(ExchangeEndpoint& owner, QTcpSocket* socket);
    ~Receiving() override;
    bool finished() const { return m_step == Step::Finished; }

private:
    enum class Step { Hello, Prove, StreamStart, Description, Parts, Finished };
    void read();
    bool handle(char kind, const QByteArray& body);
    bool takeDescription(const QByteArray& plain);
    void fail(const QString& why);

    ExchangeEndpoint& m_owner;
    QTcpSocket* m_socket;
    exchange::FrameReader m_reader;
    Step m_step = Step::Hello;
    QByteArray m_theirs, m_ours;
    crypto_secretstream_xchacha20poly1305_state m_stream{};
    crypto_generichash_state m_hash{};
    std::unique_ptr<QSaveFile> m_file;
    QString m_name;
    qint64 m_length = 0, m_got = 0;
    QByteArray m_expectedHash;
    QTimer m_idle;
};

class ExchangeEndpoint::Sending final : public QObject {
public:
    Sending(ExchangeEndpoint& owner, ExchangePeer peer, QString path, QString name);
    ~Sending() override;
    void begin();
    bool finished() const { return m_step == Step::Finished; }

private:
    enum class Step { Connecting, Here, Streaming, AwaitDone, Finished };
    void read();
    void pump();
    void finish(const Outcome& outcome);

    ExchangeEndpoint& m_owner;
    ExchangePeer m_peer;
    QString m_path, m_name;
    QTcpSocket* m_socket = nullptr;
    QFile m_file;
    exchange::FrameReader m_reader;
    Step m_step = Step::Connecting;
    QByteArray m_ours;
    crypto_secretstream_xchacha20poly1305_state m_stream{};
    qint64 m_length = 0, m_sent = 0;
    QByteArray m_hash;
    QTimer m_idle;
};

}  // namespace tb
