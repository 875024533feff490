/*
 * Runs both ends of a file transfer over TCP as objects owned by ExchangeEndpoint. Receiving steps
 * through Hello, Prove, StreamStart, Description, Parts and Finished; Sending steps through Here,
 * Streaming, AwaitDone and Finished. Each proves the pairing key over both challenges before the
 * file moves in an authenticated stream. Each side restarts an idle timer on every frame and ends
 * once, through fail or finish, which report to the endpoint by queued signals.
 */
#include "core/utilities/ExchangeTransfer.h"

#include "core/utilities/ExchangeCrypto.h"

#include <QDir>
#include <QTcpSocket>
#include <QtEndian>

namespace tb {

using exchange::Frame;
using exchange::FrameReader;

QString exchangeSentText(const QString& name) { return QStringLiteral("File: ") + name + QStringLiteral(" sent to other computer."); }

// The name is refused when it is empty, longer than 255 characters, "." or "..", or contains '/',
// '\\', ':' or a control character. "../x" and "C:x" are both refused.
bool isPlainFileName(const QString& name) {
    if (name.isEmpty() || name.size() > 255 || name == QStringLiteral(".") || name == QStringLiteral("..")) return false;
    for (const QChar c : name)
        if (c == QLatin1Char('/') || c == QLatin1Char('\\') || c == QLatin1Char(':') || c.category() == QChar::Other_Control) return false;
    return true;
}

namespace {

// 30 seconds without a whole frame ends a transfer.
constexpr int kIdleMilliseconds = 30000;
// The sender stops queueing parts once 4 MiB waits in the socket.
constexpr qint64 kQueuedLimit = 4 * exchange::kPartBytes;
constexpr int kHashBytes = crypto_generichash_BYTES;
const QString kCutShort = QStringLiteral("The file from the other computer broke off before its end: nothing was kept.");
const QString kNotChecked = QStringLiteral("The file from the other computer did not pass its check: nothing was kept.");

// The sealed message is the plain text plus ABYTES of tag and authentication data. The tag marks
// an ordinary message or the final one.
QByteArray seal(crypto_secretstream_xchacha20poly1305_state& st, const QByteArray& plain, unsigned char tag) {
    QByteArray out(plain.size() + qsizetype(crypto_secretstream_xchacha20poly1305_ABYTES), '\0');
    crypto_secretstream_xchacha20poly1305_push(&st, reinterpret_cast<unsigned char*>(out.data()), nullptr,
                                               reinterpret_cast<const unsigned char*>(plain.constData()), size_t(plain.size()),
                                               nullptr, 0, tag);
    return out;
}

// The plain text of a stream message and its tag; nothing when it does not authenticate.
std::optional<std::pair<QByteArray, unsigned char>> open(crypto_secretstream_xchacha20poly1305_state& st, const QByteArray& sealed) {
    // Anything shorter than ABYTES cannot be a sealed message.
    if (sealed.size() < qsizetype(crypto_secretstream_xchacha20poly1305_ABYTES)) return std::nullopt;
    QByteArray plain(sealed.size() - qsizetype(crypto_secretstream_xchacha20poly1305_ABYTES), '\0');
    unsigned char tag = 0;
    // Pulling fails on a changed, reordered or foreign message. Each success advances the state,
    // so messages open only in the order they were sealed.
    if (crypto_secretstream_xchacha20poly1305_pull(&st, reinterpret_cast<unsigned char*>(plain.data()), nullptr, &tag,
                                                   reinterpret_cast<const unsigned char*>(sealed.constData()), size_t(sealed.size()),
                                                   nullptr, 0) != 0)
        return std::nullopt;
    return std::make_pair(plain, tag);
}

}  // namespace

// ---- the receiving end ----

ExchangeEndpoint::Receiving::Receiving(ExchangeEndpoint& owner, QTcpSocket* socket) : m_owner(owner), m_socket(socket) {
    // The socket becomes the transfer's child and is deleted with it.
    m_socket->setParent(this);
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleMilliseconds);
    connect(&m_idle, &QTimer::timeout, this, [this] { fail(kCutShort); });
    connect(m_socket, &QTcpSocket::readyRead, this, &Receiving::read);
    // A disconnect after the transfer finished, as after Done, is not a failure.
    connect(m_socket, &QTcpSocket::disconnected, this, [this] {
        if (!finished()) fail(kCutShort);
    });
    m_idle.start();
    // Bytes may already be waiting before readyRead was connected, so they are read at once.
    read();
}

