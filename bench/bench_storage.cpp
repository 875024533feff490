// Speed of the storage layer on a generated household: opening a keyed file, and what a window's cursor
// does on a user with 100,000 expenses (open, reorder, jump to the end, save one edit), plus the memory an
// open cursor holds.

#include "Household.h"

#include "storage/CipherKey.h"
#include "storage/Database.h"
#include "storage/DbError.h"
#include "storage/FileReplace.h"
#include "storage/TableCursor.h"
#include "storage/Transaction.h"

#include <QElapsedTimer>
#include <QFile>

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <optional>

using namespace tb;

namespace {

const QString kExpenses = QStringLiteral("Expenses");
const QString kOrderByTran = QStringLiteral("EXUSER;EXTRAN");
const QString kOrderByPayee = QStringLiteral("EXUSER;EXPAYEE;EXYRMNTH");

// Set up once in main() before any benchmark runs.
struct Setup {
    bench::HouseholdPlan plan;
    QString path;     // the cached household; never written by the benchmarks
    QString scratch;  // a copy of it that the editing benchmarks write to (made when first needed)
    CipherKey rawKey;
    QString user;     // the user whose rows the cursors show (the middle one of three)
};
Setup g;

Database openRaw(const QString& path) { return Database::open(path, g.rawKey); }

Filter userFilter() { return {{QStringLiteral("EXUSER"), FilterOp::Eq, g.user}}; }

// Reads the columns a grid row shows.
void readRow(const TableCursor& c, int position) {
    static const int cols[] = {
        c.table().require(QStringLiteral("EXTRAN")),   c.table().require(QStringLiteral("EXCHKDATE")),
        c.table().require(QStringLiteral("EXPAYEE")),  c.table().require(QStringLiteral("EXTYPE")),
        c.table().require(QStringLiteral("EXAMOUNT")),
    };
    for (int col : cols) {
        QVariant v = c.valueAt(position, col);
        benchmark::DoNotOptimize(v);
    }
}

// Resident set size of this process in bytes.
double residentBytes() {
    std::ifstream statm("/proc/self/statm");
    long size = 0, resident = 0;
    statm >> size >> resident;
    return double(resident) * double(sysconf(_SC_PAGESIZE));
}

constexpr double kMB = 1024.0 * 1024.0;

// Counts the statements a connection runs while it lives, to tell how many round trips an operation makes.
class StatementCounter final {
public:
    explicit StatementCounter(Database& db) : m_db(db.handle()) {
        sqlite3_trace_v2(m_db, SQLITE_TRACE_STMT, &StatementCounter::onTrace, this);
    }
    ~StatementCounter() { sqlite3_trace_v2(m_db, 0, nullptr, nullptr); }
    StatementCounter(const StatementCounter&) = delete;
    StatementCounter& operator=(const StatementCounter&) = delete;
    qint64 count() const { return m_count; }

private:
    static int onTrace(unsigned, void* self, void*, void*) {
        ++static_cast<StatementCounter*>(self)->m_count;
        return 0;
    }
    sqlite3* m_db;
    qint64 m_count = 0;
};

// --- Opening a connection ------------------------------------------------------------------------------

// The first connection of a sign-on: the key is derived from the password, then the file opened with it.
void BM_OpenFirstConnection(benchmark::State& state) {
    for (auto _ : state) {
        const CipherKey key = CipherKey::deriveForFile(g.path, bench::householdPassword());
        Database db = Database::open(g.path, key);
        benchmark::DoNotOptimize(db.handle());
    }
}
BENCHMARK(BM_OpenFirstConnection)->Unit(benchmark::kMillisecond)->UseRealTime();

// The derivation alone, as the program does it once per sign-on.
void BM_DeriveKey(benchmark::State& state) {
    for (auto _ : state) {
        const CipherKey key = CipherKey::deriveForFile(g.path, bench::householdPassword());
        benchmark::DoNotOptimize(key.kind());
    }
}
BENCHMARK(BM_DeriveKey)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every further connection of the sign-on: the derived key is reused.
void BM_OpenWithRawKey(benchmark::State& state) {
    for (auto _ : state) {
        Database db = openRaw(g.path);
        benchmark::DoNotOptimize(db.handle());
    }
}
BENCHMARK(BM_OpenWithRawKey)->Unit(benchmark::kMillisecond)->UseRealTime();

// What every connection would cost if the engine derived the key from the password each time.
void BM_OpenWithPassphrase(benchmark::State& state) {
    const CipherKey key = CipherKey::passphrase(bench::householdPassword());
    for (auto _ : state) {
        Database db = Database::open(g.path, key);
        benchmark::DoNotOptimize(db.handle());
    }
}
BENCHMARK(BM_OpenWithPassphrase)->Unit(benchmark::kMillisecond)->UseRealTime();

// --- The cursor --------------------------------------------------------------------------------------------

// A window opening on the user's expenses and painting its first 50 rows. With fresh:1 every iteration
// also opens its own connection (raw key, cold page cache), as a newly opened window does. cache_MB sets
// the connection's page cache (0: the engine's default of about 2 MB).
void BM_CursorOpenFirst50(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    const qint64 cacheMB = state.range(1);
    auto connect = [&] {
        Database db = openRaw(g.path);
        if (cacheMB > 0) db.exec(QStringLiteral("PRAGMA cache_size = -%1").arg(cacheMB * 1024));
        return db;
    };
    std::optional<Database> shared;
    if (!fresh) shared.emplace(connect());
    qint64 statements = 0;
    for (auto _ : state) {
        std::optional<Database> own;
        if (fresh) own.emplace(connect());
        Database& db = fresh ? *own : *shared;
        StatementCounter counter(db);
        TableCursor c(db, kExpenses);
        c.open(userFilter(), kOrderByTran);
        for (int p = 0; p < 50; ++p) readRow(c, p);
        statements += counter.count();
        if (c.count() != g.plan.expensesPerUser) {
            state.SkipWithError("unexpected row count");
            break;
        }
    }
    state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CursorOpenFirst50)
    ->ArgNames({"fresh", "cache_MB"})
    ->Args({0, 0})
    ->Args({1, 0})
    ->Args({0, 16})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Changing the order by payee and back, keeping the current row.
void BM_CursorReorder(benchmark::State& state) {
    Database db = openRaw(g.path);
    TableCursor c(db, kExpenses);
    c.open(userFilter(), kOrderByTran);
    c.moveTo(c.count() / 3);
    double toPayee = 0, back = 0;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        c.setOrder(kOrderByPayee);
        toPayee += double(t.nsecsElapsed());
        t.start();
        c.setOrder(kOrderByTran);
        back += double(t.nsecsElapsed());
    }
    const double n = double(state.iterations());
    state.counters["to_payee_ms"] = toPayee / n / 1e6;
    state.counters["back_ms"] = back / n / 1e6;
}
BENCHMARK(BM_CursorReorder)->Unit(benchmark::kMillisecond)->UseRealTime();

