// Bank transfers: the lists and what they preselect, the balance pattern, what a transfer refuses, both
// balances moved with their money-market hand-over and the transfer's row in one transaction (or nothing),
// closed accounts, balances decided as stored, and the list of transfers newest first.
#include "SignedOnUser.h"
#include "core/banking/BankTran.h"
#include "core/shell/AppState.h"
#include "storage/DbError.h"

#include <QtTest>

using namespace tb;
namespace bank = tb::bank;

namespace {

// Accounts are seeded out of number order. Account 300 is closed with a zero balance, and account
// 150 belongs to ann, not to the signed-on user.
struct Fixture : tbtest::SignedOnUser {
    BankTran tran{state, ask};

    Fixture() {
        seed.bankAccount({.account = "300", .balance = 0, .status = bank::kClosed, .bank = "Third Bank"});
        seed.bankAccount({.account = "100", .balance = 100, .bank = "First Bank"});
        seed.bankAccount({.account = "200", .balance = 50, .bank = "Second Bank"});
        seed.bankAccount({.account = "150", .balance = 999, .bank = "Other Bank", .user = "ann"});
    }
    double balance(const QString& account) {
        // Reads the signed-on user bob's balance for one account number.
        return scalar("SELECT BKBALNCE FROM BankAccounts WHERE BKUSER = 'bob' AND BKACCNT = ?", {account}).toDouble();
    }
    int transfers() { return scalar("SELECT count(*) FROM BankTransfers").toInt(); }
    // Returns the first list position holding this account number, or -1 when no entry has it.
    int indexOf(const QString& account) {
        for (int i = 0; i < int(tran.accounts().size()); ++i)
            if (tran.accounts()[size_t(i)].account == account) return i;
        return -1;
    }
    // Opens on `from` and chooses `to`.
    void between(const QString& from, const QString& to) {
        // Checks that opening on `from` also preselects it as the source.
        QVERIFY(tran.open(from).ok);
        QCOMPARE(tran.from(), indexOf(from));
        QVERIFY(tran.chooseTo(indexOf(to)).ok);
    }
};

}  // namespace

class TstBankTran : public QObject {
    Q_OBJECT
private slots:
    void listsAndPreselection_data() {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        // With the list ordered 100, 200, 300, the expected target in each row is the entry before
        // the source, or the second entry when the source is the first.
        QTest::newRow("the subject's account") << "300" << 2 << 1;
        QTest::newRow("the subject is the second: the first is the target") << "200" << 1 << 0;
        QTest::newRow("no subject: the first") << "" << 0 << 1;
        // Account 150 is ann's, so it is not in bob's list, and opening falls back to the first
        // entry.
        QTest::newRow("another user's account: the first") << "150" << 0 << 1;
    }
    void listsAndPreselection() {
        QFETCH(QString, subject);
        QFETCH(int, from);
        QFETCH(int, to);
        Fixture f;
        QVERIFY(f.tran.open(subject).ok);
        // Every account of the user, the closed one too, in account-number order.
        QCOMPARE(f.tran.entries(), QStringList({"First Bank | 100", "Second Bank | 200", "Third Bank | 300"}));
        QCOMPARE(f.tran.from(), from);
        QCOMPARE(f.tran.to(), to);
        QCOMPARE(f.tran.accountOf(1), QString("200"));
        QCOMPARE(f.tran.bankOf(1), QString("Second Bank"));
        // balanceOf gives the balanceText form of the stored balance. Both a zero balance and an
        // index of -1 give an empty string.
        QCOMPARE(f.tran.balanceOf(0), QString("100"));
        QCOMPARE(f.tran.balanceOf(2), QString());  // nothing for a zero balance
        QCOMPARE(f.tran.balanceOf(-1), QString());
    }

    // A lone account leaves no target (to is -1), so a transfer is refused with the focus sent to
    // the target list.
    void onlyOneAccount() {
        tbtest::SignedOnUser f;
        f.seed.bankAccount({.account = "1", .balance = 10});
        BankTran tran(f.state, f.ask);
        QVERIFY(tran.open("1").ok);
        QCOMPARE(tran.from(), 0);
        QCOMPARE(tran.to(), -1);
        const Outcome o = tran.transfer("5");
        QCOMPARE(o.message, kTransferChooseTo);
        QCOMPARE(o.focus, BankTran::kToList);
    }

