// Opening the banking and payer windows' rules on a user with 200 bank accounts, 200 cards and 2,000
// payers and payees, and reading the first screen of rows. Then, on a copy of the rules household
// (TB_HOUSEHOLD_SIZE = T, H or S; T by default), what one click of the banking windows costs, each committed:
// a check voided, a void taken back, a check reconciled (with the outstanding total read again) and a
// transfer (with the list of transfers read again), on the checking account with the most checks.
#include "Household.h"

#include "core/banking/BankMain.h"
#include "core/banking/BankRecn.h"
#include "core/banking/BankTran.h"
#include "core/banking/BankVoid.h"
#include "core/banking/CredCard.h"
#include "core/contacts/PayRee.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "storage/DbError.h"
#include "storage/FileReplace.h"
#include "storage/Schema.h"
#include "storage/Statement.h"
#include "storage/Transaction.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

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

// ---- One click of the banking windows on the rules household ----

struct ChecksHousehold {
    QTemporaryDir copy;
    std::unique_ptr<AppState> state;
    QString bank, account;  // the account with the most checks
    QString other;          // another account of the household, for transfers
    int expenses = 0, checks = 0;
    bool ready = false;
};

// Made on first use, so that the benchmarks above never generate a household.
ChecksHousehold& checksHousehold() {
    static ChecksHousehold h;
    if (h.ready) return h;
    const QString root = bench::sizedRulesHousehold();
    // A copy, so that the cached household stays as generated.
    AppState source(root);
    bench::signOnHousehold(source);
    const QString user = bench::rulesHouseholdUser();
    QDir().mkpath(h.copy.filePath(user));
    copyFileReplacing(source.databasePath(),
                      h.copy.filePath(user) + QLatin1Char('/') + QFileInfo(source.databasePath()).fileName());
    h.state = std::make_unique<AppState>(h.copy.path());
    bench::signOnHousehold(*h.state);
    Database db = Database::open(h.state->databasePath(), h.state->databaseKey());
    Statement st = db.prepare(QStringLiteral("SELECT EXBKBANK, EXBKACCNT, count(*) FROM Expenses WHERE EXUSER = ? AND "
                                             "EXCHKPRINT > 'A' GROUP BY 1, 2 ORDER BY 3 DESC LIMIT 1"));
    st.bind(1, h.state->USER_ID);
    if (!st.step()) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("the household writes no checks"));
    h.bank = st.text(0);
    h.account = st.text(1);
    h.checks = int(st.int64(2));
    h.expenses = db.scalar(QStringLiteral("SELECT count(*) FROM Expenses WHERE EXUSER = ? AND EXBKACCNT = ?"),
                           {h.state->USER_ID, h.account})
                     .toInt();
    h.other = db.scalar(QStringLiteral("SELECT BKACCNT FROM BankAccounts WHERE BKUSER = ? AND BKACCNT <> ? AND "
                                       "BKSTATUS = 'A' ORDER BY BKBALNCE DESC LIMIT 1"),
                        {h.state->USER_ID, h.account})
                  .toString();
    std::fprintf(stderr, "account %s: %d expenses, %d checks; transfers with %s\n", qPrintable(h.account), h.expenses,
                 h.checks, qPrintable(h.other));
    h.ready = true;
    return h;
}

// The household, or the benchmark skipped with why it could not be prepared.
ChecksHousehold* householdFor(benchmark::State& st) {
    try {
        return &checksHousehold();
    } catch (const DbError& e) {
        st.SkipWithError(e.what());
        return nullptr;
    }
}

void counters(benchmark::State& st, const ChecksHousehold& h) {
    st.counters["expenses"] = double(h.expenses);
    st.counters["checks"] = double(h.checks);
}

// The void window open on the account, standing on an expense in the middle of its list.
void clickVoid(benchmark::State& st, bool timeTheVoid) {
    ChecksHousehold* prepared = householdFor(st);
    if (!prepared) return;
    ChecksHousehold& h = *prepared;
    SilentAsker ask;
    BankVoid rules(*h.state, ask);
    rules.setAccount(h.bank, h.account);
    if (!rules.open().ok || !rules.cursor() || rules.cursor()->isEmpty()) {
        st.SkipWithError("the void window has no rows");
        return;
    }
    rules.moveTo(rules.cursor()->count() / 2);
    for (auto _ : st) {
        // Each pass voids and takes the void back, one of the two timed.
        if (!timeTheVoid) st.PauseTiming();
        const Outcome voided = rules.toggleVoid();
        if (!timeTheVoid) st.ResumeTiming();
        if (timeTheVoid) st.PauseTiming();
        const Outcome back = rules.toggleVoid();
        if (timeTheVoid) st.ResumeTiming();
        if (!voided.ok || !back.ok) {
            st.SkipWithError(qPrintable(voided.ok ? back.message : voided.message));
            break;
        }
    }
    rules.close();
    counters(st, h);
}

