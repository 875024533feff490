// What the income windows accept as typed amounts and dates, with the message that says why not.
#pragma once

#include "core/incexp/IncLists.h"
#include "core/shell/Outcome.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tb {

class TableCursor;

class IncInput final {
public:
    // Amounts are shown through "###,###,###,###.##": twelve whole digits at most.
    static constexpr double kAmountLimit = 1e12;
    // Transaction numbers are kept in ten characters; an eleventh digit would break their order.
    static constexpr qint64 kLastTransactionNumber = 9999999999LL;

    // Reads a typed amount: empty is 0; group separators are allowed; it may not be negative or larger
    // than the amounts the windows can show. On refusal `message` names the field by its label.
    static bool amount(const QString& text, const QString& label, double& value, QString& message);
    // The same limits for an amount that did not come through a field.
    static bool amountValue(double value, const QString& label, QString& message);

    // Reads a typed date or date-time (the stored form, ISO, or the regional short date).
    static QDateTime dateTime(const QString& text);
    // A date the program can key and sort: from 1 January 1900 to the end of 2099, as for expenses.
    static bool dateInRange(const QDate& d);
    static QDate earliestDate() { return QDate(1900, 1, 1); }
    static QDate latestDate();
    static QString dateRangeMessage(const QString& label);

    // The labels of the income window's amount and date fields, by column ("INAMOUNT", "INCHKDATE"...).
    static QString amountLabel(const QString& column);
    static QString dateLabel(const QString& column);

    // The checks of an income's values before it is saved, in the order the user is told of them:
    // amounts within limits, a gross amount unless `zeroGrossAllowed` (a new row or a duplicate), the
    // withholdings the income `type` requires (none when null), no more withheld than received, dates
    // in range. Refused with the message and the column to correct.
    static Outcome checkIncome(const TableCursor& row, const IncomeTypeEntry* type, bool zeroGrossAllowed);

    // The next number after `highest` in the ten-character form; empty when ten digits are used up.
    static QString numberAfter(qint64 highest);
    // Whether a typed transaction number fits the ten-character form.
    static bool numberFits(const QString& typed);
    static QString numberTooLongMessage();
};

}  // namespace tb
