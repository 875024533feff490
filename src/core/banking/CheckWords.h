// A check's amount in figures ("1,234.50") and in words ("One THOUSAND Two HUNDRED Thirty Four AND 50/100"),
// exact to the cent, for every amount the program stores: up to 999,999,999,999.99.
#pragma once

#include <QString>

#include <optional>

namespace tb {

inline constexpr double kLargestCheckAmount = 999999999999.99;

// The amount with two decimals and "," every three digits; nothing for an amount a check cannot carry
// (negative, or above kLargestCheckAmount).
std::optional<QString> checkFigures(double amount);
// The amount in words as checks have always been written: the whole dollars in groups of three digits
// with their scale words, " AND ", the cents and "/100"; nothing for an amount a check cannot carry.
std::optional<QString> checkWords(double amount);

}  // namespace tb
