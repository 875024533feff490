#include "Household.h"

#include "storage/DbError.h"
#include "storage/FileReplace.h"
#include "storage/Schema.h"
#include "storage/Statement.h"
#include "storage/Transaction.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

#include <array>
#include <cmath>
#include <random>

namespace tb::bench {

namespace {

// Raised whenever the generator writes different rows for the same plan, so that cached files of an
// older generator are not reused.
constexpr int kGeneratorVersion = 1;

// The last day of the generated history; fixed so that every run writes the same dates.
const QDate kLastDay(2023, 12, 31);

struct ExpenseType {
    const char* name;
    double typical;  // median amount
    double spread;   // log-normal sigma
    int weight;
};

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
constexpr std::array<const char*, 10> kPayeeSecond{{
    "Market", "Pharmacy", "Garage", "Hardware", "Grill", "Outfitters", "Electric", "Clinic", "Books", "Services",
}};

struct BankAccount {
    const char* bank;
    const char* account;
    bool writesChecks;
};

constexpr std::array<BankAccount, 4> kAccounts{{
    {"First Harbor Bank", "1002003001", true},
    {"First Harbor Bank", "1002003019", false},
    {"Summit Credit Union", "77410025", true},
    {"Lakeside Savings", "5500912", false},
}};

QString payeeName(int i) {
    return QString::fromLatin1(kPayeeFirst[size_t(i) % kPayeeFirst.size()]) + QLatin1Char(' ') +
           QString::fromLatin1(kPayeeSecond[size_t(i) / kPayeeFirst.size()]);
}

QString cacheFolder() {
    const QByteArray own = qgetenv("TB_BENCH_DIR");
    if (!own.isEmpty()) return QString::fromLocal8Bit(own);
    // QDir::tempPath() follows $TMPDIR.
    return QDir::tempPath() + QStringLiteral("/tallybrook-bench");
}

}  // namespace

QString householdPassword() { return QStringLiteral("Bench-Household-1"); }

QString householdUser(int index) { return QString::number(index).rightJustified(10, QLatin1Char(' ')); }

void writeExpenses(Database& db, const HouseholdPlan& plan) {
    const TableDef& table = Schema::table(QStringLiteral("Expenses"));

    // The column list comes from the table's definition; every value is bound.
    QStringList cols;
    QStringList marks;
    for (const ColumnDef& c : table.columns()) {
        if (c.type == ColType::Id) continue;
        cols << table.quoted(c.name);
        marks << QStringLiteral("?");
    }
    // Parameter number of a column in the INSERT below (1-based, the id column is left out).
    auto param = [&](const char* name) {
        const int col = table.require(QString::fromLatin1(name));
        return table.idColumn() >= 0 && table.idColumn() < col ? col : col + 1;
    };
    const int pUser = param("EXUSER"), pTran = param("EXTRAN"), pType = param("EXTYPE"), pDesc = param("EXDESC"),
              pPayee = param("EXPAYEE"), pAmount = param("EXAMOUNT"), pBank = param("EXBKBANK"),
              pAccount = param("EXBKACCNT"), pPrint = param("EXCHKPRINT"), pYm = param("EXYRMNTH"),
              pCheckNo = param("EXCHKNO"), pCheckDate = param("EXCHKDATE"), pPrnVw = param("EXCHKPRNVW"),
              pRecn = param("EXCHKRECN"), pVoid = param("EXCHKVOID"), pTotl = param("EXTOTLFLG"),
              pCreated = param("DateCreated"), pUpdated = param("LastUpdate");

    Statement insert = db.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                                      .arg(QLatin1Char('"') + table.name() + QLatin1Char('"'),
                                           cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))));

    std::mt19937 rng(plan.seed);
    std::vector<int> typeWeights;
    for (const auto& t : kExpenseTypes) typeWeights.push_back(t.weight);
    std::discrete_distribution<int> pickType(typeWeights.begin(), typeWeights.end());
    // A household returns to the same shops: a skewed choice among the payees.
    std::geometric_distribution<int> pickPayee(0.02);
    std::discrete_distribution<int> pickAccount({55, 10, 30, 5});
    std::normal_distribution<double> unit(0.0, 1.0);
    std::uniform_int_distribution<int> pickSecond(0, 24 * 3600 - 1);
    std::uniform_int_distribution<int> percent(0, 99);

    const QDate firstDay = kLastDay.addYears(-plan.years).addDays(1);
    const qint64 days = firstDay.daysTo(kLastDay) + 1;

    Transaction tx(db);
    for (int u = 1; u <= plan.users; ++u) {
        const QString user = householdUser(u);
        std::array<int, kAccounts.size()> nextCheck{};
        for (size_t a = 0; a < nextCheck.size(); ++a) nextCheck[a] = 1001 + 500 * int(a);
        for (int n = 1; n <= plan.expensesPerUser; ++n) {
            // Evenly through the years, so that transaction numbers follow the dates.
            const QDate day = firstDay.addDays(qint64(double(n - 1) * double(days) / double(plan.expensesPerUser)));
            const QTime time = QTime(0, 0).addSecs(pickSecond(rng));
            const QString when = day.toString(QStringLiteral("yyyy-MM-dd")) + QLatin1Char(' ') +
                                 time.toString(QStringLiteral("HH:mm:ss"));
            const ExpenseType& type = kExpenseTypes[size_t(pickType(rng))];
            const int payee = pickPayee(rng) % 200;
            const int account = pickAccount(rng);
            const double amount = std::round(type.typical * std::exp(type.spread * unit(rng)) * 100.0) / 100.0;
            const bool check = kAccounts[size_t(account)].writesChecks && percent(rng) < 20;

            insert.bind(pUser, user);
            insert.bind(pTran, QString::number(n).rightJustified(10, QLatin1Char(' ')));
            insert.bind(pType, QString::fromLatin1(type.name));
            insert.bind(pDesc, QString());
            insert.bind(pPayee, payeeName(payee));
            insert.bind(pAmount, amount);
            insert.bind(pBank, QString::fromLatin1(kAccounts[size_t(account)].bank));
            insert.bind(pAccount, QString::fromLatin1(kAccounts[size_t(account)].account));
            insert.bind(pPrint, QStringLiteral("M"));
            insert.bind(pYm, day.toString(QStringLiteral("yyyyMM")));
            insert.bind(pCheckNo, check ? QString::number(nextCheck[size_t(account)]++) : QString());
            insert.bind(pCheckDate, when);
            insert.bind(pPrnVw, false);
            insert.bind(pRecn, day.daysTo(kLastDay) > 45);
            insert.bind(pVoid, false);
            insert.bind(pTotl, false);
            insert.bind(pCreated, when);
            insert.bind(pUpdated, when);
            insert.exec();
            insert.reset();
        }
    }
    tx.commit();
}

