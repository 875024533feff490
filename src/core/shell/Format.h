// Shows numbers and dates as the user's regional settings want, and amounts through the program's pictures.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QString>

namespace tb {

// Formats a number through a picture such as "###,###,###,###.##" or "$###,###,##0.00":
//   '0' a digit always shown, '#' a digit shown only when significant, ',' anywhere in the whole part
//   asks for thousands separators, '.' places the decimal separator; other characters are copied.
//   A trailing '-' puts the minus sign behind the number. Separators follow `locale`.
// The value is rounded to the picture's decimals first, so an amount never prints as -0.00.
QString formatPicture(double value, const QString& picture, const QLocale& locale = QLocale::system());

// The one money format of every window: two decimals with thousands separators ("5,000.00", a zero
// "0.00", never "-0.00"). Grids, fields, labels, totals and messages all show amounts through it.
inline const QString kMoneyPicture = QStringLiteral("###,###,###,##0.00");
QString moneyText(double amount, const QLocale& locale = QLocale::system());
// A price per share as stored: at least the cents, and the fractions of a cent it carries (up to six
// decimals), so "20.00" beside "20.125" rather than "20".
inline const QString kPricePicture = QStringLiteral("###,###,###,##0.00####");
QString priceText(double price, const QLocale& locale = QLocale::system());
// A number of shares or units: up to six decimals, without the zeros that end them ("416.647", "100").
QString quantityText(double quantity, const QLocale& locale = QLocale::system());

// Regional short date, long time and both.
QString shortDate(const QDate& d, const QLocale& locale = QLocale::system());
QString longTime(const QTime& t, const QLocale& locale = QLocale::system());
QString shortDateLongTime(const QDateTime& dt, const QLocale& locale = QLocale::system());
// Parses a date typed in the regional short form (also accepts ISO yyyy-MM-dd); invalid when neither.
QDate parseShortDate(const QString& text, const QLocale& locale = QLocale::system());
// Parses a number typed with the regional decimal separator (group separators allowed); `ok` tells.
double parseNumber(const QString& text, bool* ok, const QLocale& locale = QLocale::system());

// Stored date-time text ("yyyy-MM-dd HH:mm:ss") and back.
QString toStoredDateTime(const QDateTime& dt);
QDateTime fromStoredDateTime(const QString& text);
// The stored text of this moment, for creation and update stamps.
QString storedNow();
// "yyyyMM" and "yyyyMMdd" keys of a date.
QString yearMonthKey(const QDate& d);
QString yearMonthDayKey(const QDate& d);

}  // namespace tb
