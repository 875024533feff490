/*
 * Builds the household databases the benchmarks open, in two ways. createHousehold and
 * writeExpenses write a bare table of expense rows straight into a new encrypted database through
 * one prepared INSERT, and cachedHousehold keeps one file per plan in the cache folder.
 * writeHouseholdThroughRules enters a whole household through the program's own window classes:
 * first types, payers and payees, and accounts, then the investments, then incomes with their
 * distributions and expenses month by month. Every amount and date comes from makeSchedule, which
 * gives the same schedule for the same plan. checkHouseholdBalances uses that schedule to
 * recompute every account balance and compares it with what the windows stored.
 */
#include "Household.h"
#include "HouseholdInvestments.h"

#include "core/banking/BankMain.h"
#include "core/contacts/CompanySelection.h"
#include "core/contacts/PayRee.h"
#include "core/incexp/ExpMain.h"
#include "core/incexp/ExpType.h"
#include "core/incexp/IncDist.h"
#include "core/incexp/IncMain.h"
#include "core/incexp/IncType.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/NewUser.h"
#include "core/utilities/SetOptions.h"
#include "storage/DbError.h"
#include "storage/FileReplace.h"
#include "storage/Schema.h"
#include "storage/Statement.h"
#include "storage/Transaction.h"

#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QHash>
#include <QLocale>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <array>
#include <cmath>
#include <map>
#include <optional>
#include <random>

namespace tb::bench {

namespace {

// Raised whenever the generator writes different rows for the same plan, so that cached files of an
// older generator are not reused.
constexpr int kGeneratorVersion = 1;

// The last day of the generated history; fixed so that every run writes the same dates.
const QDate kLastDay(2023, 12, 31);

// One kind of expense: the name written as its type, the median amount and the spread of the
// amounts drawn for it, and its share of the drawn expenses.
struct ExpenseType {
    const char* name;
    double typical;  // median amount
    double spread;   // log-normal sigma
    int weight;
};

// The weights add up to 100, so each weight is the percentage of expenses drawn of that type;
// Groceries, with weight 22, gives about one expense in five.
constexpr std::array<ExpenseType, 14> kExpenseTypes{{
    {"Groceries", 85.0, 0.6, 22},
    {"Dining", 38.0, 0.5, 12},
    {"Auto", 60.0, 0.8, 10},
    {"Utilities", 120.0, 0.4, 9},
    {"Household", 45.0, 0.9, 9},
    {"Medical", 90.0, 1.0, 6},
    {"Clothing", 55.0, 0.7, 6},
    {"Entertainment", 30.0, 0.7, 6},
    {"Gifts", 40.0, 0.8, 4},
    {"Insurance", 210.0, 0.3, 4},
    {"Mortgage", 1450.0, 0.05, 4},
    {"Travel", 320.0, 0.9, 3},
    {"Education", 150.0, 0.9, 3},
    {"Taxes", 900.0, 0.6, 2},
}};

// Payees are made of a first and a second word: 20 x 10 = 200 distinct names.
constexpr std::array<const char*, 20> kPayeeFirst{{
    "Acorn",   "Bayside", "Cedar",    "Dover",   "Elmwood", "Fairview", "Granite", "Harbor", "Ironwood", "Juniper",
    "Kestrel", "Lakeside", "Maple",   "Northgate", "Oakridge", "Pinecrest", "Quarry", "Riverside", "Summit", "Willow",
}};
// payeeName takes the first word from i modulo 20 and the second from i divided by 20, so indexes
// 0 to 199 give each pair exactly once.
constexpr std::array<const char*, 10> kPayeeSecond{{
    "Market", "Pharmacy", "Garage", "Hardware", "Grill", "Outfitters", "Electric", "Clinic", "Books", "Services",
}};

// A deposit or payment account. Only accounts with writesChecks get check numbers in either
// generator.
struct BankAccount {
    const char* bank;
    const char* account;
    bool writesChecks;
};

// Indexes into this array stand for accounts in pickAccount, IncomeKind::account and the
// per-account totals of Schedule. The first two accounts are at the same bank.
constexpr std::array<BankAccount, 4> kAccounts{{
    {"First Harbor Bank", "1002003001", true},
    {"First Harbor Bank", "1002003019", false},
    {"Summit Credit Union", "77410025", true},
    {"Lakeside Savings", "5500912", false},
}};

// Index 47 gives kPayeeFirst[7] and kPayeeSecond[2], "Harbor Garage". An index of 200 or more
// would read past kPayeeSecond, which is why callers reduce the drawn payee modulo 200.
QString payeeName(int i) {
    return QString::fromLatin1(kPayeeFirst[size_t(i) % kPayeeFirst.size()]) + QLatin1Char(' ') +
           QString::fromLatin1(kPayeeSecond[size_t(i) / kPayeeFirst.size()]);
}

// A non-empty TB_BENCH_DIR takes priority; otherwise the files go to a fixed subfolder of the
// temporary folder.
QString cacheFolder() {
    const QByteArray own = qgetenv("TB_BENCH_DIR");
    if (!own.isEmpty()) return QString::fromLocal8Bit(own);
    // QDir::tempPath() follows $TMPDIR.
    return QDir::tempPath() + QStringLiteral("/tallybrook-bench");
}

}  // namespace

// The same password is used as the database passphrase and as the sign-on password of the rules
// household.
QString householdPassword() { return QStringLiteral("Bench-Household-1"); }

// User ids are the index right-aligned in ten characters, so 3 becomes nine spaces followed by
// "3".
QString householdUser(int index) { return QString::number(index).rightJustified(10, QLatin1Char(' ')); }

// Writes plan.users times plan.expensesPerUser rows in one transaction, reusing one prepared
// statement for every row. The rows bypass the program's rules entirely.
void writeExpenses(Database& db, const HouseholdPlan& plan) {
    // Both the column list and the parameter numbers come from this definition, so a column added
    // to the schema is still bound here, as an unset parameter if it is not named below.
    const TableDef& table = Schema::table(QStringLiteral("Expenses"));

    // The column list comes from the table's definition; every value is bound.
    QStringList cols;
    // Holds one "?" for each column, so the VALUES list always has as many markers as the column
    // list.
    QStringList marks;
    // The columns are taken in definition order, which is the order the parameter numbers below
    // rely on.
    for (const ColumnDef& c : table.columns()) {
        // The id column gets no value in the INSERT, so every later column moves up one parameter
        // position.
        if (c.type == ColType::Id) continue;
        cols << table.quoted(c.name);
        marks << QStringLiteral("?");
    }
    // Parameter number of a column in the INSERT below (1-based, the id column is left out).
    auto param = [&](const char* name) {
        // With columns id, A, B, column A is at index 1 and comes after the id, so it is parameter
        // 1. If the id column came last instead, A at index 0 would also be parameter 1.
        const int col = table.require(QString::fromLatin1(name));
        return table.idColumn() >= 0 && table.idColumn() < col ? col : col + 1;
    };
    const int pUser = param("EXUSER"), pTran = param("EXTRAN"), pType = param("EXTYPE"), pDesc = param("EXDESC"),
              pPayee = param("EXPAYEE"), pAmount = param("EXAMOUNT"), pBank = param("EXBKBANK"),
              pAccount = param("EXBKACCNT"), pPrint = param("EXCHKPRINT"), pYm = param("EXYRMNTH"),
              pCheckNo = param("EXCHKNO"), pCheckDate = param("EXCHKDATE"), pPrnVw = param("EXCHKPRNVW"),
              pRecn = param("EXCHKRECN"), pVoid = param("EXCHKVOID"), pTotl = param("EXTOTLFLG"),
              pCreated = param("DateCreated"), pUpdated = param("LastUpdate");

    // The table name is quoted here by hand, while the column names are quoted by the table
    // definition.
    Statement insert = db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(QLatin1Char('"') + table.name() + QLatin1Char('"'),
                                           cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));

