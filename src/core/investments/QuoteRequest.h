// One quote page on its way: reports its result once through finished(), unless it was aborted first.
#pragma once

#include "core/investments/QuoteResult.h"

#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <QTimer>

class QNetworkReply;

namespace tb {

class QuoteRequest final : public QObject {
    Q_OBJECT
public:
    ~QuoteRequest() override;

    const QString& symbol() const { return m_symbol; }
    const QString& market() const { return m_market; }
    bool isFinished() const { return m_done; }

    // Stops waiting for the page. Nothing is reported afterwards, not even an answer already on its way.
    void abort();

signals:
    // Emitted once; the request deletes itself afterwards.
    void finished(const tb::QuoteResult& result);

private:
    friend class QuoteClient;
    // Takes over `reply` (null: the request could not be made, `early` is the result).
    QuoteRequest(QNetworkReply* reply, const QString& symbol, const QString& market, int timeoutMs,
                 qint64 maxBytes, QObject* parent, const QuoteResult& early = {});

    void readSome();
    void replyFinished();
    bool takeBody();  // false when the page ran past the size limit
    QuoteResult resultOfReply() const;
    void finish(const QuoteResult& result);
    void dropReply();

    QPointer<QNetworkReply> m_reply;
    QString m_symbol;
    QString m_market;
    qint64 m_maxBytes;
    QByteArray m_body;
    QTimer m_deadline;
    bool m_done = false;
};

}  // namespace tb
