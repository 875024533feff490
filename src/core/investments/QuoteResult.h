// What one quote page gave: a price, "no price available" (0) or "no page or no price on it" (-1),
// with the reason, so a window can say why a symbol got no price.
#pragma once

#include <QString>

namespace tb {

struct QuoteResult {
    enum class Reason {
        Price,         // the page carried a price: value > 0
        NotAvailable,  // the page says there is no price now ("null", blank, "0") or it is not a number: 0
        NoMarker,      // the page has no price on it: -1
        BadPrice,      // the page's price is cut off or larger than any price a user may type: -1
        NotFound,      // the server has no page for the symbol on that market: -1
        HttpError,     // the server answered with another error status: -1
        NetworkError,  // no connection, refused, reset, name not found: -1
        Refused,       // the server's certificate failed, or it redirected to another server: -1
        TimedOut,      // no whole answer within the time-out: -1
        TooLarge,      // the page ran past the size limit without a price in what was read: -1
        BadSymbol,     // the symbol is blank or could not form a page address: -1
        Cancelled,     // the run was cancelled before the answer: -1
    };

    Reason reason = Reason::NoMarker;
    // The number callers work with: the price, 0 for no price available, -1 for no page or no price.
    double value = -1;
    // Technical detail for the curious (status code, network error text); never needed to decide.
    QString detail;

    bool found() const { return value != -1; }
    bool hasPrice() const { return reason == Reason::Price; }
    // A sentence for the status line or a message box.
    QString message() const;

    static QuoteResult price(double v) { return {Reason::Price, v, {}}; }
    static QuoteResult notAvailable(const QString& detail = {}) { return {Reason::NotAvailable, 0, detail}; }
    static QuoteResult failed(Reason r, const QString& detail = {}) { return {r, -1, detail}; }
};

}  // namespace tb
