// Moving money on a bank account for a transaction (and telling a closed account from one not on file),
// and numbering transactions.
#include "Seed.h"
#include "core/banking/BankBalance.h"
#include "core/shell/TransactionNumber.h"
#include "core/shell/AppState.h"
#include "storage/Transaction.h"

#include <QtTest>

using namespace tb;
namespace bank = tb::bank;

class TstBankBalance : public QObject {
    Q_OBJECT
private slots:
    // The four rows are seeded in this order so the group_concat below can be read by rowid: bob's
    // "123" is row 1, then bob's "1234", bob's closed "9", and ann's "123". Only row 1 should
    // change in the steps that follow.
    void movesOnlyTheActiveExactAccount() {
        QTemporaryDir dir;
        AppState state(dir.path());
        state.USER_ID = "bob";
        Database db = Database::openMemory();
        Schema::create(db, Schema::Store::UserDb);
        tbtest::Seed seed{db};
        seed.bankAccount({.account = "123", .balance = 100.0});
        seed.bankAccount({.account = "1234", .balance = 100.0});
        seed.bankAccount({.account = "9", .balance = 100.0, .status = bank::kClosed});
        seed.bankAccount({.account = "123", .balance = 100.0, .user = "ann"});
        seed.investAccount({.moneyMarket = "123", .moneyMarketBalance = 0.0});
        // 100 − 25.5 = 74.5. The test expects the new balance to come back in the result as well
        // as being written to the row.
        QCOMPARE(moveBankBalance(db, state, "123", -25.5).balance, 74.5);
        // A zero amount still reports moved(), so "1234" is found as an account of its own and is
        // not taken for "123".
        QVERIFY(moveBankBalance(db, state, "1234", 0).moved());
        // A closed account reports Closed, not Missing, even though its row is on file.
        QCOMPARE(moveBankBalance(db, state, "9", 10).status, BankMove::Status::Closed);  // closed since
        // "12" is a prefix of two account numbers but matches neither, so the lookup is by exact
        // number.
        QCOMPARE(moveBankBalance(db, state, "12", 10).status, BankMove::Status::Missing);
        // Ann's "123" does not take this money. Bob's row goes 74.5 + 10 = 84.5, and the next line
        // takes it back to 74.5.
        QCOMPARE(moveBankBalance(db, state, "123", 10).status, BankMove::Status::Moved);  // ann's is not bob's
        QCOMPARE(moveBankBalance(db, state, "123", -10).balance, 74.5);
        QCOMPARE(db.scalar("SELECT group_concat(BKBALNCE, ',') FROM (SELECT BKBALNCE FROM BankAccounts ORDER BY rowid)")
                     .toString(),
                 QString("74.5,100.0,100.0,100.0"));
        // With USEINVSTACCNTMM_FLG false, the investment account that names "123" as its money
        // market keeps its 0.0.
        QCOMPARE(db.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), 0.0);  // option off
        state.USEINVSTACCNTMM_FLG = true;
        {
            // The transaction is never committed, so the test expects both balances written inside
            // this scope to return to their earlier values when it ends.
            Transaction tx(db);
            // 74.5 + 5 = 79.5. With the option on, the money-market balance is set to that same
            // 79.5 rather than having 5 added to it.
            QCOMPARE(moveBankBalance(db, state, "123", 5).balance, 79.5);
            QCOMPARE(db.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), 79.5);
        }  // not committed: both sides go back together
        QCOMPARE(db.scalar("SELECT BKBALNCE FROM BankAccounts WHERE rowid = 1").toDouble(), 74.5);
        QCOMPARE(db.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), 0.0);
    }

    void aClosedAccountUnderAReusedNumber() {
        // An account closed and a new one opened under the same number: the open one takes the money.
        QTemporaryDir dir;
        AppState state(dir.path());
        state.USER_ID = "bob";
        Database db = Database::openMemory();
        Schema::create(db, Schema::Store::UserDb);
        tbtest::Seed seed{db};
        seed.bankAccount({.account = "7", .balance = 5, .status = bank::kClosed});
        seed.bankAccount({.account = "7", .balance = 50});
        // The closed "7" is row 1 and the open "7" is row 2. The 10 lands on the open one (50 + 10
        // = 60), and the closed one keeps its 5.
        QCOMPARE(moveBankBalance(db, state, "7", 10).balance, 60.0);
        QCOMPARE(db.scalar("SELECT group_concat(BKBALNCE, ',') FROM (SELECT BKBALNCE FROM BankAccounts ORDER BY rowid)")
                     .toString(),
                 QString("5.0,60.0"));
    }

    // nextTransactionNumber returns the user's highest number plus one, right-justified ten wide.
    // An empty table gives "         1".
    void numbersFollowTheHighest() {
        Database db = Database::openMemory();
        Schema::create(db, Schema::Store::UserDb);
        QCOMPARE(nextTransactionNumber(db, "Expenses", "EXUSER", "EXTRAN", "bob"), QString("         1"));
        tbtest::Seed seed{db};
        // Of 9, 10 and 2 the highest is 10, so the next number is 11. Ann's 500 is ignored because
        // only bob's rows are looked at.
        for (const char* n : {"         9", "        10", "         2"}) seed.expense({.tran = n});
        seed.expense({.tran = "       500", .user = "ann"});
        QCOMPARE(nextTransactionNumber(db, "Expenses", "EXUSER", "EXTRAN", "bob"), QString("        11"));
        // Income has no rows for bob, so its numbering starts at 1 on its own, whatever Expenses
        // holds.
        QCOMPARE(nextTransactionNumber(db, "Income", "INUSER", "INTRAN", "bob"), QString("         1"));
    }
};

QTEST_GUILESS_MAIN(TstBankBalance)
#include "tst_bankbalance.moc"
