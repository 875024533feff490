// The pick lists of the income window: income types with their tax flags, open bank accounts with their
// balances, payers with their address books, and the distribution lines of one income.
#pragma once

#include "core/banking/BankAccountList.h"

#include <QString>
#include <vector>

namespace tb {

class Database;

struct IncomeTypeEntry {
    QString name;          // ITTYPE, as stored in INTYPE
    bool federal = false;  // ITFEDTAX: an income of this type must state a federal withholding
    bool state = false;    // ITSTETAX
    bool other = false;    // ITOTHTAX
};

// One line of an income's distribution as the income window lists it.
struct DistributionEntry {
    QString text;        // investment + " - " + amount; empty for a line without an investment name
    QString tran;        // IDICTRAN
    QString investment;  // IDINVSTNAM, kept whole (a name may itself contain " - ")
    double amount = 0;   // IDAMOUNT
    bool taxable = true; // IDTAX
};

// Each loader reads with the caller's connection; a table that cannot be read gives an empty list.
class IncLists final {
public:
    // Every income type, in the table's stored order.
    static std::vector<IncomeTypeEntry> types(Database& db);
    // The lines of the user's income numbered exactly `tran` (padding included), by investment name.
    static std::vector<DistributionEntry> distribution(Database& db, const QString& user, const QString& tran);

    // How a distribution line is listed: the investment name, " - ", the amount in the general format.
    static QString entryText(const QString& investment, double amount);
    // The amount in the general number format: no group separators, only the decimals it has.
    static QString generalNumber(double amount);
};

}  // namespace tb
