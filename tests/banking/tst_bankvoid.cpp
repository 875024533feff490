// Voiding checks: which expenses are listed, what the status bar shows, a void and its undoing moving the
// account's and the card's balances with the marks in one transaction (or nothing), reconciled checks,
// and accounts closed or gone.
#include "SignedOnUser.h"
#include "core/banking/BankVoid.h"
#include "core/shell/AppState.h"

#include <QtTest>

using namespace tb;
namespace bank = tb::bank;

namespace {

// Fixture seeds accounts "123" and "1234", each holding 100, and card "4111" holding 300. rules
// shares the fixture's state and asker, so the messages it shows land in ask.shown.
struct Fixture : tbtest::SignedOnUser {
    // Members are initialised after the base, so the state and ask that rules refers to already
    // exist when it is built.
    BankVoid rules{state, ask};

    Fixture() {
        seed.bankAccount({.account = "123", .balance = 100});
        seed.bankAccount({.account = "1234", .balance = 100});
        seed.card({.number = "4111", .balance = 300});
    }
    // A check on "123" at First Bank.
    void check(const QString& tran, double amount, const QString& number, std::optional<QString> card = {},
               std::optional<bool> reconciled = {}, std::optional<bool> voided = {}) {
        // Every check is on account "123" at First Bank in month 202401 with status "M"; options
        // left unset keep the seed's defaults.
        seed.expense({.bankAccount = "123", .card = card, .amount = amount, .tran = tran, .bank = "First Bank",
                      .checkNumber = number, .checkStatus = "M", .month = "202401", .reconciled = reconciled,
                      .voided = voided});
    }
    // QVERIFY failing inside this helper returns only from the helper, so the calling test goes on
    // past a failed open.
    void openOn(const QString& account = "123") {
        rules.setAccount("First Bank", account);
        QVERIFY(rules.open().ok);
    }
    double balance(const QString& account = "123") {
        return scalar("SELECT BKBALNCE FROM BankAccounts WHERE BKACCNT = ?", {account}).toDouble();
    }
    // The query has no filter, so it assumes the single card the fixture seeds.
    double card() { return scalar("SELECT CRBALNCE FROM CreditCards").toDouble(); }
    // "void/excluded" of the expense clicked; an empty mark is one never set.
    QString marks() {
        // The transaction key is the padded "         1". ifnull turns NULL into an empty mark, so
        // "/" means neither mark was ever written, "1/1" means both set and "0/0" means both
        // cleared.
        return scalar("SELECT ifnull(EXCHKVOID, '') || '/' || ifnull(EXTOTLFLG, '') FROM Expenses WHERE EXTRAN = '         1'")
            .toString();
    }
};

}  // namespace

class TstBankVoid : public QObject {
    Q_OBJECT
private slots:
    // Tran 2 has another account, tran 3 another bank and tran 4 another user, so only trans 1 and
    // 5 are listed. Tran 5 has no check number and is listed all the same.
    void listsTheAccountsExpenses() {
        Fixture f;
        f.check("         1", 10, "101");
        f.seed.expense({.bankAccount = "1234", .tran = "         2", .bank = "First Bank", .checkNumber = "7"});
        f.seed.expense({.bankAccount = "123", .tran = "         3", .bank = "Other Bank", .checkNumber = "8"});
        f.seed.expense({.bankAccount = "123", .tran = "         4", .user = "ann", .bank = "First Bank"});
        f.seed.expense({.bankAccount = "123", .amount = 2, .tran = "         5", .bank = "First Bank"});  // no check
        f.openOn();
        QCOMPARE(f.rules.cursor()->count(), 2);
        QCOMPARE(f.rules.cursor()->order(), QString("EXUSER;EXBKBANK;EXBKACCNT;EXCHKPRINT;EXYRMNTH;EXCHKNO"));
        QVERIFY(f.ask.shown.isEmpty());
        // An account without expenses says so.
        f.rules.close();
        // Account "999" has no expenses: the message is shown once, the cursor is empty and a void
        // click there still succeeds.
        f.openOn("999");
        QCOMPARE(f.ask.shown, QStringList{kNoExpenseRecords});
        QVERIFY(f.rules.cursor()->isEmpty());
        QVERIFY(f.rules.toggleVoid().ok);  // nothing to void
    }

