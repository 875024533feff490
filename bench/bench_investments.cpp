// Investment posting, the summary, the history window, a find and an archive on the rules household (TB_HOUSEHOLD_SIZE = T, H or S; T by default):
// one transaction posted with every derived row and committed, an early transaction of the largest holding
// changed (its whole history played again), the transaction window's rules opened on their newest rows with
// the first screen read, and the summary rebuilt by name and by name/company beside
// the one SQL aggregate over the same latest rows. They run on a copy of the cached household, so the
// cached file stays as generated.

#include "Household.h"
#include "HouseholdInvestments.h"

#include "core/investments/InvestArchive.h"
#include "core/investments/InvestHistoryRules.h"
#include "core/investments/InvestPosting.h"
#include "core/investments/InvstFind.h"
#include "core/investments/InvestTransactStore.h"
#include "core/investments/InvestSummaryUpkeep.h"
#include "core/investments/InvestTransactionRules.h"
#include "core/shell/Asker.h"
#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "storage/DbError.h"
#include "storage/FileReplace.h"
#include "storage/Statement.h"
#include "storage/TableCursor.h"
#include "storage/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <optional>

using namespace tb;

namespace {

std::unique_ptr<AppState> g_state;
std::optional<Database> g_db;
HoldingKey g_largest;
int g_largestRows = 0;
int g_transactions = 0;

void counters(benchmark::State& state) {
    state.counters["transactions"] = double(g_transactions);
    state.counters["holding_rows"] = double(g_largestRows);
}

InvestTransaction purchase(const QString& reason, double quantity) {
    InvestTransaction t;
    t.reason = reason;
    t.account = g_largest.account;
    t.name = g_largest.name;
    t.symbol = QStringLiteral("BENCH");
    t.quantity = quantity;
    t.price = 12.34;
    t.date = QDateTime(QDate(2023, 12, 31), QTime(0, 0));
    return t;
}

// A new transaction of the largest holding, posted and committed, as the transaction window's save does
// (with the money-market move and the bank account that mirrors it when the option is on).
void postNew(benchmark::State& state, const QString& reason, bool moneyMarket) {
    g_state->USEINVSTACCNTMM_FLG = moneyMarket;
    for (auto _ : state) {
        InvestTransaction t = purchase(reason, 3);
        const Outcome o = InvestPosting(*g_db, *g_state).post(t);
        state.PauseTiming();
        if (!o.ok) state.SkipWithError(qPrintable(o.message));
        else if (!InvestPosting(*g_db, *g_state).remove(t.id).ok) state.SkipWithError("not deleted");
        state.ResumeTiming();
    }
    g_state->USEINVSTACCNTMM_FLG = false;
    counters(state);
}
void BM_PostInvestmentPurchase(benchmark::State& state) { postNew(state, QStringLiteral("Purchase"), false); }
BENCHMARK(BM_PostInvestmentPurchase)->Unit(benchmark::kMillisecond)->UseRealTime();
void BM_PostInvestmentSaleWithMoneyMarket(benchmark::State& state) { postNew(state, QStringLiteral("Sell"), true); }
BENCHMARK(BM_PostInvestmentSaleWithMoneyMarket)->Unit(benchmark::kMillisecond)->UseRealTime();

// Deleting the newest transaction of the largest holding, its effect taken back (posted again untimed).
void BM_DeleteInvestment(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        InvestTransaction t = purchase(QStringLiteral("Purchase"), 3);
        if (!InvestPosting(*g_db, *g_state).post(t).ok) state.SkipWithError("not posted");
        state.ResumeTiming();
        if (!InvestPosting(*g_db, *g_state).remove(t.id).ok) state.SkipWithError("not deleted");
    }
    counters(state);
}
BENCHMARK(BM_DeleteInvestment)->Unit(benchmark::kMillisecond)->UseRealTime();

