// The checks an investment transaction must pass before it is posted, each with the message the user
// sees and the field that gets the focus.
#pragma once

#include "core/investments/InvestTransaction.h"
#include "core/shell/Outcome.h"

namespace tb {

class InvestChecks final {
public:
    // The transaction's own fields, in the order the window checks them: date, quantity, price, fraction,
    // symbol (only with `checkSymbol`: the bypass button turns it off for bonds and funds without one),
    // name, account and reason. Done when all pass; otherwise the first refusal, focused on its column.
    static Outcome fields(const InvestTransaction& t, bool checkSymbol);
};

inline const QString kNoDate = QStringLiteral("You must Enter a Date.");
inline const QString kDateRange = QStringLiteral("The Transaction Date must lie between 1900 and 2099.");
inline const QString kSymbolBlank = QStringLiteral("Trading Symbol cannot be Blank.");
inline const QString kSymbolCharacters = QStringLiteral("A Trading Symbol cannot contain blanks or quotes.");
inline const QString kNameBlank = QStringLiteral("Investment Name cannot be Blank.");
inline const QString kAccountBlank = QStringLiteral("Select an Investment Account.");
inline const QString kReasonUnknown = QStringLiteral("Select a Transaction Reason.");
inline const QString kInsufficientFunds = QStringLiteral(
    "Insufficient Funds in Investment Money Market Account with Account Selected. See Investment Accounts Window.");
inline const QString kInvestTranGone = QStringLiteral("      This Investment Transaction was deleted meanwhile.");

// "   Investment Account 123 is not on file. ..." / "... is closed. ..."
QString accountNotOnFile(const QString& account);
QString accountClosed(const QString& account);

}  // namespace tb
