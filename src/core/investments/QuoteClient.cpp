#include "core/investments/QuoteClient.h"

#include "core/shell/InstallSettings.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>

namespace tb {

namespace {
// Trading symbols are short; anything much longer is a typing accident, not a symbol.
constexpr int kMaxSymbolLength = 64;
constexpr int kMaxRedirects = 5;
}  // namespace

QuoteClient::QuoteClient(const QUrl& server, QObject* parent)
    : QObject(parent), m_server(server), m_net(new QNetworkAccessManager(this)) {}

QuoteClient::QuoteClient(const InstallSettings& settings, QObject* parent)
    : QuoteClient(settings.quoteServer(), parent) {
    setTimeoutMs(settings.quoteTimeoutSeconds * 1000);
}

QuoteClient::~QuoteClient() {
    // The requests hand their replies back to the network manager: they go before it does.
    qDeleteAll(findChildren<QuoteRequest*>(Qt::FindDirectChildrenOnly));
}

QUrl QuoteClient::pageUrl(const QUrl& server, const QString& symbol, const QString& market) {
    if (symbol.isEmpty() || symbol.size() > kMaxSymbolLength) return {};
    const QString piece = symbol + market;
    // "." and ".." would be read as "this folder" and "the folder above".
    if (piece.count(QLatin1Char('.')) == piece.size()) return {};
    // Everything but letters, digits and "-._~" is escaped in the symbol; the market keeps its ":".
    const QByteArray path = QByteArrayLiteral("/finance/quote/") + QUrl::toPercentEncoding(symbol) +
                            QUrl::toPercentEncoding(market, QByteArrayLiteral(":"));
    QUrl url = server;
    url.setPath(QString::fromLatin1(path), QUrl::StrictMode);
    url.setQuery(QString());
    url.setFragment(QString());
    if (!url.isValid() || url.host().isEmpty()) return {};
    return url;
}

QuoteRequest* QuoteClient::GetQuote(const QString& symbol, const QString& market) {
    const QString trimmed = symbol.trimmed();
    const QUrl url = pageUrl(m_server, trimmed, market);
    if (!url.isValid())
        return new QuoteRequest(nullptr, trimmed, market, m_timeoutMs, m_maxPageBytes, this,
                                QuoteResult::failed(QuoteResult::Reason::BadSymbol));
    QNetworkRequest request(url);
    // A move to the same server is followed; to any other server (or from https down to http) it is not.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::SameOriginRedirectPolicy);
    request.setMaximumRedirectsAllowed(kMaxRedirects);
    // Certificate errors are never ignored: a page from a server that cannot prove its name gives no price.
    return new QuoteRequest(m_net->get(request), trimmed, market, m_timeoutMs, m_maxPageBytes, this);
}

}  // namespace tb