    // A generator seeded by the plan, so the same plan writes the same rows; drawing in a
    // different order changes every later value.
    std::mt19937 rng(plan.seed);
    std::vector<int> typeWeights;
    for (const auto& t : kExpenseTypes) typeWeights.push_back(t.weight);
    std::discrete_distribution<int> pickType(typeWeights.begin(), typeWeights.end());
    // A household returns to the same shops: a skewed choice among the payees.
    std::geometric_distribution<int> pickPayee(0.02);
    // The weights follow the order of kAccounts, so the two accounts that write checks receive 85
    // percent of the expenses.
    std::discrete_distribution<int> pickAccount({55, 10, 30, 5});
    std::normal_distribution<double> unit(0.0, 1.0);
    // Any second of the day, so several expenses on one date still get different times.
    std::uniform_int_distribution<int> pickSecond(0, 24 * 3600 - 1);
    // Gives 0 to 99, used as a percentage: below 20 means one chance in five.
    std::uniform_int_distribution<int> percent(0, 99);

    // Moving back whole years and adding one day makes the range end on kLastDay and span exactly
    // plan.years years.
    const QDate firstDay = kLastDay.addYears(-plan.years).addDays(1);
    // Both ends are counted, so a one-year plan covers 365 or 366 days.
    const qint64 days = firstDay.daysTo(kLastDay) + 1;

    // All rows go in together and are committed once at the end.
    Transaction tx(db);
    // Users are numbered from 1, matching householdUser.
    for (int u = 1; u <= plan.users; ++u) {
        const QString user = householdUser(u);
        // Check numbers restart for each user.
        std::array<int, kAccounts.size()> nextCheck{};
        // Each account gets its own block of numbers starting at 1001, 1501, 2001 and 2501, which
        // keeps them apart as long as an account writes fewer than 500 checks.
        for (size_t a = 0; a < nextCheck.size(); ++a) nextCheck[a] = 1001 + 500 * int(a);
        for (int n = 1; n <= plan.expensesPerUser; ++n) {
            // Evenly through the years, so that transaction numbers follow the dates.
            const QDate day = firstDay.addDays(qint64(double(n - 1) * double(days) / double(plan.expensesPerUser)));
            // Adds a time of day to the evenly spaced date, which gives the text written below as
            // the check date, creation time and update time.
            const QTime time = QTime(0, 0).addSecs(pickSecond(rng));
            const QString when = day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                                 time.toString(QStringLiteral("HH:mm:ss"));
            // The generator draws in a fixed order for each row: second, type, payee, account,
            // amount, then the check chance on check-writing accounts only.
            const ExpenseType& type = kExpenseTypes[size_t(pickType(rng))];
            // The geometric draw has a mean near 49 and favours low indexes. Values of 200 or more
            // wrap around, so that every index stays a valid payee.
            const int payee = pickPayee(rng) % 200;
            // Indexes follow kAccounts order.
            const int account = pickAccount(rng);
            // Log-normal around the median: Groceries at 85 with a standard-normal draw of 1 gives
            // 85 × e^0.6 ≈ 154.88 after rounding to cents.
            const double amount = std::round(type.typical * std::exp(type.spread * unit(rng)) * 100.0) / 100.0;
            // The && skips the percentage draw on accounts that write no checks, so those rows
            // take one number fewer from the generator.
            const bool check = kAccounts[size_t(account)].writesChecks && percent(rng) < 20;

            // Parameters are bound by the numbers worked out above, never by position in this
            // list.
            insert.bind(pUser, user);
            // The transaction number is the row's position within its user, right-aligned in ten
            // characters like the user id.
            insert.bind(pTran, QString::number(n).rightJustified(10, QLatin1Char(' ')));
            insert.bind(pType, QString::fromLatin1(type.name));
            insert.bind(pDesc, QString());
            insert.bind(pPayee, payeeName(payee));
            insert.bind(pAmount, amount);
            insert.bind(pBank, QString::fromLatin1(kAccounts[size_t(account)].bank));
            insert.bind(pAccount, QString::fromLatin1(kAccounts[size_t(account)].account));
            // Every generated row gets the same print setting.
            insert.bind(pPrint, QStringLiteral("M"));
            // The year and month of the expense as six digits, in the form yyyyMM.
            insert.bind(pYm, day.toString(QStringLiteral("yyyyMM")));
            // nextCheck increases only when a check is written, so each account's check numbers
            // have no gaps.
            insert.bind(pCheckNo, check ? QString::number(nextCheck[size_t(account)]++) : QString());
            insert.bind(pCheckDate, when);
            insert.bind(pPrnVw, false);
            // Expenses more than 45 days before the last day are stored as reconciled; the recent
            // ones are not.
            insert.bind(pRecn, day.daysTo(kLastDay) > 45);
            insert.bind(pVoid, false);
            insert.bind(pTotl, false);
            insert.bind(pCreated, when);
            insert.bind(pUpdated, when);
            insert.exec();
            // Reset after each execution so the same prepared statement can take the next row's
            // values.
            insert.reset();
        }
    }
    // Nothing is committed before this point.
    tx.commit();
}

