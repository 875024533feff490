/*
 * Gives out transaction numbers as ten right-aligned characters. The next number is one above the
 * highest stored for the user in the table and in its archive, and the other two helpers check the
 * ten-digit limit.
 */
#include "core/shell/TransactionNumber.h"

#include "core/shell/TextHelpers.h"
#include "storage/Database.h"
#include "storage/Schema.h"

#include <algorithm>

namespace tb {

QString nextTransactionNumber(Database& db, const QString& table, const QString& userColumn,
                              const QString& numberColumn, const QString& user, const QString& archiveTable) {
    // The highest number is the last one in (user, number) order: one step down the index, however many
    // transactions the user has.
    qint64 highest = 0;
    for (const QString& name : {table, archiveTable}) {
        if (name.isEmpty()) continue;
        const TableDef& def = Schema::table(name);
        const QVariant last =
            db.scalar(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ? ORDER BY %3 DESC, %1 DESC LIMIT 1")
                          .arg(def.quoted(numberColumn), def.name(), def.quoted(userColumn)),
                      {user});
        // Stored numbers carry leading blanks, so they are trimmed before reading; text that does
        // not read as a number counts as 0.
        if (last.isValid()) highest = std::max(highest, last.toString().trimmed().toLongLong());
    }
    return RPad(QString::number(highest + 1));
}

QString transactionNumberAfter(qint64 highest) {
    // With 9999999999 the next number would have eleven digits and break the order, so it gives
    // empty; a negative highest also gives empty.
    if (highest < 0 || highest >= kLastTransactionNumber) return {};
    return RPad(QString::number(highest + 1));
}

bool transactionNumberFits(const QString& number) { return number.trimmed().size() <= 10; }

}  // namespace tb