void BM_VoidCheck(benchmark::State& st) { clickVoid(st, true); }
BENCHMARK(BM_VoidCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_UnvoidCheck(benchmark::State& st) { clickVoid(st, false); }
BENCHMARK(BM_UnvoidCheck)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reconciliation window open on the account: a check in the middle marked or unmarked, the total read
// again and the next check current.
void BM_ReconciliationClick(benchmark::State& st) {
    ChecksHousehold* prepared = householdFor(st);
    if (!prepared) return;
    ChecksHousehold& h = *prepared;
    SilentAsker ask;
    BankRecn rules(*h.state, ask);
    rules.setAccount(h.bank, h.account);
    if (!rules.open().ok || !rules.cursor() || rules.cursor()->isEmpty()) {
        st.SkipWithError("the reconciliation window has no checks");
        return;
    }
    const int middle = rules.cursor()->count() / 2;
    for (auto _ : st) {
        st.PauseTiming();
        rules.moveTo(middle);
        st.ResumeTiming();
        const Outcome o = rules.toggleReconciled();
        if (!o.ok) {
            st.SkipWithError(qPrintable(o.message));
            break;
        }
        benchmark::DoNotOptimize(rules.outstandingCents());
    }
    rules.close();
    counters(st, h);
}
BENCHMARK(BM_ReconciliationClick)->Unit(benchmark::kMillisecond)->UseRealTime();

// The yardstick of the click: the outstanding total alone, as the reconciliation window reads it.
void BM_OutstandingTotal(benchmark::State& st) {
    ChecksHousehold* prepared = householdFor(st);
    if (!prepared) return;
    ChecksHousehold& h = *prepared;
    Database db = Database::open(h.state->databasePath(), h.state->databaseKey());
    const QString sql = QStringLiteral(
        "SELECT IFNULL(SUM(CAST(ROUND(IFNULL(EXAMOUNT, 0) * 100) AS INTEGER)), 0) FROM Expenses WHERE EXUSER = ? AND "
        "EXBKBANK = ? AND EXBKACCNT = ? AND EXCHKPRINT > 'A' AND IFNULL(EXCHKRECN, 0) = 0 AND IFNULL(EXCHKVOID, 0) = 0");
    Statement plan = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    plan.bindAll({h.state->USER_ID, h.bank, h.account});
    while (plan.step()) std::fprintf(stderr, "plan: %s\n", qPrintable(plan.text(3)));
    for (auto _ : st) {
        const qint64 cents = db.scalar(sql, {h.state->USER_ID, h.bank, h.account}).toLongLong();
        benchmark::DoNotOptimize(cents);
    }
    counters(st, h);
}
BENCHMARK(BM_OutstandingTotal)->Unit(benchmark::kMillisecond)->UseRealTime();

// A transfer of 1.00 between the account and another, back and forth, with the list read again.
void BM_Transfer(benchmark::State& st) {
    ChecksHousehold* prepared = householdFor(st);
    if (!prepared) return;
    ChecksHousehold& h = *prepared;
    SilentAsker ask;
    BankTran rules(*h.state, ask);
    rules.open(h.account, h.bank);
    int other = -1;
    for (int i = 0; i < int(rules.accounts().size()); ++i)
        if (rules.accounts()[size_t(i)].account == h.other) other = i;
    const int account = rules.from();
    if (account < 0 || other < 0) {
        st.SkipWithError("no two accounts to transfer between");
        return;
    }
    rules.chooseTo(other);
    bool back = false;
    for (auto _ : st) {
        const Outcome o = rules.transfer(QStringLiteral("1.00"));
        if (!o.ok) {
            st.SkipWithError(qPrintable(o.message));
            break;
        }
        st.PauseTiming();
        back = !back;
        rules.chooseFrom(back ? other : account);
        rules.chooseTo(back ? account : other);
        st.ResumeTiming();
    }
    st.counters["transfers"] = double(rules.transfers().rows.size());
    rules.close();
    counters(st, h);
}
BENCHMARK(BM_Transfer)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
