// A deterministic generated household for the benchmarks: a keyed user database built from the real
// schema and filled with years of plausible rows, the same bytes on every run.
#pragma once

#include "storage/CipherKey.h"
#include "storage/Database.h"

#include <QString>
#include <QStringList>

#include <vector>

namespace tb {
class AppState;
}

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

// ---- A household entered through the windows' rules ----
//
// The same kind of history, but typed in as a user would: the types, payers and payees and bank accounts
// are added with their windows' rules, then month by month each income and expense is started as a new
// row, its type, account and payer or payee picked from the lists, its date and amounts typed, and saved,
// every save committed on its own with the balance it moves. What the rules refuse stops the generator.

struct RulesHouseholdPlan {
    int years = 20;               // whole years ending on the last generated day
    int expensesPerYear = 2000;
    int incomesPerYear = 500;
    int investmentsPerYear = 250;  // investment transactions, posted through the investment rules
    unsigned seed = 20240613u;
    // The rules' connections write without waiting for the disk (PRAGMA synchronous = OFF): a crash
    // during generation leaves a ".part" folder that the next run starts again.
    bool fastWrites = true;

    int expenses() const { return years * expensesPerYear; }
    int incomes() const { return years * incomesPerYear; }
    int rows() const { return expenses() + incomes(); }
    int investments() const { return years * investmentsPerYear; }

    // The sizes the benchmarks use: T = 50,000, H = 112,000 and S = 1,000,000 income and expense rows,
    // a fifth of them incomes, over 20 years; T with 5,000 investment transactions, H and S with 20,000.
    static RulesHouseholdPlan sizeT();
    static RulesHouseholdPlan sizeH();
    static RulesHouseholdPlan sizeS();
    // "T", "H" or "S" (any case); for anything else the plan of sizeT(), with `ok` set to false.
    static RulesHouseholdPlan bySize(const QString& name, bool* ok = nullptr);
};

// A bank account of the generated household with the balance it was opened with.
struct RulesHouseholdAccount {
    QString bank;
    QString account;
    bool checking = false;
    double opening = 0;
};

// What the generator did.
struct RulesHouseholdReport {
    int expenses = 0;
    int incomes = 0;
    int distributionLines = 0;
    bool investmentsFound = false;  // false: no line could be written, there is nothing to distribute over
    int investments = 0;            // investment transactions posted (a few splits, transfers, renames among them)
    int investmentSplits = 0, investmentTransfers = 0, investmentRenames = 0;
    double setupSeconds = 0;     // types, payers/payees, accounts
    double expenseSeconds = 0;   // entering and saving the expenses
    double incomeSeconds = 0;    // entering and saving the incomes (with their lines)
    double investmentSeconds = 0;  // posting the investment transactions
};

// The data folder user of a rules household (desktop profile: <root>/<user>/<database file>).
QString rulesHouseholdUser();

// The accounts `plan` opens, with their opening balances (worked out from the plan, so that no expense
// is ever refused for want of money).
std::vector<RulesHouseholdAccount> rulesHouseholdAccounts(const RulesHouseholdPlan& plan);

// Signs `state` on as the household's user: user ID and password (the key is derived on first use).
void signOnHousehold(AppState& state);

// Enters the household for the user signed on in `state`, whose database exists with the schema and
// holds no types, payers/payees, accounts or transactions yet. Throws DbError with the rules' message
// when any of them refuses an entry.
RulesHouseholdReport writeHouseholdThroughRules(AppState& state, const RulesHouseholdPlan& plan);

// A new data folder at `root` (which must not exist) with the household's user and his keyed database,
// filled by writeHouseholdThroughRules().
RulesHouseholdReport createRulesHousehold(const QString& root, const RulesHouseholdPlan& plan);

// The data folder of the rules household for `plan` in the benchmarks' cache folder, generated when
// missing (then `report`, when given, tells how it went and `generated` is set). Sign on with
// signOnHousehold() on an AppState made for the returned folder.
QString cachedRulesHousehold(const RulesHouseholdPlan& plan, RulesHouseholdReport* report = nullptr,
                             bool* generated = nullptr);

// The data folder of the rules household that TB_HOUSEHOLD_SIZE names (T, H or S; T when unset), from the
// cache as cachedRulesHousehold() keeps it. Throws DbError for another size.
QString sizedRulesHousehold();

// Brings a copy of the rules household cached at `older` by a program whose files were of version
// `olderVersion` up to date in the new folder `part`, through the program's own upgrade as a user's file is
// at sign-on: the same rows, without entering the whole household again.
void upgradeCachedHousehold(const QString& older, int olderVersion, const QString& part);

// Every account's stored balance against its opening balance less the expenses charged to it plus the
// net amounts of the incomes deposited to it, as the stored rows add up; and every investment account's
// balance against the sum of its holdings' latest history amounts.
struct BalanceCheck {
    int accounts = 0;
    int matching = 0;
    QStringList problems;
    bool ok() const { return accounts > 0 && matching == accounts && problems.isEmpty(); }
};
BalanceCheck checkHouseholdBalances(AppState& state, const RulesHouseholdPlan& plan);

}  // namespace tb::bench