// Throws instead of overwriting, so a partly written file is never extended by mistake.
void createHousehold(const QString& path, const HouseholdPlan& plan) {
    // Callers must clear the path first; cachedHousehold removes its .part file for this reason.
    if (QFileInfo::exists(path))
        throw DbError(DbError::Kind::Misuse, 0, QStringLiteral("household file exists already: %1").arg(path));
    // The new database is encrypted with a key derived from householdPassword(), so it has to be
    // opened with that password.
    Database db = Database::open(path, CipherKey::passphrase(householdPassword()), Database::Mode::Create);
    // A large page cache while writing: the rows go into many indexes at once.
    db.exec(QStringLiteral("PRAGMA cache_size = -131072"));
    // The user-database schema has to exist before writeExpenses looks up the Expenses table.
    Schema::create(db, Schema::Store::UserDb);
    writeExpenses(db, plan);
    db.close();
}

// Returns the file for this plan and writes it only when the cache does not have it yet.
QString cachedHousehold(const HouseholdPlan& plan) {
    const QString folder = cacheFolder();
    if (!QDir().mkpath(folder))
        throw DbError(DbError::Kind::Generic, 0, QStringLiteral("cannot create %1").arg(folder));
    // The name contains every plan field, the generator version and the schema version, so a
    // change to any of them leads to a new file instead of reuse of an old one.
    const QString path = folder + QStringLiteral("/household-u%1-e%2-y%3-s%4-g%5-v%6.mdb")
                                      .arg(plan.users)
                                      .arg(plan.expensesPerUser)
                                      .arg(plan.years)
                                      .arg(plan.seed)
                                      .arg(kGeneratorVersion)
                                      .arg(Schema::version(Schema::Store::UserDb));
    // An existing file under the final name is taken as complete, because files only get that name
    // by renaming.
    if (QFileInfo::exists(path)) return path;
    // Written under another name and renamed when complete, so an interrupted run leaves no half file
    // under the cached name.
    const QString part = path + QStringLiteral(".part");
    // Deletes what an interrupted earlier run may have left, so that createHousehold does not
    // refuse the path.
    QFile::remove(part);
    // The rollback journal SQLite keeps beside a database it was writing, removed together with
    // the file.
    QFile::remove(part + QStringLiteral("-journal"));
    // The file is built in full under the .part name.
    createHousehold(part, plan);
    // Only now does the cached name exist.
    replaceFile(part, path);
    return path;
}

// ---------------------------------------------------------------------------------------------------
// The household entered through the windows' rules.