// Jumping to the end of a freshly opened cursor and painting the last 50 rows.
void BM_CursorLast50(benchmark::State& state) {
    Database db = openRaw(g.path);
    for (auto _ : state) {
        state.PauseTiming();
        auto c = std::make_unique<TableCursor>(db, kExpenses);
        c->open(userFilter(), kOrderByTran);
        state.ResumeTiming();
        c->last();
        const int end = c->position();
        for (int p = end; p > end - 50; --p) readRow(*c, p);
        state.PauseTiming();
        c.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CursorLast50)->Unit(benchmark::kMillisecond)->UseRealTime();

// Saving one edited amount: edit, post and commit as one event. With fresh:1 the cursor has just been
// opened (nothing around the row read yet); with fresh:0 the same cursor saves again and again.
void BM_CursorPostEdit(benchmark::State& state) {
    const bool fresh = state.range(0) != 0;
    static const bool copied = [] {
        QFile::remove(g.scratch + QStringLiteral("-journal"));
        copyFileReplacing(g.path, g.scratch);
        return true;
    }();
    benchmark::DoNotOptimize(copied);
    Database db = openRaw(g.scratch);
    const int position = g.plan.expensesPerUser / 2;
    std::unique_ptr<TableCursor> c;
    auto reopen = [&] {
        c = std::make_unique<TableCursor>(db, kExpenses);
        c->open(userFilter(), kOrderByTran);
        c->moveTo(position);
        readRow(*c, position);  // the row on screen
    };
    reopen();
    const double original = c->number(QStringLiteral("EXAMOUNT"));
    qint64 n = 0;
    qint64 statements = 0;
    for (auto _ : state) {
        if (fresh) {
            state.PauseTiming();
            reopen();
            state.ResumeTiming();
        }
        StatementCounter counter(db);
        Transaction tx(db);
        c->edit();
        c->setValue(QStringLiteral("EXAMOUNT"), original + double(++n % 2) / 100.0);
        if (!c->post()) {
            state.SkipWithError("post refused");
            break;
        }
        tx.commit();
        statements += counter.count();
        if (c->position() != position) {
            state.SkipWithError("the edited row moved");
            break;
        }
    }
    state.counters["statements"] = benchmark::Counter(double(statements), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_CursorPostEdit)->ArgName("fresh")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// Memory held by an open cursor: resident set and heap growth across opening it (on a new connection, so
// the engine's page cache filled by the open is counted) and after reading every row once.
void BM_CursorMemory(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        malloc_trim(0);  // freed memory kept by the allocator would hide the growth
        const double rssBefore = residentBytes();
        const size_t heapBefore = mallinfo2().uordblks;
        state.ResumeTiming();
        Database db = openRaw(g.path);
        TableCursor c(db, kExpenses);
        c.open(userFilter(), kOrderByTran);
        for (int p = 0; p < 50; ++p) readRow(c, p);
        state.PauseTiming();
        const double rssOpen = residentBytes();
        const size_t heapOpen = mallinfo2().uordblks;
        for (int p = 0; p < c.count(); ++p) readRow(c, p);
        const double rssScrolled = residentBytes();
        const size_t heapScrolled = mallinfo2().uordblks;
        state.counters["rss_growth_MB"] = (rssOpen - rssBefore) / kMB;
        state.counters["heap_growth_MB"] = double(heapOpen - heapBefore) / kMB;
        state.counters["rss_after_scroll_MB"] = (rssScrolled - rssBefore) / kMB;
        state.counters["heap_after_scroll_MB"] = double(heapScrolled - heapBefore) / kMB;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_CursorMemory)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        g.plan = bench::HouseholdPlan{};
        QElapsedTimer t;
        t.start();
        g.path = bench::cachedHousehold(g.plan);
        std::fprintf(stderr, "household: %s (%.1f s)\n", qPrintable(g.path), double(t.elapsed()) / 1000.0);
        g.scratch = g.path + QStringLiteral(".scratch");
        g.rawKey = CipherKey::deriveForFile(g.path, bench::householdPassword());
        g.user = bench::householdUser((g.plan.users + 1) / 2);
    } catch (const DbError& e) {
        std::fprintf(stderr, "cannot prepare the household: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    QFile::remove(g.scratch);
    QFile::remove(g.scratch + QStringLiteral("-journal"));
    return 0;
}
