// Moves money on a user's bank account for a transaction, on the saving transaction's connection.
#pragma once

#include <QString>
#include <optional>

namespace tb {

class AppState;
class Database;

// Adds `delta` (negative to charge) to the balance of the signed-on user's active account with exactly
// this number and returns its new balance. A closed or missing account changes nothing (nullopt). With
// the money-market option on, the new balance is handed to the investment account that names the bank
// account. Runs inside the caller's transaction: a later failure takes the move back with the row.
std::optional<double> moveBankBalance(Database& db, const AppState& state, const QString& account, double delta);

// The next transaction number of a user for a table numbered in a ten-character column ("EXTRAN",
// "INTRAN"): the highest number plus one, right-aligned in ten characters; "         1" for the first.
QString nextTransactionNumber(Database& db, const QString& table, const QString& userColumn,
                              const QString& numberColumn, const QString& user);

}  // namespace tb
