// Bank accounts: type codes and signs, closing and deleting under the balance and usage rules, accounts
// made from a company contact, and the money-market hand-over in both directions.
#include "SignedOnUser.h"
#include "core/banking/BankMain.h"
#include "core/shell/AppState.h"
#include "core/banking/MoneyMarketSync.h"

#include <QtTest>

using namespace tb;
namespace bank = tb::bank;

namespace {

// BankMain gets only the state and the asker, so it reads the file the state names. The seed
// writes to that same file through the test's own connection.
struct Fixture : tbtest::SignedOnUser {
    BankMain bank{state, ask};

    // Another window (an expense, an income) saves a new balance while this one is editing the account.
    void balanceSavedElsewhere(const QString& number, double balance) {
        // Writes straight through the test's connection with no user filter, behind BankMain's
        // back, as a save from another window would.
        db.run("UPDATE BankAccounts SET BKBALNCE = ? WHERE BKACCNT = ?", {balance, number});
    }
    // An investment account whose money market is the bank account `number`.
    void investmentNaming(const QString& number, double moneyMarket = 0.0) {
        // The investment account is X1 and active. Its money-market balance starts at the value
        // given.
        seed.investAccount({.account = "X1", .moneyMarket = number, .moneyMarketBalance = moneyMarket, .status = "A"});
    }
    // Opens the window on the account with this number.
    void showAt(const QString& number) {
        // rowChanged after locate lets BankMain reload what it keeps for the current row, such as
        // the type and the close tick (see closeAccount after rowChanged in
        // closingNeedsZeroBalance).
        bank.open();
        QVERIFY(bank.cursor());
        QVERIFY(bank.cursor()->locate({{"BKACCNT", number}}));
        bank.rowChanged();
    }
    // A transfer of 5.00 between two accounts, as the transfer window leaves it.
    void transfer(const QString& from, const QString& to) {
        // Inserted without going through any rule, so no balance moves. The row exists only to
        // mark the accounts as used.
        tbtest::TestDb::insert(db, "BankTransfers",
                               {{"BTUSER", "bob"}, {"BTFRACCNT", from}, {"BTTOACCNT", to}, {"BTAMOUNT", 5.0}});
    }
    void fromContact(const QString& company, const QString& second) {
        // newRow calls selectCompany. This choice gives book "*FINANCE", the company as the bank,
        // and `second` as the account number.
        bank.selectCompany = [company, second] {
            return std::optional<CompanyChoice>({"*FINANCE", company, second});
        };
        bank.newRow();
    }
};

}  // namespace

