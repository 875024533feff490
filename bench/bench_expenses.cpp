// Speed of expense entry on a user with many expenses (28,000 and 112,000 rows, keyed files): opening the
// expense window's rules and the window itself on the last rows (well under 100 ms, and about the same for
// both sizes), saving one expense with its bank balance, committed (under 20 ms), and the search by payee
// (under 50 ms).

#include "BenchWindows.h"
#include "Household.h"

#include "core/incexp/ExpMain.h"
#include "core/incexp/ExpTrnFind.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"
#include "ui/incexp/TExpMain1.h"

#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <memory>

using namespace tb;

namespace {

constexpr int kSmall = 28000;
constexpr int kLarge = 112000;
constexpr int kScreenRows = 30;  // what the grid shows at once

// One signed-on user's keyed database holding `rows` expenses, with his accounts, payees and types.
struct House {
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<AppState> state;
};
std::map<int, House> g_houses;

House& house(int rows) { return g_houses.at(rows); }

void generate(int rows) {
    House h;
    h.dir = std::make_unique<QTemporaryDir>();
    h.state = std::make_unique<AppState>(h.dir->path());
    AppState& s = *h.state;
    s.USER_ID = bench::householdUser(1);
    s.PASSWORD = bench::householdPassword();
    s.CURR_ADDRBOOK = QStringLiteral("*HOME");
    QDir().mkpath(s.userFolder());
    {
        Database db = Database::open(s.databasePath(), CipherKey::passphrase(s.PASSWORD), Database::Mode::Create);
        db.exec(QStringLiteral("PRAGMA cache_size = -131072"));
        Schema::create(db, Schema::Store::UserDb);
        bench::HouseholdPlan plan;
        plan.users = 1;
        plan.expensesPerUser = rows;
        bench::writeExpenses(db, plan);
        // The lists the window reads: the accounts, payees and types the generated rows name.
        Transaction tx(db);
        db.run(QStringLiteral("INSERT INTO BankAccounts (BKUSER, BKBOOKID, BKBANK, BKACCNT, BKTYPE, BKBALNCE, BKSTATUS) "
                              "SELECT DISTINCT EXUSER, '*FINANCE', EXBKBANK, EXBKACCNT, '2', 1.0e9, 'A' FROM Expenses"));
        db.run(QStringLiteral("INSERT INTO PayerPayee (PYUSER, PYBOOKID, PYPAYTYPE, PYPAYNAME) "
                              "SELECT DISTINCT EXUSER, '*SHOPS', '1', EXPAYEE FROM Expenses"));
        db.run(QStringLiteral("INSERT INTO ExpenseType (ETTYPE, ETMAXAMT, ETTOTLFLG) SELECT DISTINCT EXTYPE, 0, 0 FROM Expenses"));
        db.run(QStringLiteral("INSERT INTO InvestAccounts (VAUSER, VAMONYMK, VAMNYMKBALC) "
                              "SELECT DISTINCT EXUSER, EXBKACCNT, 0 FROM Expenses"));
        tx.commit();
    }
    // The key is derived once per sign-on; the windows then open with it at once.
    s.databaseKey();
    g_houses.emplace(rows, std::move(h));
}

// Reads what the grid shows of the last screen of rows.
void readLastScreen(benchmark::State& state, const TableCursor& c) {
    static const char* const shown[] = {"EXTRAN", "EXTYPE", "EXPAYEE", "EXAMOUNT", "EXBKBANK", "EXBKACCNT", "EXCHKNO",
                                        "EXCHKDATE"};
    for (int p = std::max(0, c.count() - kScreenRows); p < c.count(); ++p)
        for (const char* col : shown) {
            QVariant v = c.valueAt(p, c.table().require(QString::fromLatin1(col)));
            benchmark::DoNotOptimize(v);
        }
    if (c.position() != c.count() - 1) state.SkipWithError("not on the last row");
}

// The rules as the window's show runs them: connect, open in number order, read the next number and the
// four lists, show the first row, then (first paint, past fifty rows) the last one, and read the last screen.
void BM_OpenExpenseRules(benchmark::State& state) {
    House& h = house(int(state.range(0)));
    bench::SilentAsker ask(true);
    for (auto _ : state) {
        ExpMain rules(*h.state, ask);
        rules.open();
        rules.firstPaint();
        readLastScreen(state, *rules.cursor());
    }
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_OpenExpenseRules)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

// The window: shown, laid out, first painted (which moves it to the last row), painted again on the last
// rows, closed.
void BM_ShowExpenseWindow(benchmark::State& state) {
    House& h = house(int(state.range(0)));
    bench::SilentAsker ask(true);
    bench::BenchHost host;
    TExpMain1 w(*h.state, host, nullptr);
    w.setAsker(&ask);
    const QString last = QString::number(state.range(0));
    for (auto _ : state) {
        w.show();
        QPixmap first = w.grab();  // the first paint
        QCoreApplication::processEvents();
        QPixmap shot = w.grab();  // the last rows
        benchmark::DoNotOptimize(first);
        benchmark::DoNotOptimize(shot);
        if (w.numberEdit->text() != last) state.SkipWithError("the window is not on the last row");
        w.close();
        QCoreApplication::processEvents();
    }
    state.counters["rows"] = double(state.range(0));
}
BENCHMARK(BM_ShowExpenseWindow)->Arg(kSmall)->Arg(kLarge)->Unit(benchmark::kMillisecond)->UseRealTime();

// The search by payee from the number order: the window reorders and moves to the first matching row.
void BM_SearchByPayee(benchmark::State& state) {
    House& h = house(kLarge);
    bench::SilentAsker ask(true);
    ExpMain rules(*h.state, ask);
    rules.open();
    ExpTrnFind find(rules);
    find.choice = ExpTrnFind::Choice::Payer;
    const QString prefixes[] = {QStringLiteral("Harbor"), QStringLiteral("Willow Ser"), QStringLiteral("Acorn M")};
    int i = 0;
    for (auto _ : state) {
        state.PauseTiming();
        rules.setSort(ExpMain::Sort::Number);
        find.payer = prefixes[i++ % 3];
        state.ResumeTiming();
        if (!find.search().ok) state.SkipWithError("search refused");
        if (!rules.cursor()->text(QStringLiteral("EXPAYEE")).startsWith(find.payer))
            state.SkipWithError("no payee found");
    }
}
BENCHMARK(BM_SearchByPayee)->Unit(benchmark::kMillisecond)->UseRealTime();

// One new expense entered and saved: the row and its account's balance (and, with the money-market option,
// the investment side) written and committed together. Runs last: it adds rows.
void BM_SaveExpense(benchmark::State& state) {
    House& h = house(kLarge);
    h.state->USEINVSTACCNTMM_FLG = state.range(0) != 0;
    bench::SilentAsker ask(true);
    ExpMain rules(*h.state, ask);
    rules.open();
    rules.firstPaint();
    for (auto _ : state) {
        rules.newRow();
        rules.pickAccount(0);
        rules.setPayeeFree(false);
        rules.pickPayee(3);
        rules.setField(QStringLiteral("EXAMOUNT"), QStringLiteral("12.34"));
        const Outcome o = rules.save();
        if (!o.ok) state.SkipWithError(qPrintable(o.message));
    }
    h.state->USEINVSTACCNTMM_FLG = false;
    state.counters["moneyMarket"] = double(state.range(0));
}
BENCHMARK(BM_SaveExpense)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        generate(kSmall);
        generate(kLarge);
    } catch (const DbError& e) {
        std::fprintf(stderr, "cannot prepare the expenses: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_houses.clear();
    return 0;
}
