// What the income windows accept in their amount and date fields, with the message that says why not.
#pragma once

#include "core/incexp/IncLists.h"
#include "core/shell/Outcome.h"
#include "core/shell/TypedInput.h"

#include <QString>

namespace tb {

class TableCursor;

class IncInput final {
public:
    // An amount field's refusals, naming the field by its label.
    static AmountWords words(const QString& label);
    // The net amount of an income: the gross less every withholding.
    static double net(const TableCursor& row);
    static QString dateRangeMessage(const QString& label);

    // The labels of the income window's amount and date fields, by column ("INAMOUNT", "INCHKDATE"...).
    static QString amountLabel(const QString& column);
    static QString dateLabel(const QString& column);

    // The checks of an income's values before it is saved, in the order the user is told of them:
    // amounts within limits, a gross amount unless `zeroGrossAllowed` (a new row or a duplicate), the
    // withholdings the income `type` requires (none when null), no more withheld than received, dates
    // in range. Refused with the message and the column to correct.
    static Outcome checkIncome(const TableCursor& row, const IncomeTypeEntry* type, bool zeroGrossAllowed);

    // The refusal of a transaction number longer than the ten-character form.
    static QString numberTooLongMessage();
};

}  // namespace tb
