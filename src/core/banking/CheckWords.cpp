#include "core/banking/CheckWords.h"

#include "core/shell/Money.h"

#include <array>

namespace tb {

namespace {

const std::array<const char*, 11> kOneToTen{"", "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight", "Nine", "Ten"};
// The teens by their units digit, then the tens words from "Twenty" (tens digit t at t + 8).
const std::array<const char*, 18> kDoubleDigit{"Ten",     "Eleven",  "Twelve", "Thirteen", "Fourteen", "Fifteen",
                                               "Sixteen", "Seventeen", "Eighteen", "Nineteen", "Twenty", "Thirty",
                                               "Fourty",  "Fifty",   "Sixty",  "Seventy",  "Eighty",   "Ninety"};
const std::array<const char*, 4> kScale{"", " THOUSAND ", " MILLION ", " BILLION "};

std::optional<qint64> checkCents(double amount) {
    if (!fitsInCents(amount)) return std::nullopt;
    const qint64 cents = toCents(amount);
    if (cents < 0 || cents > toCents(kLargestCheckAmount)) return std::nullopt;
    return cents;
}

// One group of up to three digits: its hundreds, then its tens and units.
QString groupWords(int hundreds, int tens, int units) {
    QString w;
    if (hundreds != 0) w += QLatin1String(kOneToTen[size_t(hundreds)]) + QStringLiteral(" HUNDRED ");
    if (tens == 1) {
        w += QLatin1String(kDoubleDigit[size_t(units)]);
    } else if (tens >= 2) {
        w += QLatin1String(kDoubleDigit[size_t(tens + 8)]);
        if (units != 0) w += QLatin1Char(' ') + QLatin1String(kOneToTen[size_t(units)]);
    } else if (units != 0) {
        w += QLatin1Char(' ') + QLatin1String(kOneToTen[size_t(units)]);
    }
    return w;
}

}  // namespace

std::optional<QString> checkFigures(double amount) {
    const std::optional<qint64> cents = checkCents(amount);
    if (!cents) return std::nullopt;
    QString whole = QString::number(*cents / 100);
    for (qsizetype i = whole.size() - 3; i > 0; i -= 3) whole.insert(i, QLatin1Char(','));
    return whole + QStringLiteral(".%1").arg(*cents % 100, 2, 10, QLatin1Char('0'));
}

std::optional<QString> checkWords(double amount) {
    const std::optional<qint64> cents = checkCents(amount);
    if (!cents) return std::nullopt;
    const QString digits = QString::number(*cents / 100);
    const int n = int(digits.size());
    QString words;
    // Groups of three digits from the right; the leftmost may be shorter.
    const int groups = (n + 2) / 3;
    int start = 0;
    for (int g = groups - 1; g >= 0; --g) {
        const int length = n - start - g * 3;
        const QString part = digits.mid(start, length);
        start += length;
        const QString scale = QLatin1String(kScale[size_t(g)]);
        if (length == 1 && g == groups - 1) {
            // A leading single digit: its word (none for a zero) and its scale.
            words += QLatin1String(kOneToTen[size_t(part.toInt())]) + scale;
            continue;
        }
        const int value = part.toInt();
        if (value == 0) continue;
        words += groupWords(value / 100, value / 10 % 10, value % 10) + scale;
    }
    return words + QStringLiteral(" AND %1/100").arg(*cents % 100, 2, 10, QLatin1Char('0'));
}

}  // namespace tb
