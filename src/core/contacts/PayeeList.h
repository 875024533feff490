// The payers or payees a transaction window offers: one list, loaded the same way for expenses and incomes.
#pragma once

#include <QString>
#include <vector>

namespace tb {

class Database;

struct PayeeEntry {
    QString name;  // PYPAYNAME
    QString book;  // PYBOOKID
};

// The side of the payer/payee table a window offers: expenses go to payees, incomes come from payers;
// a name marked "Both" is on both sides.
enum class PayeeSide { Payees, Payers };

// The user's names on that side, in order of type and name. A table that cannot be read gives an empty list.
std::vector<PayeeEntry> loadPayees(Database& db, const QString& user, PayeeSide side);

// The entry with this name, preferring the one kept in `book` when several books hold the name; -1 when
// none has it (and for an empty name).
int findPayee(const std::vector<PayeeEntry>& list, const QString& name, const QString& book = {});

}  // namespace tb
