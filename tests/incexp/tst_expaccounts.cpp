// Expense accounts and navigation: moves between accounts and deletes (always together with the row), the
// money-market hand-over, accounts closed or gone, voided expenses (also voided while being edited), the
// balance shown as stored, failed writes, row changes, the rules without a window, sorting and the expense
// search. The long random run over every account's balance is tst_balanceproperty.
#include "ExpFixture.h"
#include "core/banking/BankVoid.h"
#include "core/incexp/ExpTrnFind.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/Transaction.h"

#include <QtTest>


using namespace tb;
using Fixture = tbtest::ExpFixture;

// Each slot builds its own Fixture, so no test sees another's rows. Each _data slot feeds the rows
// its test reads with QFETCH.
class TstExpAccounts : public QObject {
    Q_OBJECT
private slots:
    // Runs the move once without and once with the money-market hand-over.
    void moveBetweenAccounts_data() {
        QTest::addColumn<bool>("moneyMarket");
        QTest::newRow("plain") << false;
        QTest::newRow("money market") << true;
    }
    void moveBetweenAccounts() {
        QFETCH(bool, moneyMarket);
        Fixture f;
        f.account("A", 100, "First Bank");
        f.account("B", 200, "Second Bank");
        // Both accounts start with a zero money-market balance, so any hand-over shows at the end.
        f.run("INSERT INTO InvestAccounts (VAUSER, VAMONYMK, VAMNYMKBALC) VALUES ('bob', 'A', 0), ('bob', 'B', 0)");
        // Switches the hand-over on or off. Only with it on do the balances reach InvestAccounts
        // below.
        f.state.USEINVSTACCNTMM_FLG = moneyMarket;
        f.exp.open();
        // Charges 60 to A: 100 - 60 = 40.
        QVERIFY(f.enter("A", "60").ok);
        QCOMPARE(f.balance("A"), 40.0);
        // The row moves: the old account gets its money back, the new one pays, in the same save.
        f.exp.pickAccount(f.bankAt("B"));
        QCOMPARE(f.exp.bankNameLabel(), QString("Second Bank"));
        // One save returns the 60 to A (40 + 60 = 100) and charges B (200 - 60 = 140).
        QVERIFY(f.exp.save().ok);
        QCOMPARE(f.balance("A"), 100.0);
        QCOMPARE(f.balance("B"), 140.0);
        QCOMPARE(f.scalar("SELECT EXBKBANK FROM Expenses").toString(), QString("Second Bank"));
        // The bank name label is expected to be empty once the move is saved.
        QVERIFY(f.exp.bankNameLabel().isEmpty());
        QCOMPARE(f.exp.bankBalanceText(), QString("Bank Balance: 140.00"));
        // The window's cached account list is updated too, not only the stored row.
        QCOMPARE(f.exp.accounts()[size_t(f.bankAt("A"))].balance, 100.0);
        // Every balance that moved reaches the investment side.
        const QString mm = f.scalar("SELECT group_concat(VAMNYMKBALC, ',') FROM (SELECT VAMNYMKBALC FROM "
                                    "InvestAccounts ORDER BY VAMONYMK)")
                               .toString();
        // With the hand-over, each money-market balance follows its account (A 100, B 140, ordered
        // by account). Without it, both stay at 0.
        QCOMPARE(mm, moneyMarket ? QString("100.0,140.0") : QString("0.0,0.0"));
        // The saved row now belongs to B: a later change of amount is B's alone.
        QVERIFY(f.exp.setField("EXAMOUNT", "70").ok);
        QVERIFY(f.exp.save().ok);
        QCOMPARE(f.balance("A"), 100.0);
        // The old amount is now 60 on B, so 70 charges only the 10 more: 140 - 10 = 130. A keeps
        // 100.
        QCOMPARE(f.balance("B"), 130.0);
    }

