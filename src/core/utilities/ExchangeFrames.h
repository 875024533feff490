// The frames of an exchange connection: a four-byte length, then that many bytes, the first of them the
// frame's kind. A reader never takes more than the limit its connection is in: a peer announcing more is cut
// off before anything of it is held.
#pragma once

#include <QByteArray>
#include <QIODevice>

#include <optional>

namespace tb::exchange {

enum class Frame : char {
    Hello = 'H',      // the sender's challenge
    Here = 'C',       // the receiver's challenge and its proof
    Prove = 'P',      // the sender's proof
    StreamStart = 'S',  // the authenticated stream's header
    Data = 'D',       // one message of the stream (the file's description first, then its parts)
    Done = 'K',       // the receiver kept the file
    Failed = 'X',     // the receiver did not; the reason follows
};

// The largest frame of the handshake, and of a part of the file (1 MiB and the stream's tag).
inline constexpr qint64 kHandshakeFrameLimit = 4096;
inline constexpr qint64 kPartBytes = 1024 * 1024;
inline constexpr qint64 kDataFrameLimit = kPartBytes + 1024;

QByteArray frame(Frame kind, const QByteArray& body = {});

class FrameReader {
public:
    enum class State { NeedMore, Ready, TooLarge };
    // Takes what arrived; Ready when a whole frame is there (take it with next()).
    State feed(QIODevice& from, qint64 limit);
    // The frame's kind and body.
    std::pair<char, QByteArray> next();

private:
    QByteArray m_buffer;
    std::optional<qint64> m_expected;
};

}  // namespace tb::exchange
