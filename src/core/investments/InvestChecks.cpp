/*
 * Builds the two account refusal messages and runs an investment transaction's field checks in a
 * fixed order. The checks stop at the first failure and name its column, so the window can put the
 * focus there.
 */
#include "core/investments/InvestChecks.h"

#include "core/investments/InvestPrice.h"
#include "core/investments/InvestReason.h"
#include "core/shell/TypedInput.h"
#include "storage/Columns.h"

namespace tb {

namespace T = col::InvestTransact;

// The account text is placed between the leading spaces and the sentence exactly as given,
// untrimmed.
QString accountNotOnFile(const QString& account) {
    return QStringLiteral("   Investment Account ") + account +
           QStringLiteral(" is not on file. Select another Investment Account.");
}

QString accountClosed(const QString& account) {
    return QStringLiteral("   Investment Account ") + account +
           QStringLiteral(" is closed. Select an open Investment Account.");
}

Outcome InvestChecks::fields(const InvestTransaction& t, bool checkSymbol) {
    // A missing date is refused before the range check, so it gets its own message rather than the
    // range one.
    if (!t.date.isValid()) return Outcome::refused(kNoDate, T::VRPRDATE);
    if (!TypedInput::dateInRange(t.date.date())) return Outcome::refused(kDateRange, T::VRPRDATE);
    if (const QString p = InvestPrice::quantityProblem(t.quantity); !p.isEmpty())
        return Outcome::refused(p, T::VRPQTY);
    if (const QString p = InvestPrice::priceProblem(t.price); !p.isEmpty())
        return Outcome::refused(p, T::VRPRICE);
    if (const InvestNumber f = InvestPrice::fraction(t.fraction); !f.ok)
        return Outcome::refused(f.message, T::VRFRACTION);
    // The symbol is trimmed first, so leading or trailing blanks pass and only inner spaces or
    // quotes are refused. With `checkSymbol` off, a blank symbol passes the character loop
    // untouched.
    const QString symbol = t.symbol.trimmed();
    if (checkSymbol && symbol.isEmpty()) return Outcome::refused(kSymbolBlank, T::VRSYMBOL);
    for (const QChar c : symbol)
        if (c.isSpace() || c == QLatin1Char('\'') || c == QLatin1Char('"'))
            return Outcome::refused(kSymbolCharacters, T::VRSYMBOL);
    // Name and account are only checked for being blank here; whether the account is on file or
    // open is not decided in this method.
    if (t.name.trimmed().isEmpty()) return Outcome::refused(kNameBlank, T::VRNAME);
    if (t.account.trimmed().isEmpty()) return Outcome::refused(kAccountBlank, T::VRACCOUNT);
    if (!investReasonFrom(t.reason)) return Outcome::refused(kReasonUnknown, T::VRTRANTYPE);
    return Outcome::done();
}

}  // namespace tb