    // A holds 75 as stored. The deletes below show what each one gives back.
    void deleteGivesTheAmountBack() {
        Fixture f;
        f.account("A", 75);
        f.expense("         1", "A", 25);
        f.expense("         2", "A", 10);
        f.exp.open();
        // The first answer is No: deleteCurrent still reports ok, the question is shown with the
        // padded number, and both rows stay.
        f.ask.answers = {false};
        QVERIFY(f.exp.deleteCurrent().ok);
        QCOMPARE(f.ask.shown, QStringList{"Do You want to Delete this Expense Transacton -          1 ?"});
        QCOMPARE(f.rows(), 2);
        // An unsaved edit is not what goes back: the stored amount is.
        QVERIFY(f.exp.setField("EXAMOUNT", "60").ok);
        f.ask.answers = {true};
        QVERIFY(f.exp.deleteCurrent().ok);
        QCOMPARE(f.rows(), 1);
        // The stored 25 goes back, not the edited 60: 75 + 25 = 100.
        QCOMPARE(f.balance("A"), 100.0);
        QCOMPARE(f.exp.bankBalanceText(), QString("Bank Balance: 100.00"));
        // The row shown now is the one the next save compares with.
        QCOMPARE(f.exp.oldAmount(), 10.0);
        QCOMPARE(f.exp.oldAccount(), QString("A"));
        // A new row not yet saved is dropped without touching any balance.
        QVERIFY(f.exp.newRow().ok);
        f.ask.answers = {true};
        QVERIFY(f.exp.deleteCurrent().ok);
        QCOMPARE(f.rows(), 1);
        QCOMPARE(f.balance("A"), 100.0);
    }

    void accountOrPayeeGoneMeanwhile_data() {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("saved");
        QTest::newRow("account closed, amount changed") << "close" << "40" << false;
        QTest::newRow("account deleted, amount changed") << "delete" << "40" << false;
        QTest::newRow("account closed, amount kept") << "close" << "30" << true;
        QTest::newRow("payee deleted") << "payee" << "40" << false;
    }
    // The account or payee changes behind the window after open. A changed amount is refused. A
    // kept amount on a closed account saves, since no money moves.
    void accountOrPayeeGoneMeanwhile() {
        QFETCH(QString, change);
        QFETCH(QString, amount);
        QFETCH(bool, saved);
        Fixture f;
        f.account("A", 100);
        f.payee("Grocer");
        f.expense("         1", "A", 30);
        f.exp.open();
        QVERIFY(!f.exp.payeeFree());
        if (change == "close") f.run("UPDATE BankAccounts SET BKSTATUS = 'C'");
        if (change == "delete") f.run("DELETE FROM BankAccounts");
        if (change == "payee") f.run("DELETE FROM PayerPayee");
        QVERIFY(f.exp.setField("EXAMOUNT", amount).ok);
        const Outcome o = f.exp.save();
        QCOMPARE(o.ok, saved);
        if (!saved) {
            // The refusal goes to the status line, and the row stays in edit so the user can
            // correct it.
            QCOMPARE(o.channel, Outcome::Channel::StatusLine);
            QVERIFY(o.message.contains(change == "payee" ? "Payee Grocer is no longer on file" : "Bank Account A is closed"));
            QVERIFY(f.exp.cursor()->isEditing());
        }
        // A refused save leaves the stored 30. A saved one stores the new amount.
        QCOMPARE(f.scalar("SELECT EXAMOUNT FROM Expenses").toDouble(), saved ? amount.toDouble() : 30.0);
        // Skipped when the account row was deleted, since there is then no balance to read.
        if (change != "delete") QCOMPARE(f.balance("A"), 100.0);
    }

