// The CSV export on the rules household (TB_HOUSEHOLD_SIZE = T, H or S; T by default): every income and
// expense of the household's twenty years with all their columns written to a file, in each of the five
// orders, beside the engine's own shell (sqlcipher, `.mode csv`) writing the same rows in transaction-number
// order from the same file, keyed with the same derived key, as the floor. The export only reads, so it runs
// on the cached household itself; the files go to a temporary folder. Before timing, the file is checked to
// hold one line per row plus its two header lines, and each order's query plan is printed (the big sorts
// should read an index of the user, not scan the table).

#include "Household.h"

#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/utilities/CsvExport.h"
#include "storage/CipherKey.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <QCoreApplication>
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
std::unique_ptr<QTemporaryDir> g_dir;
int g_firstYear = 0, g_lastYear = 0;
qint64 g_rows = 0;

QStringList allColumns(CsvExport::Section s) {
    const QString table = CsvExport::tableOf(s);
    QStringList out;
    const QStringList columns = CsvExport::columnsOf(s);
    for (int c = 1; c < columns.size(); ++c) out << table + u'.' + columns[c];  // the row number is no field
    return out;
}

CsvChoice everything(CsvSort sort) {
    return {g_state->USER_ID, g_firstYear, 1, g_lastYear, 12, allColumns(CsvExport::Income) + allColumns(CsvExport::Expenses), sort};
}

const char* sortName(CsvSort s) {
    switch (s) {
    case CsvSort::Number: return "number";
    case CsvSort::Date: return "date";
    case CsvSort::PayerPayee: return "payer/payee";
    case CsvSort::Table: return "amount";
    case CsvSort::Account: return "account";
    }
    return "?";
}

