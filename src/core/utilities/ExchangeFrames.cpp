/*
 * Builds and reads the length-prefixed frames of an exchange connection. frame writes the body
 * length plus one for the kind byte. FrameReader::feed reads that length once, then gathers bytes
 * until it has them all; next hands out the kind and body and clears the reader for the next
 * frame.
 */
#include "core/utilities/ExchangeFrames.h"

#include <QtEndian>

namespace tb::exchange {

QByteArray frame(Frame kind, const QByteArray& body) {
    QByteArray out(4, '\0');
    // frame(Frame::Done) gives 00 00 00 01 'K'.
    qToBigEndian(quint32(body.size() + 1), out.data());
    out.append(char(kind));
    out.append(body);
    return out;
}

FrameReader::State FrameReader::feed(QIODevice& from, qint64 limit) {
    if (!m_expected) {
        if (from.bytesAvailable() < 4) return State::NeedMore;
        char head[4];
        from.read(head, 4);
        const qint64 length = qFromBigEndian<quint32>(head);
        // A length of 0 or above the limit is refused before any buffer is reserved.
        if (length < 1 || length > limit) return State::TooLarge;
        m_expected = length;
        m_buffer.clear();
        m_buffer.reserve(length);
    }
    // Only the missing bytes are read, so bytes of the following frame stay in the device.
    const qint64 wanted = *m_expected - m_buffer.size();
    if (wanted > 0) m_buffer.append(from.read(wanted));
    return m_buffer.size() == *m_expected ? State::Ready : State::NeedMore;
}

std::pair<char, QByteArray> FrameReader::next() {
    const char kind = m_buffer.isEmpty() ? '\0' : m_buffer.at(0);
    QByteArray body = m_buffer.mid(1);
    m_buffer.clear();
    m_expected.reset();
    return {kind, body};
}

}  // namespace tb::exchange
