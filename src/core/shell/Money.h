// Money amounts are stored unrounded; they are compared to the cent so that sums built from many
// additions still compare equal to the amount a user typed.
#pragma once

#include <cmath>
#include <cstdint>

namespace tb {

// Whether an amount can be held in whole cents (and so compared, totalled and shown exactly): finite and
// well inside what 64 bits of cents hold. An amount computed from outside figures (a quoted price times a
// quantity) is checked here before it is stored.
inline bool fitsInCents(double amount) { return std::isfinite(amount) && std::abs(amount) < 9.0e16; }

// The amount in whole cents, rounded half away from zero; only for amounts that fit (fitsInCents).
inline std::int64_t toCents(double amount) { return std::int64_t(std::llround(amount * 100.0)); }
inline double roundToCents(double amount) { return double(toCents(amount)) / 100.0; }
inline bool moneyEqual(double a, double b) { return toCents(a) == toCents(b); }
inline bool moneyLess(double a, double b) { return toCents(a) < toCents(b); }
inline bool moneyGreater(double a, double b) { return toCents(a) > toCents(b); }
inline bool moneyIsZero(double a) { return toCents(a) == 0; }
// Compares a and b to the cent: -1, 0 or 1.
inline int moneyCompare(double a, double b) {
    const auto x = toCents(a), y = toCents(b);
    return x < y ? -1 : (x > y ? 1 : 0);
}

}  // namespace tb
