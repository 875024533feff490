// The printed reports on the rules household (TB_HOUSEHOLD_SIZE = T, H or S; T by default): the yearly
// income and expense report of one year computed as lines, the twenty years of it written as a PDF through
// the paint routine the preview and the printer use, and the expense summary of twenty years. The peak
// memory of the process is reported beside the PDF (peak_rss_mb). Reports only read, so they run on the
// cached household itself. Beside them, a run of 500 checks printed to a PDF, and each of the five investment
// reports over the household's twenty years written as a PDF. Before timing, the investment reports' totals
// are checked against sums found independently, row by row or holding by holding.

#include "Household.h"

#include "core/banking/CheckRun.h"
#include "core/investments/AverageCost.h"
#include "core/reports/IncExpReports.h"
#include "core/reports/InvestReports.h"
#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "storage/CipherKey.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"
#include "storage/Transaction.h"
#include "ui/shell/TReportPreview.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <memory>

using namespace tb;

namespace {

std::unique_ptr<AppState> g_state;
QString g_firstYear, g_lastYear;
QString g_mostRecorded;  // the investment with the most history rows

double peakRssMb() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return double(usage.ru_maxrss) / 1024.0;
}

ReportChoice years(const QString& from, const QString& to, int sort = 0, bool detail = true) {
    return {from, 1, to, 12, sort, detail};
}

void BM_YearlyReportOneYearLines(benchmark::State& state) {
    size_t lines = 0;
    for (auto _ : state) {
        YearlyReport report(*g_state);
        if (!report.prepare(years(g_lastYear, g_lastYear)).ok) state.SkipWithError("nothing to print");
        lines = report.lines().size();
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_YearlyReportOneYearLines)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ExpenseSummaryTwentyYearsLines(benchmark::State& state) {
    size_t lines = 0;
    for (auto _ : state) {
        ExpenseReport report(*g_state);
        if (!report.prepare(years(g_firstYear, g_lastYear, ExpenseReport::ByPayee, false)).ok) state.SkipWithError("nothing");
        lines = report.lines().size();
    }
    state.counters["lines"] = double(lines);
}
BENCHMARK(BM_ExpenseSummaryTwentyYearsLines)->Unit(benchmark::kMillisecond)->UseRealTime();

// Every income and expense of the household's years, one line each, as a PDF.
void BM_YearlyReportAllYearsPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("yearly.pdf"));
    qint64 rows = 0;
    for (auto _ : state) {
        YearlyReport report(*g_state);
        if (!report.prepare(years(g_firstYear, g_lastYear)).ok) state.SkipWithError("nothing to print");
        rows = report.rowCount();
        const Outcome out = saveReportPdf(report.job({QDate::currentDate(), QTime::currentTime(), g_state->USER_ID}, 8), path);
        if (!out.ok) state.SkipWithError(qPrintable(out.message));
    }
    state.counters["rows"] = double(rows);
    state.counters["pdf_mb"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_YearlyReportAllYearsPdf)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);

