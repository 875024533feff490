// Opening the expense and income windows' rules, the expense window itself, its searches by payee and by
// bank, its First and Last, and scrolling it up to its first row, on a household entered through the rules
// themselves (T = 50,000 incomes and expenses over 20 years by default), after checking that every bank account's balance is its opening balance less its expenses plus
// its incomes' net amounts.
//
// TB_HOUSEHOLD_SIZE = T, H or S picks the size; TB_HOUSEHOLD_YEARS = n keeps that size's yearly rates over
// n years only (a quick run); TB_HOUSEHOLD_SYNC=1 generates with the disk waits of ordinary saves. The household is generated once into the benchmarks' cache folder.

#include "BenchWindows.h"
#include "Household.h"

#include "core/incexp/ExpMain.h"
#include "core/incexp/ExpTrnFind.h"
#include "core/incexp/IncMain.h"
#include "core/shell/AppState.h"
#include "storage/DbError.h"
#include "ui/incexp/TExpMain1.h"

#include <QApplication>
#include <QLineEdit>
#include <QPixmap>

#include <benchmark/benchmark.h>

#include <array>
#include <cstdio>
#include <memory>

using namespace tb;

namespace {

constexpr int kScreenRows = 30;  // what a grid shows at once

bench::RulesHouseholdPlan g_plan;
std::unique_ptr<AppState> g_state;
bool g_balancesOk = false;

// The rows a grid shows from `from` on.
void readScreen(benchmark::State& state, const TableCursor* c, int from, const char* const* columns, int n) {
    if (!c) {
        state.SkipWithError("no rows");
        return;
    }
    for (int p = std::max(0, from); p < std::min(c->count(), from + kScreenRows); ++p)
        for (int i = 0; i < n; ++i) {
            QVariant v = c->valueAt(p, c->table().require(QString::fromLatin1(columns[i])));
            benchmark::DoNotOptimize(v);
        }
}

void readLastScreen(benchmark::State& state, const TableCursor* c, const char* const* columns, int n) {
    readScreen(state, c, c ? c->count() - kScreenRows : 0, columns, n);
    if (c && c->position() != c->count() - 1) state.SkipWithError("not on the last row");
}

void counters(benchmark::State& state, int rows) {
    state.counters["rows"] = double(rows);
    state.counters["balances_ok"] = g_balancesOk ? 1.0 : 0.0;
}

// As the expense window's show runs them: connect, open in number order, the next number and the lists,
// the first row, then (first paint, past fifty rows) the last, and the last screen read.
void BM_OpenExpenseRulesOnHousehold(benchmark::State& state) {
    static const char* const shown[] = {"EXTRAN", "EXTYPE", "EXPAYEE", "EXAMOUNT", "EXBKBANK", "EXBKACCNT", "EXCHKNO",
                                        "EXCHKDATE"};
    bench::SilentAsker ask;
    for (auto _ : state) {
        ExpMain rules(*g_state, ask);
        rules.open();
        rules.firstPaint();
        readLastScreen(state, rules.cursor(), shown, int(std::size(shown)));
    }
    counters(state, g_plan.expenses());
}
BENCHMARK(BM_OpenExpenseRulesOnHousehold)->Unit(benchmark::kMillisecond)->UseRealTime();

// As the income window's show runs them: connect, open in number order, the lists, the last row (fifty
// incomes or more) with its distribution lines, and the last screen read.
void BM_OpenIncomeRulesOnHousehold(benchmark::State& state) {
    static const char* const shown[] = {"INTRAN", "INTYPE", "INPAYER", "INAMOUNT", "INNETAMT", "INBANK", "INBKACCNT",
                                        "INCHKNO", "INCHKDATE"};
    bench::SilentAsker ask;
    for (auto _ : state) {
        IncMain rules(*g_state, ask);
        rules.open();
        readLastScreen(state, rules.cursor(), shown, int(std::size(shown)));
    }
    counters(state, g_plan.incomes());
}
BENCHMARK(BM_OpenIncomeRulesOnHousehold)->Unit(benchmark::kMillisecond)->UseRealTime();

// The expense window itself: shown, laid out, first painted (which keeps it on the last row), painted again
// on the last rows, closed.
void BM_ShowExpenseWindowOnHousehold(benchmark::State& state) {
    bench::SilentAsker ask;
    bench::BenchHost host;
    TExpMain1 w(*g_state, host, nullptr);
    w.setAsker(&ask);
    QString last;
    for (auto _ : state) {
        w.show();
        QPixmap first = w.grab();
        QCoreApplication::processEvents();
        QPixmap shot = w.grab();
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(shot);
        if (last.isEmpty()) last = w.numberEdit->text();
        if (w.numberEdit->text() != last || last.toInt() < g_plan.expenses()) state.SkipWithError("not on the last row");
        w.close();
        QCoreApplication::processEvents();
    }
    counters(state, g_plan.expenses());
}
BENCHMARK(BM_ShowExpenseWindowOnHousehold)->Unit(benchmark::kMillisecond)->UseRealTime();

// The user scrolling the expense grid up to the first expense: blocks read back as the grid asks for them.
void BM_ScrollExpensesToFirstOnHousehold(benchmark::State& state) {
    bench::SilentAsker ask;
    int blocks = 0;
    for (auto _ : state) {
        ExpMain rules(*g_state, ask);
        rules.open();
        TableCursor* c = rules.cursor();
        blocks = 0;
        while (c->hasRowsBefore()) {
            c->fetchBefore(std::max(512, c->count()));  // as the grid's model asks
            ++blocks;
        }
        if (c->count() != g_plan.expenses()) state.SkipWithError("not every expense was read");
    }
    state.counters["blocks"] = double(blocks);
    counters(state, g_plan.expenses());
}
BENCHMARK(BM_ScrollExpensesToFirstOnHousehold)->Unit(benchmark::kMillisecond)->UseRealTime();

// A search from the number order, as the search window runs it on the open expense window: the window
// reorders by the searched column and moves to the first row beginning with the text, then shows it.
void searchOnHousehold(benchmark::State& state, ExpTrnFind::Choice choice, const char* column,
                       const std::array<QString, 3>& texts) {
    static const char* const shown[] = {"EXTRAN", "EXPAYEE", "EXAMOUNT", "EXBKBANK", "EXCHKDATE"};
    bench::SilentAsker ask;
    ExpMain rules(*g_state, ask);
    rules.open();
    rules.firstPaint();
    ExpTrnFind find(rules);
    find.choice = choice;
    const QString col = QString::fromLatin1(column);
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rules.setSort(ExpMain::Sort::Number);
        rules.firstPaint();
        const QString text = texts[size_t(i++ % 3)];
        find.payer = find.bank = text;
        state.ResumeTiming();
        if (!find.search().ok) state.SkipWithError("search refused");
        const TableCursor* c = rules.cursor();
        readScreen(state, c, c->position(), shown, int(std::size(shown)));
        if (!c->text(col).startsWith(text)) state.SkipWithError("nothing found");
    }
    counters(state, g_plan.expenses());
}