namespace {

// Raised whenever the rules household for the same plan would differ, so that older cached folders are
// not reused.
constexpr int kRulesGeneratorVersion = 5;

// One kind of income: its type and text, the withholdings the type asks for, the payer and the
// account it is deposited to, its amounts, and its share of the drawn incomes.
struct IncomeKind {
    const char* type;
    const char* description;
    bool federal, state, other;  // the withholdings the type asks for
    const char* payer;
    int account;     // index into kAccounts the income is deposited to
    double typical;  // median gross
    double spread;   // log-normal sigma
    double fedRate, stateRate, otherRate;
    bool taxable;
    bool distributed;  // paid by investments: its gross is split over them when there are any
    int weight;
};

// The weights add up to 100. Interest and Dividends are the distributed kinds; Gifts Received is
// the only kind that is not taxable.
constexpr std::array<IncomeKind, 6> kIncomeKinds{{
    {"Salary", "Monthly salary", true, true, false, "Harborline Logistics", 0, 2400.0, 0.08, 0.16, 0.05, 0.0, true,
     false, 40},
    {"Wages", "Hourly wages", true, true, true, "Northgate Medical Group", 2, 1100.0, 0.15, 0.12, 0.04, 0.015, true,
     false, 25},
    {"Interest", "Savings interest", false, false, false, "Lakeside Savings", 3, 28.0, 0.6, 0.0, 0.0, 0.0, true, true,
     12},
    {"Dividends", "Fund dividends", false, false, false, "Granite Brokerage", 1, 140.0, 0.7, 0.0, 0.0, 0.0, true, true,
     10},
    {"Rental", "Garden flat rent", false, false, true, "Cedar Tenants", 0, 1350.0, 0.03, 0.0, 0.0, 0.08, true, false,
     8},
    {"Gifts Received", "Family gift", false, false, false, "Family", 1, 150.0, 0.8, 0.0, 0.0, 0.0, false, false, 5},
}};

// The payers that are not a bank of kAccounts (the banks pay interest and are listed as both).
constexpr std::array<const char*, 5> kOtherPayers{{
    "Harborline Logistics", "Northgate Medical Group", "Granite Brokerage", "Cedar Tenants", "Family"}};

// One expense planned before any window is opened: indexes into kExpenseTypes, the payee names and
// kAccounts, and the amount in cents.
struct PlannedExpense {
    QDate day;
    int type;
    int payee;
    int account;
    qint64 cents;
    int checkNo;  // 0: none
};

// One planned income. secondOfDay gives its time, and all amounts are whole cents so that net() is
// exact.
struct PlannedIncome {
    QDate day;
    int secondOfDay;
    int kind;
    qint64 gross, fed, ste, oth;  // cents
    int checkNo;
    // The net amount is what the deposit account gains: gross less all three withholdings.
    qint64 net() const { return gross - fed - ste - oth; }
};

// The planned rows in the order they will be entered, with totals per index into kAccounts.
// expenseCents decides the opening balances.
struct Schedule {
    std::vector<PlannedExpense> expenses;  // in date order
    std::vector<PlannedIncome> incomes;    // in date order
    std::array<qint64, kAccounts.size()> expenseCents{};
    std::array<qint64, kAccounts.size()> netIncomeCents{};
};

// Rounds to the nearest cent, so 2400.0 becomes 240000.
qint64 centsOf(double amount) { return std::llround(amount * 100.0); }

// The same plan always gives the same schedule: every choice comes from one generator seeded by the plan.
Schedule makeSchedule(const RulesHouseholdPlan& plan) {
    // Expenses are drawn in full before incomes, all from the same generator, so adding a draw to
    // either loop changes the other's values and calls for a new kRulesGeneratorVersion.
    Schedule s;
    std::mt19937 rng(plan.seed);
    std::vector<int> typeWeights;
    for (const auto& t : kExpenseTypes) typeWeights.push_back(t.weight);
    std::discrete_distribution<int> pickType(typeWeights.begin(), typeWeights.end());
    std::geometric_distribution<int> pickPayee(0.02);
    std::discrete_distribution<int> pickAccount({55, 10, 30, 5});
    std::vector<int> kindWeights;
    for (const auto& k : kIncomeKinds) kindWeights.push_back(k.weight);
    std::discrete_distribution<int> pickKind(kindWeights.begin(), kindWeights.end());
    std::normal_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> percent(0, 99);
    // Incomes are dated in working hours, from 8:00:00 to 17:59:59.
    std::uniform_int_distribution<int> pickSecond(8 * 3600, 18 * 3600 - 1);

    const QDate firstDay = kLastDay.addYears(-plan.years).addDays(1);
    const qint64 days = firstDay.daysTo(kLastDay) + 1;
    // A single check number sequence for each account, as this household has only one user.
    std::array<int, kAccounts.size()> nextCheck{};
    for (size_t a = 0; a < nextCheck.size(); ++a) nextCheck[a] = 1001 + 500 * int(a);

    const int expenses = plan.expenses();
    s.expenses.reserve(size_t(expenses));
    for (int n = 0; n < expenses; ++n) {
        PlannedExpense e;
        // Spread evenly over the days: with 10 days and 4 entries the offsets are 0, 2, 5 and 7,
        // since the division result is truncated.
        e.day = firstDay.addDays(qint64(double(n) * double(days) / double(expenses)));
        e.type = pickType(rng);
        e.payee = pickPayee(rng) % 200;
        e.account = pickAccount(rng);
        const ExpenseType& type = kExpenseTypes[size_t(e.type)];
        // At least one cent, so an extreme draw never plans an expense of zero.
        e.cents = std::max<qint64>(1, centsOf(type.typical * std::exp(type.spread * unit(rng))));
        // 0 means no check. Like writeExpenses, the percentage is drawn only for accounts that
        // write checks.
        e.checkNo = kAccounts[size_t(e.account)].writesChecks && percent(rng) < 20 ? nextCheck[size_t(e.account)]++ : 0;
        // Kept while drawing, so the opening balance can be worked out without walking the
        // schedule again.
        s.expenseCents[size_t(e.account)] += e.cents;
        s.expenses.push_back(e);
    }

    const int incomes = plan.incomes();
    s.incomes.reserve(size_t(incomes));
    // One sequence for incomes, starting well above the expense check numbers.
    int incomeCheck = 50001;
    for (int n = 0; n < incomes; ++n) {
        PlannedIncome i;
        i.day = firstDay.addDays(qint64(double(n) * double(days) / double(incomes)));
        i.secondOfDay = pickSecond(rng);
        i.kind = pickKind(rng);
        const IncomeKind& k = kIncomeKinds[size_t(i.kind)];
        // A gross of at least one unit, i.e. 100 cents.
        i.gross = std::max<qint64>(100, centsOf(k.typical * std::exp(k.spread * unit(rng))));
        // A withholding the type asks for is never zero, however small the gross.
        auto withheld = [&](bool asked, double rate) {
            // Wages of 110000 cents give 13200 federal, 4400 state and 1650 other, for a net of
            // 90750.
            return asked ? std::max<qint64>(1, std::llround(double(i.gross) * rate)) : qint64(0);
        };
        i.fed = withheld(k.federal, k.fedRate);
        i.ste = withheld(k.state, k.stateRate);
        i.oth = withheld(k.other, k.otherRate);
        // Distributed incomes get no check number and do not use one from the sequence.
        i.checkNo = k.distributed ? 0 : incomeCheck++;
        // The net goes to the account the kind deposits into, not to an account drawn at random.
        s.netIncomeCents[size_t(k.account)] += i.net();
        s.incomes.push_back(i);
    }
    return s;
}

// The opening balance covers every expense the account will be charged, whatever comes in meanwhile,
// rounded up to the thousand with a thousand to spare.
double openingFor(qint64 expenseCents) {
    // Rounds up to whole thousands, then adds one more: 1234567 cents gives 13 thousands and an
    // opening of 14000. With no expenses at all the opening is 1000.
    const qint64 thousands = (expenseCents + 99999) / 100000;
    return double((thousands + 1) * 1000);
}

// The text is read back through the windows' own field parsing, so it has to use the locale's
// decimal separator.
QString amountText(qint64 cents) {
    // Typed as the user would in his own locale, without group separators.
    QLocale l = QLocale::system();
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // Always two decimals: 123456 cents becomes 1234.56, or 1234,56 in a locale that uses a comma.
    return l.toString(double(cents) / 100.0, 'f', 2);
}

// Answers every question with Yes; the generator asks nothing the rules should have to ask.
class YesAsker final : public Asker {
public:
    // Only the last message is kept; createRulesHousehold adds it to its error text when the user
    // cannot be made.
    void ok(const QString& text) override { told = text; }
    bool yes(const QString&) override { return true; }
    QString told;
};

// Every refusal becomes an exception, which stops the whole generation run.
[[noreturn]] void refusedBy(const QString& what, const Outcome& o) {
    throw DbError(DbError::Kind::Generic, 0,
                  QStringLiteral("household generator: %1 refused: %2").arg(what, o.message));
}

// Keeps each entry step to one line: any outcome that is not ok ends the run, naming what was
// being entered.
void require(const QString& what, const Outcome& o) {
    if (!o.ok) refusedBy(what, o);
}

// Applies to that window's connection only, which is why each window is switched on its own after
// it opens.
void writeFast(Database* db, bool fast) {
    if (db && fast) db->exec(QStringLiteral("PRAGMA synchronous = OFF"));
}

// The company selection window, as the user would answer it: the chosen company and its second line.
std::function<std::optional<CompanyChoice>()> chooseCompany(const QString& book, const QString& company,
                                                            const QString& second) {
    // The values are copied into the closure, so it still returns them after the caller's strings
    // are gone.
    return [book, company, second] { return std::optional<CompanyChoice>(CompanyChoice{book, company, second}); };
}

// Flags are entered as the text "1" or "0", in the way the windows' fields take them.
QString flagText(bool on) { return on ? QStringLiteral("1") : QStringLiteral("0"); }

// Expense and income types must exist before the expense and income windows are opened, because
// those windows read their lists of types only once.
void enterTypes(AppState& state, Asker& ask, bool fast) {
    ExpType exp(state, ask);
    exp.open();
    writeFast(exp.database(), fast);
    for (const ExpenseType& t : kExpenseTypes) {
        const QString name = QString::fromLatin1(t.name);
        require(name, exp.newRow());
        require(name, exp.setField(QStringLiteral("ETTYPE"), name));
        require(name, exp.setField(QStringLiteral("ETDESC"), name + QStringLiteral(" expenses")));
        // The limit is four times the median: Groceries gets 340.00.
        require(name, exp.setField(QStringLiteral("ETMAXAMT"), amountText(centsOf(t.typical * 4.0))));
        require(name, exp.save());
    }
    exp.close();

    IncType inc(state, ask);
    inc.open();
    for (const IncomeKind& k : kIncomeKinds) {
        const QString name = QString::fromLatin1(k.type);
        require(name, inc.newRow());
        inc.setField(QStringLiteral("ITTYPE"), name);
        inc.setField(QStringLiteral("ITDESC"), QString::fromLatin1(k.description));
        inc.setField(QStringLiteral("ITFEDTAX"), flagText(k.federal));
        inc.setField(QStringLiteral("ITSTETAX"), flagText(k.state));
        inc.setField(QStringLiteral("ITOTHTAX"), flagText(k.other));
        require(name, inc.save());
    }
    inc.close();
}

// Enters 200 payees, the five non-bank payers and each bank once, each through the company
// selection that chooseCompany answers.
void enterPayersAndPayees(AppState& state, Asker& ask, bool fast) {
    PayRee rules(state, ask);
    rules.open();
    writeFast(rules.database(), fast);
    // The company choice has to be set before newRow, since the window asks for the company when a
    // row is started.
    auto add = [&](const QString& name, const QString& second, PayRee::PayType type, const QString& frequency) {
        rules.selectCompany = chooseCompany(QStringLiteral("*FINANCE"), name, second);
        require(name, rules.newRow());
        require(name, rules.typeChosen(type));
        require(name, rules.setField(QStringLiteral("PYFREQ"), frequency));
        require(name, rules.save());
    };
    for (int i = 0; i < 200; ++i)
        add(payeeName(i), QStringLiteral("Shop"), PayRee::PayType::Payee, QStringLiteral("iregularly"));
    for (const char* payer : kOtherPayers)
        add(QString::fromLatin1(payer), QStringLiteral("Payer"), PayRee::PayType::Payer, QStringLiteral("1 / Month"));
    // The banks pay interest and may be paid fees.
    QStringList banks;
    // The first two accounts share a bank, so this gives three banks, each entered as both payer
    // and payee.
    for (const BankAccount& a : kAccounts)
        if (!banks.contains(QString::fromLatin1(a.bank))) banks << QString::fromLatin1(a.bank);
    for (const QString& bank : banks) add(bank, QStringLiteral("Bank"), PayRee::PayType::Both, QStringLiteral("1 / Month"));
    rules.close();
}

// The opening balances come from rulesHouseholdAccounts, so they match those that
// checkHouseholdBalances recomputes.
void enterAccounts(AppState& state, Asker& ask, const std::vector<RulesHouseholdAccount>& accounts,
                   const QDate& opened, bool fast) {
    BankMain rules(state, ask);
    rules.open();
    writeFast(rules.database(), fast);
    for (const RulesHouseholdAccount& a : accounts) {
        // The account number is passed as the company's second line, in the way chooseCompany
        // supplies it.
        rules.selectCompany = chooseCompany(QStringLiteral("*FINANCE"), a.bank, a.account);
        require(a.account, rules.newRow());
        // The type is assigned directly, not checked through an outcome.
        rules.type = a.checking ? BankMain::AccountType::Checking : BankMain::AccountType::Savings;
        require(a.account, rules.setField(QStringLiteral("BKDESC"), a.checking ? QStringLiteral("Household checking")
                                                                               : QStringLiteral("Household savings")));
        require(a.account, rules.setField(QStringLiteral("BKBALNCE"), amountText(centsOf(a.opening))));
        // The accounts are opened on the first day of the history, before any income or expense.
        require(a.account, rules.setField(QStringLiteral("BKCRTDATE"), opened.toString(Qt::ISODate)));
        require(a.account, rules.save());
    }
    rules.close();
}

// Maps each key to its position in the list. When a key appears twice, QHash::insert keeps the
// last position.
template <typename Entries, typename Key>
QHash<QString, int> indexBy(const Entries& entries, Key key) {
    QHash<QString, int> h;
    for (int i = 0; i < int(entries.size()); ++i) h.insert(key(entries[size_t(i)]), i);
    return h;
}

// A name missing from a window's list stops the run with the name and the list it was looked for
// in.
int lookUp(const QHash<QString, int>& index, const QString& name, const char* list) {
    const auto it = index.constFind(name);
    if (it == index.constEnd())
        throw DbError(DbError::Kind::Generic, 0,
                      QStringLiteral("household generator: %1 is not in the %2 list").arg(name, QString::fromLatin1(list)));
    return *it;
}

}  // namespace

