// The balance sheet on a user with 200 bank accounts (one in ten closed) and 50 investment accounts of
// twelve holdings each (with their older history rows): what a show costs — connecting, every investment
// account recalculated and committed, both lists and their totals read — what OK costs on the open
// connection, and the printed report's lines.
#include "core/inquiries/BalanceSheet.h"
#include "core/shell/AppState.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tb;

namespace {

struct Household {
    QTemporaryDir dir;
    AppState state{dir.path()};
    Household() {
        state.USER_ID = QStringLiteral("bench");
        state.PASSWORD = QStringLiteral("secret");
        QDir().mkpath(dir.path() + QStringLiteral("/bench"));
        Database db = Database::open(state.databasePath(), CipherKey::passphrase(state.PASSWORD), Database::Mode::Create);
        Schema::create(db, Schema::Store::UserDb);
        Transaction tx(db);
        for (int i = 0; i < 200; ++i)
            db.run(QStringLiteral("INSERT INTO BankAccounts (BKUSER, BKBANK, BKACCNT, BKTYPE, BKBALNCE, BKSTATUS, BKCRTDATE) "
                                  "VALUES ('bench', ?, ?, '2', ?, ?, '2015-06-01 00:00:00')"),
                   {QStringLiteral("Bank %1").arg(i % 20), QString::number(100000 + i), 100.0 + i * 0.37, i % 10 ? "A" : "C"});
        for (int a = 0; a < 50; ++a) {
            const QString account = QStringLiteral("BR-%1").arg(a, 3, 10, QLatin1Char('0'));
            db.run(QStringLiteral("INSERT INTO InvestAccounts (VAUSER, VACOMPANY, VAACCOUNT, VABALNCE, VAMNYMKBALC, VASTATUS, "
                                  "VATYPE, VASTRDATE) VALUES ('bench', ?, ?, 0, ?, 'A', 'P', '2012-01-03 00:00:00')"),
                   {QStringLiteral("Brokerage %1").arg(a % 7), account, 250.0 + a});
            for (int h = 0; h < 12; ++h)
                for (int row = 0; row < 4; ++row)  // three older rows and the latest, marked
                    db.run(QStringLiteral("INSERT INTO InvestHistory (VHUSER, VHACCOUNT, VHNAME, VHYRMNTHDY, VHAMOUNT, VHQRYMARK) "
                                          "VALUES ('bench', ?, ?, ?, ?, ?)"),
                           {account, QStringLiteral("Fund %1").arg(h), QStringLiteral("2020%101").arg(row + 1, 2, 10, QLatin1Char('0')),
                            1000.0 + h * 10.01 + row, row == 3 ? QVariant(QStringLiteral("*")) : QVariant()});
        }
        tx.commit();
        state.databaseKey();  // derived once per sign-on, as the program does
    }
};

Household& household() {
    static Household h;
    return h;
}

void check(benchmark::State& st, const Outcome& o, const BalanceSheet& sheet) {
    if (!o.ok) st.SkipWithError(qPrintable(o.message));
    if (sheet.bankAccounts().rows.size() != 180 || sheet.investAccounts().rows.size() != 50)
        st.SkipWithError("the lists are not the household's");
}

// The window shown: connected, recalculated, listed and totalled.
void BM_BalanceSheetShow(benchmark::State& st) {
    Household& h = household();
    for (auto _ : st) {
        BalanceSheet sheet(h.state);
        const Outcome o = sheet.display();
        check(st, o, sheet);
        benchmark::DoNotOptimize(sheet.investTotalText());
    }
}
BENCHMARK(BM_BalanceSheetShow)->Unit(benchmark::kMillisecond)->UseRealTime();

// OK clicked in the open window.
void BM_BalanceSheetOk(benchmark::State& st) {
    Household& h = household();
    BalanceSheet sheet(h.state);
    sheet.display();
    for (auto _ : st) {
        const Outcome o = sheet.display();
        check(st, o, sheet);
        benchmark::DoNotOptimize(sheet.bankTotalText());
    }
}
BENCHMARK(BM_BalanceSheetOk)->Unit(benchmark::kMillisecond)->UseRealTime();

// The printed balance sheet's lines from the lists shown.
void BM_BalanceSheetLines(benchmark::State& st) {
    Household& h = household();
    BalanceSheet sheet(h.state);
    sheet.display();
    for (auto _ : st) benchmark::DoNotOptimize(sheet.lines());
}
BENCHMARK(BM_BalanceSheetLines)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
