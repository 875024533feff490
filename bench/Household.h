// A deterministic generated household for the benchmarks: a keyed user database built from the real
// schema and filled with years of plausible rows, the same bytes on every run.
#pragma once

#include "storage/CipherKey.h"
#include "storage/Database.h"

#include <QString>

namespace tb::bench {

// What to generate. Every field takes part in the name of the cached file, so a changed plan never
// reuses an older file.
struct HouseholdPlan {
    int users = 3;
    int expensesPerUser = 100000;
    int years = 20;                 // the rows are spread evenly over this many years up to the last day
    unsigned seed = 20240613u;
};

// The sign-on password of the generated file.
QString householdPassword();

// A user's id as the user columns store it (1-based index, right-aligned in 10 characters).
QString householdUser(int index);

// Appends `expensesPerUser` rows to Expenses for each user, all in one transaction through one prepared
// statement. Transaction numbers run 1..N per user in date order.
void writeExpenses(Database& db, const HouseholdPlan& plan);

// Writes a complete new household file at `path` (keyed with householdPassword()), replacing nothing:
// the file must not exist.
void createHousehold(const QString& path, const HouseholdPlan& plan);

// The generated household for `plan` in the benchmarks' cache folder ($TMPDIR/tallybrook-bench, or the
// folder named by TB_BENCH_DIR), generated when missing. Returns the file's path.
QString cachedHousehold(const HouseholdPlan& plan);

}  // namespace tb::bench
