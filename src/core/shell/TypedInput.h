// What a typed amount or date field accepts: the reading and the limits every money window shares, each
// window refusing in its own words.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace tb {

// The refusals of one amount field, in its window's words.
struct AmountWords {
    QString notNumber;
    QString negative;
    QString tooLarge;
};

class TypedInput final {
public:
    // Amounts are shown through "###,###,###,###.##": twelve whole digits at most.
    static constexpr double kAmountLimit = 1e12;

    // Reads a typed amount: empty is 0 and group separators are allowed; it may be neither negative (to
    // the cent) nor as large as the limit. A typed -0.00 is 0. On refusal `message` is one of `words`.
    static bool amount(const QString& text, const AmountWords& words, double& value, QString& message);
    // The same limits for an amount that did not come through a field.
    static bool amountFits(double value, const AmountWords& words, QString& message);

    // Reads a typed date or date-time (the stored form, ISO, or the regional short date); invalid when none.
    static QDateTime dateTime(const QString& text);
    // A date the program can key and sort: from 1 January 1900 to the end of 2099.
    static bool dateInRange(const QDate& d) { return d.isValid() && d >= earliestDate() && d <= latestDate(); }
    static QDate earliestDate() { return QDate(1900, 1, 1); }
    static QDate latestDate() { return QDate(2099, 12, 31); }
};

}  // namespace tb
