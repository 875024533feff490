// The investment inquiries on the rules household (TB_HOUSEHOLD_SIZE = T, H or S; T by default): what every
// holding was worth on the last day of the household, grouped by type; the progress of its most recorded
// investment and of its most recorded account over all its years. Before timing, the value on the last day
// is checked against the holdings' latest rows found one holding at a time.

#include "Household.h"

#include "core/inquiries/InvestProgress.h"
#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "storage/DbError.h"
#include "storage/Statement.h"

#include <QCoreApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace tb;

namespace {

// Opens the sized rules household once and reads the investment history's span, its most recorded
// investment and its most recorded account into these globals. It then checks the value on the
// last day before any timing starts. The three benchmarks share g_state and these globals. Each
// iteration builds a fresh inquiry over the state, and only the last iteration's row count becomes
// the counter. g_state must be set before RunSpecifiedBenchmarks and is reset after it, while the
// application object still exists.
std::unique_ptr<AppState> g_state;
// g_lastDay keeps the first eight characters of the largest VHYRMNTHDY, split as year, month and
// day by left(4), mid(4,2) and mid(6,2); for example 20231231 gives 2023, 12 and 31.
QString g_firstYear, g_lastDay, g_investment, g_account;

void BM_ValueOnTheLastDay(benchmark::State& state) {
    qint64 holdings = 0;
    for (auto _ : state) {
        InvestOnDay q(*g_state);
        // A refused compute only marks the run skipped; the loop goes on and the row count is
        // still read from q.
        if (!q.compute({g_lastDay.left(4), g_lastDay.mid(4, 2), g_lastDay.mid(6, 2), InvestDayChoice::Grouping::Type, {}}).ok)
            state.SkipWithError("refused");
        holdings = qint64(q.holdings().rows.size());
    }
    state.counters["holdings"] = double(holdings);
}
BENCHMARK(BM_ValueOnTheLastDay)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InvestmentProgressAllYears(benchmark::State& state) {
    qint64 rows = 0;
    for (auto _ : state) {
        InvestProgress p(*g_state);
        // The range runs from January of the first year to December of the last day's year, so it
        // covers every year in InvestHistory.
        if (!p.compute({g_firstYear, 1, g_lastDay.left(4), 12, g_investment}).ok) state.SkipWithError("refused");
        rows = qint64(p.rows().rows.size());
    }
    state.counters["rows"] = double(rows);
}
BENCHMARK(BM_InvestmentProgressAllYears)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_AccountProgressAllYears(benchmark::State& state) {
    qint64 days = 0;
    for (auto _ : state) {
        AccountProgress p(*g_state);
        if (!p.compute({g_firstYear, 1, g_lastDay.left(4), 12, g_account}).ok) state.SkipWithError("refused");
        days = qint64(p.days().rows.size());
    }
    state.counters["days"] = double(days);
}
BENCHMARK(BM_AccountProgressAllYears)->Unit(benchmark::kMillisecond)->UseRealTime();

// Each holding's latest row on or before the last day, live or archived, looked up one holding at a time.
bool valueAgrees(Database& db) {
    const QString user = g_state->USER_ID;
    double sum = 0;
    Statement holdings = db.prepare(QStringLiteral("SELECT VHACCOUNT, VHNAME FROM InvestHistory WHERE VHUSER = ? UNION "
                                                   "SELECT VHACCOUNT, VHNAME FROM InvestHistArch WHERE VHUSER = ?"));
    holdings.bindAll({user, user});
    while (holdings.step()) {
        // Live and archived rows of one holding up to the last day are merged and the newest date
        // kept; on a tie the live row (a = 0) wins, then the larger ROWID. The statement is
        // prepared again for each holding.
        Statement last = db.prepare(QStringLiteral(
            "SELECT VHAMOUNT FROM (SELECT VHAMOUNT, VHYRMNTHDY, 0 AS a, ROWID AS r FROM InvestHistory WHERE VHUSER = ? AND VHACCOUNT = ? "
            "AND VHNAME = ? AND VHYRMNTHDY <= ? UNION ALL SELECT VHAMOUNT, VHYRMNTHDY, 1, ROWID FROM InvestHistArch WHERE VHUSER = ? "
            "AND VHACCOUNT = ? AND VHNAME = ? AND VHYRMNTHDY <= ?) ORDER BY VHYRMNTHDY DESC, a, r DESC LIMIT 1"));
        // These four values fill the live half of the placeholders and the same four fill the
        // archived half, hence one + one.
        const QVariantList one{user, holdings.text(0), holdings.text(1), g_lastDay};
        last.bindAll(one + one);
        // A holding with no row on or before the last day adds nothing to the sum.
        if (last.step()) sum += last.real(0);
    }
    InvestOnDay q(*g_state);
    if (!q.compute({g_lastDay.left(4), g_lastDay.mid(4, 2), g_lastDay.mid(6, 2), InvestDayChoice::Grouping::Type, {}}).ok) return false;
    std::fprintf(stderr, "value on %s: %lld cents; holding by holding %lld\n", qPrintable(g_lastDay), (long long)q.totalCents(),
                 (long long)std::llround(sum * 100));
    // Both sides are compared in whole cents; a sum of 10.004 becomes 1000.4 and llround gives
    // 1000.
    return q.totalCents() == std::llround(sum * 100);
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // Initialize removes the flags it knows; any argument left over is unknown and ends the run
    // with 1.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        g_state = std::make_unique<AppState>(bench::sizedRulesHousehold());
        bench::signOnHousehold(*g_state);
        std::optional<Database> db = connectUserDatabase(*g_state);
        // A failed open is thrown as a DbError so that it reaches the same handler as other
        // database errors and exits with 1.
        if (!db) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("the household does not open"));
        g_firstYear = db->scalar(QStringLiteral("SELECT MIN(VHYRMNTHDY) FROM InvestHistory")).toString().left(4);
        g_lastDay = db->scalar(QStringLiteral("SELECT MAX(VHYRMNTHDY) FROM InvestHistory")).toString().left(8);
        // These lookups have no VHUSER filter, so the most recorded name and account are counted
        // over every user's rows.
        g_investment = db->scalar(QStringLiteral("SELECT VHNAME FROM InvestHistory GROUP BY VHNAME ORDER BY COUNT(*) DESC LIMIT 1")).toString();
        g_account = db->scalar(QStringLiteral("SELECT VHACCOUNT FROM InvestHistory GROUP BY VHACCOUNT ORDER BY COUNT(*) DESC LIMIT 1")).toString();
        std::fprintf(stderr, "history %s to %s; %s; account %s\n", qPrintable(g_firstYear), qPrintable(g_lastDay), qPrintable(g_investment),
                     qPrintable(g_account));
        if (!valueAgrees(*db)) {
            std::fprintf(stderr, "the value on the last day differs from the holdings' own latest rows\n");
            return 1;
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "cannot prepare the household: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The state is freed here, before the QCoreApplication is destroyed at the end of main.
    g_state.reset();
    return 0;
}