ExchangeEndpoint::Receiving::~Receiving() {
    // A file not taken whole is dropped with its temporary file.
    if (m_file) m_file->cancelWriting();
    // The stream state holds key material and is wiped.
    sodium_memzero(&m_stream, sizeof m_stream);
}

void ExchangeEndpoint::Receiving::read() {
    while (!finished()) {
        // Handshake frames are limited to 4096 bytes; the description and the parts to 1 MiB plus
        // 1024.
        const qint64 limit = m_step == Step::Parts || m_step == Step::Description ? exchange::kDataFrameLimit : exchange::kHandshakeFrameLimit;
        const FrameReader::State s = m_reader.feed(*m_socket, limit);
        if (s == FrameReader::State::NeedMore) return;
        if (s == FrameReader::State::TooLarge) {
            fail(kNotChecked);
            return;
        }
        // The idle timer restarts only on a whole frame, so a peer trickling bytes still times
        // out.
        m_idle.start();
        const auto [kind, body] = m_reader.next();
        // handle returns false once the transfer has ended, which stops the loop.
        if (!handle(kind, body)) return;
    }
}

// Each step accepts one kind of frame. Every break falls through to fail(kNotChecked) below: wrong
// kind, wrong size or failed authentication.
bool ExchangeEndpoint::Receiving::handle(char kind, const QByteArray& body) {
    const QByteArray& key = m_owner.m_key;
    switch (m_step) {
    case Step::Hello:
        if (kind != char(Frame::Hello) || body.size() != exchange::kChallengeBytes) break;
        m_theirs = body;
        m_ours = exchange::challenge();
        // The Here body is the receiver's challenge followed by the proof of "tcp-here" over the
        // sender's and receiver's challenges.
        m_socket->write(exchange::frame(Frame::Here, m_ours + exchange::proof(key, "tcp-here", m_theirs, m_ours)));
        m_step = Step::Prove;
        return true;
    case Step::Prove:
        if (kind != char(Frame::Prove)) break;
        // The sender's proof lists the challenges the other way round, so a Here proof cannot
        // serve as a Prove proof.
        if (!exchange::proves(body, key, "tcp-prove", m_ours, m_theirs)) {
            fail(QStringLiteral("A computer that does not know the Pairing Secret tried to send a file: it was refused."));
            return false;
        }
        m_step = Step::StreamStart;
        return true;
    case Step::StreamStart: {
        if (kind != char(Frame::StreamStart) || body.size() != qsizetype(crypto_secretstream_xchacha20poly1305_HEADERBYTES)) break;
        // The sender's challenge goes first, as in Sending, so both ends derive the same key.
        QByteArray streamKey = exchange::streamKey(key, m_theirs, m_ours);
        const int bad = crypto_secretstream_xchacha20poly1305_init_pull(&m_stream, reinterpret_cast<const unsigned char*>(body.constData()),
                                                                        reinterpret_cast<const unsigned char*>(streamKey.constData()));
        sodium_memzero(streamKey.data(), size_t(streamKey.size()));
        if (bad != 0) break;
        m_step = Step::Description;
        return true;
    }
    case Step::Description: {
        if (kind != char(Frame::Data)) break;
        const auto message = open(m_stream, body);
        // The description must be an ordinary message; a FINAL tag here would leave no room for
        // the parts.
        if (!message || message->second != crypto_secretstream_xchacha20poly1305_TAG_MESSAGE) break;
        if (!takeDescription(message->first)) return false;
        m_step = Step::Parts;
        return true;
    }
    case Step::Parts: {
        if (kind != char(Frame::Data)) break;
        const auto message = open(m_stream, body);
        if (!message) break;
        const QByteArray& part = message->first;
        // The count is checked before writing. With a declared length of 10, parts of 8 and then 4
        // bytes fail at 12, and the 4 bytes are never written.
        m_got += part.size();
        if (m_got > m_length) break;
        crypto_generichash_update(&m_hash, reinterpret_cast<const unsigned char*>(part.constData()), size_t(part.size()));
        if (m_file->write(part) != part.size()) {
            fail(QStringLiteral("The file from the other computer cannot be written to %1: %2").arg(m_file->fileName(), m_file->errorString()));
            return false;
        }
        // Ordinary messages continue the file; only the FINAL tag ends it. An empty file arrives
        // as a single empty FINAL part.
        if (message->second != crypto_secretstream_xchacha20poly1305_TAG_FINAL) return true;
        QByteArray hash(kHashBytes, '\0');
        crypto_generichash_final(&m_hash, reinterpret_cast<unsigned char*>(hash.data()), size_t(hash.size()));
        // Both the count and the hash must match what the description declared. The hash is
        // compared in constant time.
        if (m_got != m_length || sodium_memcmp(hash.constData(), m_expectedHash.constData(), size_t(kHashBytes)) != 0) break;
        // Renamed to its name only now, whole and checked.
        if (!m_file->commit()) {
            // The error is read before the reset destroys the file object. The reset also leaves
            // fail nothing to cancel.
            const QString why = m_file->errorString();
            m_file.reset();
            fail(QStringLiteral("The file from the other computer cannot be kept: %1").arg(why));
            return false;
        }
        // The path is taken before the reset destroys the QSaveFile.
        const QString path = m_file->fileName();
        m_file.reset();
        // Finished is set before disconnecting, so the disconnect handler does not report the
        // transfer as cut short.
        m_step = Step::Finished;
        m_idle.stop();
        m_socket->write(exchange::frame(Frame::Done));
        m_socket->disconnectFromHost();
        // Told from the event loop, not from inside this transfer: what the window does then (a question, a
        // replaced database, the window closed) may end the endpoint and this transfer with it.
        QMetaObject::invokeMethod(&m_owner, [owner = &m_owner, path, name = m_name] { emit owner->received(path, name); },
                                  Qt::QueuedConnection);
        return false;
    }
    // Frames that arrive after the end are ignored.
    case Step::Finished: return false;
    }
    fail(kNotChecked);
    return false;
}

