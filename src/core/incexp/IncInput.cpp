#include "core/incexp/IncInput.h"

#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "core/shell/TextHelpers.h"
#include "storage/TableCursor.h"

#include <cmath>

namespace tb {

bool IncInput::amount(const QString& text, const QString& label, double& value, QString& message) {
    const QString t = text.trimmed();
    if (t.isEmpty()) {
        value = 0;
        return true;
    }
    bool ok = false;
    const double v = parseNumber(t, &ok);
    if (!ok) {
        message = QStringLiteral("      ") + label + QStringLiteral(" must be an amount, such as 1250.00");
        return false;
    }
    if (!amountValue(v, label, message)) return false;
    value = v < 0 ? 0.0 : v;  // a typed -0.00 is nothing
    return true;
}

bool IncInput::amountValue(double v, const QString& label, QString& message) {
    if (!std::isfinite(v)) {
        message = QStringLiteral("      ") + label + QStringLiteral(" must be an amount, such as 1250.00");
        return false;
    }
    if (std::fabs(v) >= kAmountLimit) {
        message = QStringLiteral("      ") + label + QStringLiteral(" must be less than 1,000,000,000,000.00");
        return false;
    }
    if (v < 0 && std::llround(v * 100.0) != 0) {
        message = QStringLiteral("      ") + label + QStringLiteral(" cannot be negative.");
        return false;
    }
    return true;
}

QDateTime IncInput::dateTime(const QString& text) {
    const QString t = text.trimmed();
    QDateTime dt = fromStoredDateTime(t);
    if (dt.isValid()) return dt;
    const QDate d = parseShortDate(t);
    return d.isValid() ? QDateTime(d, QTime(0, 0)) : QDateTime();
}

QDate IncInput::latestDate() { return QDate(2099, 12, 31); }

bool IncInput::dateInRange(const QDate& d) { return d.isValid() && d >= earliestDate() && d <= latestDate(); }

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
        if (!amountValue(c.number(name), amountLabel(name), message)) return Outcome::refused(message, name);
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
        if (!dateInRange(c.dateTime(name).date())) return Outcome::refused(dateRangeMessage(dateLabel(name)), name);
    }
    return Outcome::done();
}

QString IncInput::numberAfter(qint64 highest) {
    if (highest < 0 || highest >= kLastTransactionNumber) return {};
    return RPad(QString::number(highest + 1));
}

bool IncInput::numberFits(const QString& typed) { return typed.trimmed().size() <= 10; }

QString IncInput::numberTooLongMessage() {
    return QStringLiteral("      Transaction No. cannot have more than 10 digits.");
}

}  // namespace tb