void BM_SearchByPayeeOnHousehold(benchmark::State& state) {
    searchOnHousehold(state, ExpTrnFind::Choice::Payer, "EXPAYEE",
                      {QStringLiteral("Harbor"), QStringLiteral("Willow"), QStringLiteral("Cedar G")});
}
BENCHMARK(BM_SearchByPayeeOnHousehold)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchByBankOnHousehold(benchmark::State& state) {
    searchOnHousehold(state, ExpTrnFind::Choice::Bank, "EXBKBANK",
                      {QStringLiteral("Summit"), QStringLiteral("Lakeside"), QStringLiteral("First H")});
}
BENCHMARK(BM_SearchByBankOnHousehold)->Unit(benchmark::kMillisecond)->UseRealTime();

// The navigator's First on the expense window as it opened (on its newest rows), then the first screen
// shown; and Last from there, with the last screen shown. Each run starts from a freshly opened window.
void goToEnd(benchmark::State& state, bool first) {
    static const char* const shown[] = {"EXTRAN", "EXPAYEE", "EXAMOUNT", "EXBKBANK", "EXCHKDATE"};
    bench::SilentAsker ask;
    std::unique_ptr<ExpMain> rules;
    for (auto _ : state) {
        state.PauseTiming();
        rules.reset();
        rules = std::make_unique<ExpMain>(*g_state, ask);
        rules->open();
        rules->firstPaint();
        if (!first) rules->navigate(ExpMain::Move::First);
        state.ResumeTiming();
        rules->navigate(first ? ExpMain::Move::First : ExpMain::Move::Last);
        const TableCursor* c = rules->cursor();
        readScreen(state, c, first ? 0 : c->count() - kScreenRows, shown, int(std::size(shown)));
        if (first ? (c->position() != 0 || c->hasRowsBefore()) : c->position() != c->count() - 1) {
            state.SkipWithError("not on the end row");
            break;
        }
    }
    counters(state, g_plan.expenses());
}