// The description is a 2-byte big-endian text length, the text "File" followed by the name, an
// 8-byte length and a 32-byte hash. "a.MDB" gives 2 + 9 + 8 + 32 = 51 bytes.
bool ExchangeEndpoint::Receiving::takeDescription(const QByteArray& plain) {
    // The description ("File" and the name), the length and the hash of the file.
    if (plain.size() < 2) return fail(kNotChecked), false;
    const quint16 textBytes = qFromBigEndian<quint16>(plain.constData());
    // The declared text length must account for every byte, so no data is left over and none is
    // missing.
    if (plain.size() != 2 + textBytes + 8 + kHashBytes) return fail(kNotChecked), false;
    const QString description = QString::fromUtf8(plain.mid(2, textBytes));
    m_length = qint64(qFromBigEndian<quint64>(plain.constData() + 2 + textBytes));
    m_expectedHash = plain.right(kHashBytes);
    if (!description.startsWith(QStringLiteral("File"))) return fail(kNotChecked), false;
    // The name is what follows "File".
    m_name = description.mid(4);
    if (!isPlainFileName(m_name)) {
        fail(QStringLiteral("A file sent under the name \"%1\" was refused: only a plain file name is taken.").arg(m_name.left(80)));
        return false;
    }
    // A 64-bit length above the qint64 range reads as negative and is refused, as is anything
    // above 4 GiB.
    if (m_length < 0 || m_length > kExchangeFileLimit) {
        fail(QStringLiteral("A file of %1 bytes was refused: larger than a database this program receives.").arg(m_length));
        return false;
    }
    // QSaveFile writes to a temporary file and renames it only on commit. Without the direct-write
    // fallback it never writes straight to the target.
    m_file = std::make_unique<QSaveFile>(QDir(m_owner.m_setup.receiveFolder).filePath(m_name));
    m_file->setDirectWriteFallback(false);
    if (!m_file->open(QIODevice::WriteOnly)) {
        const QString why = m_file->errorString();
        m_file.reset();
        fail(QStringLiteral("The file from the other computer cannot be written to %1: %2").arg(m_owner.m_setup.receiveFolder, why));
        return false;
    }
    // A user's database, even encrypted, is his alone.
    m_file->setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    // The hash starts only once the description is accepted; it follows the parts as they are
    // written.
    crypto_generichash_init(&m_hash, nullptr, 0, size_t(kHashBytes));
    return true;
}

void ExchangeEndpoint::Receiving::fail(const QString& why) {
    // Only the first ending counts; later calls do nothing.
    if (finished()) return;
    // A peer that took this copy's challenge and left without proving the secret counts as a failed proof.
    if (m_step == Step::Prove) m_owner.failedProof(m_socket->peerAddress());
    m_step = Step::Finished;
    m_idle.stop();
    // The temporary file is discarded, so nothing of a failed transfer stays in the receive
    // folder.
    if (m_file) {
        m_file->cancelWriting();
        m_file.reset();
    }
    // The reason is sent only while connected. It is cut to 1000 bytes, within the 4096-byte
    // handshake limit the sender reads with.
    if (m_socket->state() == QAbstractSocket::ConnectedState) {
        m_socket->write(exchange::frame(Frame::Failed, why.toUtf8().left(1000)));
        m_socket->flush();
    }
    m_socket->abort();
    // Queued, for the same reason as received: the listener may end the endpoint.
    QMetaObject::invokeMethod(&m_owner, [owner = &m_owner, why] { emit owner->receiveFailed(why); }, Qt::QueuedConnection);
}

