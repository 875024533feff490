// Moves money on a user's bank account for a transaction, on the saving transaction's connection.
#pragma once

#include <QString>
#include <optional>

namespace tb {

class AppState;
class Database;

// What a balance move came to. Only an open account is ever moved; a move that found no open account is
// never to be passed over, or the transaction would be kept while its money moved on one side only.
struct BankMove {
    // MoneyMarketShort: the account is an investment account's money-market fund, which cannot go below zero.
    enum class Status { Moved, Closed, Missing, MoneyMarketShort };
    Status status = Status::Missing;
    QString investAccount;  // with MoneyMarketShort: the investment account whose fund it is
    double balance = 0;  // the account's new balance, when moved
    bool moved() const { return status == Status::Moved; }
};

// Adds `delta` (negative to charge) to the balance of the signed-on user's open account with exactly
// this number. A closed account, or a number the user has no account under, changes nothing and says
// which it was. With the money-market option on, the new balance is handed to the investment account
// that names the bank account; a charge that would take that fund below zero changes nothing, as an
// investment purchase it could not pay for is refused. Runs inside the caller's transaction: a later failure or refusal takes the
// move back with the row.
[[nodiscard]] BankMove moveBankBalance(Database& db, const AppState& state, const QString& account, double delta);

// The stored balance of the user's open account with exactly this number; nothing when it is closed or
// not on file. What a window shows is read here, so a save made in another window shows at once.
std::optional<double> openAccountBalance(Database& db, const QString& user, const QString& account);

// The refusal of a save or delete that would have to move money on an account that did not move:
// a closed account is to be reopened first; one no longer on file cannot take money at all.
QString bankMoveRefusal(const QString& account, const BankMove& move);
// The refusal of a bank balance that an investment account's money-market fund cannot take.
QString moneyMarketShortRefusal(const QString& account, const QString& investAccount);

}  // namespace tb