    // Two ways A can leave times five actions: ten rows. Only the description edit is expected to
    // save.
    void closedOrMissingAccount_data() {
        QTest::addColumn<QString>("gone");    // how account A left: closed, or deleted
        QTest::addColumn<bool>("meanwhile");  // while the window showed the expense, or before it opened
        QTest::addColumn<QString>("action");  // what the user then does to the expense on A
        QTest::addColumn<bool>("saved");
        for (const char* gone : {"closed", "deleted"}) {
            QTest::addRow("%s, description edited", gone) << gone << false << "description" << true;
            QTest::addRow("%s, amount edited", gone) << gone << false << "amount" << false;
            QTest::addRow("%s, moved to B", gone) << gone << false << "move" << false;
            QTest::addRow("%s meanwhile, moved to B", gone) << gone << true << "move" << false;
            QTest::addRow("%s, deleted", gone) << gone << false << "delete" << false;
        }
    }
    // A starts at 0, so any refund to it would show.
    void closedOrMissingAccount() {
        QFETCH(QString, gone);
        QFETCH(bool, meanwhile);
        QFETCH(QString, action);
        QFETCH(bool, saved);
        Fixture f;
        f.account("A", 0, "First Bank");
        f.account("B", 100, "Second Bank");
        f.expense("         1", "A", 30);
        const char* leave = gone == "closed" ? "UPDATE BankAccounts SET BKSTATUS = 'C' WHERE BKACCNT = 'A'"
                                             : "DELETE FROM BankAccounts WHERE BKACCNT = 'A'";
        // The removal runs either before open or while the window already shows the expense.
        // Either way, the window still reports A as the row's account.
        if (!meanwhile) f.run(leave);
        f.exp.open();
        if (meanwhile) f.run(leave);
        QCOMPARE(f.exp.oldAccount(), QString("A"));
        // Money that cannot go back to A is not taken off B either, nor taken off A's expense alone.
        Outcome o;
        if (action == "description") {
            QVERIFY(f.exp.setField("EXDESC", "renamed").ok);
            o = f.exp.save();
        } else if (action == "amount") {
            QVERIFY(f.exp.setField("EXAMOUNT", "20").ok);
            o = f.exp.save();
        } else if (action == "move") {
            f.exp.pickAccount(f.bankAt("B"));
            o = f.exp.save();
        } else {
            f.ask.answers = {true};
            o = f.exp.deleteCurrent();
        }
        QCOMPARE(o.ok, saved);
        // The message depends on how A left: closed asks for a reopen, and deleted says no money
        // can be moved.
        if (!saved)
            QCOMPARE(o.message, gone == "closed"
                                    ? QString("Bank Account A is closed. Reopen it to change this transaction.")
                                    : QString("Bank Account A is closed or no longer on file. No money can be moved on it."));
        // The row survives every action. Only the description edit stores its text, and the
        // account and 30.0 never change.
        QCOMPARE(f.rows(), 1);
        QCOMPARE(f.scalar("SELECT EXBKACCNT || '/' || EXAMOUNT || '/' || ifnull(EXDESC, '') FROM Expenses").toString(),
                 QString(saved ? "A/30.0/renamed" : "A/30.0/"));
        // A's balance is read only when A still exists as a closed account.
        if (gone == "closed") QCOMPARE(f.balance("A"), 0.0);
        QCOMPARE(f.balance("B"), 100.0);
    }

