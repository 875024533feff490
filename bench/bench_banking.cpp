// Opening the banking and payer windows' rules on a user with 200 bank accounts, 200 cards and 2,000
// payers and payees, and reading the first screen of rows.
#include "core/banking/BankMain.h"
#include "core/banking/CredCard.h"
#include "core/contacts/PayRee.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace tb;

namespace {

struct SilentAsker final : Asker {
    void ok(const QString&) override {}
    bool yes(const QString&) override { return false; }
};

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
        for (int i = 0; i < 200; ++i) {
            db.run(QStringLiteral("INSERT INTO BankAccounts (BKUSER, BKBANK, BKACCNT, BKTYPE, BKBALNCE, BKSTATUS) "
                                  "VALUES ('bench', ?, ?, '2', 100.0, ?)"),
                   {QStringLiteral("Bank %1").arg(i % 20), QString::number(100000 + i), i % 10 ? "A" : "C"});
            db.run(QStringLiteral("INSERT INTO CreditCards (CRUSER, CRBANK, CREDCDNAME, CREDCARDNO, CRBALNCE) "
                                  "VALUES ('bench', 'Card Bank', ?, ?, 0)"),
                   {QStringLiteral("Card %1").arg(i), QString::number(4000000 + i)});
        }
        for (int i = 0; i < 2000; ++i)
            db.run(QStringLiteral("INSERT INTO PayerPayee (PYUSER, PYPAYTYPE, PYPAYNAME) VALUES ('bench', ?, ?)"),
                   {QString::number(i % 3), QStringLiteral("Payee %1").arg(i, 4, 10, QLatin1Char('0'))});
        tx.commit();
        state.databaseKey();  // derived once per sign-on, as the program does
    }
};

Household& household() {
    static Household h;
    return h;
}

template <typename Rules>
void openAndRead(benchmark::State& st) {
    Household& h = household();
    SilentAsker ask;
    for (auto _ : st) {
        Rules rules(h.state, ask);
        rules.open();
        TableCursor* c = rules.cursor();
        int n = 0;
        for (int i = 0; c && i < std::min(50, c->count()); ++i) n += c->valueAt(i, 2).isValid();
        benchmark::DoNotOptimize(n);
        rules.close();
    }
}

void BM_BankAccountsOpen(benchmark::State& st) {
    openAndRead<BankMain>(st);
}
BENCHMARK(BM_BankAccountsOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_CreditCardsOpen(benchmark::State& st) {
    openAndRead<CredCard>(st);
}
BENCHMARK(BM_CreditCardsOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PayerPayeeOpen(benchmark::State& st) {
    openAndRead<PayRee>(st);
}
BENCHMARK(BM_PayerPayeeOpen)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
