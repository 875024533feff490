// "Recalculate Totals for Account.": an investment account's balance brought up to date from what its
// holdings are worth now, and the account posted like any edit of it. The investment account window runs
// it for the account in view, the balance sheet for every account of the user before it lists them; both
// also share the checks every post of an account makes on its number.
#pragma once

#include "core/shell/Outcome.h"

#include <QString>

#include <optional>

namespace tb {

class AppState;
class Database;

// An investment account as stored now (another window's posts move its balances at any time).
struct StoredInvestAccount {
    QString account;
    double balance = 0.0;
    bool balanceNull = true;
    double moneyMarket = 0.0;
    bool moneyMarketNull = true;
    QString status;
    QString moneyMarketAccount;  // VAMONYMK: the bank account that mirrors the money market, if any
};
std::optional<StoredInvestAccount> storedInvestAccount(Database& db, qint64 rowId);

// Transactions, history and the account lists find an account by its number: refused when `number` is
// empty, or when another account of `user` than row `rowId` carries it (both compared trimmed). The
// focus goes to the number.
Outcome checkInvestAccountNumber(Database& db, const QString& user, const QString& number, qint64 rowId);

// The money-market hand-over of a post made on the investment side: with the option on, the user's active
// bank account numbered `bankAccount` (trimmed; nothing for none) takes `balance`.
void handOverInvestMoneyMarket(Database& db, const AppState& state, const QString& bankAccount, double balance);

// Runs in the caller's transaction: the account's balance becomes the sum of the values its holdings hold
// now, and the post of the stored row follows, as any edit of the account does — its status stays closed
// or becomes open, an empty money-market balance becomes 0, and, when `investSide` (the post is the
// investment side of the hand-over), the stored money-market balance goes to the bank account that mirrors
// it. Refused, having written nothing, when the account is gone or its number is empty or not its own;
// the caller rolls back whatever else it wrote. A storage error is thrown to the caller's guard.
Outcome recalculateInvestAccount(Database& db, const AppState& state, qint64 rowId, bool investSide);

inline const QString kInvestAccountGone = QStringLiteral("      This Investment Account was deleted meanwhile.");
inline const QString kInvestAccountNumberMissing = QStringLiteral("      Current Account No. must be entered.");

}  // namespace tb