    void balancePattern_data() {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("text");
        // The expected texts group thousands and drop trailing zero decimals.
        QTest::newRow("grouped") << 1234567.5 << "1,234,567.5";
        QTest::newRow("cents") << 12.25 << "12.25";
        QTest::newRow("whole") << 100.0 << "100";
        QTest::newRow("zero") << 0.0 << "";
        QTest::newRow("loan") << -250.0 << "-250";
        // -0.004 is below half a cent, so it is shown empty, the same as zero.
        QTest::newRow("half a cent below zero") << -0.004 << "";
    }
    void balancePattern() {
        QFETCH(double, balance);
        QFETCH(QString, text);
        QCOMPARE(BankTran::balanceText(balance), text);
    }

    void transfer_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("sourceBalance");
        QTest::addColumn<QString>("message");  // empty: transferred
        // Each accepted row moves the whole source balance. The success branch relies on this when
        // it expects the source to end at 0.
        QTest::newRow("all of it") << "100" << 100.0 << "";
        QTest::newRow("grouped, with cents") << "1,000.25" << 1000.25 << "";
        QTest::newRow("a cent too much") << "100.01" << 100.0 << kTransferOverdrawn;
        QTest::newRow("from a loan") << "1" << -250.0 << kTransferOverdrawn;
        QTest::newRow("zero") << "0" << 100.0 << kTransferNotPositive;
        QTest::newRow("nothing typed") << "" << 100.0 << kTransferNotPositive;
        QTest::newRow("negative") << "-5" << 100.0 << kTransferNotPositive;
        QTest::newRow("not a number") << "ten" << 100.0 << kTransferNotAnAmount;
        // A third decimal digit is refused, even when the amount is covered.
        QTest::newRow("part of a cent") << "10.005" << 100.0 << kTransferFractionOfCent;
        QTest::newRow("too large") << "5000000000000" << 100.0 << kTransferTooLarge;
    }
    void transfer() {
        QFETCH(QString, amount);
        QFETCH(double, sourceBalance);
        QFETCH(QString, message);
        Fixture f;
        // Sets the source balance for this row before the window opens, so the open reads it.
        f.db.run("UPDATE BankAccounts SET BKBALNCE = ? WHERE BKACCNT = '100'", {sourceBalance});
        f.between("100", "200");
        const Outcome o = f.tran.transfer(amount);
        QCOMPARE(o.ok, message.isEmpty());
        if (!o.ok) {
            QCOMPARE(o.message, message);
            // Each refusal is shown in a dialog with the focus on the amount field. Both balances
            // and the transfer table are left as seeded.
            QCOMPARE(o.channel, Outcome::Channel::Dialog);
            QCOMPARE(o.focus, BankTran::kAmountField);
            QCOMPARE(f.balance("100"), sourceBalance);
            QCOMPARE(f.balance("200"), 50.0);
            QCOMPARE(f.transfers(), 0);
            return;
        }
        const double moved = sourceBalance;
        QCOMPARE(f.balance("100"), 0.0);
        QCOMPARE(f.balance("200"), 50.0 + moved);
        // The displayed balances follow the new stored ones: the emptied source shows nothing.
        QCOMPARE(f.tran.balanceOf(f.tran.from()), QString());
        QCOMPARE(f.tran.balanceOf(f.tran.to()), BankTran::balanceText(50.0 + moved));
        QCOMPARE(f.scalar("SELECT BTUSER || '/' || BTFRBANK || '/' || BTFRACCNT || '/' || BTTOBANK || '/' || BTTOACCNT "
                          "FROM BankTransfers").toString(),
                 QString("bob/First Bank/100/Second Bank/200"));
        QCOMPARE(f.scalar("SELECT BTAMOUNT FROM BankTransfers").toDouble(), moved);
        QVERIFY(!f.scalar("SELECT BTDATE FROM BankTransfers").toString().isEmpty());
        // Exactly the two accounts touched get LastUpdated stamped.
        QCOMPARE(f.scalar("SELECT count(*) FROM BankAccounts WHERE LastUpdated IS NOT NULL").toInt(), 2);
        QVERIFY(o.message.startsWith("Transferred "));
    }

    void sameAccountRefused_data() {
        QTest::addColumn<bool>("reusedNumber");
        QTest::newRow("one account on both sides") << false;
        QTest::newRow("a closed account under the same number") << true;
    }
    void sameAccountRefused() {
        QFETCH(bool, reusedNumber);
        Fixture f;
        // A closed account also numbered 100 gives the list two entries carrying that number. The
        // refusal must then rest on the account number, not on the list entry.
        if (reusedNumber) f.seed.bankAccount({.account = "100", .balance = 0, .status = bank::kClosed, .bank = "Old Bank"});
        QVERIFY(f.tran.open("100").ok);
        // Both "100" entries sort to positions 0 and 1, so the target is whichever of the two the
        // source is not.
        const int other = reusedNumber ? (f.tran.from() == 0 ? 1 : 0) : f.tran.from();
        QCOMPARE(f.tran.accountOf(other), QString("100"));
        QVERIFY(f.tran.chooseTo(other).ok);
        const Outcome o = f.tran.transfer("10");
        QCOMPARE(o.message, kTransferSameAccount);
        QCOMPARE(o.focus, BankTran::kToList);
        QCOMPARE(f.balance("100"), 100.0);
        QCOMPARE(f.transfers(), 0);
    }

    void closedAccountTakesAndGives() {
        Fixture f;
        // A closed account can receive money, and it stays closed after receiving it.
        f.between("100", "300");
        QVERIFY(f.tran.transfer("40").ok);
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts WHERE BKACCNT = '300'").toDouble(), 40.0);
        QCOMPARE(f.scalar("SELECT BKSTATUS FROM BankAccounts WHERE BKACCNT = '300'").toString(), bank::kClosed);
        // Back out of it: the closed account gives what it holds, no more.
        f.between("300", "200");
        // As the source, the closed account can give no more than the 40 it holds.
        QCOMPARE(f.tran.transfer("40.01").message, kTransferOverdrawn);
        QVERIFY(f.tran.transfer("40").ok);
        QCOMPARE(f.balance("200"), 90.0);
        QCOMPARE(f.transfers(), 2);
    }

    void decidedOnTheBalanceStoredNow() {
        Fixture f;
        f.between("100", "200");
        QCOMPARE(f.tran.balanceOf(f.tran.from()), QString("100"));
        // An expense saved in another window meanwhile.
        f.db.run("UPDATE BankAccounts SET BKBALNCE = 30 WHERE BKACCNT = '100'");
        QCOMPARE(f.tran.transfer("60").message, kTransferOverdrawn);
        QCOMPARE(f.tran.balanceOf(f.tran.from()), QString("30"));
        // 30 moves: account 100 goes from 30 to 0 and account 200 from 50 to 80.
        QVERIFY(f.tran.transfer("30").ok);
        QCOMPARE(f.balance("100"), 0.0);
        QCOMPARE(f.balance("200"), 80.0);
        // Choosing an entry reads its balance again.
        f.db.run("UPDATE BankAccounts SET BKBALNCE = 7 WHERE BKACCNT = '200'");
        QVERIFY(f.tran.chooseFrom(f.indexOf("200")).ok);
        QCOMPARE(f.tran.balanceOf(f.tran.from()), QString("7"));
    }

    void accountGoneMeanwhile() {
        Fixture f;
        f.between("100", "200");
        // The target disappears after it was chosen. The transfer names it in the message and
        // moves nothing.
        f.db.run("DELETE FROM BankAccounts WHERE BKACCNT = '200'");
        const Outcome o = f.tran.transfer("10");
        QCOMPARE(o.message, QString("Bank Account 200 is no longer on file. Nothing was transferred."));
        QCOMPARE(f.balance("100"), 100.0);
        QCOMPARE(f.transfers(), 0);
    }

    void moneyMarketHandOver_data() {
        QTest::addColumn<bool>("option");
        QTest::newRow("option on") << true;
        QTest::newRow("option off") << false;
    }
    void moneyMarketHandOver() {
        QFETCH(bool, option);
        Fixture f;
        // Account 100 feeds money market X1 (100.0) and account 200 feeds X2 (50.0). With the
        // option on, the 25 moves with the cash: 75.0 and 75.0. With it off, X1 and X2 keep 100.0
        // and 50.0.
        f.seed.investAccount({.account = "X1", .moneyMarket = "100", .moneyMarketBalance = 100.0, .status = "A"});
        f.seed.investAccount({.account = "X2", .moneyMarket = "200", .moneyMarketBalance = 50.0, .status = "A"});
        f.state.USEINVSTACCNTMM_FLG = option;
        f.between("100", "200");
        QVERIFY(f.tran.transfer("25").ok);
        const QString funds = f.scalar("SELECT group_concat(VAMNYMKBALC, ',') FROM (SELECT VAMNYMKBALC FROM InvestAccounts "
                                       "ORDER BY VAACCOUNT)").toString();
        QCOMPARE(funds, option ? QString("75.0,75.0") : QString("100.0,50.0"));
    }

    void failedWriteChangesNothing_data() {
        QTest::addColumn<QString>("trigger");
        // Each row aborts a different write of the transfer: the target's balance, the
        // BankTransfers insert, or the target's money-market update.
        QTest::newRow("the target's balance")
            << "CREATE TRIGGER t BEFORE UPDATE OF BKBALNCE ON BankAccounts WHEN NEW.BKACCNT = '200' "
               "BEGIN SELECT RAISE(ABORT, 'disk full'); END";
        QTest::newRow("the transfer's row")
            << "CREATE TRIGGER t BEFORE INSERT ON BankTransfers BEGIN SELECT RAISE(ABORT, 'disk full'); END";
        QTest::newRow("the money-market hand-over")
            << "CREATE TRIGGER t BEFORE UPDATE ON InvestAccounts WHEN NEW.VAMONYMK = '200' "
               "BEGIN SELECT RAISE(ABORT, 'disk full'); END";
    }
    void failedWriteChangesNothing() {
        QFETCH(QString, trigger);
        Fixture f;
        f.seed.investAccount({.account = "X1", .moneyMarket = "100", .moneyMarketBalance = 100.0, .status = "A"});
        f.seed.investAccount({.account = "X2", .moneyMarket = "200", .moneyMarketBalance = 50.0, .status = "A"});
        f.state.USEINVSTACCNTMM_FLG = true;
        f.db.exec(trigger);
        f.between("100", "200");
        // The error escapes as DbError. Every write already made is undone: both balances, no
        // transfer row, a money-market total of 150, and the source still displayed as 100.
        QVERIFY_THROWS_EXCEPTION(DbError, f.tran.transfer("25"));
        QCOMPARE(f.balance("100"), 100.0);
        QCOMPARE(f.balance("200"), 50.0);
        QCOMPARE(f.transfers(), 0);
        QCOMPARE(f.scalar("SELECT total(VAMNYMKBALC) FROM InvestAccounts").toDouble(), 150.0);
        QCOMPARE(f.tran.balanceOf(f.tran.from()), QString("100"));
        // With the trigger gone, the same window completes the same transfer: 200 goes from 50 to
        // 75.
        f.db.exec("DROP TRIGGER t");
        QVERIFY(f.tran.transfer("25").ok);
        QCOMPARE(f.balance("200"), 75.0);
    }

    void listedNewestFirst() {
        Fixture f;
        // ann's transfer is inserted directly and must not appear in bob's list.
        tbtest::TestDb::insert(f.db, "BankTransfers", {{"BTUSER", "ann"}, {"BTAMOUNT", 1.0}});
        f.between("100", "200");
        QVERIFY(f.tran.transfer("10").ok);
        QVERIFY(f.tran.chooseFrom(f.indexOf("200")).ok);
        QVERIFY(f.tran.chooseTo(f.indexOf("100")).ok);
        // The second transfer, 2.5 from 200 back to 100, is the newest, so it comes first. The
        // test expects its third column to read 200.
        QVERIFY(f.tran.transfer("2.5").ok);
        const GridRows& rows = f.tran.transfers();
        QCOMPARE(rows.rows.size(), size_t(2));  // ann's is not bob's
        QCOMPARE(rows.columns.back().column, QString("BTAMOUNT"));
        QCOMPARE(rows.rows[0].back().toDouble(), 2.5);
        QCOMPARE(rows.rows[0][2].toString(), QString("200"));
        QCOMPARE(rows.rows[1].back().toDouble(), 10.0);
        // Opened again, the list is read from the file.
        f.tran.close();
        QVERIFY(f.tran.open("100").ok);
        QCOMPARE(f.tran.transfers().rows.size(), size_t(2));
    }
};

QTEST_GUILESS_MAIN(TstBankTran)
#include "tst_banktran.moc"
