#include "core/incexp/IncInput.h"

#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "core/shell/TextHelpers.h"
#include "storage/TableCursor.h"

#include <cmath>

namespace tb {

AmountWords IncInput::words(const QString& label) {
    const QString named = QStringLiteral("      ") + label;
    return {named + QStringLiteral(" must be an amount, such as 1250.00"), named + QStringLiteral(" cannot be negative."),
            named + QStringLiteral(" must be less than 1,000,000,000,000.00")};
}

double IncInput::net(const TableCursor& c) {
    return c.number(QStringLiteral("INAMOUNT")) - c.number(QStringLiteral("INFEDWITH")) - c.number(QStringLiteral("INSTEWITH")) -
           c.number(QStringLiteral("INOTHRWITH"));
}

QString IncInput::dateRangeMessage(const QString& label) {
    return label + QStringLiteral(" must be a date between 1900 and 2099.");
}

QString IncInput::amountLabel(const QString& column) {
    if (column == QLatin1String("INAMOUNT")) return QStringLiteral("Gross Amount");
    if (column == QLatin1String("INFEDWITH")) return QStringLiteral("Federal WithHolding");
    if (column == QLatin1String("INSTEWITH")) return QStringLiteral("State WithHolding");
    if (column == QLatin1String("INOTHRWITH")) return QStringLiteral("Other WithHolding");
    return {};
}

QString IncInput::dateLabel(const QString& column) {
    return column == QLatin1String("INCHKDATE") ? QStringLiteral("Check Date") : QStringLiteral("Deposit Date");
}

Outcome IncInput::checkIncome(const TableCursor& c, const IncomeTypeEntry* type, bool zeroGrossAllowed) {
    const double gross = c.number(QStringLiteral("INAMOUNT"));
    const double fed = c.number(QStringLiteral("INFEDWITH"));
    const double ste = c.number(QStringLiteral("INSTEWITH"));
    const double oth = c.number(QStringLiteral("INOTHRWITH"));
    // Values that did not come through the fields are held to the same rules as typed ones.
    for (const char* col : {"INAMOUNT", "INFEDWITH", "INSTEWITH", "INOTHRWITH"}) {
        const QString name = QString::fromLatin1(col);
        QString message;
        if (!TypedInput::amountFits(c.number(name), words(amountLabel(name)), message)) return Outcome::refused(message, name);
    }
    if (moneyIsZero(gross) && !zeroGrossAllowed)
        return Outcome::refused(QStringLiteral("You must Enter a Gross Amount."), QStringLiteral("INAMOUNT"));
    if (type) {
        if (type->federal && moneyIsZero(fed))
            return Outcome::refused(
                QStringLiteral("You must Enter an Amount for Federal Income Tax for this Income Type."),
                QStringLiteral("INFEDWITH"));
        if (type->state && moneyIsZero(ste))
            return Outcome::refused(QStringLiteral("You must Enter an Amount for State Income Tax for this Income Type."),
                                    QStringLiteral("INSTEWITH"));
        if (type->other && moneyIsZero(oth))
            return Outcome::refused(QStringLiteral("You must Enter an Amount for Other Income Tax for this Income Type."),
                                    QStringLiteral("INOTHRWITH"));
    }
    // More withheld than received would take money off the account the income is deposited to.
    if (moneyGreater(fed + ste + oth, gross))
        return Outcome::refused(QStringLiteral("      Taxes and Fees Withheld cannot be more than the Gross Amount."),
                                QStringLiteral("INAMOUNT"));
    for (const char* col : {"INCHKDATE", "INDPDATE"}) {
        const QString name = QString::fromLatin1(col);
        if (!TypedInput::dateInRange(c.dateTime(name).date())) return Outcome::refused(dateRangeMessage(dateLabel(name)), name);
    }
    return Outcome::done();
}

QString IncInput::numberTooLongMessage() {
    return QStringLiteral("      Transaction No. cannot have more than 10 digits.");
}

}  // namespace tb
