// Reads the quantity, price and fraction a user typed for an investment transaction and works out the
// signed price it counts with ("12" and "3/8" for a sale give -12.375).
#pragma once

#include "core/investments/InvestReason.h"

#include <QString>

namespace tb {

// A number read from what the user typed, or the message that says why it cannot be used.
struct InvestNumber {
    bool ok = false;
    double value = 0;
    QString message;  // empty when ok
};

class InvestPrice final {
public:
    // A fraction "a/b" of whole numbers (blanks around the numbers allowed) as its value; an empty or
    // all-blank text is 0. Anything else ("a/b", "1/2/3", "3/0", "3/") is refused with its message.
    static InvestNumber fraction(const QString& text);
    // s x (price + fraction), s being -1 for "Sell" and "Transfer From" and +1 for every other reason.
    static InvestNumber SignedPrice(InvestReason reason, double price, const QString& fractionText);

    // A quantity as typed: a positive number ("Quantity cannot be Zero." for blank or 0).
    static InvestNumber quantity(const QString& text);
    // A price per share as typed: a positive number ("Price cannot be Blank.", "Price cannot be Zero.").
    static InvestNumber price(const QString& text);
    // A rate or commission as typed: blank is 0; otherwise a number not below 0.
    static InvestNumber optionalAmount(const QString& text, const QString& what);

    // Checks a quantity or price already held as a number (the same messages as the typed forms).
    static QString quantityProblem(double quantity);
    static QString priceProblem(double price);

    // The largest quantity or price accepted: beyond it sums of many rows would lose their cents.
    static constexpr double kLargest = 1e11;
};

inline const QString kQuantityZero = QStringLiteral("Quantity cannot be Zero.");
inline const QString kQuantityNegative = QStringLiteral("Quantity cannot be Negative.");
inline const QString kQuantityNotNumber = QStringLiteral("Quantity must be a Number.");
inline const QString kPriceBlank = QStringLiteral("Price cannot be Blank.");
inline const QString kPriceZero = QStringLiteral("Price cannot be Zero.");
inline const QString kPriceNegative = QStringLiteral("Price cannot be Negative.");
inline const QString kPriceNotNumber = QStringLiteral("Price must be a Number.");
inline const QString kTooLarge = QStringLiteral("The number is too large.");
inline const QString kFractionDigits = QStringLiteral("You must Enter Whole Numbers and one slash mark (/) for Fraction");
inline const QString kFractionSlash = QStringLiteral("You must have one slash mark (/) for Fraction");
inline const QString kFractionZero = QStringLiteral("The second number of the Fraction cannot be Zero.");

}  // namespace tb