void BM_FirstExpenseOnHousehold(benchmark::State& state) { goToEnd(state, true); }
// A fixed number of runs: each one first opens a window (and for Last goes to the first row), untimed.
BENCHMARK(BM_FirstExpenseOnHousehold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

void BM_LastExpenseAfterFirstOnHousehold(benchmark::State& state) { goToEnd(state, false); }
BENCHMARK(BM_LastExpenseAfterFirstOnHousehold)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(50);

}  // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    bool known = true;
    const QString size = qEnvironmentVariable("TB_HOUSEHOLD_SIZE", QStringLiteral("T"));
    g_plan = bench::RulesHouseholdPlan::bySize(size, &known);
    if (!known) {
        std::fprintf(stderr, "TB_HOUSEHOLD_SIZE must be T, H or S, not %s\n", qPrintable(size));
        return 1;
    }
    if (const int years = qEnvironmentVariableIntValue("TB_HOUSEHOLD_YEARS"); years > 0) g_plan.years = years;
    // Every save waits for the disk, as in the program (only the generation time changes, not the rows).
    if (qEnvironmentVariableIntValue("TB_HOUSEHOLD_SYNC") > 0) g_plan.fastWrites = false;

    try {
        bench::RulesHouseholdReport report;
        bool generated = false;
        const QString root = bench::cachedRulesHousehold(g_plan, &report, &generated);
        if (generated) {
            const double rows = double(report.expenses + report.incomes);
            std::fprintf(stderr,
                         "generated %d expenses and %d incomes (%d distribution lines%s) through the rules in %.1f s: "
                         "setup %.2f s, expenses %.3f s per 1,000, incomes %.3f s per 1,000, all %.3f s per 1,000\n",
                         report.expenses, report.incomes, report.distributionLines,
                         report.investmentsFound ? "" : ", no investments to distribute over",
                         report.setupSeconds + report.expenseSeconds + report.incomeSeconds, report.setupSeconds,
                         report.expenses ? report.expenseSeconds * 1000.0 / report.expenses : 0.0,
                         report.incomes ? report.incomeSeconds * 1000.0 / report.incomes : 0.0,
                         rows > 0 ? (report.expenseSeconds + report.incomeSeconds) * 1000.0 / rows : 0.0);
            std::fprintf(stderr, "posted %d investment transactions (%d splits, %d transfers, %d renames) in %.1f s\n",
                         report.investments, report.investmentSplits, report.investmentTransfers,
                         report.investmentRenames, report.investmentSeconds);
        }
        g_state = std::make_unique<AppState>(root);
        bench::signOnHousehold(*g_state);
        g_state->databaseKey();  // derived once per sign-on, as the program does
        const bench::BalanceCheck check = bench::checkHouseholdBalances(*g_state, g_plan);
        g_balancesOk = check.ok();
        std::fprintf(stderr, "balances_ok: %d of %d accounts\n", check.matching, check.accounts);
        for (const QString& p : check.problems) std::fprintf(stderr, "  %s\n", qPrintable(p));
    } catch (const DbError& e) {
        std::fprintf(stderr, "cannot prepare the household: %s\n", e.what());
        return 1;
    }

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_state.reset();
    return g_balancesOk ? 0 : 2;
}