    void statusFollowsTheRow_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("reconciled");
        QTest::addColumn<bool>("voided");
        QTest::addColumn<QString>("check");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("state");
        QTest::addColumn<QString>("button");
        QTest::newRow("a check") << "101" << false << false << "101" << "1,045.50" << "" << "Select";
        QTest::newRow("voided") << "101" << false << true << "101" << "1,045.50" << "Voided" << "UnSelect";
        QTest::newRow("reconciled") << "101" << true << false << "101" << "1,045.50" << "Reconciled" << "Select";
        QTest::newRow("reconciled and voided") << "101" << true << true << "101" << "1,045.50" << "Voided" << "UnSelect";
        // Without a check number nothing of another row's check stays beside it.
        QTest::newRow("no check number") << "" << false << false << "" << "" << "" << "Select";
    }
    // Tran 0 (check 100) is the first row. The row under test is placed after it, so navigating to
    // Last must replace every text with that row's own values.
    void statusFollowsTheRow() {
        QFETCH(QString, number);
        QFETCH(bool, reconciled);
        QFETCH(bool, voided);
        QFETCH(QString, check);
        QFETCH(QString, amount);
        QFETCH(QString, state);
        QFETCH(QString, button);
        Fixture f;
        f.check("         0", 5, "100");
        f.check("         1", 1045.5, number, {}, reconciled, voided);
        // The row is moved to month 202402 so it sorts after tran 0 by month, whatever its check
        // number, including the empty one.
        f.db.run("UPDATE Expenses SET EXYRMNTH = '202402' WHERE EXTRAN = '         1'");
        f.openOn();
        QCOMPARE(f.rules.checkNumberText(), QString("100"));
        QVERIFY(f.rules.navigate(DataRules::Move::Last).ok);
        QCOMPARE(f.rules.checkNumberText(), check);
        // The amount is shown with a thousands separator and two decimals: 1045.5 becomes
        // "1,045.50".
        QCOMPARE(f.rules.amountText(), amount);
        // When the check is both reconciled and voided, the state reads "Voided", and UnSelect
        // follows from voided alone.
        QCOMPARE(f.rules.stateText(), state);
        QCOMPARE(f.rules.buttonText(), button);
    }

    void voidAndTakeBack_data() {
        QTest::addColumn<QString>("card");  // the card the expense names
        QTest::addColumn<double>("cardAfterVoid");
        QTest::newRow("no card") << "" << 300.0;
        QTest::newRow("a card") << "4111" << 345.5;
        QTest::newRow("a card no longer on file") << "5500" << 300.0;
    }
    // Worked: the account starts at 54.5 and voiding the 45.5 check gives 54.5 + 45.5 = 100. Card
    // 4111 rises 300 + 45.5 = 345.5. Card 5500 is not on file, so the card total stays 300 and the
    // void still succeeds.
    void voidAndTakeBack() {
        QFETCH(QString, card);
        QFETCH(double, cardAfterVoid);
        Fixture f;
        f.db.run("UPDATE BankAccounts SET BKBALNCE = 54.5 WHERE BKACCNT = '123'");
        f.check("         1", 45.5, "101", card.isEmpty() ? std::nullopt : std::optional<QString>(card));
        f.openOn();
        QVERIFY(f.rules.toggleVoid().ok);
        QCOMPARE(f.balance(), 100.0);
        QCOMPARE(f.card(), cardAfterVoid);
        QCOMPARE(f.marks(), QString("1/1"));
        QCOMPARE(f.rules.buttonText(), QString("UnSelect"));
        QCOMPARE(f.rules.stateText(), QString("Voided"));
        QVERIFY(!f.rules.cursor()->isEditing());
        // The void also writes LastUpdate on the expense.
        QVERIFY(!f.scalar("SELECT LastUpdate FROM Expenses").toString().isEmpty());
        QVERIFY(f.rules.toggleVoid().ok);
        QCOMPARE(f.balance(), 54.5);
        QCOMPARE(f.card(), 300.0);
        QCOMPARE(f.marks(), QString("0/0"));
        QCOMPARE(f.rules.buttonText(), QString("Select"));
        QCOMPARE(f.balance("1234"), 100.0);  // the account whose number begins the same is not touched
    }

    void reconciledCheckStays_data() {
        QTest::addColumn<bool>("voided");
        QTest::newRow("not voided") << false;
        QTest::newRow("voided before it was reconciled") << true;
    }
    // A reconciled check is refused in both directions. Balances stay put and the marks keep
    // whatever the seed gave them.
    void reconciledCheckStays() {
        QFETCH(bool, voided);
        Fixture f;
        f.check("         1", 20, "101", QString("4111"), true, voided);
        f.openOn();
        const Outcome o = f.rules.toggleVoid();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, kVoidReconciled);
        QCOMPARE(f.balance(), 100.0);
        QCOMPARE(f.card(), 300.0);
        QCOMPARE(f.marks(), voided ? QString("1/1") : QString("0/0"));
        QVERIFY(!f.rules.cursor()->isEditing());
    }

    void accountClosedOrGone_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("voided");  // the expense before the click
        QTest::addColumn<QString>("message");
        QTest::newRow("closed, void") << "close" << false << "Bank Account 123 is closed. Reopen it to change this transaction.";
        QTest::newRow("closed, take back") << "close" << true << "Bank Account 123 is closed. Reopen it to change this transaction.";
        QTest::newRow("gone") << "delete" << false << "Bank Account 123 is closed or no longer on file. No money can be moved on it.";
    }
    // A closed account refuses both a void and its undoing with the same message; a deleted
    // account gives another one.
    void accountClosedOrGone() {
        QFETCH(QString, change);
        QFETCH(bool, voided);
        QFETCH(QString, message);
        Fixture f;
        f.check("         1", 20, "101", QString("4111"), {}, voided);
        f.openOn();
        if (change == "close") f.db.run("UPDATE BankAccounts SET BKSTATUS = 'C' WHERE BKACCNT = '123'");
        if (change == "delete") f.db.run("DELETE FROM BankAccounts WHERE BKACCNT = '123'");
        const Outcome o = f.rules.toggleVoid();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        QCOMPARE(f.card(), 300.0);
        QCOMPARE(f.marks(), voided ? QString("1/1") : QString("0/0"));
        // After the delete no account row is left, so the balance is compared only in the closed
        // case.
        if (change == "close") QCOMPARE(f.balance(), 100.0);
    }

    // Each trigger aborts the write to one of the four tables a void touches. The money-market
    // write happens only because the flag is set and X1 names "123" as its money-market account.
    void failedWriteChangesNothing_data() {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("the expense") << "CREATE TRIGGER t BEFORE UPDATE ON Expenses BEGIN SELECT RAISE(ABORT, 'disk full'); END";
        QTest::newRow("the account")
            << "CREATE TRIGGER t BEFORE UPDATE OF BKBALNCE ON BankAccounts BEGIN SELECT RAISE(ABORT, 'disk full'); END";
        QTest::newRow("the card") << "CREATE TRIGGER t BEFORE UPDATE ON CreditCards BEGIN SELECT RAISE(ABORT, 'disk full'); END";
        QTest::newRow("the money-market hand-over")
            << "CREATE TRIGGER t BEFORE UPDATE ON InvestAccounts BEGIN SELECT RAISE(ABORT, 'disk full'); END";
    }
    // Whichever write fails, all four tables and the marks stay as they were, so the writes
    // succeed or fail together. Once the trigger is dropped, the same click moves 100 + 20 = 120
    // on both the account and the money market.
    void failedWriteChangesNothing() {
        QFETCH(QString, trigger);
        Fixture f;
        f.seed.investAccount({.account = "X1", .moneyMarket = "123", .moneyMarketBalance = 100.0, .status = "A"});
        f.state.USEINVSTACCNTMM_FLG = true;
        f.check("         1", 20, "101", QString("4111"));
        f.db.exec(trigger);
        f.openOn();
        const Outcome o = f.rules.toggleVoid();
        QVERIFY(!o.ok);
        QVERIFY2(o.message.contains("disk full"), qPrintable(o.message));
        QCOMPARE(f.balance(), 100.0);
        QCOMPARE(f.card(), 300.0);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), 100.0);
        // The seed left both marks NULL, and the failed void left them NULL as well.
        QCOMPARE(f.marks(), QString("/"));
        QVERIFY(!f.rules.cursor()->isEditing());
        QCOMPARE(f.rules.buttonText(), QString("Select"));
        f.db.exec("DROP TRIGGER t");
        QVERIFY(f.rules.toggleVoid().ok);
        QCOMPARE(f.balance(), 120.0);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), 120.0);
    }

    void voidedMeanwhileElsewhere() {
        // Voided in another copy of the window after this one showed the row: the click takes the void
        // back, as the row is stored now, rather than voiding it twice.
        Fixture f;
        f.check("         1", 20, "101");
        f.openOn();
        QCOMPARE(f.rules.buttonText(), QString("Select"));
        BankVoid other(f.state, f.ask);
        other.setAccount("First Bank", "123");
        QVERIFY(other.open().ok);
        QVERIFY(other.toggleVoid().ok);
        QCOMPARE(f.balance(), 120.0);
        // This copy still shows "Select", but the click acts on the stored row, which is voided,
        // so it takes the void back: 120 - 20 = 100.
        QVERIFY(f.rules.toggleVoid().ok);
        QCOMPARE(f.balance(), 100.0);
        QCOMPARE(f.marks(), QString("0/0"));
    }
};

QTEST_GUILESS_MAIN(TstBankVoid)
#include "tst_bankvoid.moc"