void createHousehold(const QString& path, const HouseholdPlan& plan) {
    if (QFileInfo::exists(path))
        throw DbError(DbError::Kind::Misuse, 0, QStringLiteral("household file exists already: %1").arg(path));
    Database db = Database::open(path, CipherKey::passphrase(householdPassword()), Database::Mode::Create);
    // A large page cache while writing: the rows go into many indexes at once.
    db.exec(QStringLiteral("PRAGMA cache_size = -131072"));
    Schema::create(db, Schema::Store::UserDb);
    writeExpenses(db, plan);
    db.close();
}

QString cachedHousehold(const HouseholdPlan& plan) {
    const QString folder = cacheFolder();
    if (!QDir().mkpath(folder))
        throw DbError(DbError::Kind::Generic, 0, QStringLiteral("cannot create %1").arg(folder));
    const QString path = folder + QStringLiteral("/household-u%1-e%2-y%3-s%4-g%5-v%6.mdb")
                                      .arg(plan.users)
                                      .arg(plan.expensesPerUser)
                                      .arg(plan.years)
                                      .arg(plan.seed)
                                      .arg(kGeneratorVersion)
                                      .arg(Schema::version(Schema::Store::UserDb));
    if (QFileInfo::exists(path)) return path;
    // Written under another name and renamed when complete, so an interrupted run leaves no half file
    // under the cached name.
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    QFile::remove(part + QStringLiteral("-journal"));
    createHousehold(part, plan);
    replaceFile(part, path);
    return path;
}

}  // namespace tb::bench