    // Each action is expected to succeed on a voided expense. The stored column shows its account
    // and amount afterwards.
    void voidedExpenseIsNotGivenBackTwice_data() {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("stored");  // the expense afterwards, empty when deleted
        QTest::newRow("deleted") << "delete" << "";
        QTest::newRow("amount edited") << "amount" << "A/500.0";
        QTest::newRow("moved to B") << "move" << "B/30.0";
    }
    void voidedExpenseIsNotGivenBackTwice() {
        // Voiding gave the 30 back to A already: nothing the expense window does gives it back again, or
        // charges it anew.
        QFETCH(QString, action);
        QFETCH(QString, stored);
        Fixture f;
        f.account("A", 100, "First Bank");
        f.account("B", 100, "Second Bank");
        f.expense("         1", "A", 30);
        // Marks the expense voided with both flags set. The balances of 100 already include the 30
        // returned to A.
        f.run("UPDATE Expenses SET EXCHKVOID = 1, EXTOTLFLG = 1");
        f.exp.open();
        Outcome o;
        if (action == "delete") {
            f.ask.answers = {true};
            o = f.exp.deleteCurrent();
        } else if (action == "amount") {
            QVERIFY(f.exp.setField("EXAMOUNT", "500").ok);
            o = f.exp.save();
        } else {
            f.exp.pickAccount(f.bankAt("B"));
            o = f.exp.save();
        }
        // All three actions succeed, but neither A nor B moves: delete returns nothing, 500
        // charges nothing, and the move to B charges B nothing.
        QVERIFY(o.ok);
        QCOMPARE(f.scalar("SELECT EXBKACCNT || '/' || EXAMOUNT FROM Expenses").toString(), stored);
        QCOMPARE(f.balance("A"), 100.0);
        QCOMPARE(f.balance("B"), 100.0);
    }

    void voidedWhileBeingEdited_data() {
        QTest::addColumn<bool>("voidedBefore");  // the expense as the window showed it
        QTest::addColumn<double>("balance");     // the account after the save of a new amount
        QTest::newRow("voided meanwhile") << false << 100.0;
        QTest::newRow("void taken back meanwhile") << true << 50.0;
    }
    void voidedWhileBeingEdited() {
        // The void window changes the expense while this window edits its amount: the save moves money as the
        // expense is stored now, and leaves the void as the void window made it.
        QFETCH(bool, voidedBefore);
        QFETCH(double, balance);
        Fixture f;
        // A's start matches the expense's state: 70 when the 30 is charged (100 - 30), and 100
        // when a void has already returned it.
        f.account("A", voidedBefore ? 100 : 70);
        f.expense("         1", "A", 30);
        if (voidedBefore) f.run("UPDATE Expenses SET EXCHKVOID = 1, EXTOTLFLG = 1");
        f.exp.open();
        QVERIFY(f.exp.setField("EXAMOUNT", "50").ok);
        BankVoid voids(f.state, f.ask);
        voids.setAccount("First Bank", "A");
        QVERIFY(voids.open().ok);
        // The void window flips the void on the only expense: voiding returns 30 (70 to 100), and
        // taking it back charges 30 again (100 to 70).
        QVERIFY(voids.toggleVoid().ok);
        QCOMPARE(f.balance("A"), voidedBefore ? 70.0 : 100.0);
        QVERIFY(f.exp.save().ok);
        // Trace: voided meanwhile, the 50 charges nothing, leaving 100. Taken back meanwhile, 30
        // is charged, so 50 costs only 20 more: 70 - 20 = 50.
        QCOMPARE(f.balance("A"), balance);
        // The save keeps the void flag as the void window left it and stores only the amount.
        QCOMPARE(f.scalar("SELECT EXCHKVOID FROM Expenses").toBool(), !voidedBefore);
        QCOMPARE(f.scalar("SELECT EXAMOUNT FROM Expenses").toDouble(), 50.0);
    }

    void balanceShownIsStored() {
        Fixture f;
        f.account("A", 100);
        f.expense("         1", "A", 30);
        f.exp.open();
        QCOMPARE(f.exp.bankBalanceText(), QString("Bank Balance: 100.00"));
        // Another window saves meanwhile; this one is activated, then saves a change that moves nothing.
        f.run("UPDATE BankAccounts SET BKBALNCE = 694");
        f.exp.reloadBalances();
        QCOMPARE(f.exp.bankBalanceText(), QString("Bank Balance: 694.00"));
        QCOMPARE(f.exp.accounts()[0].balance, 694.0);
        // This change is not reloaded. After a save that moves no money, the text shows the stored
        // 2,244.00 with a thousands separator.
        f.run("UPDATE BankAccounts SET BKBALNCE = 2244");
        QVERIFY(f.exp.setField("EXDESC", "rent").ok);
        QVERIFY(f.exp.save().ok);
        QCOMPARE(f.exp.bankBalanceText(), QString("Bank Balance: 2,244.00"));
    }

