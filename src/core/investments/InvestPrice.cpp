/*
 * Turns what the user typed for an investment transaction into numbers, each returned as an
 * InvestNumber that carries either the value or the message refusing it. Typed quantities and
 * prices go through positiveNumber: a blank check, then readNumber (regional parsing, finite
 * values only), then positiveProblem. quantityProblem and priceProblem call the same
 * positiveProblem for values already held, so both paths give the same messages. SignedPrice reads
 * the fraction, adds it to the price and applies the reason's sign.
 */
#include "core/investments/InvestPrice.h"

#include "core/shell/Format.h"

#include <cmath>

namespace tb {

namespace {

InvestNumber refused(const QString& message) { return {false, 0, message}; }
InvestNumber accepted(double value) { return {true, value, {}}; }

// A whole number of at most nine digits, blanks around it allowed; -1 when it is not one.
qint64 wholeNumber(const QString& text) {
    // Trimmed first, so " 38 " reads as 38. Nine digits keep the value below a billion, which a
    // double holds exactly. Empty text gives -1, so "3/" and "/8" are refused.
    const QString t = text.trimmed();
    if (t.isEmpty() || t.size() > 9) return -1;
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return -1;
    return t.toLongLong();
}

// A typed number: nothing but a number (in the user's regional form) that is finite.
bool readNumber(const QString& text, double& value) {
    bool ok = false;
    value = parseNumber(text.trimmed(), &ok);
    return ok && std::isfinite(value);
}

// A quantity and a price are held to the same rule, a finite number above zero and not too large, each
// told in its own words.
struct PositiveWords {
    const QString& blank;
    const QString& notNumber;
    const QString& negative;
    const QString& zero;
};

// Blank and zero share kQuantityZero, so a blank quantity reads "Quantity cannot be Zero."
PositiveWords quantityWords() { return {kQuantityZero, kQuantityNotNumber, kQuantityNegative, kQuantityZero}; }
PositiveWords priceWords() { return {kPriceBlank, kPriceNotNumber, kPriceNegative, kPriceZero}; }

QString positiveProblem(double value, const PositiveWords& words) {
    // The tests run in this order: not a number, negative, zero, too large. A typed value is
    // already finite, so the first test only matters for numbers passed to quantityProblem or
    // priceProblem.
    if (!std::isfinite(value)) return words.notNumber;
    if (value < 0) return words.negative;
    if (value == 0) return words.zero;
    if (value > InvestPrice::kLargest) return kTooLarge;
    return {};
}

InvestNumber positiveNumber(const QString& text, const PositiveWords& words) {
    if (text.trimmed().isEmpty()) return refused(words.blank);
    double v = 0;
    if (!readNumber(text, v)) return refused(words.notNumber);
    const QString problem = positiveProblem(v, words);
    return problem.isEmpty() ? accepted(v) : refused(problem);
}

}  // namespace

InvestNumber InvestPrice::fraction(const QString& text) {
    if (text.trimmed().isEmpty()) return accepted(0);
    // Checked on the untrimmed text. A blank inside a number, as in "3 4/8", passes here but fails
    // in wholeNumber.
    for (const QChar c : text)
        if (!(c.isDigit() || c == QLatin1Char('/') || c == QLatin1Char(' '))) return refused(kFractionDigits);
    if (text.count(QLatin1Char('/')) != 1) return refused(kFractionSlash);
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    const qint64 a = wholeNumber(text.left(slash));
    const qint64 b = wholeNumber(text.mid(slash + 1));
    if (a < 0 || b < 0) return refused(kFractionDigits);
    if (b == 0) return refused(kFractionZero);
    // "3/8" gives 0.375, and "0/5" is accepted as 0.
    return accepted(double(a) / double(b));
}

InvestNumber InvestPrice::SignedPrice(InvestReason reason, double price, const QString& fractionText) {
    const InvestNumber f = fraction(fractionText);
    if (!f.ok) return f;
    // A Sell at 12 with "3/8" gives -1 × 12.375 = -12.375. The price itself is not checked here.
    return accepted(reasonSign(reason) * (price + f.value));
}

QString InvestPrice::quantityProblem(double quantity) { return positiveProblem(quantity, quantityWords()); }

QString InvestPrice::priceProblem(double price) { return positiveProblem(price, priceWords()); }

InvestNumber InvestPrice::quantity(const QString& text) { return positiveNumber(text, quantityWords()); }

InvestNumber InvestPrice::price(const QString& text) { return positiveNumber(text, priceWords()); }

InvestNumber InvestPrice::optionalAmount(const QString& text, const QString& what) {
    // Zero is accepted, unlike a quantity or a price, and the messages name the field through
    // `what`.
    if (text.trimmed().isEmpty()) return accepted(0);
    double v = 0;
    if (!readNumber(text, v)) return refused(what + QStringLiteral(" must be a Number."));
    if (v < 0) return refused(what + QStringLiteral(" cannot be Negative."));
    if (v > kLargest) return refused(kTooLarge);
    return accepted(v);
}

}  // namespace tb
