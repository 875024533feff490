/*
 * Builds the refusal texts and field labels of the income window's amount and date fields, and
 * checks a whole income row before it is saved. checkIncome reads the four amounts from the cursor
 * and checks them in a fixed order: the size limits of each amount (via words() and
 * amountLabel()), then the gross, then the withholdings the type requires, then the sum withheld
 * against the gross, then both dates. The first failure is returned as a refusal naming the column
 * to correct. net() is the same gross-less-withholdings arithmetic the window uses to keep its Net
 * Amount field current.
 */
#include "core/incexp/IncInput.h"

#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "core/shell/TextHelpers.h"
#include "storage/Columns.h"
#include "storage/TableCursor.h"

#include <cmath>

namespace tb {

namespace I = col::Income;

// The three refusals, in order: not an amount, negative, too large. Each is prefixed with six
// spaces and the label, e.g. "Gross Amount" gives "      Gross Amount cannot be negative."
AmountWords IncInput::words(const QString& label) {
    const QString named = QStringLiteral("      ") + label;
    return {named + QStringLiteral(" must be an amount, such as 1250.00"), named + QStringLiteral(" cannot be negative."),
            named + QStringLiteral(" must be less than 1,000,000,000,000.00")};
}

// There is no rounding and no floor at zero: 1000 - 150 - 40 - 10 gives 800, while withholdings
// above the gross would give a negative net, which checkIncome refuses.
double IncInput::net(const TableCursor& c) {
    return c.number(I::INAMOUNT) - c.number(I::INFEDWITH) - c.number(I::INSTEWITH) -
           c.number(I::INOTHRWITH);
}

QString IncInput::dateRangeMessage(const QString& label) {
    return label + QStringLiteral(" must be a date between 1900 and 2099.");
}

QString IncInput::amountLabel(const QString& column) {
    if (column == I::INAMOUNT) return QStringLiteral("Gross Amount");
    if (column == I::INFEDWITH) return QStringLiteral("Federal WithHolding");
    if (column == I::INSTEWITH) return QStringLiteral("State WithHolding");
    if (column == I::INOTHRWITH) return QStringLiteral("Other WithHolding");
    // An empty label marks the column as not an amount field; IncMain::setField dispatches on
    // exactly that.
    return {};
}

QString IncInput::dateLabel(const QString& column) {
    // Any column other than INCHKDATE gets the deposit label.
    return column == I::INCHKDATE ? QStringLiteral("Check Date") : QStringLiteral("Deposit Date");
}

Outcome IncInput::checkIncome(const TableCursor& c, const IncomeTypeEntry* type, bool zeroGrossAllowed) {
    const double gross = c.number(I::INAMOUNT);
    const double fed = c.number(I::INFEDWITH);
    const double ste = c.number(I::INSTEWITH);
    const double oth = c.number(I::INOTHRWITH);
    // Values that did not come through the fields are held to the same rules as typed ones.
    for (const QString& name : {I::INAMOUNT, I::INFEDWITH, I::INSTEWITH, I::INOTHRWITH}) {
        QString message;
        // amountFits fills `message` on failure, and the refusal focuses that same amount column.
        if (!TypedInput::amountFits(c.number(name), words(amountLabel(name)), message)) return Outcome::refused(message, name);
    }
    // A zero gross is refused unless `zeroGrossAllowed` is set.
    if (moneyIsZero(gross) && !zeroGrossAllowed)
        return Outcome::refused(QStringLiteral("You must Enter a Gross Amount."), I::INAMOUNT);
    // With a null type, no withholding is required.
    if (type) {
        if (type->federal && moneyIsZero(fed))
            return Outcome::refused(
                QStringLiteral("You must Enter an Amount for Federal Income Tax for this Income Type."),
                I::INFEDWITH);
        if (type->state && moneyIsZero(ste))
            return Outcome::refused(QStringLiteral("You must Enter an Amount for State Income Tax for this Income Type."),
                                    I::INSTEWITH);
        if (type->other && moneyIsZero(oth))
            return Outcome::refused(QStringLiteral("You must Enter an Amount for Other Income Tax for this Income Type."),
                                    I::INOTHRWITH);
    }
    // More withheld than received would take money off the account the income is deposited to.
    if (moneyGreater(fed + ste + oth, gross))
        return Outcome::refused(QStringLiteral("      Taxes and Fees Withheld cannot be more than the Gross Amount."),
                                I::INAMOUNT);
    // Only the date part is checked, so the time of day never affects the range check.
    for (const QString& name : {I::INCHKDATE, I::INDPDATE}) {
        if (!TypedInput::dateInRange(c.dateTime(name).date())) return Outcome::refused(dateRangeMessage(dateLabel(name)), name);
    }
    return Outcome::done();
}

QString IncInput::numberTooLongMessage() {
    return QStringLiteral("      Transaction No. cannot have more than 10 digits.");
}

}  // namespace tb