class TstBankMain : public QObject {
    Q_OBJECT
private slots:
    // A liability (code "4") stores the negative of the absolute amount: 250 → −250, −250 stays
    // −250, 0 stays 0. The other types keep the amount as typed.
    void typeAndSign_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<double>("typed");
        QTest::addColumn<QString>("code");
        QTest::addColumn<double>("stored");
        QTest::newRow("savings") << int(BankMain::AccountType::Savings) << 250.0 << "1" << 250.0;
        QTest::newRow("checking") << int(BankMain::AccountType::Checking) << 250.0 << "2" << 250.0;
        QTest::newRow("cd") << int(BankMain::AccountType::CD) << 250.0 << "3" << 250.0;
        QTest::newRow("loan positive") << int(BankMain::AccountType::Liability) << 250.0 << "4" << -250.0;
        QTest::newRow("loan negative") << int(BankMain::AccountType::Liability) << -250.0 << "4" << -250.0;
        QTest::newRow("loan zero") << int(BankMain::AccountType::Liability) << 0.0 << "4" << 0.0;
    }
    void typeAndSign() {
        QFETCH(int, type);
        QFETCH(double, typed);
        QFETCH(QString, code);
        QFETCH(double, stored);
        Fixture f;
        f.bank.open();
        f.fromContact("First Bank", "12345");
        f.bank.type = BankMain::AccountType(type);
        // The balance is passed as text, as the user would type it.
        QVERIFY(f.bank.setField("BKBALNCE", QString::number(typed)).ok);
        QVERIFY(f.bank.save().ok);
        QCOMPARE(f.scalar("SELECT BKTYPE FROM BankAccounts").toString(), code);
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), stored);
        // Posting again leaves a loan's negative balance as it is.
        QVERIFY(f.bank.setField("BKDESC", "again").ok);
        QVERIFY(f.bank.save().ok);
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), stored);
    }

    void accountFromCompanyContact() {
        Fixture f;
        f.bank.open();
        const Outcome o = [&] {
            Outcome r;
            f.bank.selectCompany = [] {
                return std::optional<CompanyChoice>({"*FINANCE", "First Bank", "12345"});
            };
            r = f.bank.newRow();
            return r;
        }();
        // newRow leaves focus on BKACCNT with the cursor in Insert. Nothing is written yet (count
        // 0) until save, and the defaults are the bank name plus " Description", type "C" and a
        // zero balance.
        QCOMPARE(o.focus, QString("BKACCNT"));
        TableCursor* c = f.bank.cursor();
        QCOMPARE(c->state(), TableCursor::State::Insert);  // left for the user to complete
        QCOMPARE(c->text("BKBANK"), QString("First Bank"));
        QCOMPARE(c->text("BKACCNT"), QString("12345"));
        QCOMPARE(c->text("BKDESC"), QString("First Bank Description"));
        QCOMPARE(c->text("BKTYPE"), QString("C"));
        QCOMPARE(c->number("BKBALNCE"), 0.0);
        QCOMPARE(f.scalar("SELECT count(*) FROM BankAccounts").toInt(), 0);
        QVERIFY(f.bank.save().ok);
        // Type 2, status A, user bob and book *FINANCE, concatenated into "2Abob*FINANCE". The
        // type shown as "C" in the cursor is stored as "2".
        QCOMPARE(f.scalar("SELECT BKTYPE || BKSTATUS || BKUSER || BKBOOKID FROM BankAccounts").toString(),
                 QString("2Abob*FINANCE"));
        // After the save, PRBKACCNT holds the new account's number.
        QCOMPARE(f.bank.PRBKACCNT, QString("12345"));
        // Cancelled selection: nothing is added.
        f.bank.selectCompany = [] { return std::optional<CompanyChoice>(); };
        // When selectCompany returns no choice, newRow inserts nothing and the cursor stays in
        // Browse.
        f.bank.newRow();
        QCOMPARE(f.bank.cursor()->state(), TableCursor::State::Browse);
    }

    // Even 0.01 is enough to refuse the close tick at once, and closeAccount stays false. The
    // cancel then drops the edit before moving to another row.
    void closingNeedsZeroBalance() {
        Fixture f;
        f.seed.bankAccount({.account = "100", .balance = 0.01});
        f.seed.bankAccount({.account = "200"});
        f.showAt("100");
        const Outcome refused0 = f.bank.setCloseAccount(true);
        QVERIFY(!refused0.ok);
        QCOMPARE(refused0.message, kBalanceMustBeZeroToClose);
        QVERIFY(!f.bank.closeAccount);
        f.bank.cancel();

        f.bank.cursor()->locate({{"BKACCNT", "200"}});
        f.bank.rowChanged();
        QVERIFY(f.bank.setCloseAccount(true).ok);
        // Money typed after the tick still keeps the account open.
        QVERIFY(f.bank.setField("BKBALNCE", "5").ok);
        const Outcome refused = f.bank.save();
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, kBalanceMustBeZeroToClose);
        QVERIFY(f.bank.cursor()->isEditing());
        QVERIFY(f.bank.setField("BKBALNCE", "0").ok);
        QVERIFY(f.bank.save().ok);
        QCOMPARE(f.scalar("SELECT BKSTATUS FROM BankAccounts WHERE BKACCNT = '200'").toString(), QString("C"));
        // Closed accounts leave the view until all accounts are shown; reopening is a post without the tick.
        QCOMPARE(f.bank.cursor()->count(), 1);
        f.bank.setShowAll(true);
        QCOMPARE(f.bank.cursor()->count(), 2);
        QVERIFY(f.bank.cursor()->locate({{"BKACCNT", "200"}}));
        f.bank.rowChanged();
        QVERIFY(f.bank.closeAccount);  // the box shows the account's own status
        // Clearing the tick and saving reopens the account: its status goes back to A.
        QVERIFY(f.bank.setCloseAccount(false).ok);
        QVERIFY(f.bank.save().ok);
        QCOMPARE(f.scalar("SELECT BKSTATUS FROM BankAccounts WHERE BKACCNT = '200'").toString(), QString("A"));
    }

    // The tick set on "100" and then cancelled must not carry over to "200". If it did, saving
    // "200" with its balance of 50 would be refused and its status would change.
    void closeTickDoesNotTravel() {
        Fixture f;
        f.seed.bankAccount({.account = "100"});
        f.seed.bankAccount({.account = "200", .balance = 50.0});
        f.showAt("100");
        QVERIFY(f.bank.setCloseAccount(true).ok);
        f.bank.cancel();
        f.bank.cursor()->locate({{"BKACCNT", "200"}});
        f.bank.rowChanged();
        QVERIFY(f.bank.setField("BKDESC", "renamed").ok);
        QVERIFY(f.bank.save().ok);
        QCOMPARE(f.scalar("SELECT BKSTATUS FROM BankAccounts WHERE BKACCNT = '200'").toString(), QString("A"));
    }

    // The Delete key explains a refusal with a second, more specific message, while the button
    // shows at most one message and shows none for a non-zero balance. A free account is asked
    // about, and the answer decides.
    void deletion_data() {
        QTest::addColumn<QString>("use");      // "", "expense", "income"
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("key");         // Delete key (explains) or delete button
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("deleted");
        const QString q = "Do You want to Delete this Bank Account - 123 ?";
        const QString exp = "      Expense Transactions Present - Cannot Delete. Please Close the Bank Account Instead.";
        const QString inc = "      Income Transactions Present - Cannot Delete. Please Close the Bank Account Instead.";
        QTest::newRow("free, yes") << "" << 0.0 << false << true << QStringList{q} << true;
        QTest::newRow("free, no") << "" << 0.0 << false << false << QStringList{q} << false;
        QTest::newRow("button, expense") << "expense" << 0.0 << false << true << QStringList{exp} << false;
        QTest::newRow("key, expense") << "expense" << 0.0 << true << true
                                      << QStringList{exp, "Expenses present using this Bank Account. Delete all Expenses First."}
                                      << false;
        QTest::newRow("key, income") << "income" << 0.0 << true << true
                                     << QStringList{inc, "Income Transactions present using this Bank Account. Delete all Income Transactions."}
                                     << false;
        QTest::newRow("button, balance") << "" << 12.0 << false << true << QStringList{} << false;
        QTest::newRow("key, balance") << "" << 12.0 << true << true
                                      << QStringList{"Bank Account Balance must be Zero to Delete Bank Account."} << false;
        // Expenses on "1234" do not stand in the way of "123".
        QTest::newRow("prefix account used") << "prefix" << 0.0 << true << true << QStringList{q} << true;
        // A transfer keeps the account it moved money from or to on file.
        QTest::newRow("transfer from it") << "transfer from" << 0.0 << true << true
                                          << QStringList{kTransfersPresentCannotDelete} << false;
        QTest::newRow("transfer to it") << "transfer to" << 0.0 << false << true
                                        << QStringList{kTransfersPresentCannotDelete} << false;
    }
    void deletion() {
        QFETCH(QString, use);
        QFETCH(double, balance);
        QFETCH(bool, key);
        QFETCH(bool, answer);
        QFETCH(QStringList, shown);
        QFETCH(bool, deleted);
        Fixture f;
        f.seed.bankAccount({.account = "123", .balance = balance});
        f.seed.bankAccount({.account = "1234"});
        // Each case makes "123" used in one way. Expenses on "1234" test that the usage check
        // matches the exact number.
        if (use == "expense") f.seed.expense({.bankAccount = "123"});
        if (use == "income") f.seed.income({.bankAccount = "123"});
        if (use == "prefix") f.seed.expense({.bankAccount = "1234"});
        // "transfer from" moves 123 → 1234 and "transfer to" moves 1234 → 123. Either direction
        // should block the delete.
        if (use.startsWith("transfer")) f.transfer(use == "transfer from" ? "123" : "1234", use == "transfer from" ? "1234" : "123");
        f.showAt("123");
        // One scripted answer, which is used only where the confirmation question is asked.
        f.ask.answers = {answer};
        const Outcome o = key ? f.bank.deleteKey() : f.bank.deleteButton();
        QCOMPARE(o.ok, deleted);
        QCOMPARE(f.ask.shown, shown);
        // "1234" must survive in every case, so the delete acts only on the exact number.
        QCOMPARE(f.scalar("SELECT count(*) FROM BankAccounts WHERE BKACCNT = '123'").toInt(), deleted ? 0 : 1);
        QCOMPARE(f.scalar("SELECT count(*) FROM BankAccounts WHERE BKACCNT = '1234'").toInt(), 1);
    }

    // The duplicate is refused even under another bank name, so the check looks at the account
    // number alone. Focus goes to BKACCNT, and renumbering the new account to 1234 lets it save.
    void duplicateNumberRefused() {
        Fixture f;
        f.seed.bankAccount({.account = "123"});
        f.bank.open();
        f.fromContact("Other Bank", "123");
        const Outcome o = f.bank.save();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString("      Bank Account No. - 123 already present."));
        QCOMPARE(o.focus, QString("BKACCNT"));
        QVERIFY(f.bank.setField("BKACCNT", "1234").ok);
        QVERIFY(f.bank.save().ok);
        QCOMPARE(f.scalar("SELECT count(*) FROM BankAccounts").toInt(), 2);
    }

    void badAmountRefused() {
        Fixture f;
        f.seed.bankAccount({.account = "123", .balance = 7.0});
        f.showAt("123");
        // The text is refused at setField with focus on BKBALNCE. After the cancel, the stored 7.0
        // is unchanged.
        const Outcome o = f.bank.setField("BKBALNCE", "12abc");
        QVERIFY(!o.ok);
        QCOMPARE(o.focus, QString("BKBALNCE"));
        f.bank.cancel();
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), 7.0);
    }

    // Saving 900 is handed to the investment account only when the option is on, the mark is "B"
    // and the investment account names this account. Otherwise the investment account keeps its
    // 1.0.
    void moneyMarketFromBankSide_data() {
        QTest::addColumn<bool>("option");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("named");  // the bank account the investment account names
        QTest::addColumn<double>("expected");
        QTest::newRow("in step") << true << "B" << " 123 " << 900.0;
        QTest::newRow("option off") << false << "B" << "123" << 1.0;
        QTest::newRow("other origin") << true << "I" << "123" << 1.0;
        QTest::newRow("no counterpart") << true << "B" << "1234" << 1.0;
    }
    void moneyMarketFromBankSide() {
        QFETCH(bool, option);
        QFETCH(QString, mark);
        QFETCH(QString, named);
        QFETCH(double, expected);
        Fixture f;
        f.seed.bankAccount({.account = "123"});
        f.seed.investAccount(
            {.account = "X1", .moneyMarket = named.trimmed(), .moneyMarketBalance = 1.0, .status = "A", .type = "P"});
        f.state.USEINVSTACCNTMM_FLG = option;
        f.showAt("123");
        // The mark is set after the window opens; the test expects save to read it at save time.
        f.state.SYNCHBKMNYACCTN_FLG = mark;
        QVERIFY(f.bank.setField("BKBALNCE", "900").ok);
        QVERIFY(f.bank.save().ok);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), expected);
        // Only the money-market balance moves on the investment side.
        QCOMPARE(f.scalar("SELECT VASTATUS || VATYPE || VAACCOUNT FROM InvestAccounts").toString(), QString("APX1"));
    }

    // The balance typed for an account that is an investment account's money-market fund becomes the fund's:
    // below zero it is refused and nothing is written; any other account may be typed below zero.
    void moneyMarketFundNotTypedBelowZero_data() {
        QTest::addColumn<QString>("named");  // the bank account the investment account names
        QTest::addColumn<bool>("saved");
        QTest::newRow("the fund") << "123" << false;
        QTest::newRow("another account") << "1234" << true;
    }
    // -5 passes setField, and the refusal comes at save. When the refusal happens neither balance
    // moves. For "another account", -5 is saved and X1 keeps 10 because it names "1234".
    void moneyMarketFundNotTypedBelowZero() {
        QFETCH(QString, named);
        QFETCH(bool, saved);
        Fixture f;
        f.seed.bankAccount({.account = "123", .balance = 10.0});
        f.seed.investAccount({.account = "X1", .moneyMarket = named, .moneyMarketBalance = 10.0, .status = "A"});
        f.state.USEINVSTACCNTMM_FLG = true;
        f.showAt("123");
        f.state.SYNCHBKMNYACCTN_FLG = "B";
        QVERIFY(f.bank.setField("BKBALNCE", "-5").ok);
        const Outcome o = f.bank.save();
        QCOMPARE(o.ok, saved);
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), saved ? -5.0 : 10.0);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), 10.0);
        if (!saved) {
            QCOMPARE(o.message, QString("      Bank Account 123 is the Money Market of Investment Account X1: its "
                                        "balance cannot go below zero."));
            QCOMPARE(o.focus, QString("BKBALNCE"));
        }
    }

    void failedSaveKeepsBothSides() {
        Fixture f;
        f.seed.bankAccount({.account = "123", .balance = 10.0});
        f.seed.investAccount({.moneyMarket = "123", .moneyMarketBalance = 10.0});
        // The bank row's own write fails after the hand-over was made.
        f.db.exec("CREATE TRIGGER fail_bank BEFORE UPDATE OF BKBALNCE ON BankAccounts "
                  "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        f.state.USEINVSTACCNTMM_FLG = true;
        f.showAt("123");
        QVERIFY(f.bank.setField("BKBALNCE", "500").ok);
        const Outcome o = f.bank.save();
        QVERIFY(!o.ok);
        // The outcome carries the database's own error text.
        QCOMPARE(o.message, QString("disk full"));
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), 10.0);
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), 10.0);
        // What the user typed stays, to be saved again or cancelled.
        QVERIFY(f.bank.cursor()->isEditing());
        QCOMPARE(f.bank.cursor()->number("BKBALNCE"), 500.0);
        QVERIFY(f.bank.cancel().ok);
        QCOMPARE(f.bank.cursor()->number("BKBALNCE"), 10.0);
    }

    void moneyMarketFromInvestmentSide() {
        Fixture f;
        f.seed.bankAccount({.account = "123", .balance = 1.0});
        f.seed.bankAccount({.account = "1234", .balance = 2.0});
        f.seed.bankAccount({.account = "77", .balance = 3.0, .status = bank::kClosed});
        f.seed.bankAccount({.account = "123", .balance = 4.0, .user = "ann"});  // another user's account in a shared file
        Database db = f.open();
        // Sets bob's active "123" outright to 555.5. Closed accounts and untrimmed numbers are not
        // found, and ann's "123" and bob's "1234" stay as they were.
        QVERIFY(SynchBankAccnttoInvstMM(db, f.state, "123", 555.5));
        QVERIFY(!SynchBankAccnttoInvstMM(db, f.state, "77", 9.0));   // closed
        QVERIFY(!SynchBankAccnttoInvstMM(db, f.state, " 123", 9.0)); // not trimmed: no such account
        QCOMPARE(db.scalar("SELECT BKBALNCE FROM BankAccounts WHERE BKACCNT = '123' AND BKUSER = 'bob'").toDouble(), 555.5);
        QCOMPARE(db.scalar("SELECT BKBALNCE FROM BankAccounts WHERE BKACCNT = '1234'").toDouble(), 2.0);
        QCOMPARE(db.scalar("SELECT BKBALNCE FROM BankAccounts WHERE BKACCNT = '77'").toDouble(), 3.0);
        QCOMPARE(db.scalar("SELECT BKBALNCE FROM BankAccounts WHERE BKUSER = 'ann'").toDouble(), 4.0);
        // Returns false when no investment account names "123" as its money market.
        QVERIFY(!SynchBankInvstAccnts(db, f.state, "123", 1.0));  // no investment account names it
    }

    // The balance a post checks and hands over is the one stored when the post runs, not the one shown
    // when editing began: an expense or income saved meanwhile in another window must not be lost.
    void postUsesStoredBalance_data() {
        QTest::addColumn<QString>("edit");  // "desc", "close" or a typed balance
        QTest::addColumn<double>("start");
        QTest::addColumn<double>("meanwhile");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("status");
        QTest::addColumn<double>("handedOver");
        QTest::newRow("description edit keeps the new balance") << "desc" << 100.0 << 40.0 << true << 40.0 << "A" << 40.0;
        QTest::newRow("close refused: money arrived") << "close" << 0.0 << 40.0 << false << 40.0 << "A" << 0.0;
        QTest::newRow("typed balance wins") << "500" << 100.0 << 40.0 << true << 500.0 << "A" << 500.0;
    }
    // Rows: a description edit writes 40, the stored value, and hands over 40. A close is refused
    // because 40 arrived, leaving the money-market balance at 0. A typed 500 overrides the 40 and
    // is handed over.
    void postUsesStoredBalance() {
        QFETCH(QString, edit);
        QFETCH(double, start);
        QFETCH(double, meanwhile);
        QFETCH(bool, ok);
        QFETCH(double, balance);
        QFETCH(QString, status);
        QFETCH(double, handedOver);
        Fixture f;
        f.seed.bankAccount({.account = "123", .balance = start});
        f.investmentNaming("123");
        f.state.USEINVSTACCNTMM_FLG = true;
        f.showAt("123");
        if (edit == "desc")
            QVERIFY(f.bank.setField("BKDESC", "renamed").ok);
        else if (edit == "close")
            QVERIFY(f.bank.setCloseAccount(true).ok);
        else
            QVERIFY(f.bank.setField("BKBALNCE", edit).ok);
        // The other window's save happens after the edit starts and before this save.
        f.balanceSavedElsewhere("123", meanwhile);
        const Outcome o = f.bank.save();
        QCOMPARE(o.ok, ok);
        // startsWith is used because the refusal message may carry more text after the fixed part.
        if (!ok) QVERIFY(o.message.startsWith(kBalanceMustBeZeroToClose));
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), balance);
        QCOMPARE(f.scalar("SELECT BKSTATUS FROM BankAccounts").toString(), status);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), handedOver);
    }

    // A loan's balance is negated only when the user typed it in this post: an income may lawfully
    // have pushed a loan above zero, and a later description edit must leave that as it is.
    void loanSignOnlyForTypedBalance_data() {
        QTest::addColumn<QString>("storedType");
        QTest::addColumn<double>("start");
        QTest::addColumn<QString>("typed");  // empty: the balance is not typed
        QTest::addColumn<double>("balance");
        QTest::newRow("description edit of a loan above zero") << "4" << 30.0 << "" << 30.0;
        QTest::newRow("typed positive balance") << "4" << 30.0 << "250" << -250.0;
        QTest::newRow("typed negative balance") << "4" << 30.0 << "-250" << -250.0;
        QTest::newRow("made a loan, balance untouched") << "2" << 30.0 << "" << 30.0;
    }
    // For a loan already above zero (30), a description-only save keeps +30. Typing 250 or −250
    // stores −250. Making a checking account a loan without typing a balance keeps 30, while the
    // type becomes "4".
    void loanSignOnlyForTypedBalance() {
        QFETCH(QString, storedType);
        QFETCH(double, start);
        QFETCH(QString, typed);
        QFETCH(double, balance);
        Fixture f;
        f.seed.bankAccount({.account = "123", .balance = start});
        f.db.run("UPDATE BankAccounts SET BKTYPE = ?", {storedType});
        f.showAt("123");
        // rowChanged loads the type from the stored BKTYPE.
        QCOMPARE(f.bank.type, storedType == "4" ? BankMain::AccountType::Liability : BankMain::AccountType::Checking);
        f.bank.type = BankMain::AccountType::Liability;
        QVERIFY(f.bank.setField("BKDESC", "renamed").ok);
        if (!typed.isEmpty()) QVERIFY(f.bank.setField("BKBALNCE", typed).ok);
        QVERIFY(f.bank.save().ok);
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), balance);
        QCOMPARE(f.scalar("SELECT BKTYPE FROM BankAccounts").toString(), QString("4"));
    }

    // An account number that transactions or an investment account name cannot be changed: they would
    // lose their account, and deleting or editing them would then move no money. Its check layout
    // belongs to the account and follows the new number.
    void renumbering_data() {
        QTest::addColumn<QString>("use");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("stored");
        const QString tail = " use Bank Account No. - 123 - Cannot Change its Number.";
        QTest::newRow("unused") << "" << "456" << "" << "456";
        QTest::newRow("expense") << "expense" << "456" << "      Expense Transactions" + tail << "123";
        QTest::newRow("income") << "income" << "456" << "      Income Transactions" + tail << "123";
        QTest::newRow("investment account") << "investment" << "456" << "      Investment Accounts" + tail << "123";
        QTest::newRow("transfer") << "transfer" << "456" << "      Bank Transfers" + tail << "123";
        QTest::newRow("number retyped as it was") << "expense" << "123" << "" << "123";
        QTest::newRow("another user's expense") << "ann" << "456" << "" << "456";
        QTest::newRow("check layout follows") << "layout" << "456" << "" << "456";
    }
    // A refusal names the kind of row that uses the number. Retyping the same number, or a use by
    // another user, does not block the change. A padded " 123 " on an investment account still
    // counts as a use.
    void renumbering() {
        QFETCH(QString, use);
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(QString, stored);
        Fixture f;
        f.seed.bankAccount({.account = "123"});
        if (use == "expense") f.seed.expense({.bankAccount = "123"});
        if (use == "ann") f.seed.expense({.bankAccount = "123", .user = "ann"});
        if (use == "income") f.seed.income({.bankAccount = "123"});
        if (use == "investment") f.investmentNaming(" 123 ");
        if (use == "transfer") f.transfer("9", "123");
        if (use == "layout") tbtest::TestDb::insert(f.db, "CheckFile", {{"CKUSER", "bob"}, {"CKBKACCNT", "123"}});
        f.showAt("123");
        QVERIFY(f.bank.setField("BKACCNT", typed).ok);
        // The description is edited too, so a refused save shows that nothing was written: BKDESC
        // stays empty and the number stays "123".
        QVERIFY(f.bank.setField("BKDESC", "renamed").ok);
        const Outcome o = f.bank.save();
        QCOMPARE(o.ok, message.isEmpty());
        QCOMPARE(o.message, message);
        if (!o.ok) {
            QCOMPARE(o.focus, QString("BKACCNT"));
            QVERIFY(f.bank.cursor()->isEditing());  // the user may put the number back and save the rest
        }
        QCOMPARE(f.scalar("SELECT BKACCNT FROM BankAccounts").toString(), stored);
        QCOMPARE(f.scalar("SELECT BKDESC FROM BankAccounts").toString(), o.ok ? QString("renamed") : QString());
        // The CheckFile row's CKBKACCNT is expected to follow the account to "456".
        if (use == "layout") QCOMPARE(f.scalar("SELECT CKBKACCNT FROM CheckFile").toString(), QString("456"));
    }

    void gridHeaders() {
        // Headed in words; codes are shown as what they mean.
        QStringList headers;
        for (const GridColumn& g : BankMain::view().grid) headers << g.header;
        QCOMPARE(headers, (QStringList{"User", "Book ID", "Bank", "Account No.", "Description", "Type", "Balance",
                                       "Date Created", "Last Updated", "Status"}));
        // Column 5 is Type and column 9 is Status. meaning() turns a stored code into the text
        // shown.
        const GridColumn type = BankMain::view().grid[5];
        QCOMPARE(type.meaning(QString("4")), QString("Liability (Loan)"));
        QCOMPARE(BankMain::view().grid[9].meaning(QString("C")), QString("Closed"));
    }

    void quotedUserSeesOnlyHisAccounts() {
        Fixture f;
        f.seed.bankAccount({.account = "1", .user = "O'Brien"});
        f.seed.bankAccount({.account = "2"});
        f.state.USER_ID = "O'Brien";
        // The seeded file, holding both rows, is copied into O'Brien's folder. The state is given
        // TestDb's key again so the copy opens under the new user.
        QDir().mkpath(f.dir.path() + "/O'Brien");
        QFile::copy(f.dir.path() + "/bob/Tallybrook.mdb", f.dir.path() + "/O'Brien/Tallybrook.mdb");
        f.state.rememberKey(tbtest::TestDb::key());
        f.bank.open();
        // The apostrophe in the user name still filters to his one row, so bob's "2" is not shown.
        QCOMPARE(f.bank.cursor()->count(), 1);
        QCOMPARE(f.bank.cursor()->text("BKACCNT"), QString("1"));
    }
};

QTEST_GUILESS_MAIN(TstBankMain)
#include "tst_bankmain.moc"
