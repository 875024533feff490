// Keeps a bank account and the money-market balance of the investment account that names it equal.
#pragma once

#include <QString>

namespace tb {

class AppState;
class Database;

// Both run on the caller's connection, inside the caller's saving transaction, so the two balances are
// written together or not at all. A missing counterpart is no failure: nothing changes and false
// comes back.

// The bank side changed: the investment account whose VAMONYMK is the (trimmed) bank account number
// takes the balance as its money-market balance. Only VAMNYMKBALC and LastUpdate are written.
bool SynchBankInvstAccnts(Database& db, const AppState& state, const QString& WrkInvstAccnt, double WrkBalance);

// The number of the signed-on user's investment account whose money-market fund is this bank account
// (VAMONYMK, trimmed); empty when none is.
QString investAccountOfMoneyMarket(Database& db, const AppState& state, const QString& bankAccount);

// The investment side changed: the user's active bank account with exactly this number takes the
// balance. Only BKBALNCE and LastUpdated are written.
bool SynchBankAccnttoInvstMM(Database& db, const AppState& state, const QString& WrkBankAccnt, double WrkBalance);

}  // namespace tb