// The smallest preset: 20 years with 2000 expenses, 500 incomes and 250 investment entries a year.
RulesHouseholdPlan RulesHouseholdPlan::sizeT() {
    RulesHouseholdPlan p;
    p.years = 20;
    p.expensesPerYear = 2000;
    p.incomesPerYear = 500;
    p.investmentsPerYear = 250;
    return p;
}

// A medium preset at 20 years.
RulesHouseholdPlan RulesHouseholdPlan::sizeH() {
    RulesHouseholdPlan p;
    p.years = 20;
    p.expensesPerYear = 4480;
    p.incomesPerYear = 1120;
    p.investmentsPerYear = 1000;
    return p;
}

// The largest preset: ten times as many expenses and incomes a year as the medium one.
RulesHouseholdPlan RulesHouseholdPlan::sizeS() {
    RulesHouseholdPlan p;
    p.years = 20;
    p.expensesPerYear = 40000;
    p.incomesPerYear = 10000;
    p.investmentsPerYear = 1000;
    return p;
}

// Matches the names regardless of case. An unknown name sets ok to false and still returns the
// small preset, so callers who pass no ok cannot tell the difference.
RulesHouseholdPlan RulesHouseholdPlan::bySize(const QString& name, bool* ok) {
    if (ok) *ok = true;
    if (name.compare(QLatin1String("T"), Qt::CaseInsensitive) == 0) return sizeT();
    if (name.compare(QLatin1String("H"), Qt::CaseInsensitive) == 0) return sizeH();
    if (name.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0) return sizeS();
    if (ok) *ok = false;
    return sizeT();
}

