#include "core/investments/QuotePage.h"

#include "core/investments/InvestPrice.h"

#include <QLocale>
#include <QString>

#include <cmath>

namespace tb {

namespace {
// 12 characters, each at most 4 bytes of UTF-8.
constexpr int kValueChars = 12;
constexpr int kValueBytes = kValueChars * 4;
}  // namespace

QByteArray QuotePage::marker() { return QByteArrayLiteral("data-last-price="); }

QuoteResult QuotePage::parse(const QByteArray& body) {
    const QByteArray m = marker();
    const qsizetype at = body.indexOf(m);
    if (at < 0) return QuoteResult::failed(QuoteResult::Reason::NoMarker);
    const QString window = QString::fromUtf8(body.mid(at + m.size(), kValueBytes)).left(kValueChars);

    QString text = window;
    const qsizetype open = window.indexOf(QLatin1Char('"'));
    if (open >= 0) {
        const qsizetype close = window.indexOf(QLatin1Char('"'), open + 1);
        // A value that runs past what is read is cut off: its first digits are not the price.
        if (close < 0) return QuoteResult::failed(QuoteResult::Reason::BadPrice, window);
        text = window.mid(open + 1, close - open - 1);
    }
    if (text == QLatin1String("null") || text.trimmed().isEmpty() || text == QLatin1String("0"))
        return QuoteResult::notAvailable(text);

    text.remove(QLatin1Char(','));
    // The page writes its numbers the same way whatever the user's regional settings: a point before
    // the decimals. Reading them with the user's settings would turn 12.50 into 1250 for many users.
    bool ok = false;
    const double v = QLocale::c().toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(v) || v <= 0) return QuoteResult::notAvailable(window);
    // A price no user could type would overflow the money arithmetic of the summary and its totals.
    if (v > InvestPrice::kLargest) return QuoteResult::failed(QuoteResult::Reason::BadPrice, window);
    return QuoteResult::price(v);
}

}  // namespace tb
