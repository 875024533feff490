// A backup of the rules household's database (TB_HOUSEHOLD_SIZE = T, H or S; T by default) against the system's own
// `cp` of the same file, and `cp` followed by `sync` of the copy (as durable as the backup's copy, which is flushed to
// the disk before it counts): the copy alone (read through the open connection while a read transaction holds
// writers off), and the whole backup (the copy, its proof — key, page check, integrity check, the program's tables — and
// its rename into place). Before timing, a backup is checked to be the database byte for byte.

#include "Household.h"

#include "core/shell/AppState.h"
#include "core/utilities/DatabaseCopies.h"
#include "storage/Database.h"
#include "storage/DbError.h"
#include "storage/Snapshot.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

using namespace tb;

namespace {

std::unique_ptr<AppState> g_state;
std::unique_ptr<QTemporaryDir> g_out;
CipherKey g_key;

QByteArray digestOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

void BM_CpCommand(benchmark::State& state) {
    const QString target = g_out->filePath(QStringLiteral("cp.mdb"));
    for (auto _ : state) {
        QFile::remove(target);
        if (QProcess::execute(QStringLiteral("cp"), {g_state->databasePath(), target}) != 0) state.SkipWithError("cp failed");
    }
    state.counters["MB"] = double(QFileInfo(g_state->databasePath()).size()) / 1e6;
}
BENCHMARK(BM_CpCommand)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same copy made durable as the backup makes its copy (flushed to the disk before it counts).
void BM_CpThenSync(benchmark::State& state) {
    const QString target = g_out->filePath(QStringLiteral("cp.mdb"));
    for (auto _ : state) {
        QFile::remove(target);
        if (QProcess::execute(QStringLiteral("cp"), {g_state->databasePath(), target}) != 0 ||
            QProcess::execute(QStringLiteral("sync"), {target}) != 0)
            state.SkipWithError("cp failed");
    }
}
BENCHMARK(BM_CpThenSync)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BackupCopyOnly(benchmark::State& state) {
    const QString target = g_out->filePath(QStringLiteral("Tallybrook.MDB"));
    for (auto _ : state) {
        Database db = Database::open(g_state->databasePath(), g_key, Database::Mode::ReadOnly);
        const QString tmp = snapshotBeside(db, target);
        QFile::remove(tmp);
    }
}
BENCHMARK(BM_BackupCopyOnly)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_BackupWithProof(benchmark::State& state) {
    const QString target = g_out->filePath(QStringLiteral("Tallybrook.MDB"));
    for (auto _ : state) {
        if (!snapshotDatabase(g_state->databasePath(), g_key, target, [](int, int) { return true; }).ok) state.SkipWithError("refused");
    }
}
BENCHMARK(BM_BackupWithProof)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        g_state = std::make_unique<AppState>(bench::sizedRulesHousehold());
        bench::signOnHousehold(*g_state);
        g_key = g_state->databaseKey();
        g_out = std::make_unique<QTemporaryDir>();
        const QString target = g_out->filePath(QStringLiteral("Tallybrook.MDB"));
        const Outcome o = snapshotDatabase(g_state->databasePath(), g_key, target, [](int, int) { return true; });
        if (!o.ok || digestOf(target) != digestOf(g_state->databasePath())) {
            std::fprintf(stderr, "the backup is not the database byte for byte: %s\n", qPrintable(o.message));
            return 1;
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "cannot prepare the household: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_out.reset();
    g_state.reset();
    return 0;
}
