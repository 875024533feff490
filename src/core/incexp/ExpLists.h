// The expense window's own pick lists, read when the window opens: the expense types and the user's
// credit cards (the bank accounts and payees are the lists every transaction window shares).
#pragma once

#include <QString>
#include <vector>

namespace tb {

class Database;

struct ExpTypeEntry {
    QString name;           // ETTYPE
    bool excluded = false;  // ETTOTLFLG: choosing the type excludes the expense from totals
};

struct ExpCardEntry {
    QString number;  // CREDCARDNO, what the list shows
    QString text;    // CREDCDNAME + " - " + CREDCARDNO + " - " + CRBANK
    QString book;    // CRBOOKID
    // The text before the first " - ": the card's name.
    QString name() const;
    // The text after the last "-", trimmed: the issuing bank.
    QString company() const;
};

// Each reads with the caller's connection; a table that cannot be read gives an empty list.
std::vector<ExpTypeEntry> loadExpenseTypes(Database& db);
std::vector<ExpCardEntry> loadCards(Database& db, const QString& user);
// Position of the card with exactly this number; -1 when none has it (and for an empty number).
int findCard(const std::vector<ExpCardEntry>& cards, const QString& number);

}  // namespace tb