void BM_CsvIncomeExpensesAllColumns(benchmark::State& state) {
    const CsvSort sort = CsvSort(state.range(0));
    std::optional<Database> db = connectUserDatabase(*g_state);
    if (!db) {
        state.SkipWithError("the household does not open");
        return;
    }
    const QString path = g_dir->filePath(QStringLiteral("export.csv"));
    for (auto _ : state) {
        const Outcome o = writeCsvFile(*db, everything(sort), path, [](int, int) { return true; });
        if (!o.ok) state.SkipWithError(qPrintable(o.message));
    }
    state.SetLabel(sortName(sort));
    state.counters["rows"] = double(g_rows);
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["rows/s"] = benchmark::Counter(double(g_rows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_CsvIncomeExpensesAllColumns)->DenseRange(0, 4)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine's shell writing the same rows (transaction-number order) as CSV: start, key, two queries, out.
void BM_SqlcipherShellCsv(benchmark::State& state) {
    const QString path = g_dir->filePath(QStringLiteral("shell.csv"));
    QByteArray script = "PRAGMA key = \"" + g_state->databaseKey().engineKey() + "\";\n";
    script += ".parameter init\n.parameter set @user \"'" + g_state->USER_ID.toUtf8() + "'\"\n";
    script += ".parameter set @from \"'" + QByteArray::number(g_firstYear) + "01'\"\n";
    script += ".parameter set @to \"'" + QByteArray::number(g_lastYear) + "12'\"\n";
    script += ".headers on\n.mode csv\n.output " + path.toUtf8() + "\n";
    const struct {
        const char *table, *user, *period, *order;
    } sections[] = {{"Income", "INUSER", "INCKYRMNTH", "INTRAN"}, {"Expenses", "EXUSER", "EXYRMNTH", "EXTRAN"}};
    for (const auto& s : sections) {
        const TableDef& t = Schema::table(QString::fromLatin1(s.table));
        QStringList cols = t.names();
        cols.removeFirst();
        for (QString& c : cols) c = t.quoted(c);
        script += QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = @user AND %4 >= @from AND %4 <= @to ORDER BY %5, %6;\n")
                      .arg(cols.join(QStringLiteral(", ")), t.name(), t.quoted(QString::fromLatin1(s.user)),
                           t.quoted(QString::fromLatin1(s.period)), t.quoted(QString::fromLatin1(s.order)), t.quoted(QStringLiteral("ID")))
                      .toUtf8();
    }
    script += ".output stdout\n.quit\n";
    for (auto _ : state) {
        QProcess shell;
        shell.start(QStringLiteral("/usr/bin/sqlcipher"), {g_state->databasePath()});
        if (!shell.waitForStarted()) {
            state.SkipWithError("sqlcipher does not start");
            return;
        }
        shell.write(script);
        shell.closeWriteChannel();
        shell.waitForFinished(-1);
        if (shell.exitCode() != 0 || !shell.readAllStandardError().isEmpty()) state.SkipWithError("sqlcipher failed");
    }
    state.counters["rows"] = double(g_rows);
    state.counters["MB"] = double(QFileInfo(path).size()) / 1e6;
    state.counters["rows/s"] = benchmark::Counter(double(g_rows), benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK(BM_SqlcipherShellCsv)->Unit(benchmark::kMillisecond)->UseRealTime();

void printPlans(Database& db) {
    const struct {
        const char *table, *user, *period;
        const char* orders[5];
    } sections[] = {
        {"Income", "INUSER", "INCKYRMNTH",
         {"INTRAN", "INCKYRMNTH, INTRAN", "INPAYER, INTRAN", "INAMOUNT, INTRAN", "INBANK, INBKACCNT, INTRAN"}},
        {"Expenses", "EXUSER", "EXYRMNTH",
         {"EXTRAN", "EXYRMNTH, EXTRAN", "EXPAYEE, EXTRAN", "EXAMOUNT, EXTRAN", "EXBKBANK, EXBKACCNT, EXTRAN"}},
    };
    for (const auto& s : sections)
        for (int o = 0; o < 5; ++o) {
            const TableDef& t = Schema::table(QString::fromLatin1(s.table));
            QStringList order;
            for (const QString& c : QString::fromLatin1(s.orders[o]).split(QStringLiteral(", "))) order << t.quoted(c);
            order << t.quoted(QStringLiteral("ID"));
            Statement plan = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM \"%1\" WHERE %2 = ? AND %3 >= ? AND %3 <= ? ORDER BY %4")
                                            .arg(t.name(), t.quoted(QString::fromLatin1(s.user)),
                                                 t.quoted(QString::fromLatin1(s.period)), order.join(QStringLiteral(", "))));
            plan.bindAll({g_state->USER_ID, QStringLiteral("000000"), QStringLiteral("999999")});
            QStringList steps;
            while (plan.step()) steps << plan.text(3);
            std::fprintf(stderr, "%-8s by %-12s %s\n", s.table, sortName(CsvSort(o)), qPrintable(steps.join(QStringLiteral("; "))));
        }
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        g_state = std::make_unique<AppState>(bench::sizedRulesHousehold());
        bench::signOnHousehold(*g_state);
        g_dir = std::make_unique<QTemporaryDir>();
        std::optional<Database> db = connectUserDatabase(*g_state);
        if (!db) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("the household does not open"));
        const QVariantList user{g_state->USER_ID};
        g_firstYear = db->scalar(QStringLiteral("SELECT MIN(EXYRMNTH) FROM Expenses WHERE EXUSER = ?"), user).toString().left(4).toInt();
        g_lastYear = db->scalar(QStringLiteral("SELECT MAX(EXYRMNTH) FROM Expenses WHERE EXUSER = ?"), user).toString().left(4).toInt();
        g_rows = db->scalar(QStringLiteral("SELECT count(*) FROM Income WHERE INUSER = ?"), user).toLongLong() +
                 db->scalar(QStringLiteral("SELECT count(*) FROM Expenses WHERE EXUSER = ?"), user).toLongLong();
        std::fprintf(stderr, "%lld incomes and expenses, %d to %d\n", g_rows, g_firstYear, g_lastYear);
        printPlans(*db);
        // The file holds every row and the two sections' header lines (no text of the household holds a line break).
        const QString path = g_dir->filePath(QStringLiteral("check.csv"));
        const Outcome o = writeCsvFile(*db, everything(CsvSort::Number), path, {});
        QFile f(path);
        if (!o.ok || !f.open(QIODevice::ReadOnly) || f.readAll().count("\r\n") != g_rows + 2) {
            std::fprintf(stderr, "the CSV file does not hold every row: %s\n", qPrintable(o.message));
            return 1;
        }
    } catch (const DbError& e) {
        std::fprintf(stderr, "cannot prepare the household: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_dir.reset();
    g_state.reset();
    return 0;
}