// The worst case of a post: the first purchase of the largest holding changed, so every later row of the
// holding takes new values.
void BM_EditFirstInvestmentOfLargestHolding(benchmark::State& state) {
    const std::vector<InvestTransaction> all = InvestTransactStore::ofHolding(*g_db, g_state->USER_ID, g_largest);
    InvestTransaction first = all.front();
    const double quantity = first.quantity;
    int i = 0;
    for (auto _ : state) {
        first.quantity = quantity + (++i % 2);
        const Outcome o = InvestPosting(*g_db, *g_state).post(first);
        if (!o.ok) state.SkipWithError(qPrintable(o.message));
    }
    first.quantity = quantity;
    InvestPosting(*g_db, *g_state).post(first);
    counters(state);
}
BENCHMARK(BM_EditFirstInvestmentOfLargestHolding)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RebuildSummaryByName(benchmark::State& state) {
    for (auto _ : state) InvestSummaryUpkeep(*g_db, g_state->USER_ID).rebuild(InvestSummaryUpkeep::Order::ByName);
    counters(state);
}
BENCHMARK(BM_RebuildSummaryByName)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_RebuildSummaryByNameCompany(benchmark::State& state) {
    for (auto _ : state) InvestSummaryUpkeep(*g_db, g_state->USER_ID).rebuild(InvestSummaryUpkeep::Order::ByNameCompany);
    InvestSummaryUpkeep(*g_db, g_state->USER_ID).rebuild(InvestSummaryUpkeep::Order::ByName);
    counters(state);
}
BENCHMARK(BM_RebuildSummaryByNameCompany)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick of the rebuild: one aggregate over the same latest rows, read to its end.
void BM_LatestRowsAggregate(benchmark::State& state) {
    for (auto _ : state) {
        Statement st = g_db->prepare(QStringLiteral("SELECT VHNAME, TOTAL(VHPQTY), TOTAL(VHAMOUNT) FROM InvestHistory "
                                                    "WHERE VHUSER = ? AND VHQRYMARK = '*' GROUP BY VHNAME"));
        st.bind(1, g_state->USER_ID);
        int rows = 0;
        while (st.step()) ++rows;
        benchmark::DoNotOptimize(rows);
    }
    counters(state);
}
BENCHMARK(BM_LatestRowsAggregate)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor of every committed save on this disk: one row stamped and committed (the journal written and
// synced, the file synced), nothing read.
void BM_CommitFloor(benchmark::State& state) {
    for (auto _ : state) {
        Transaction tx(*g_db);
        g_db->run(QStringLiteral("UPDATE InvestAccounts SET LastUpdate = ? WHERE ID = (SELECT min(ID) FROM InvestAccounts)"),
                  {QDateTime::currentDateTime().toString(Qt::ISODate)});
        tx.commit();
    }
    counters(state);
}
BENCHMARK(BM_CommitFloor)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_TotalsLine(benchmark::State& state) {
    for (auto _ : state) {
        QString line = InvestSummaryUpkeep::totalsLine(InvestSummaryUpkeep(*g_db, g_state->USER_ID).totals());
        benchmark::DoNotOptimize(line);
    }
    counters(state);
}
BENCHMARK(BM_TotalsLine)->Unit(benchmark::kMillisecond)->UseRealTime();

// The transaction window as it opens: its own connection, the newest rows of the user in number order,
// the type, account and name lists, the labels of the row shown, and the first screen of the grid read.
class QuietAsker final : public Asker {
public:
    void ok(const QString&) override {}
    bool yes(const QString&) override { return false; }
};

void BM_OpenInvestmentWindowOnLastRows(benchmark::State& state) {
    QuietAsker ask;
    constexpr int kScreenRows = 24;
    for (auto _ : state) {
        InvestTransactionRules rules(*g_state, ask);
        if (!rules.open().ok) state.SkipWithError("refused to open");
        const TableCursor* c = rules.cursor();
        if (!c || c->position() != c->count() - 1) {
            state.SkipWithError("not on the last row");
            break;
        }
        for (int p = std::max(0, c->count() - kScreenRows); p < c->count(); ++p)
            for (int col = 0; col < c->table().columnCount(); ++col) {
                QVariant v = c->valueAt(p, col);
                benchmark::DoNotOptimize(v);
            }
        rules.close();
    }
    counters(state);
}
BENCHMARK(BM_OpenInvestmentWindowOnLastRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// The history window as it opens: its own connection, the newest history rows in number order, the
// transactions of the holding shown beside them, and the first screen of both grids read.
void BM_OpenHistoryWindowOnLastRows(benchmark::State& state) {
    QuietAsker ask;
    constexpr int kScreenRows = 24;
    for (auto _ : state) {
        InvestHistoryRules rules(*g_state, ask);
        if (!rules.open().ok) state.SkipWithError("refused to open");
        const TableCursor* c = rules.cursor();
        const TableCursor* beside = rules.holdingTransactions();
        if (!c || c->position() != c->count() - 1 || !beside) {
            state.SkipWithError("not on the last row");
            break;
        }
        for (const TableCursor* shown : {c, beside})
            for (int p = std::max(0, shown->count() - kScreenRows); p < shown->count(); ++p)
                for (int col = 0; col < shown->table().columnCount(); ++col) {
                    QVariant v = shown->valueAt(p, col);
                    benchmark::DoNotOptimize(v);
                }
        rules.close();
    }
    counters(state);
}
BENCHMARK(BM_OpenHistoryWindowOnLastRows)->Unit(benchmark::kMillisecond)->UseRealTime();

// A find by the first letters of a name in the open transaction window: the order changed to names and
// the list moved to the first match (the find window's OK).
void BM_FindTransactionByName(benchmark::State& state) {
    QuietAsker ask;
    InvestTransactionRules rules(*g_state, ask);
    if (!rules.open().ok) state.SkipWithError("refused to open");
    const QString prefix = g_largest.name.left(3);
    for (auto _ : state) {
        bool found = false;
        state.PauseTiming();
        if (!rules.setSort(InvestTransactionRules::Sort::Number).ok) state.SkipWithError("no order");
        state.ResumeTiming();
        rules.findIn(InvstFind::sortIndexOf(FindBy::Name), prefix, &found);
        if (!found) state.SkipWithError("not found");
    }
    rules.close();
    counters(state);
}
BENCHMARK(BM_FindTransactionByName)->Unit(benchmark::kMillisecond)->UseRealTime();

// The archive of the holdings sold out in the household's first ten years, in its one transaction, on a
// fresh copy of the file each time.
void BM_ArchiveTenYears(benchmark::State& state) {
    const QString first = g_db->scalar(QStringLiteral("SELECT min(VRYRMNTHDY) FROM InvestTransact")).toString();
    const QString limit = *InvestArchive::limitKey(QString::number(first.left(4).toInt() + 9), 12);
    const QString path = g_state->databasePath();
    const QString kept = path + QStringLiteral(".before-archive");
    g_db.reset();
    copyFileReplacing(path, kept);
    int moved = 0;
    for (auto _ : state) {
        state.PauseTiming();
        copyFileReplacing(kept, path);
        std::optional<Database> db = connectUserDatabase(*g_state);
        state.ResumeTiming();
        ArchivePlan done;
        const Outcome o = InvestArchive(*db, g_state->USER_ID).archive(limit, &done);
        state.PauseTiming();
        if (!o.ok) state.SkipWithError(qPrintable(o.message));
        moved = done.transactions + done.historyRows;
        db.reset();
        state.ResumeTiming();
    }
    copyFileReplacing(kept, path);
    QFile::remove(kept);
    g_db = connectUserDatabase(*g_state);
    state.counters["rows_moved"] = double(moved);
    counters(state);
}
BENCHMARK(BM_ArchiveTenYears)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    bool known = true;
    const QString size = qEnvironmentVariable("TB_HOUSEHOLD_SIZE", QStringLiteral("T"));
    bench::RulesHouseholdPlan plan = bench::RulesHouseholdPlan::bySize(size, &known);
    if (!known) {
        std::fprintf(stderr, "TB_HOUSEHOLD_SIZE must be T, H or S, not %s\n", qPrintable(size));
        return 1;
    }
    if (const int years = qEnvironmentVariableIntValue("TB_HOUSEHOLD_YEARS"); years > 0) plan.years = years;
    QTemporaryDir copy;
    try {
        bench::RulesHouseholdReport report;
        bool generated = false;
        const QString root = bench::cachedRulesHousehold(plan, &report, &generated);
        if (generated)
            std::fprintf(stderr, "generated %d investment transactions (%d splits, %d transfers, %d renames) in %.1f s\n",
                         report.investments, report.investmentSplits, report.investmentTransfers,
                         report.investmentRenames, report.investmentSeconds);
        const QString user = bench::rulesHouseholdUser();
        QDir().mkpath(copy.filePath(user));
        AppState source(root);
        bench::signOnHousehold(source);
        copyFileReplacing(source.databasePath(), copy.filePath(user) + QLatin1Char('/') + QFileInfo(source.databasePath()).fileName());
        g_state = std::make_unique<AppState>(copy.path());
        bench::signOnHousehold(*g_state);
        g_db = connectUserDatabase(*g_state);
        if (!g_db) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("the copy does not open"));
        g_transactions = g_db->scalar(QStringLiteral("SELECT count(*) FROM InvestTransact")).toInt();
        Statement st = g_db->prepare(QStringLiteral("SELECT VRCOMPANY, VRACCOUNT, VRNAME, count(*) AS n FROM InvestTransact "
                                                    "GROUP BY 1, 2, 3 ORDER BY n DESC LIMIT 1"));
        if (!st.step()) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("the household has no investments"));
        g_largest = {st.text(0), st.text(1), st.text(2)};
        g_largestRows = int(st.int64(3));
        const QStringList problems = bench::checkInvestmentBalances(*g_db, g_state->USER_ID, plan.investments());
        std::fprintf(stderr, "%d investment transactions; largest holding %s / %s with %d; balances %s\n", g_transactions,
                     qPrintable(g_largest.account), qPrintable(g_largest.name), g_largestRows,
                     problems.isEmpty() ? "ok" : qPrintable(problems.join(QStringLiteral("; "))));
    } catch (const DbError& e) {
        std::fprintf(stderr, "cannot prepare the household: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_db.reset();
    g_state.reset();
    return 0;
}