// ---- the sending end ----

ExchangeEndpoint::Sending::Sending(ExchangeEndpoint& owner, ExchangePeer peer, QString path, QString name)
    : m_owner(owner), m_peer(std::move(peer)), m_path(std::move(path)), m_name(std::move(name)) {
    // The idle timer covers the connection attempt and every wait for the receiver.
    m_idle.setSingleShot(true);
    m_idle.setInterval(kIdleMilliseconds);
    connect(&m_idle, &QTimer::timeout, this, [this] {
        finish(Outcome::refused(QStringLiteral("The other computer stopped answering: nothing was replaced there.")));
    });
}

// The stream state holds key material and is wiped.
ExchangeEndpoint::Sending::~Sending() { sodium_memzero(&m_stream, sizeof m_stream); }

void ExchangeEndpoint::Sending::begin() {
    // The name is checked before the file is opened, so a bad name touches nothing.
    if (!isPlainFileName(m_name)) return finish(Outcome::refused(QStringLiteral("Only a plain file name can be sent.")));
    m_file.setFileName(m_path);
    if (!m_file.open(QIODevice::ReadOnly))
        return finish(Outcome::refused(QStringLiteral("%1 cannot be read: %2").arg(m_path, m_file.errorString())));
    m_length = m_file.size();
    // The limit matches what a receiver accepts.
    if (m_length > kExchangeFileLimit) return finish(Outcome::refused(QStringLiteral("%1 is too large to send.").arg(m_path)));
    // The file's hash goes first, with its length; the receiver checks both at the end.
    crypto_generichash_state hash;
    crypto_generichash_init(&hash, nullptr, 0, size_t(kHashBytes));
    // The file is read twice: once here for the hash, then again while streaming. If it changes in
    // between, the receiver's check fails.
    while (!m_file.atEnd()) {
        const QByteArray part = m_file.read(exchange::kPartBytes);
        if (part.isEmpty() && m_file.error() != QFileDevice::NoError)
            return finish(Outcome::refused(QStringLiteral("%1 cannot be read: %2").arg(m_path, m_file.errorString())));
        crypto_generichash_update(&hash, reinterpret_cast<const unsigned char*>(part.constData()), size_t(part.size()));
    }
    m_hash = QByteArray(kHashBytes, '\0');
    crypto_generichash_final(&hash, reinterpret_cast<unsigned char*>(m_hash.data()), size_t(kHashBytes));
    m_file.seek(0);

    // The socket is the sender's child and goes with it.
    m_socket = new QTcpSocket(this);
    // On connecting, the sender sends its challenge and waits for Here.
    connect(m_socket, &QTcpSocket::connected, this, [this] {
        m_ours = exchange::challenge();
        m_socket->write(exchange::frame(Frame::Hello, m_ours));
        m_step = Step::Here;
    });
    connect(m_socket, &QTcpSocket::readyRead, this, &Sending::read);
    // Each write that drains the socket lets pump queue more parts.
    connect(m_socket, &QTcpSocket::bytesWritten, this, [this] {
        if (m_step == Step::Streaming) pump();
    });
    // A close by the receiver may arrive as an error right after its Done or Failed frame. Reading
    // first takes that answer.
    connect(m_socket, &QTcpSocket::errorOccurred, this, [this] {
        if (finished()) return;
        // The answer may have arrived with the close.
        read();
        if (!finished())
            finish(Outcome::refused(QStringLiteral("The connection to the other computer broke off (%1): nothing was replaced there.")
                                        .arg(m_socket->errorString())));
    });
    m_idle.start();
    m_socket->connectToHost(m_peer.address, m_peer.port);
}

