#include "core/investments/InvestPrice.h"

#include "core/shell/Format.h"

#include <cmath>

namespace tb {

namespace {

InvestNumber refused(const QString& message) { return {false, 0, message}; }
InvestNumber accepted(double value) { return {true, value, {}}; }

// A whole number of at most nine digits, blanks around it allowed; -1 when it is not one.
qint64 wholeNumber(const QString& text) {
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

}  // namespace

InvestNumber InvestPrice::fraction(const QString& text) {
    if (text.trimmed().isEmpty()) return accepted(0);
    for (const QChar c : text)
        if (!(c.isDigit() || c == QLatin1Char('/') || c == QLatin1Char(' '))) return refused(kFractionDigits);
    if (text.count(QLatin1Char('/')) != 1) return refused(kFractionSlash);
    const qsizetype slash = text.indexOf(QLatin1Char('/'));
    const qint64 a = wholeNumber(text.left(slash));
    const qint64 b = wholeNumber(text.mid(slash + 1));
    if (a < 0 || b < 0) return refused(kFractionDigits);
    if (b == 0) return refused(kFractionZero);
    return accepted(double(a) / double(b));
}

InvestNumber InvestPrice::SignedPrice(InvestReason reason, double price, const QString& fractionText) {
    const InvestNumber f = fraction(fractionText);
    if (!f.ok) return f;
    return accepted(reasonSign(reason) * (price + f.value));
}

QString InvestPrice::quantityProblem(double quantity) {
    if (!std::isfinite(quantity)) return kQuantityNotNumber;
    if (quantity < 0) return kQuantityNegative;
    if (quantity == 0) return kQuantityZero;
    if (quantity > kLargest) return kTooLarge;
    return {};
}

QString InvestPrice::priceProblem(double price) {
    if (!std::isfinite(price)) return kPriceNotNumber;
    if (price < 0) return kPriceNegative;
    if (price == 0) return kPriceZero;
    if (price > kLargest) return kTooLarge;
    return {};
}

InvestNumber InvestPrice::quantity(const QString& text) {
    if (text.trimmed().isEmpty()) return refused(kQuantityZero);
    double v = 0;
    if (!readNumber(text, v)) return refused(kQuantityNotNumber);
    const QString problem = quantityProblem(v);
    return problem.isEmpty() ? accepted(v) : refused(problem);
}

InvestNumber InvestPrice::price(const QString& text) {
    if (text.trimmed().isEmpty()) return refused(kPriceBlank);
    double v = 0;
    if (!readNumber(text, v)) return refused(kPriceNotNumber);
    const QString problem = priceProblem(v);
    return problem.isEmpty() ? accepted(v) : refused(problem);
}

InvestNumber InvestPrice::optionalAmount(const QString& text, const QString& what) {
    if (text.trimmed().isEmpty()) return accepted(0);
    double v = 0;
    if (!readNumber(text, v)) return refused(what + QStringLiteral(" must be a Number."));
    if (v < 0) return refused(what + QStringLiteral(" cannot be Negative."));
    if (v > kLargest) return refused(kTooLarge);
    return accepted(v);
}

}  // namespace tb
