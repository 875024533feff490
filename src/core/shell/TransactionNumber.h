// Numbers a user's transactions: ten characters, right-aligned, so that text order is number order.
#pragma once

#include <QString>

namespace tb {

class Database;

// Numbers are kept in ten characters; an eleventh digit would break their order.
inline constexpr qint64 kLastTransactionNumber = 9999999999LL;

// The next transaction number of a user for a table numbered in a ten-character column ("EXTRAN",
// "INTRAN"): the highest number plus one, right-aligned in ten characters; "         1" for the first.
// Rows moved to `archiveTable` (same columns) keep their numbers: the next is above theirs too, so a number
// is never given twice.
QString nextTransactionNumber(Database& db, const QString& table, const QString& userColumn,
                              const QString& numberColumn, const QString& user, const QString& archiveTable = {});
// The number after `highest` in the ten-character form; empty when ten digits are used up.
QString transactionNumberAfter(qint64 highest);
// Whether a number (typed, or read as the next one) fits the ten-character form.
bool transactionNumberFits(const QString& number);

}  // namespace tb