// 500 checks waiting on one account of a user of their own, two to a page, printed as a trial run (which
// marks nothing, so every iteration prints the same run) to a PDF.
void BM_PrintFiveHundredChecksPdf(benchmark::State& state) {
    QTemporaryDir dir;
    AppState user(dir.path());
    user.USER_ID = QStringLiteral("bench");
    user.PASSWORD = QStringLiteral("secret");
    QDir().mkpath(dir.filePath(QStringLiteral("bench")));
    {
        Database db = Database::open(user.databasePath(), CipherKey::passphrase(user.PASSWORD), Database::Mode::Create);
        Schema::create(db, Schema::Store::UserDb);
        Transaction tx(db);
        saveCheckLayout(db, user.USER_ID, {}, QStringLiteral("Bench Bank"), QStringLiteral("100"), CheckLayout::fresh());
        for (int i = 0; i < 500; ++i)
            db.run(QStringLiteral("INSERT INTO Expenses (EXUSER, EXTRAN, EXBKACCNT, EXYRMNTH, EXCHKPRINT, EXAMOUNT, EXPAYEE, EXDESC) "
                                  "VALUES ('bench', ?, '100', '202401', 'A', ?, ?, 'Monthly bill')"),
                   {QString::number(i + 1), 12.34 * (i + 1), QStringLiteral("Payee number %1").arg(i)});
        tx.commit();
    }
    const QString path = dir.filePath(QStringLiteral("checks.pdf"));
    for (auto _ : state) {
        BankPChk run(user);
        BankPChk::Choice choice;
        choice.fromYear = choice.toYear = QStringLiteral("2024");
        choice.fromMonth = QStringLiteral("01");
        choice.toMonth = QStringLiteral("12");
        choice.firstNumber = QStringLiteral("1001");
        if (!run.openFor(QStringLiteral("Bench Bank"), QStringLiteral("100"), {}).ok || !run.prepare(choice, 8).ok)
            state.SkipWithError("the run does not prepare");
        const Outcome out = saveReportPdf(run.job(), path);
        if (!out.ok) state.SkipWithError(qPrintable(out.message));
    }
    state.counters["pdf_mb"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
}
BENCHMARK(BM_PrintFiveHundredChecksPdf)->Unit(benchmark::kMillisecond)->UseRealTime();

// The investment reports over every year of the household (the summary has no range; the account history of
// one account takes the first account; the history of one investment the most recorded one), as PDFs.
void BM_InvestReportAllYearsPdf(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("invest.pdf"));
    qint64 rows = 0;
    for (auto _ : state) {
        std::unique_ptr<MonthReport> report;
        ReportChoice choice = years(g_firstYear, g_lastYear);
        switch (state.range(0)) {
        case 0:
            report = std::make_unique<InvestSummaryReport>(*g_state);
            choice.checked = true;
            break;
        case 1: report = std::make_unique<InvestAccountHistoryReport>(*g_state, InvestAccountHistoryReport::Mode::AllAccounts); break;
        case 2: report = std::make_unique<CapitalGainReport>(*g_state, CapitalGainReport::Mode::CapitalGain); break;
        case 3:
            report = std::make_unique<ProgressHistoryReport>(*g_state);
            choice.entry = g_mostRecorded;
            break;
        default: report = std::make_unique<SoldArchiveReport>(*g_state); break;
        }
        const Outcome prepared = report->prepare(choice);
        if (!prepared.ok) {
            state.SkipWithError(qPrintable(prepared.message));
            break;
        }
        rows = report->rowCount();
        const Outcome out = saveReportPdf(report->job({QDate::currentDate(), QTime::currentTime(), g_state->USER_ID}, 8), path);
        if (!out.ok) state.SkipWithError(qPrintable(out.message));
    }
    state.counters["rows"] = double(rows);
    state.counters["pdf_mb"] = double(QFileInfo(path).size()) / (1024.0 * 1024.0);
    state.counters["peak_rss_mb"] = peakRssMb();
}
BENCHMARK(BM_InvestReportAllYearsPdf)
    ->ArgName("report")
    ->DenseRange(0, 4)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

// The amount a report prints beside `label` (the first such line), in cents; nothing when it has none.
std::optional<qint64> printedCents(MonthReport& report, const QString& label, int amountIndex = 1) {
    for (const ReportLine& line : report.lines()) {
        if (line.texts.size() <= size_t(amountIndex) || !line.texts.front().text.startsWith(label)) continue;
        QString t = line.texts[size_t(amountIndex)].text;
        const bool negative = t.startsWith(QLatin1Char('-'));
        t.remove(QRegularExpression(QStringLiteral("[^0-9]")));
        return negative ? -t.toLongLong() : t.toLongLong();
    }
    return std::nullopt;
}

bool agrees(const char* what, std::optional<qint64> printed, qint64 independent) {
    std::fprintf(stderr, "%s: printed %lld cents, found independently %lld\n", what, printed ? (long long)*printed : -1LL,
                 (long long)independent);
    return printed && *printed == independent;
}