// One fixed user name for every rules household.
QString rulesHouseholdUser() { return QStringLiteral("household"); }

// Builds the complete schedule only for its expense totals; the same plan always gives the same
// openings, so generating and checking agree.
std::vector<RulesHouseholdAccount> rulesHouseholdAccounts(const RulesHouseholdPlan& plan) {
    const Schedule s = makeSchedule(plan);
    std::vector<RulesHouseholdAccount> out;
    for (size_t a = 0; a < kAccounts.size(); ++a)
        out.push_back({QString::fromLatin1(kAccounts[a].bank), QString::fromLatin1(kAccounts[a].account),
                       kAccounts[a].writesChecks, openingFor(s.expenseCents[a])});
    return out;
}

// Has to run before anything connects to the user database, which looks the user up through these
// fields.
void signOnHousehold(AppState& state) {
    state.USER_ID = rulesHouseholdUser();
    state.PASSWORD = householdPassword();
}

// The setup steps are ordered: types, payers and accounts first, then investments, then the
// windows whose lists depend on all of them.
RulesHouseholdReport writeHouseholdThroughRules(AppState& state, const RulesHouseholdPlan& plan) {
    RulesHouseholdReport report;
    YesAsker ask;
    const Schedule schedule = makeSchedule(plan);
    const std::vector<RulesHouseholdAccount> accounts = rulesHouseholdAccounts(plan);
    const QDate firstDay = kLastDay.addYears(-plan.years).addDays(1);

    QElapsedTimer clock;
    clock.start();
    enterTypes(state, ask, plan.fastWrites);
    enterPayersAndPayees(state, ask, plan.fastWrites);
    enterAccounts(state, ask, accounts, firstDay, plan.fastWrites);
    // The investments are posted month by month on a connection of their own, as the transaction window
    // keeps one; the first purchases come before the first income that is distributed over them.
    std::optional<Database> investDb = connectUserDatabase(state);
    // Stops the run, since the investment entries need a connection of their own.
    if (!investDb) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("household generator: no database for the investments"));
    writeFast(&*investDb, plan.fastWrites);
    // Uses the same seed and first day as the schedule.
    HouseholdInvestments investments(state, plan.investmentsPerYear, plan.years, plan.seed, firstDay, plan.fastWrites);
    investments.setup(ask);
    // Setup time covers types, payers, accounts and the investment setup, but not window opening.
    report.setupSeconds = double(clock.nsecsElapsed()) / 1e9;

    // Both windows stay open side by side, as a user keeps them while going through a month's papers.
    ExpMain exp(state, ask);
    require(QStringLiteral("expense window"), exp.open());
    writeFast(exp.database(), plan.fastWrites);
    IncMain inc(state, ask);
    inc.open();
    writeFast(inc.database(), plan.fastWrites);
    // Both windows must have a current row before anything is entered.
    if (!exp.cursor() || !inc.cursor())
        throw DbError(DbError::Kind::Generic, 0, QStringLiteral("household generator: the windows have no rows to enter"));

    // Names and account numbers are mapped to the positions the windows' pick methods take.
    const auto expTypes = indexBy(exp.types(), [](const ExpTypeEntry& e) { return e.name; });
    const auto expBanks = indexBy(exp.accounts(), [](const BankAccountEntry& e) { return e.account; });
    const auto expPayees = indexBy(exp.payees(), [](const PayeeEntry& e) { return e.name; });
    const auto incTypes = indexBy(inc.types(), [](const IncomeTypeEntry& e) { return e.name; });
    const auto incBanks = indexBy(inc.accounts(), [](const BankAccountEntry& e) { return e.account; });
    const auto incPayers = indexBy(inc.payees(), [](const PayeeEntry& e) { return e.name; });

    // Looked up once: the lists do not change while the household is entered.
    std::vector<int> typePick, bankPick, payeePick;
    // Turns schedule indexes into list positions once, so entering a row does no name lookups.
    for (const ExpenseType& t : kExpenseTypes) typePick.push_back(lookUp(expTypes, QString::fromLatin1(t.name), "expense type"));
    for (const BankAccount& a : kAccounts) bankPick.push_back(lookUp(expBanks, QString::fromLatin1(a.account), "bank account"));
    for (int i = 0; i < 200; ++i) payeePick.push_back(lookUp(expPayees, payeeName(i), "payee"));
    std::vector<int> kindPick, depositPick, payerPick;
    for (const IncomeKind& k : kIncomeKinds) {
        kindPick.push_back(lookUp(incTypes, QString::fromLatin1(k.type), "income type"));
        // Each income kind always deposits into the same account and comes from the same payer.
        depositPick.push_back(lookUp(incBanks, QString::fromLatin1(kAccounts[size_t(k.account)].account), "bank account"));
        payerPick.push_back(lookUp(incPayers, QString::fromLatin1(k.payer), "payer"));
    }

    // One distribution window is reused for every distributed income.
    IncDist dist(state, ask);
    // Once an income finds no investments, this stays false and later incomes skip the
    // distribution window.
    bool lookForInvestments = true;

    // Fills the fields in a fixed order, type first, then the date, account and payee from the
    // list, an optional check number and the amount; then it saves. The count both numbers the
    // error text and is reported.
    auto enterExpense = [&](const PlannedExpense& e) {
        const QString what = QStringLiteral("expense %1").arg(report.expenses + 1);
        require(what, exp.newRow());
        exp.pickType(typePick[size_t(e.type)]);
        require(what, exp.setField(ExpField::CheckDate, e.day.toString(Qt::ISODate)));
        exp.pickAccount(bankPick[size_t(e.account)]);
        exp.setPayeeFree(false);
        exp.pickPayee(payeePick[size_t(e.payee)]);
        if (e.checkNo) require(what, exp.setField(QStringLiteral("EXCHKNO"), QString::number(e.checkNo)));
        require(what, exp.setField(ExpField::Amount, amountText(e.cents)));
        require(what, exp.save());
        ++report.expenses;
    };

    // Has to run straight after the income is saved, since it reads the new row's transaction
    // number and year-month from the income window's cursor.
    auto distribute = [&](const PlannedIncome& i) {
        if (!lookForInvestments) return;
        const TableCursor& row = *inc.cursor();
        dist.forIncome(row.text(QStringLiteral("INTRAN")), double(i.gross) / 100.0, row.text(QStringLiteral("INCKYRMNTH")));
        const Outcome opened = dist.open();
        // A failed open is treated like an empty list: the run goes on, with no distributions for
        // the rest of it.
        if (!opened.ok || dist.investments().empty()) {
            // Nothing to distribute over now means nothing later either: the household adds no investments.
            dist.close();
            lookForInvestments = false;
            return;
        }
        // Set only once a distribution is actually made.
        report.investmentsFound = true;
        // Over up to three investments, the last line taking what is left so that the lines agree.
        const int n = std::min<int>(3, int(dist.investments().size()));
        // Gross 10000 cents over three investments gives 3333, 3333 and 3334, so the lines add up
        // to the gross exactly.
        qint64 left = i.gross;
        for (int line = 0; line < n; ++line) {
            const QString what = QStringLiteral("distribution line of income %1").arg(report.incomes);
            const qint64 cents = line == n - 1 ? left : i.gross / n;
            left -= cents;
            // The first line uses the row the window opened with; each later line needs a new one.
            if (line > 0) require(what, dist.newRow());
            // Starting from the income kind and moving on by line, so different kinds begin at
            // different investments.
            dist.pickInvestment((i.kind + line) % int(dist.investments().size()));
            dist.enterAmount();
            require(what, dist.setField(QStringLiteral("IDAMOUNT"), amountText(cents)));
            require(what, dist.save());
            ++report.distributionLines;
        }
        // The window must accept its lines before it is closed.
        require(QStringLiteral("distribution window"), dist.canClose());
        dist.close();
    };

    // Dates the check at its planned time and the deposit at midnight on the following day. Only
    // non-zero withholdings are typed, and only non-taxable kinds change the taxable flag.
    auto enterIncome = [&](const PlannedIncome& i) {
        const IncomeKind& k = kIncomeKinds[size_t(i.kind)];
        const QString what = QStringLiteral("income %1").arg(report.incomes + 1);
        require(what, inc.newRow());
        inc.pickType(kindPick[size_t(i.kind)]);
        const QDateTime when(i.day, QTime(0, 0).addSecs(i.secondOfDay));
        require(what, inc.setField(QStringLiteral("INCHKDATE"), when.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))));
        require(what, inc.setField(QStringLiteral("INDPDATE"),
                                   i.day.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00")));
        require(what, inc.setField(QStringLiteral("INDESC"), QString::fromLatin1(k.description)));
        inc.pickAccount(depositPick[size_t(i.kind)]);
        inc.setPayeeFree(false);
        inc.pickPayee(payerPick[size_t(i.kind)]);
        if (i.checkNo) require(what, inc.setField(QStringLiteral("INCHKNO"), QString::number(i.checkNo)));
        require(what, inc.setField(QStringLiteral("INAMOUNT"), amountText(i.gross)));
        if (i.fed) require(what, inc.setField(QStringLiteral("INFEDWITH"), amountText(i.fed)));
        if (i.ste) require(what, inc.setField(QStringLiteral("INSTEWITH"), amountText(i.ste)));
        if (i.oth) require(what, inc.setField(QStringLiteral("INOTHRWITH"), amountText(i.oth)));
        if (!k.taxable) require(what, inc.setField(QStringLiteral("INTAXABLE"), QStringLiteral("0")));
        // The row must be saved before distribute reads its transaction number.
        require(what, inc.save());
        ++report.incomes;
        if (k.distributed) distribute(i);
    };

    // Month by month: the month's incomes first (the money comes in), then its expenses.
    QElapsedTimer step;
    // These indexes carry over from month to month. Both lists are in date order, so each month
    // consumes the entries dated before the next month.
    size_t e = 0, i = 0;
    // Starts on the first of the first day's month, which may come before the first planned entry.
    for (QDate month(firstDay.year(), firstDay.month(), 1); month <= kLastDay; month = month.addMonths(1)) {
        const QDate next = month.addMonths(1);
        // Investments up to the start of next month are posted before the month's incomes, so a
        // distributed income always finds the purchases dated before it.
        investments.enterUntil(*investDb, next);
        step.start();
        for (; i < schedule.incomes.size() && schedule.incomes[i].day < next; ++i) enterIncome(schedule.incomes[i]);
        // Income time includes the distribution window's work.
        report.incomeSeconds += double(step.nsecsElapsed()) / 1e9;
        step.start();
        for (; e < schedule.expenses.size() && schedule.expenses[e].day < next; ++e) enterExpense(schedule.expenses[e]);
        report.expenseSeconds += double(step.nsecsElapsed()) / 1e9;
    }
    // The window has to allow closing, which raises an error here instead of leaving the windows
    // open.
    require(QStringLiteral("income window"), inc.canClose());
    inc.close();
    exp.close();
    // The day after kLastDay, so that investments dated on the last day are also posted.
    investments.enterUntil(*investDb, kLastDay.addDays(1));
    report.investments = investments.report().transactions;
    report.investmentSplits = investments.report().splits;
    report.investmentTransfers = investments.report().transfers;
    report.investmentRenames = investments.report().renames;
    report.investmentSeconds = investments.report().seconds;
    return report;
}

