// Asks the quote server for the last price of a symbol on a market, without making the user wait on it:
// each question comes back later as a QuoteRequest's finished() signal.
#pragma once

#include "core/investments/QuoteRequest.h"

#include <QObject>
#include <QUrl>

class QNetworkAccessManager;

namespace tb {

struct InstallSettings;

class QuoteClient final : public QObject {
    Q_OBJECT
public:
    // `server`: scheme, host and port of the quote pages (InstallSettings::quoteServer()).
    explicit QuoteClient(const QUrl& server, QObject* parent = nullptr);
    // The server and time-out of the installation's settings.
    explicit QuoteClient(const InstallSettings& settings, QObject* parent = nullptr);
    ~QuoteClient() override;

    const QUrl& server() const { return m_server; }
    // Time allowed for a whole page, from asking to its last byte.
    void setTimeoutMs(int ms) { m_timeoutMs = ms > 0 ? ms : 1; }
    int timeoutMs() const { return m_timeoutMs; }
    // Pages are read up to this size; a price further down is not looked for.
    void setMaxPageBytes(qint64 bytes) { m_maxPageBytes = bytes > 0 ? bytes : 1; }
    qint64 maxPageBytes() const { return m_maxPageBytes; }

    // The page of `symbol` on `market` ("/finance/quote/" + symbol + market) on `server`. The symbol is
    // percent-encoded, so whatever it holds it stays one piece of the path: it can never name another
    // server, folder or query. Invalid for a blank, overlong or dots-only symbol.
    static QUrl pageUrl(const QUrl& server, const QString& symbol, const QString& market);

    // Starts fetching the price of the trimmed `symbol` on `market`. The request belongs to the client
    // and deletes itself after reporting.
    QuoteRequest* GetQuote(const QString& symbol, const QString& market);

private:
    QUrl m_server;
    int m_timeoutMs = 20000;
    qint64 m_maxPageBytes = 8 * 1024 * 1024;
    QNetworkAccessManager* m_net;
};

}  // namespace tb