// The investment reports' totals against sums found another way: the summary's rows added one by one; the
// accounts' values at the end holding by holding; the sales and their gains sale by sale from the history
// rows before and after each; the history of the most recorded investment against the transaction window's
// average cost of each holding.
bool investReportsAgree(Database& db) {
    const QString user = g_state->USER_ID;
    const ReportChoice all = years(g_firstYear, g_lastYear);
    const QString lastDay = g_lastYear + QStringLiteral("1299");
    bool ok = true;

    InvestSummaryReport summary(*g_state);
    double held = 0;
    Statement rows = db.prepare(QStringLiteral("SELECT VSAMOUNT FROM InvestSummary WHERE VSUSER = ?"));
    rows.bindAll({user});
    while (rows.step()) held += rows.real(0);
    ok &= summary.prepare({}).ok && agrees("summary total", printedCents(summary, QStringLiteral("$"), 0), std::llround(held * 100));

    InvestAccountHistoryReport history(*g_state, InvestAccountHistoryReport::Mode::AllAccounts);
    double value = 0;
    Statement holdings = db.prepare(QStringLiteral("SELECT VHACCOUNT, VHNAME FROM InvestHistory WHERE VHUSER = ? UNION "
                                                   "SELECT VHACCOUNT, VHNAME FROM InvestHistArch WHERE VHUSER = ?"));
    holdings.bindAll({user, user});
    while (holdings.step()) {
        Statement last = db.prepare(QStringLiteral(
            "SELECT VHAMOUNT FROM (SELECT VHAMOUNT, VHYRMNTHDY, VHTRAN FROM InvestHistory WHERE VHUSER = ? AND VHACCOUNT = ? AND VHNAME = ? "
            "AND VHYRMNTHDY <= ? UNION ALL SELECT VHAMOUNT, VHYRMNTHDY, VHTRAN FROM InvestHistArch WHERE VHUSER = ? AND VHACCOUNT = ? "
            "AND VHNAME = ? AND VHYRMNTHDY <= ?) ORDER BY VHYRMNTHDY DESC, VHTRAN DESC LIMIT 1"));
        const QVariantList one{user, holdings.text(0), holdings.text(1), lastDay};
        last.bindAll(one + one);
        if (last.step()) value += last.real(0);
    }
    // Each account's value is rounded once, so the holdings' sum may differ from their total by a cent per account.
    const std::optional<qint64> printedValue = history.prepare(all).ok ? printedCents(history, QStringLiteral("Total Value")) : std::nullopt;
    const qint64 accounts = db.scalar(QStringLiteral("SELECT COUNT(DISTINCT VAACCOUNT) FROM InvestAccounts WHERE VAUSER = ?"), {user}).toLongLong();
    std::fprintf(stderr, "account values: printed %lld cents, holding by holding %lld (within a cent for each of %lld accounts)\n",
                 printedValue ? (long long)*printedValue : -1LL, (long long)std::llround(value * 100), (long long)accounts);
    ok &= printedValue && std::llabs(*printedValue - std::llround(value * 100)) <= accounts;

    CapitalGainReport gains(*g_state, CapitalGainReport::Mode::CapitalGain);
    qint64 sold = 0, gain = 0;
    for (const auto& [t, h] : {std::pair{"InvestTransact", "InvestHistory"}, std::pair{"InvestTranArch", "InvestHistArch"}}) {
        Statement sales = db.prepare(QStringLiteral("SELECT VRAMOUNT, VRCOMMSION, VRTRANTYPE, VRHISTTRAN, VRCOMPANY, VRACCOUNT, VRNAME "
                                                    "FROM %1 WHERE VRUSER = ? AND VRYRMNTHDY >= ? AND VRYRMNTHDY <= ? "
                                                    "AND VRTRANTYPE IN ('Sell', 'Transfer From')").arg(QLatin1String(t)));
        sales.bindAll({user, g_firstYear + QStringLiteral("0100"), lastDay});
        while (sales.step()) {
            const qint64 amount = std::llround(sales.real(0) * 100), commission = std::llround(sales.real(1) * 100);
            sold += amount;
            if (sales.text(2) != QStringLiteral("Sell")) continue;
            Statement own = db.prepare(QStringLiteral("SELECT VHAMOUNT, VHYRMNTHDY, VHTRAN FROM %1 WHERE VHUSER = ? AND VHTRAN = ? AND "
                                                      "VHCOMPANY = ? AND VHACCOUNT = ? AND VHNAME = ?").arg(QLatin1String(h)));
            own.bindAll({user, sales.text(3), sales.text(4), sales.text(5), sales.text(6)});
            if (!own.step()) continue;
            Statement before = db.prepare(QStringLiteral("SELECT VHAMOUNT FROM %1 WHERE VHUSER = ? AND VHCOMPANY = ? AND VHACCOUNT = ? "
                                                         "AND VHNAME = ? AND VHTRANTYPE <> 'Chart' AND (VHYRMNTHDY < ? OR (VHYRMNTHDY = ? AND VHTRAN < ?)) "
                                                         "ORDER BY VHYRMNTHDY DESC, VHTRAN DESC LIMIT 1").arg(QLatin1String(h)));
            before.bindAll({user, sales.text(4), sales.text(5), sales.text(6), own.text(1), own.text(1), own.text(2)});
            if (!before.step()) continue;
            gain += -amount - commission - std::llround((before.real(0) - own.real(0)) * 100);
        }
    }
    const bool prepared = gains.prepare(all).ok;
    ok &= prepared && agrees("total sold", printedCents(gains, QStringLiteral("Total Sold")), sold);
    ok &= prepared && agrees("total gain or loss", printedCents(gains, QStringLiteral("Total Gain/Loss")), gain);

    ProgressHistoryReport progress(*g_state);
    ReportChoice one = all;
    one.entry = g_mostRecorded;
    if (progress.prepare(one).ok) {
        // The last account block's cost against the transaction window's average cost of that holding.
        std::vector<ReportLine> lines = progress.lines();
        QString account;
        for (const ReportLine& line : lines)
            if (line.texts.front().text.startsWith(QStringLiteral("Account: "))) account = line.texts.front().text.mid(9);
        const QString company = db.scalar(QStringLiteral("SELECT VHCOMPANY FROM InvestHistory WHERE VHUSER = ? AND VHACCOUNT = ? AND VHNAME = ? LIMIT 1"),
                                          {user, account, g_mostRecorded}).toString();
        const std::optional<double> average = AverageCost::ComputeAverageCost(db, user, {company, account, g_mostRecorded});
        const QString printed = lines.back().texts.size() > 2 ? lines.back().texts[2].text : QString();
        std::fprintf(stderr, "average cost of %s in %s: printed %s, the transaction window's %s\n", qPrintable(g_mostRecorded),
                     qPrintable(account), qPrintable(printed), average ? qPrintable(reportDollars(*average)) : "none");
        ok &= average ? printed == reportDollars(*average) : printed.isEmpty();
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    try {
        g_state = std::make_unique<AppState>(bench::sizedRulesHousehold());
        bench::signOnHousehold(*g_state);
        std::optional<Database> db = connectUserDatabase(*g_state);
        if (!db) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("the household does not open"));
        const QString first = db->scalar(QStringLiteral("SELECT MIN(EXYRMNTH) FROM Expenses")).toString();
        const QString last = db->scalar(QStringLiteral("SELECT MAX(EXYRMNTH) FROM Expenses")).toString();
        g_mostRecorded = db->scalar(QStringLiteral("SELECT VHNAME FROM InvestHistory GROUP BY VHNAME ORDER BY COUNT(*) DESC LIMIT 1")).toString();
        g_firstYear = first.left(4);
        g_lastYear = last.left(4);
        std::fprintf(stderr, "expenses from %s to %s; peak before %.0f MB\n", qPrintable(first), qPrintable(last), peakRssMb());
        if (!investReportsAgree(*db)) {
            std::fprintf(stderr, "the investment reports disagree with the sums found independently\n");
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
