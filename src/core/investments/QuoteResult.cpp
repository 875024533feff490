/*
 * Turns a result's reason into the sentence shown for it. Only `reason` is read: the value and the
 * detail text play no part, so two results with the same reason always read alike.
 */
#include "core/investments/QuoteResult.h"

namespace tb {

QString QuoteResult::message() const {
    switch (reason) {
    case Reason::Price: return QStringLiteral("Price found.");
    case Reason::NotAvailable: return QStringLiteral("The quote page shows no price for this symbol now.");
    case Reason::NoMarker: return QStringLiteral("The quote page has no price on it.");
    case Reason::BadPrice: return QStringLiteral("The quote page's price cannot be read as a price.");
    case Reason::NotFound: return QStringLiteral("The quote server has no page for this symbol.");
    case Reason::HttpError: return QStringLiteral("The quote server answered with an error.");
    case Reason::NetworkError: return QStringLiteral("The quote server could not be reached.");
    case Reason::Refused:
        return QStringLiteral("The quote server's answer was refused (its certificate, or a move to another server).");
    case Reason::TimedOut: return QStringLiteral("The quote server did not answer in time.");
    case Reason::TooLarge: return QStringLiteral("The quote page was too large to read.");
    case Reason::BadSymbol: return QStringLiteral("The symbol cannot be looked up.");
    case Reason::Cancelled: return QStringLiteral("The quote was cancelled.");
    }
    // Reached only by a reason value outside the listed cases, which then gives an empty sentence.
    return {};
}

}  // namespace tb