    void noOpenAccountAtAll() {
        Fixture f;
        // The only account is closed (status "C"), so the window lists none.
        f.account("A", 100, "First Bank", "C");
        f.exp.open();
        QVERIFY(f.exp.accounts().empty());
        f.exp.setPayeeFree(true);
        f.exp.setField("EXPAYEE", "Grocer");
        f.exp.setField("EXAMOUNT", "5");
        const Outcome o = f.exp.save();
        // The save is refused with kExpNoBankAccounts, and no row is written.
        QCOMPARE(o.message, kExpNoBankAccounts);
        QCOMPARE(f.rows(), 0);
    }

    // Each trigger aborts a different write of the same save: the row insert, the balance update,
    // or the money-market update.
    void failedWritesChangeNothing_data() {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("row write fails") << "CREATE TRIGGER t BEFORE INSERT ON Expenses BEGIN SELECT RAISE(ABORT, 'disk full'); END";
        QTest::newRow("balance write fails")
            << "CREATE TRIGGER t BEFORE UPDATE OF BKBALNCE ON BankAccounts BEGIN SELECT RAISE(ABORT, 'disk full'); END";
        QTest::newRow("hand-over fails")
            << "CREATE TRIGGER t BEFORE UPDATE ON InvestAccounts BEGIN SELECT RAISE(ABORT, 'disk full'); END";
    }
    void failedWritesChangeNothing() {
        QFETCH(QString, trigger);
        Fixture f;
        f.account("A", 100);
        // An InvestAccounts row and the flag below make the save also write the money-market
        // balance, so the third trigger fires.
        f.run("INSERT INTO InvestAccounts (VAUSER, VAMONYMK, VAMNYMKBALC) VALUES ('bob', 'A', 100)");
        f.open().exec(trigger);
        f.state.USEINVSTACCNTMM_FLG = true;
        f.exp.open();
        const Outcome o = f.enter("A", "25");
        // Whichever write fails, nothing remains: no row, A at 100, the money market at 100, and
        // the cached balance at 100.
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString("disk full"));
        QCOMPARE(f.rows(), 0);
        QCOMPARE(f.balance("A"), 100.0);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), 100.0);
        QCOMPARE(f.exp.accounts()[0].balance, 100.0);
        QVERIFY(f.exp.cursor()->isEditing());  // still there to be saved again
        // The failure text is kept as pending, alongside the row still in edit.
        QCOMPARE(f.exp.pendingError(), QString("disk full"));
        f.open().exec("DROP TRIGGER t");
        // With the trigger gone, the same unsaved row saves: 100 - 25 = 75 on both the account and
        // the money market.
        QVERIFY(f.exp.save().ok);
        QCOMPARE(f.balance("A"), 75.0);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), 75.0);
    }

    // The delete's balance write aborts, so the row stays in both the table and the cursor, and A
    // keeps 100.
    void failedDeleteChangesNothing() {
        Fixture f;
        f.account("A", 100);
        f.expense("         1", "A", 25);
        f.open().exec("CREATE TRIGGER t BEFORE UPDATE OF BKBALNCE ON BankAccounts BEGIN SELECT RAISE(ABORT, 'locked'); END");
        f.exp.open();
        f.ask.answers = {true};
        const Outcome o = f.exp.deleteCurrent();
        QVERIFY(!o.ok);
        QCOMPARE(f.rows(), 1);
        QCOMPARE(f.balance("A"), 100.0);
        QCOMPARE(f.exp.cursor()->count(), 1);
    }

    void rowChange() {
        Fixture f;
        f.account("A", 100, "First Bank");
        f.account("B", 100, "Second Bank");
        f.payee("Grocer");
        f.card("4111", "Gold", "Big Bank");
        f.type("Food");
        f.type("Rent");
        f.expense("         1", "A", 30, "Grocer");
        f.expense("         2", "B", 40, "Someone Else");
        // Row 2 gets card 4111 and type Rent. Row 1's print column is emptied, so its check box
        // reads false while row 2's reads true.
        f.run("UPDATE Expenses SET EXCRDCDNO = '4111', EXTYPE = 'Rent' WHERE EXTRAN = '         2'");
        f.run("UPDATE Expenses SET EXCHKPRINT = '' WHERE EXTRAN = '         1'");
        f.exp.open();
        QCOMPARE(f.exp.oldAccount(), QString("A"));
        QCOMPARE(f.exp.oldAmount(), 30.0);
        QCOMPARE(f.exp.accountIndex(), f.bankAt("A"));
        QVERIFY(!f.exp.payeeFree());
        QCOMPARE(f.exp.cardIndex(), -1);
        QVERIFY(!f.exp.issueCheck());
        QCOMPARE(f.exp.bankBalanceText(), QString("Bank Balance: 100.00"));
        QVERIFY(f.exp.navigate(ExpMain::Move::Next).ok);
        QCOMPARE(f.exp.oldAccount(), QString("B"));
        QCOMPARE(f.exp.oldAmount(), 40.0);
        // "Someone Else" is not on the payee list, so it shows in the free field.
        QVERIFY(f.exp.payeeFree());  // a payee not on the list shows in the free field
        QCOMPARE(f.exp.cardIndex(), 0);
        QVERIFY(f.exp.issueCheck());
        // Index 1 is Rent, the second type added.
        QCOMPARE(f.exp.typeIndex(), 1);
        // The hint joins the book id and the bank name.
        QCOMPARE(f.exp.bankListHint(), QString("*FIN - Second Bank"));
        // Browsing a row remembers its type for the next new row.
        f.exp.newRow();
        // The new row takes Rent, the type of the last row browsed.
        QCOMPARE(f.exp.cursor()->text("EXTYPE"), QString("Rent"));
        // Payee list keys: Delete clears, Insert shows the free field (with the current book when empty).
        f.exp.cancel();
        f.exp.navigate(ExpMain::Move::First);
        f.exp.clearPayee();
        QCOMPARE(f.exp.payeeIndex(), -1);
        QVERIFY(f.exp.cursor()->text("EXPAYEE").isEmpty());
        f.exp.setPayeeFree(true);
        // The payee was just cleared, so showing the free field fills the book with *HOME.
        QCOMPARE(f.exp.cursor()->text("EXBOOKID"), QString("*HOME"));
        f.exp.cancel();
        // The card list's Delete key empties the card columns.
        f.exp.navigate(ExpMain::Move::Last);
        f.exp.clearCard();
        QCOMPARE(f.exp.cardIndex(), -1);
        QVERIFY(f.exp.cursor()->text("EXCRDCDNO").isEmpty());
        QVERIFY(f.exp.cursor()->text("EXCRDNAME").isEmpty());
    }

    // Exactly 50 rows leave the first paint at row 0. A 51st moves it to the last row, index 50.
    void firstPaintGoesToTheEndPastFifty_data() {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("position");
        QTest::newRow("fifty") << 50 << 0;
        QTest::newRow("fifty-one") << 51 << 50;
    }
    void firstPaintGoesToTheEndPastFifty() {
        QFETCH(int, count);
        QFETCH(int, position);
        Fixture f;
        f.account("A", 100);
        for (int i = 1; i <= count; ++i) f.expense(QString::number(i).rightJustified(10, ' '), "A", 1);
        f.exp.open();
        QCOMPARE(f.exp.cursor()->position(), 0);
        f.exp.firstPaint();
        QCOMPARE(f.exp.cursor()->position(), position);
        // The next number is one past the highest transaction, whatever the paint did.
        QCOMPARE(f.exp.nextNumber(), count + 1);
    }

    void rulesWithoutAWindow_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("all read at once") << 60;
        // More rows than kTailRows, so at first the cursor reads only the newest.
        QTest::newRow("only the newest read at first") << TableCursor::kTailRows + 44;
    }
    void rulesWithoutAWindow() {
        // The rules stand on their own: no first paint is needed for the row shown to be the row saved.
        QFETCH(int, count);
        Fixture f;
        f.account("A", 1000);
        {
            Database db = f.open();
            Transaction tx(db);
            // Written in one transaction. Every row costs 1 except the last, which costs 10, so
            // the final charge shows which row was saved.
            for (int i = 1; i <= count; ++i)
                db.run("INSERT INTO Expenses (EXUSER, EXTRAN, EXBKACCNT, EXBKBANK, EXBKBOOKID, EXAMOUNT, EXPAYEE, "
                       "EXYRMNTH, EXCHKDATE, EXCHKPRINT) VALUES ('bob', ?, 'A', 'First Bank', '*FIN', ?, 'Grocer', "
                       "'202401', '2024-01-15 10:00:00', 'M')",
                       {QString::number(i).rightJustified(10, ' '), i == count ? 10.0 : 1.0});
            tx.commit();
        }
        f.exp.open();
        const TableCursor* c = f.exp.cursor();
        // The shown row depends on how much the cursor read, so its number is read rather than
        // assumed.
        const int shown = c->text("EXTRAN").trimmed().toInt();
        QCOMPARE(f.exp.oldAmount(), c->number("EXAMOUNT"));
        QCOMPARE(f.exp.oldAccount(), QString("A"));
        QCOMPARE(f.exp.accountIndex(), f.bankAt("A"));
        QVERIFY(f.exp.setField("EXAMOUNT", "15").ok);
        QVERIFY(f.exp.save().ok);
        // Only the change of amount is charged.
        QCOMPARE(f.balance("A"), 1000 - 15 + (shown == count ? 10.0 : 1.0));
    }

    void onlyTheUsersRows() {
        Fixture f;
        f.account("A", 100);
        // ann holds an account with the same number, A, and an expense on it.
        f.account("A", 100, "First Bank", "A", "ann");
        f.expense("         1", "A", 5, "Grocer", "ann");
        f.exp.open();
        // Neither ann's expense nor her account reaches bob's window.
        QCOMPARE(f.exp.cursor()->count(), 0);
        QCOMPARE(f.exp.accounts().size(), size_t(1));
        QVERIFY(f.enter("A", "10").ok);
        // The charge lands only on bob's A: 100 - 10 = 90, and ann keeps 100.
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts WHERE BKUSER = 'bob'").toDouble(), 90.0);
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts WHERE BKUSER = 'ann'").toDouble(), 100.0);
    }

    void sortKeepsTheRow() {
        Fixture f;
        f.account("A", 100);
        // Arguments after the amount are payee, user and year-month.
        f.expense("         1", "A", 1, "Zoo", "bob", "202403");
        f.expense("         2", "A", 2, "Apple", "bob", "202401");
        f.exp.open();
        QCOMPARE(f.exp.oldAmount(), 1.0);
        f.exp.navigate(ExpMain::Move::Next);
        // The cursor sits on Apple (expense 2). Sorting by payee keeps that row, which now comes
        // first, at position 0, still with 2.0 as its base amount.
        QVERIFY(f.exp.setSort(ExpMain::Sort::Payee).ok);
        QCOMPARE(f.exp.cursor()->text("EXPAYEE"), QString("Apple"));
        QCOMPARE(f.exp.cursor()->position(), 0);
        QCOMPARE(f.exp.cursor()->order(), QString("EXUSER;EXPAYEE;EXYRMNTH"));
        QCOMPARE(f.exp.oldAmount(), 2.0);
    }

    // A search that finds nothing lands on the first row of the new order, expense 1 in each case
    // here. ann's "Harbor" row is never a candidate.
    void search_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("tran");  // the transaction shown afterwards
        QTest::addColumn<QString>("order");
        using C = ExpTrnFind::Choice;
        const QString byNumber = "EXUSER;EXTRAN", byPayee = "EXUSER;EXPAYEE;EXYRMNTH", byDate = "EXUSER;EXYRMNTH",
                      byBank = "EXUSER;EXBKBANK;EXBKACCNT;EXYRMNTH;EXCHKNO";
        QTest::newRow("number") << int(C::Number) << "12" << 12 << byNumber;
        QTest::newRow("number padded") << int(C::Number) << "        12" << 12 << byNumber;
        QTest::newRow("number missing") << int(C::Number) << "99" << 1 << byNumber;
        // By payee, "Harbor Grill" (3) comes before "Harbor Market" (5). "harb" finds neither, so
        // the search falls to Acorn (1).
        QTest::newRow("payee prefix") << int(C::Payer) << "Harb" << 3 << byPayee;
        QTest::newRow("payee other case") << int(C::Payer) << "harb" << 1 << byPayee;
        // By date, the first 2024 row is 202401 (5), and 202403 is expense 4.
        QTest::newRow("year") << int(C::Date) << "2024" << 5 << byDate;
        QTest::newRow("month") << int(C::Date) << "202403" << 4 << byDate;
        QTest::newRow("slash") << int(C::Date) << "2024/03" << 1 << byDate;
        QTest::newRow("bank") << int(C::Bank) << "Summit" << 12 << byBank;
        QTest::newRow("no such bank") << int(C::Bank) << "Nowhere" << 1 << byBank;
    }
    void search() {
        QFETCH(int, choice);
        QFETCH(QString, text);
        QFETCH(int, tran);
        QFETCH(QString, order);
        Fixture f;
        f.account("A", 1000);
        const auto n = [](int i) { return QString::number(i).rightJustified(10, ' '); };
        f.expense(n(1), "A", 1, "Acorn", "bob", "202312");
        f.expense(n(3), "A", 1, "Harbor Grill", "bob", "202405");
        f.expense(n(4), "A", 1, "Zed", "bob", "202403");
        f.expense(n(5), "A", 1, "Harbor Market", "bob", "202401");
        f.expense(n(12), "A", 1, "Quarry", "bob", "202406", "Summit Credit");
        f.expense(n(13), "A", 1, "Harbor", "ann", "202301");  // another user's row is never found
        f.exp.open();
        ExpTrnFind find(f.exp);
        find.choice = ExpTrnFind::Choice(choice);
        // All four fields get the same text, so each choice finds its own field filled.
        find.number = find.payer = find.date = find.bank = text;
        QVERIFY(find.search().ok);
        QCOMPARE(f.exp.cursor()->order(), order);
        QCOMPARE(f.exp.cursor()->text("EXTRAN"), n(tran));
        // The base amount follows the row found: every row here costs 1.
        QCOMPARE(f.exp.oldAmount(), 1.0);
    }

    void searchNumberField() {
        // padNumber trims the text and right-justifies it to ten characters.
        QCOMPARE(ExpTrnFind::padNumber(" 12 "), QString("        12"));
        Fixture f;
        f.account("A", 1000);
        f.expense("         1", "A", 1);
        f.exp.open();
        ExpTrnFind find(f.exp);
        // Eleven digits, a letter and a minus sign are each refused with kExpFindBadNumber.
        for (const QString& bad : {QString("12345678901"), QString("12a"), QString("-3")}) {
            find.number = bad;
            const Outcome o = find.search();
            QVERIFY(!o.ok);
            QCOMPARE(o.message, kExpFindBadNumber);
        }
        find.number = "1";
        // Leaving the number field pads it in place to ten characters.
        find.numberLeft();
        QCOMPARE(find.number, QString("         1"));
        QVERIFY(find.search().ok);
    }
};

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TstExpAccounts)
#include "tst_expaccounts.moc"
