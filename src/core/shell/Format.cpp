/*
 * Formats numbers by picture: '0' is a required digit, '#' an optional one, ',' in the whole part
 * turns on grouping, '.' starts the fraction, and a trailing '-' puts the sign at the end. Text
 * before the first placeholder and after the last is copied as literal text. Around this sit
 * locale-based date, time and number helpers, and a fixed "yyyy-MM-dd HH:mm:ss" form for stored
 * values.
 */
#include "core/shell/Format.h"

#include <cmath>

namespace tb {

QString formatPicture(double value, const QString& picture, const QLocale& locale) {
    // Split the picture into literal text before, the digit part, and literal text after.
    int firstDigit = -1, lastDigit = -1;
    for (int i = 0; i < picture.size(); ++i) {
        const QChar c = picture[i];
        if (c == QLatin1Char('0') || c == QLatin1Char('#')) {
            if (firstDigit < 0) firstDigit = i;
            lastDigit = i;
        }
    }
    // A picture without any '0' or '#' is returned as it is.
    if (firstDigit < 0) return picture;
    QString prefix = picture.left(firstDigit);
    QString suffix = picture.mid(lastDigit + 1);
    const QString body = picture.mid(firstDigit, lastDigit - firstDigit + 1);
    // A decimal point right after the last digit placeholder belongs to the body.
    const qsizetype dot = body.indexOf(QLatin1Char('.'));
    const QString wholePic = dot < 0 ? body : body.left(dot);
    const QString fracPic = dot < 0 ? QString() : body.mid(dot + 1);
    // Any comma turns on grouping, always in threes, wherever the commas stand.
    const bool grouping = wholePic.contains(QLatin1Char(','));
    const int minWhole = int(wholePic.count(QLatin1Char('0')));
    int fracDigits = 0, minFrac = 0;
    for (int i = 0; i < fracPic.size(); ++i) {
        if (fracPic[i] == QLatin1Char('0')) {
            ++fracDigits;
            // '#' adds a digit place, and minFrac reaches up to the last '0'. For example "0.0#"
            // gives fracDigits 2 and minFrac 1, so 1.5 prints "1.50" and is cut to "1.5".
            minFrac = fracDigits;
        } else if (fracPic[i] == QLatin1Char('#')) {
            ++fracDigits;
        }
    }
    bool trailingMinus = false;
    if (suffix.endsWith(QLatin1Char('-'))) {
        trailingMinus = true;
        suffix.chop(1);
    }

    // Round first so that the sign and the digits agree (no "-0.00").
    const double scale = std::pow(10.0, fracDigits);
    // For fracDigits 2, scale is 100: -0.004 rounds to 0, negative stays false, and the picture
    // "0.00" prints "0.00".
    double rounded = std::round(std::fabs(value) * scale) / scale;
    const bool negative = value < 0 && rounded != 0.0;

    const QString digits = QString::number(rounded, 'f', fracDigits);
    const qsizetype p = digits.indexOf(QLatin1Char('.'));
    QString whole = p < 0 ? digits : digits.left(p);
    QString frac = p < 0 ? QString() : digits.mid(p + 1);
    while (frac.size() > minFrac && frac.endsWith(QLatin1Char('0'))) frac.chop(1);
    // With no '0' in the whole part, a zero is dropped entirely, so "#.##" formats 0.5 as ".5".
    if (whole == QLatin1String("0") && minWhole == 0) whole.clear();
    while (whole.size() < minWhole) whole.prepend(QLatin1Char('0'));
    if (grouping && whole.size() > 3) {
        const QString sep = locale.groupSeparator();
        QString g;
        int n = 0;
        // Walks from the right, inserting the separator after every third digit except at the
        // front. For example "1234567" becomes "1,234,567" with a comma separator.
        for (qsizetype i = whole.size() - 1; i >= 0; --i) {
            g.prepend(whole[i]);
            if (++n % 3 == 0 && i > 0) g.prepend(sep);
        }
        whole = g;
    }
    QString number = whole;
    if (!frac.isEmpty()) number += locale.decimalPoint() + frac;
    // With "#,##0.00-", -1234.5 gives "1,234.50-", while "#,##0.00" gives "-1,234.50".
    if (trailingMinus) return prefix + number + suffix + (negative ? QStringLiteral("-") : QString());
    return (negative ? QStringLiteral("-") : QString()) + prefix + number + suffix;
}

QString moneyText(double amount, const QLocale& locale) { return formatPicture(amount, kMoneyPicture, locale); }

QString priceText(double price, const QLocale& locale) { return formatPicture(price, kPricePicture, locale); }

QString quantityText(double quantity, const QLocale& locale) {
    // Six decimals, then trailing zeros and a bare point are removed: 2.5 becomes "2.500000" then
    // "2.5", and 3 becomes "3.000000" then "3".
    QString t = locale.toString(quantity, 'f', 6);
    const QString point = locale.decimalPoint();
    if (t.contains(point)) {
        while (t.endsWith(QLatin1Char('0'))) t.chop(1);
        if (t.endsWith(point)) t.chop(point.size());
    }
    // Rounded to nothing, a tiny remainder is no "-0".
    return t == QStringLiteral("-0") ? QStringLiteral("0") : t;
}

QString shortDate(const QDate& d, const QLocale& locale) { return locale.toString(d, QLocale::ShortFormat); }

QString longTime(const QTime& t, const QLocale& locale) { return locale.toString(t, QLocale::LongFormat); }

QString shortDateLongTime(const QDateTime& dt, const QLocale& locale) {
    return shortDate(dt.date(), locale) + QLatin1Char(' ') + longTime(dt.time(), locale);
}

QDate parseShortDate(const QString& text, const QLocale& locale) {
    const QString t = text.trimmed();
    QDate d = locale.toDate(t, QLocale::ShortFormat);
    if (d.isValid()) {
        // A two-digit year is read in the century around today rather than the 1900s.
        if (d.year() < 1950 && !t.contains(QString::number(d.year()))) d = d.addYears(100);
        return d;
    }
    // If the locale form fails, ISO "yyyy-MM-dd" is tried; an invalid date comes back when both
    // fail.
    d = QDate::fromString(t, Qt::ISODate);
    return d;
}

double parseNumber(const QString& text, bool* ok, const QLocale& locale) {
    QString t = text.trimmed();
    // Group separators are removed first, so in an English locale "1,234.50" becomes "1234.50".
    t.remove(locale.groupSeparator());
    bool good = false;
    double v = locale.toDouble(t, &good);
    if (!good) v = t.toDouble(&good);  // also accept the plain form with a point
    // A result such as "inf" is returned, but `ok` reports false for it.
    if (ok) *ok = good && std::isfinite(v);
    return good ? v : 0.0;
}

// A fixed, zero-padded form whose text order matches time order.
QString toStoredDateTime(const QDateTime& dt) { return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")); }

QDateTime fromStoredDateTime(const QString& text) {
    QDateTime dt = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    // Also accepts the ISO form with a 'T' between date and time.
    if (!dt.isValid()) dt = QDateTime::fromString(text, Qt::ISODate);
    return dt;
}

QString storedNow() { return toStoredDateTime(QDateTime::currentDateTime()); }

// For example 2024-03-09 gives "202403", and yearMonthDayKey gives "20240309".
QString yearMonthKey(const QDate& d) { return d.toString(QStringLiteral("yyyyMM")); }

QString yearMonthDayKey(const QDate& d) { return d.toString(QStringLiteral("yyyyMMdd")); }

}  // namespace tb