// Makes the user the way the program does, signs on, and enters the whole household. The folder
// must not exist yet.
RulesHouseholdReport createRulesHousehold(const QString& root, const RulesHouseholdPlan& plan) {
    if (QFileInfo::exists(root))
        throw DbError(DbError::Kind::Misuse, 0, QStringLiteral("household folder exists already: %1").arg(root));
    AppState state(root);
    signOnHousehold(state);
    // The folder is created only after AppState has been made for it and the user has been signed
    // on.
    if (!QDir().mkpath(root)) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("cannot create %1").arg(root));
    {
        // The user is made as Create New User makes him: his database and his row in it, so that the
        // folder can be signed on to in the program.
        YesAsker ask;
        // NewUser is shown and then confirmed with the password entered twice, as the Create New
        // User window expects.
        SetOptions options(state);
        NewUser make(state, ask, options);
        make.onShow();
        const Outcome made = make.ok(rulesHouseholdUser(), householdPassword(), householdPassword());
        // The error text ends with the last message the YesAsker was given, if any.
        if (!made.ok) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("household user not made: ") + made.message + ask.told);
    }
    return writeHouseholdThroughRules(state, plan);
}

// Unset means "T"; any other value than T, H or S, in either case, stops the run.
QString sizedRulesHousehold() {
    bool known = true;
    const QString size = qEnvironmentVariable("TB_HOUSEHOLD_SIZE", QStringLiteral("T"));
    const RulesHouseholdPlan plan = RulesHouseholdPlan::bySize(size, &known);
    if (!known) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("TB_HOUSEHOLD_SIZE must be T, H or S, not ") + size);
    return cachedRulesHousehold(plan);
}

