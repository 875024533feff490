#include "core/investments/QuoteRequest.h"

#include "core/investments/QuotePage.h"

#include <QNetworkReply>

namespace tb {

namespace {
// The reply keeps no more than this unread, so a page is never held twice in memory.
constexpr qint64 kReadBuffer = 64 * 1024;
}  // namespace

QuoteRequest::QuoteRequest(QNetworkReply* reply, const QString& symbol, const QString& market, int timeoutMs,
                           qint64 maxBytes, QObject* parent, const QuoteResult& early)
    : QObject(parent), m_reply(reply), m_symbol(symbol), m_market(market), m_maxBytes(maxBytes) {
    if (!reply) {
        // Reported from the event loop, so the caller has connected to finished() by then.
        QTimer::singleShot(0, this, [this, early] { finish(early); });
        return;
    }
    reply->setReadBufferSize(kReadBuffer);
    connect(reply, &QNetworkReply::readyRead, this, &QuoteRequest::readSome);
    connect(reply, &QNetworkReply::finished, this, &QuoteRequest::replyFinished);
    // A whole-answer limit: a server that keeps sending a little at a time must not hold a run forever.
    m_deadline.setSingleShot(true);
    connect(&m_deadline, &QTimer::timeout, this,
            [this] { finish(QuoteResult::failed(QuoteResult::Reason::TimedOut)); });
    m_deadline.start(timeoutMs);
}

QuoteRequest::~QuoteRequest() { dropReply(); }

void QuoteRequest::abort() {
    if (m_done) return;
    m_done = true;
    m_deadline.stop();
    dropReply();
    deleteLater();
}

void QuoteRequest::dropReply() {
    if (!m_reply) return;
    QNetworkReply* reply = m_reply;
    m_reply = nullptr;
    reply->disconnect(this);
    if (reply->isRunning()) reply->abort();
    reply->deleteLater();
}

bool QuoteRequest::takeBody() {
    const qint64 room = m_maxBytes - m_body.size();
    if (room > 0) m_body += m_reply->read(room);
    if (m_body.size() < m_maxBytes || m_reply->bytesAvailable() == 0) return true;
    return false;
}

void QuoteRequest::readSome() {
    if (m_done || !m_reply) return;
    if (takeBody()) return;
    // Past the limit: what was read may already hold the price; the rest is not wanted.
    QuoteResult r = resultOfReply();
    if (r.reason == QuoteResult::Reason::NoMarker) r = QuoteResult::failed(QuoteResult::Reason::TooLarge);
    finish(r);
}

void QuoteRequest::replyFinished() {
    if (m_done || !m_reply) return;
    if (!takeBody()) {
        readSome();
        return;
    }
    finish(resultOfReply());
}

QuoteResult QuoteRequest::resultOfReply() const {
    using R = QuoteResult::Reason;
    const int status = m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QString statusText = QStringLiteral("HTTP %1").arg(status);
    if (status == 404) return QuoteResult::failed(R::NotFound, statusText);
    switch (m_reply->error()) {
    case QNetworkReply::NoError: break;
    case QNetworkReply::SslHandshakeFailedError:
    case QNetworkReply::InsecureRedirectError:
    case QNetworkReply::TooManyRedirectsError: return QuoteResult::failed(R::Refused, m_reply->errorString());
    case QNetworkReply::TimeoutError:
    case QNetworkReply::OperationCanceledError: return QuoteResult::failed(R::TimedOut, m_reply->errorString());
    default:
        // The server did answer, with a status that is no page.
        if (status > 0) return QuoteResult::failed(R::HttpError, statusText);
        return QuoteResult::failed(R::NetworkError, m_reply->errorString());
    }
    // Only a page the server stands behind carries a price; an error page or an unfollowed move does not.
    if (status < 200 || status > 299) return QuoteResult::failed(R::HttpError, statusText);
    return QuotePage::parse(m_body);
}

void QuoteRequest::finish(const QuoteResult& result) {
    if (m_done) return;
    m_done = true;
    m_deadline.stop();
    dropReply();
    m_body.clear();
    emit finished(result);
    deleteLater();
}

}  // namespace tb
