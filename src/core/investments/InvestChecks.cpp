#include "core/investments/InvestChecks.h"

#include "core/investments/InvestPrice.h"
#include "core/investments/InvestReason.h"
#include "core/shell/TypedInput.h"

namespace tb {

QString accountNotOnFile(const QString& account) {
    return QStringLiteral("   Investment Account ") + account +
           QStringLiteral(" is not on file. Select another Investment Account.");
}

QString accountClosed(const QString& account) {
    return QStringLiteral("   Investment Account ") + account +
           QStringLiteral(" is closed. Select an open Investment Account.");
}

Outcome InvestChecks::fields(const InvestTransaction& t, bool checkSymbol) {
    if (!t.date.isValid()) return Outcome::refused(kNoDate, QStringLiteral("VRPRDATE"));
    if (!TypedInput::dateInRange(t.date.date())) return Outcome::refused(kDateRange, QStringLiteral("VRPRDATE"));
    if (const QString p = InvestPrice::quantityProblem(t.quantity); !p.isEmpty())
        return Outcome::refused(p, QStringLiteral("VRPQTY"));
    if (const QString p = InvestPrice::priceProblem(t.price); !p.isEmpty())
        return Outcome::refused(p, QStringLiteral("VRPRICE"));
    if (const InvestNumber f = InvestPrice::fraction(t.fraction); !f.ok)
        return Outcome::refused(f.message, QStringLiteral("VRFRACTION"));
    const QString symbol = t.symbol.trimmed();
    if (checkSymbol && symbol.isEmpty()) return Outcome::refused(kSymbolBlank, QStringLiteral("VRSYMBOL"));
    for (const QChar c : symbol)
        if (c.isSpace() || c == QLatin1Char('\'') || c == QLatin1Char('"'))
            return Outcome::refused(kSymbolCharacters, QStringLiteral("VRSYMBOL"));
    if (t.name.trimmed().isEmpty()) return Outcome::refused(kNameBlank, QStringLiteral("VRNAME"));
    if (t.account.trimmed().isEmpty()) return Outcome::refused(kAccountBlank, QStringLiteral("VRACCOUNT"));
    if (!investReasonFrom(t.reason)) return Outcome::refused(kReasonUnknown, QStringLiteral("VRTRANTYPE"));
    return Outcome::done();
}

}  // namespace tb
