// Numbers a user's transactions: ten characters, right-aligned, so that text order is number order.
#pragma once

#include <QString>

namespace tb {

class Database;

// The next transaction number of a user for a table numbered in a ten-character column ("EXTRAN",
// "INTRAN"): the highest number plus one, right-aligned in ten characters; "         1" for the first.
QString nextTransactionNumber(Database& db, const QString& table, const QString& userColumn,
                              const QString& numberColumn, const QString& user);

}  // namespace tb
