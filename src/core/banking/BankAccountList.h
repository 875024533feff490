// The open bank accounts a transaction window offers, with their balances as stored.
#pragma once

#include <QString>
#include <vector>

namespace tb {

class Database;

struct BankAccountEntry {
    QString account;  // BKACCNT
    QString bank;     // BKBANK
    QString book;     // BKBOOKID
    double balance = 0;
};

// The user's open accounts in order bank, account. A table that cannot be read gives an empty list.
std::vector<BankAccountEntry> loadOpenAccounts(Database& db, const QString& user);

// Position of the account with exactly this number; -1 when none has it (and for an empty number).
int findAccount(const std::vector<BankAccountEntry>& list, const QString& account);

}  // namespace tb
