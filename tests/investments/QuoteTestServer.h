// A small web server on 127.0.0.1 (any free port) for the quote tests and the quote benchmark: answers
// each path with the page the test set, after an optional delay, and 404 for any other path.
#pragma once

#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>
#include <QUrl>

namespace tb::test {

struct QuotePageReply {
    QuotePageReply(int status = 200, const QByteArray& body = {}, int delayMs = 0, const QByteArray& headers = {},
                   bool closeDelimited = false)
        : status(status), body(body), delayMs(delayMs), headers(headers), closeDelimited(closeDelimited) {}
    int status;
    QByteArray body;
    int delayMs;
    QByteArray headers;   // further header lines, each ending in "\r\n"
    bool closeDelimited;  // no length given: the page ends when the connection closes
};

class QuoteTestServer final : public QObject {
public:
    explicit QuoteTestServer(QObject* parent = nullptr) : QObject(parent) {
        connect(&m_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = m_server.nextPendingConnection()) {
                s->setParent(this);
                connect(s, &QTcpSocket::readyRead, this, [this, s] { readRequests(s); });
                connect(s, &QTcpSocket::disconnected, this, [this, s] {
                    m_buffers.remove(s);
                    s->deleteLater();
                });
            }
        });
    }

    bool listen() { return m_server.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return m_server.serverPort(); }
    QUrl url() const { return QUrl(QStringLiteral("http://127.0.0.1:%1").arg(port())); }

    // The answer for a path such as "/finance/quote/IBM:NYSE" (as sent, percent-encoding included).
    void setPage(const QByteArray& path, const QuotePageReply& reply) { m_pages.insert(path, reply); }
    // The answer for every path without a page of its own (404 unless set).
    void setOtherPages(const QuotePageReply& reply) { m_other = reply; }

    // Request targets and Host headers in the order they arrived.
    const QList<QByteArray>& targets() const { return m_targets; }
    const QList<QByteArray>& hosts() const { return m_hosts; }
    // The most requests it held unanswered at one time.
    int maxInFlight() const { return m_maxInFlight; }

private:
    void readRequests(QTcpSocket* s) {
        QByteArray& buffer = m_buffers[s];
        buffer += s->readAll();
        for (;;) {
            const qsizetype end = buffer.indexOf("\r\n\r\n");
            if (end < 0) return;
            const QByteArray head = buffer.left(end);
            buffer.remove(0, end + 4);
            const QList<QByteArray> lines = head.split('\n');
            const QList<QByteArray> first = lines.value(0).trimmed().split(' ');
            const QByteArray target = first.value(1);
            QByteArray host;
            for (const QByteArray& line : lines)
                if (line.toLower().startsWith("host:")) host = line.mid(5).trimmed();
            m_targets.append(target);
            m_hosts.append(host);
            const QuotePageReply reply = m_pages.value(target, m_other);
            QPointer<QTcpSocket> socket(s);
            m_maxInFlight = qMax(m_maxInFlight, ++m_inFlight);
            QTimer::singleShot(reply.delayMs, this, [this, socket, reply] {
                --m_inFlight;
                if (socket && socket->state() == QAbstractSocket::ConnectedState) answer(socket, reply);
            });
        }
    }

    static void answer(QTcpSocket* s, const QuotePageReply& reply) {
        QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Page\r\n" + reply.headers;
        out += "Content-Type: text/html\r\n";
        if (reply.closeDelimited) out += "Connection: close\r\n";
        else out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
        out += "\r\n" + reply.body;
        s->write(out);
        if (reply.closeDelimited) s->disconnectFromHost();
    }

    QTcpServer m_server;
    QHash<QByteArray, QuotePageReply> m_pages;
    QuotePageReply m_other{404, "<html>Not here</html>"};
    QHash<QTcpSocket*, QByteArray> m_buffers;
    QList<QByteArray> m_targets;
    QList<QByteArray> m_hosts;
    int m_inFlight = 0;
    int m_maxInFlight = 0;
};

}  // namespace tb::test
