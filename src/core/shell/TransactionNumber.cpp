#include "core/shell/TransactionNumber.h"

#include "core/shell/TextHelpers.h"
#include "storage/Database.h"
#include "storage/Schema.h"

namespace tb {

QString nextTransactionNumber(Database& db, const QString& table, const QString& userColumn,
                              const QString& numberColumn, const QString& user) {
    // The highest number is the last one in (user, number) order: one step down the index, however many
    // transactions the user has.
    const TableDef& def = Schema::table(table);
    const QVariant last = db.scalar(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ? ORDER BY %3 DESC, %1 DESC LIMIT 1")
                                        .arg(def.quoted(numberColumn), def.name(), def.quoted(userColumn)),
                                    {user});
    const qint64 highest = last.isValid() ? last.toString().trimmed().toLongLong() : 0;
    return RPad(QString::number(highest + 1));
}

QString transactionNumberAfter(qint64 highest) {
    if (highest < 0 || highest >= kLastTransactionNumber) return {};
    return RPad(QString::number(highest + 1));
}

bool transactionNumberFits(const QString& number) { return number.trimmed().size() <= 10; }

}  // namespace tb