void ExchangeEndpoint::Sending::read() {
    while (!finished()) {
        // Every frame the sender receives (Here, Done, Failed) falls under the handshake limit.
        const FrameReader::State s = m_reader.feed(*m_socket, exchange::kHandshakeFrameLimit);
        if (s == FrameReader::State::NeedMore) return;
        if (s == FrameReader::State::TooLarge) return finish(Outcome::refused(kPeerNotProven));
        m_idle.start();
        const auto [kind, body] = m_reader.next();
        // Failed is accepted at any step and ends the send with the receiver's reason.
        if (kind == char(Frame::Failed))
            return finish(Outcome::refused(QStringLiteral("The other computer did not keep the file: ") + QString::fromUtf8(body)));
        // Here must be exactly one challenge and one proof.
        if (m_step == Step::Here && kind == char(Frame::Here) && body.size() == exchange::kChallengeBytes + exchange::kProofBytes) {
            const QByteArray theirs = body.left(exchange::kChallengeBytes);
            if (!exchange::proves(body.mid(exchange::kChallengeBytes), m_owner.m_key, "tcp-here", m_ours, theirs)) {
                // A wrong proof counts toward refusing the peer's address.
                m_owner.failedProof(m_peer.address);
                return finish(Outcome::refused(kPeerNotProven));
            }
            // The proof, the stream header, the description and the parts are sent without
            // waiting. If the receiver rejects the proof, its Failed frame ends the send.
            m_socket->write(exchange::frame(Frame::Prove, exchange::proof(m_owner.m_key, "tcp-prove", theirs, m_ours)));
            QByteArray streamKey = exchange::streamKey(m_owner.m_key, m_ours, theirs);
            QByteArray header(crypto_secretstream_xchacha20poly1305_HEADERBYTES, '\0');
            crypto_secretstream_xchacha20poly1305_init_push(&m_stream, reinterpret_cast<unsigned char*>(header.data()),
                                                            reinterpret_cast<const unsigned char*>(streamKey.constData()));
            sodium_memzero(streamKey.data(), size_t(streamKey.size()));
            m_socket->write(exchange::frame(Frame::StreamStart, header));
            // The description is laid out as the receiver expects: a 2-byte length, "File" and the
            // name, an 8-byte length, then the hash.
            const QByteArray text = (QStringLiteral("File") + m_name).toUtf8();
            QByteArray description(2, '\0');
            qToBigEndian(quint16(text.size()), description.data());
            description += text;
            QByteArray length(8, '\0');
            qToBigEndian(quint64(m_length), length.data());
            description += length + m_hash;
            m_socket->write(exchange::frame(Frame::Data, seal(m_stream, description, crypto_secretstream_xchacha20poly1305_TAG_MESSAGE)));
            m_step = Step::Streaming;
            // After the first parts are queued, the loop goes on to frames that may already be
            // waiting.
            pump();
            continue;
        }
        // Done counts only after the final part was sent.
        if (m_step == Step::AwaitDone && kind == char(Frame::Done)) return finish(Outcome::doneWithStatus(exchangeSentText(m_name)));
        // Any other frame, or a frame at the wrong step, ends the send.
        return finish(Outcome::refused(kPeerNotProven));
    }
}

void ExchangeEndpoint::Sending::pump() {
    // A part at a time, while the socket has little waiting: a large file is never held whole.
    while (m_step == Step::Streaming && m_socket->bytesToWrite() < kQueuedLimit) {
        const QByteArray part = m_file.read(exchange::kPartBytes);
        if (part.isEmpty() && m_file.error() != QFileDevice::NoError)
            return finish(Outcome::refused(QStringLiteral("%1 cannot be read: %2").arg(m_path, m_file.errorString())));
        m_sent += part.size();
        // The part that reaches the length carries FINAL. A 2.5 MiB file goes as 1, 1 and 0.5 MiB,
        // the last one FINAL; an empty file goes as one empty FINAL part.
        const bool last = m_sent >= m_length;
        m_socket->write(exchange::frame(Frame::Data, seal(m_stream, part, last ? crypto_secretstream_xchacha20poly1305_TAG_FINAL
                                                                                 : crypto_secretstream_xchacha20poly1305_TAG_MESSAGE)));
        // Each part sent restarts the idle timer, so a long file does not time out while it
        // streams.
        m_idle.start();
        // AwaitDone ends the loop; the receiver's Done comes through read.
        if (last) m_step = Step::AwaitDone;
    }
}

void ExchangeEndpoint::Sending::finish(const Outcome& outcome) {
    if (finished()) return;
    m_step = Step::Finished;
    m_idle.stop();
    m_file.close();
    // m_socket is null when begin failed before connecting.
    if (m_socket) m_socket->abort();
    // Queued, so the sent listener may end the endpoint without ending this object mid-call.
    QMetaObject::invokeMethod(&m_owner, [owner = &m_owner, outcome] { emit owner->sent(outcome); }, Qt::QueuedConnection);
}

}  // namespace tb