// report and generated are set only when the household is generated here; for a cached or upgraded
// folder report is left alone and generated stays false.
QString cachedRulesHousehold(const RulesHouseholdPlan& plan, RulesHouseholdReport* report, bool* generated) {
    if (generated) *generated = false;
    const QString folder = cacheFolder();
    if (!QDir().mkpath(folder))
        throw DbError(DbError::Kind::Generic, 0, QStringLiteral("cannot create %1").arg(folder));
    // QString::arg fills the lowest-numbered marker first, so the calls, in the order %1 to %7,
    // also reach %7 in the middle of the name.
    const auto pathOf = [&](int version) {
        return folder + QStringLiteral("/rules-household-y%1-e%2-i%3-n%7-s%4-g%5-v%6")
                            .arg(plan.years)
                            .arg(plan.expensesPerYear)
                            .arg(plan.incomesPerYear)
                            .arg(plan.seed)
                            .arg(kRulesGeneratorVersion)
                            .arg(version)
                            .arg(plan.investmentsPerYear);
    };
    // The name holds the current schema version, so a change of schema never reuses a folder made
    // with the previous one.
    const QString path = pathOf(Schema::version(Schema::Store::UserDb));
    if (QFileInfo::exists(path)) return path;
    // Generated under another name and renamed when complete, so an interrupted run leaves no half
    // household under the cached name.
    const QString part = path + QStringLiteral(".part");
    // One cached by a program whose files were of an older version holds the same rows: it is upgraded.
    for (int older = Schema::version(Schema::Store::UserDb) - 1; older >= 1; --older) {
        // Tries the newest older version first, so the upgrade spans as few versions as possible.
        if (!QFileInfo::exists(pathOf(older))) continue;
        // Writes the upgraded copy to the .part folder; the old folder stays as it was.
        upgradeCachedHousehold(pathOf(older), older, part);
        if (!QDir().rename(part, path))
            throw DbError(DbError::Kind::Generic, 0, QStringLiteral("cannot rename %1 to %2").arg(part, path));
        return path;
    }
    // Clears what an interrupted run may have left, since createRulesHousehold refuses an existing
    // folder.
    QDir(part).removeRecursively();
    // Generated under the .part name, which the rename below turns into the cached name.
    const RulesHouseholdReport r = createRulesHousehold(part, plan);
    if (!QDir().rename(part, path))
        throw DbError(DbError::Kind::Generic, 0, QStringLiteral("cannot rename %1 to %2").arg(part, path));
    if (report) *report = r;
    if (generated) *generated = true;
    return path;
}

// Sums stored rows for each account and compares each stored balance with the opening less the
// expenses plus the net incomes. A balance that does not match, a missing account or a wrong row
// count is reported as a problem, not thrown.
BalanceCheck checkHouseholdBalances(AppState& state, const RulesHouseholdPlan& plan) {
    BalanceCheck check;
    std::optional<Database> db = connectUserDatabase(state);
    if (!db) {
        check.problems << QStringLiteral("the household's database does not open");
        return check;
    }
    // account -> cents
    std::map<QString, qint64> expenses, incomes;
    int expenseRows = 0, incomeRows = 0;
    // Reads one account and one amount column per row of the given table, for the signed-on user
    // only.
    auto sumBy = [&](const char* tableName, const char* userCol, const char* accountCol, const char* amountCol,
                     std::map<QString, qint64>& into, int& rows) {
        const TableDef& t = Schema::table(QString::fromLatin1(tableName));
        Statement st = db->prepare(QStringLiteral("SELECT %1, %2 FROM \"%3\" WHERE %4 = ?")
                                       .arg(t.quoted(QString::fromLatin1(accountCol)),
                                            t.quoted(QString::fromLatin1(amountCol)), t.name(),
                                            t.quoted(QString::fromLatin1(userCol))));
        st.bind(1, state.USER_ID);
        while (st.step()) {
            // Each amount is turned into cents before it is added, so the totals are whole
            // numbers, keyed by account number.
            into[st.text(0)] += centsOf(st.real(1));
            ++rows;
        }
    };
    sumBy("Expenses", "EXUSER", "EXBKACCNT", "EXAMOUNT", expenses, expenseRows);
    sumBy("Income", "INUSER", "INBKACCNT", "INNETAMT", incomes, incomeRows);
    // The row counts show whether any entry was lost or entered twice.
    if (expenseRows != plan.expenses())
        check.problems << QStringLiteral("%1 expenses stored, %2 planned").arg(expenseRows).arg(plan.expenses());
    if (incomeRows != plan.incomes())
        check.problems << QStringLiteral("%1 incomes stored, %2 planned").arg(incomeRows).arg(plan.incomes());

    const TableDef& banks = Schema::table(QStringLiteral("BankAccounts"));
    // The opening balances are recomputed from the plan, the same way the generator worked them
    // out.
    for (const RulesHouseholdAccount& a : rulesHouseholdAccounts(plan)) {
        ++check.accounts;
        Statement st = db->prepare(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ? AND %4 = ?")
                                       .arg(banks.quoted(QStringLiteral("BKBALNCE")), banks.name(),
                                            banks.quoted(QStringLiteral("BKUSER")), banks.quoted(QStringLiteral("BKACCNT"))));
        st.bind(1, state.USER_ID);
        st.bind(2, a.account);
        // A missing account is reported and the check moves on to the next account.
        if (!st.step()) {
            check.problems << QStringLiteral("account %1 is missing").arg(a.account);
            continue;
        }
        const qint64 stored = centsOf(st.real(0));
        // An opening of 14000.00 with 12345.67 spent and 500.00 net income expected 2154.33. An
        // account with no rows counts as zero.
        const qint64 expected = centsOf(a.opening) - expenses[a.account] + incomes[a.account];
        if (stored == expected)
            ++check.matching;
        else
            check.problems << QStringLiteral("account %1: balance %2, expected %3")
                                  .arg(a.account, amountText(stored), amountText(expected));
    }
    // The investment problems are added to the same list, after the account problems.
    check.problems << checkInvestmentBalances(*db, state.USER_ID, plan.investments());
    return check;
}

}  // namespace tb::bench
