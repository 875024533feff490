// The income and expense inquiries on the rules household (TB_HOUSEHOLD_SIZE = T, H or S; T by default):
// the month at a glance and the year by month, computed and shown in their windows; the expenses of every
// year broken down by payee, beside a bare GROUP BY over the same rows, the engine's own floor. Before
// timing anything, the inquiries' totals are checked against the rows summed here one by one.

#include "BenchWindows.h"
#include "Household.h"

#include "core/inquiries/IncExpBreakdown.h"
#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "storage/DbError.h"
#include "storage/Statement.h"
#include "ui/inquiries/TQuickMonth1.h"
#include "ui/inquiries/TYearByMonth1.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace tb;

namespace {

std::unique_ptr<AppState> g_state;
QString g_firstYear, g_lastYear;

BreakdownChoice allYears(BreakdownChoice::Grouping g) { return {g_firstYear, 1, g_lastYear, 12, g}; }

void BM_QuickMonthShown(benchmark::State& state) {
    bench::BenchHost host;
    TQuickMonth1 w(*g_state, host);
    w.show();
    w.yearEdit->setText(g_lastYear);
    w.monthList->setCurrentIndex(11);
    for (auto _ : state) w.recompute();
    state.SetLabel(w.yearIncomeEdit->text().toStdString());
}
BENCHMARK(BM_QuickMonthShown)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_YearByMonthShown(benchmark::State& state) {
    bench::BenchHost host;
    TYearByMonth1 w(*g_state, host);
    w.show();
    w.yearList->setCurrentIndex(w.yearList->findText(g_lastYear));
    for (auto _ : state) {
        w.recompute();
        QCoreApplication::processEvents();
    }
}
BENCHMARK(BM_YearByMonthShown)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExpensesByPayeeAllYears(benchmark::State& state) {
    qint64 groups = 0;
    for (auto _ : state) {
        IncExpBreakdown b(*g_state, InquirySide::Expense);
        if (!b.compute(allYears(BreakdownChoice::Grouping::Person)).ok) state.SkipWithError("refused");
        groups = qint64(b.groups().rows.size());
    }
    state.counters["groups"] = double(groups);
}
BENCHMARK(BM_ExpensesByPayeeAllYears)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same sums as bare as the engine does them, one pass over the table as its own shell runs the query:
// the floor the breakdown is measured against.
void BM_BareGroupByPayee(benchmark::State& state) {
    std::optional<Database> db = connectUserDatabase(*g_state);
    for (auto _ : state) {
        Statement st = db->prepare(QStringLiteral("SELECT EXPAYEE, SUM(EXAMOUNT) FROM Expenses GROUP BY EXPAYEE"));
        while (st.step()) benchmark::DoNotOptimize(st.real(1));
    }
}
BENCHMARK(BM_BareGroupByPayee)->Unit(benchmark::kMillisecond)->UseRealTime();

// The expense total by every grouping, and a December's figures, against the rows summed one by one.
bool totalsAgree() {
    std::optional<Database> db = connectUserDatabase(*g_state);
    qint64 all = 0, year = 0, december = 0;
    Statement st = db->prepare(QStringLiteral("SELECT EXYRMNTH, EXAMOUNT, EXTOTLFLG FROM Expenses WHERE EXUSER = ?"));
    st.bindAll({g_state->USER_ID});
    while (st.step()) {
        if (st.int64(2) != 0) continue;
        const qint64 cents = qint64(std::llround(st.real(1) * 100));
        all += cents;
        if (st.text(0).left(4) == g_lastYear) year += cents;
        if (st.text(0) == g_lastYear + QStringLiteral("12")) december += cents;
    }
    for (auto g : {BreakdownChoice::Grouping::Type, BreakdownChoice::Grouping::Person, BreakdownChoice::Grouping::Account}) {
        IncExpBreakdown b(*g_state, InquirySide::Expense);
        if (!b.compute(allYears(g)).ok || b.totalCents() != all) return false;
    }
    QuickMonth q(*g_state);
    if (!q.compute(g_lastYear, 12, false, false).ok) return false;
    YearByMonth y(*g_state);
    if (!y.compute(g_lastYear).ok) return false;
    std::fprintf(stderr, "expenses %lld cents in all, %lld in %s, %lld in its December: quick month %lld/%lld, year %lld\n",
                 (long long)all, (long long)year, qPrintable(g_lastYear), (long long)december, (long long)q.figures().monthExpense,
                 (long long)q.figures().yearExpense, (long long)y.expenseTotal());
    return q.figures().yearExpense == year && q.figures().monthExpense == december && y.expenseTotal() == year;
}

}  // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        g_state = std::make_unique<AppState>(bench::sizedRulesHousehold());
        bench::signOnHousehold(*g_state);
        std::optional<Database> db = connectUserDatabase(*g_state);
        if (!db) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("the household does not open"));
        g_firstYear = db->scalar(QStringLiteral("SELECT MIN(EXYRMNTH) FROM Expenses")).toString().left(4);
        g_lastYear = db->scalar(QStringLiteral("SELECT MAX(EXYRMNTH) FROM Expenses")).toString().left(4);
        if (!totalsAgree()) {
            std::fprintf(stderr, "the inquiries' totals differ from the rows' own sums\n");
            return 1;
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "cannot prepare the household: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_state.reset();
    return 0;
}
