// Writes one income event, a save or a delete, together with every bank balance it moves.
#pragma once

#include "core/incexp/IncLists.h"

#include <QString>
#include <utility>
#include <vector>

namespace tb {

class AppState;
class TableCursor;

// The balances are worked out from the row as stored, not from what a window remembers of it, so an
// account always holds its opening balance plus the net amounts of the incomes credited to it. A save or
// delete that would move money on a closed account, or on a number no account has, is refused: the
// money would otherwise move on one side only. Everything runs in one transaction: a refusal or a failure
// leaves the database as it was (the error propagates as DbError after the rollback).
class IncPosting final {
public:
    struct Result {
        QString refusal;  // not empty: nothing was written, for this reason
        QString focus;    // the field the refusal is about
        // New balances of the accounts moved, by account number.
        std::vector<std::pair<QString, double>> balances;
    };

    // Posts the income being edited in `income` (its derived columns already written). `lines` are a
    // duplicate's distribution lines, written under the row's number with its year-month key.
    // A new row whose number another income took meanwhile gets the next free number.
    static Result save(TableCursor& income, const AppState& state, const std::vector<DistributionEntry>& lines);

    // Deletes the current income; its account gives back the net amount. Refused while the income has
    // distribution lines.
    static Result remove(TableCursor& income, const AppState& state);

    // The user's distribution lines of an income number.
    static int lineCount(TableCursor& income, const QString& user, const QString& tran);
};

inline const QString kIncomeGone = QStringLiteral("      This Income Transaction was deleted meanwhile.");
inline const QString kDeleteDetailFirst =
    QStringLiteral("You must Delete all Detail or Income Distribution before Deleting Income Transaction.");

}  // namespace tb
