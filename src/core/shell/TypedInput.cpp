/*
 * Turns typed field text into amounts and dates. amount() reads the text and hands the number to
 * amountFits(), which holds the limits every amount keeps, and each refusal uses the caller's
 * AmountWords.
 */
#include "core/shell/TypedInput.h"

#include "core/shell/Format.h"
#include "core/shell/Money.h"

#include <cmath>

namespace tb {

bool TypedInput::amount(const QString& text, const AmountWords& words, double& value, QString& message) {
    const QString t = text.trimmed();
    bool ok = true;
    const double v = t.isEmpty() ? 0.0 : parseNumber(t, &ok);
    if (!ok) {
        message = words.notNumber;
        return false;
    }
    if (!amountFits(v, words, message)) return false;
    value = v < 0 ? 0.0 : v;  // what is left of a negative is less than a cent: nothing
    return true;
}

bool TypedInput::amountFits(double v, const AmountWords& words, QString& message) {
    // NaN is refused here because NaN >= kAmountLimit is false and would slip past the size check.
    if (!std::isfinite(v)) {
        message = words.notNumber;
        return false;
    }
    if (std::fabs(v) >= kAmountLimit) {
        message = words.tooLarge;
        return false;
    }
    // A value only slightly below zero can pass this test; amount() then stores it as 0.
    if (moneyLess(v, 0)) {
        message = words.negative;
        return false;
    }
    return true;
}

QDateTime TypedInput::dateTime(const QString& text) {
    const QString t = text.trimmed();
    // The stored form is tried first; only text it cannot read falls through to the short date,
    // taken at that day's midnight.
    if (const QDateTime dt = fromStoredDateTime(t); dt.isValid()) return dt;
    const QDate d = parseShortDate(t);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

}  // namespace tb
