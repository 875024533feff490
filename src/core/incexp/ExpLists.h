// The four pick lists of the expense window: expense types, the user's open bank accounts with their
// balances, his payees and his credit cards, read once when the window opens.
#pragma once

#include "core/contacts/PayeeList.h"

#include <QString>
#include <vector>

namespace tb {

class Database;

struct ExpTypeEntry {
    QString name;           // ETTYPE
    bool excluded = false;  // ETTOTLFLG: choosing the type excludes the expense from totals
};

struct ExpBankEntry {
    QString account;   // BKACCNT, what the list shows
    QString bookBank;  // BKBOOKID + " - " + BKBANK
    double balance = 0;  // the window's copy of BKBALNCE, refreshed whenever the window moves it
    // The text before " - ": the address book of the bank.
    QString book() const;
    // The text after " - ", or the whole text when it has no " - " or nothing follows it.
    QString bank() const;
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

class ExpLists final {
public:
    // Reads the four lists for `user`. A table that cannot be read leaves its list empty.
    void load(Database& db, const QString& user);
    void clear();

    std::vector<ExpTypeEntry> types;
    std::vector<ExpBankEntry> banks;
    std::vector<PayeeEntry> payees;
    std::vector<ExpCardEntry> cards;

    // Positions by the value a row stores; -1 when no entry has it (and for an empty value).
    int typeIndex(const QString& name) const;
    int bankIndex(const QString& account) const;
    int payeeIndex(const QString& name, const QString& book = {}) const { return findPayee(payees, name, book); }
    int cardIndex(const QString& number) const;
};

}  // namespace tb
