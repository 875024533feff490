/*
 * Fits a find window's field to the stored number or date form, then hands it to the list's
 * Search. A field that cannot match is refused before the list is touched, and a prefix with no
 * match only sets the status line.
 */
#include "core/investments/InvstFind.h"

#include "core/shell/TextHelpers.h"

#include <QRegularExpression>

namespace tb {

std::optional<QString> InvstFind::storedNumber(const QString& typed) {
    const QString t = typed.trimmed();
    // Only 1 to 10 digits pass, so blank or signed text gives nothing.
    static const QRegularExpression digits(QStringLiteral("^[0-9]{1,10}$"));
    if (!digits.match(t).hasMatch()) return std::nullopt;
    return RPad(t);
}

std::optional<QString> InvstFind::dateKeyPrefix(const QString& typed) {
    static const QRegularExpression date(QStringLiteral("^([0-9]{4})(?:[/-]?([0-9]{2})(?:[/-]?([0-9]{2}))?)?$"));
    const QRegularExpressionMatch m = date.match(typed.trimmed());
    if (!m.hasMatch()) return std::nullopt;
    // A missing month or day is checked as 1 but adds nothing to the key: "2023" gives "2023",
    // "2023-05" gives "202305".
    const int month = m.captured(2).isEmpty() ? 1 : m.captured(2).toInt();
    const int day = m.captured(3).isEmpty() ? 1 : m.captured(3).toInt();
    if (month < 1 || month > 12 || day < 1 || day > 31) return std::nullopt;
    return m.captured(1) + m.captured(2) + m.captured(3);
}

int InvstFind::sortIndexOf(FindBy by) {
    switch (by) {
    // The lists order by number, date, company, name, so Company maps to 2 though it is second in
    // FindBy.
    case FindBy::Number: return 0;
    case FindBy::Date: return 1;
    case FindBy::Company: return 2;
    case FindBy::Name: return 3;
    }
    return 0;
}

Outcome InvstFind::find(FindBy by, const QString& typed, const QString& field) {
    QString prefix = typed.trimmed();
    if (by == FindBy::Number && !prefix.isEmpty()) {
        const std::optional<QString> n = storedNumber(prefix);
        if (!n) return Outcome::refused(kFindNumberDigits, field);
        prefix = *n;
    } else if (by == FindBy::Date && !prefix.isEmpty()) {
        const std::optional<QString> d = dateKeyPrefix(prefix);
        if (!d) return Outcome::refused(kFindDateDigits, field);
        prefix = *d;
    }
    // Without a Search the find counts as done; an empty field goes through unchanged.
    if (!m_search || m_search(by, prefix)) return Outcome::doneWithStatus(QString());
    return Outcome::doneWithStatus(kFindNothing.arg(typed.trimmed()));
}

}  // namespace tb
