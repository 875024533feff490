// Expense entry: numbering and defaults, the save steps with their messages and focus, the columns a save
// writes, edits of the amount, duplicates, excluded types, the check status rule, bad input, another session
// writing meanwhile, and the pending error that keeps the window open until a save succeeds.
#include "ExpFixture.h"
#include "core/incexp/ExpTrnFind.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/Transaction.h"

#include <QtTest>

#include <map>
#include <random>

using namespace tb;
using Fixture = tbtest::ExpFixture;

// Every slot builds a local Fixture and seeds only the accounts, payees, cards, types and expenses
// it needs before calling f.exp.open(), so no slot depends on another's rows.
class TstExpMain : public QObject {
    Q_OBJECT
private slots:
    // Numbers are stored as text right-aligned in ten characters, so "         1" is nine spaces
    // and a digit. The third row stores 10 and then 2, so the next number comes from the largest
    // stored value (10 + 1 = 11), not from the row added last.
    void numbering_data() {
        QTest::addColumn<QStringList>("stored");  // bob's numbers already stored
        QTest::addColumn<QString>("next");
        QTest::newRow("first of the user") << QStringList{} << "         1";
        QTest::newRow("eleventh") << QStringList{"         9", "        10"} << "        11";
        QTest::newRow("highest, not the last typed") << QStringList{"        10", "         2"} << "        11";
    }
    void numbering() {
        QFETCH(QStringList, stored);
        QFETCH(QString, next);
        Fixture f;
        f.account("A", 100);
        for (const QString& n : stored) f.expense(n, "A", 1);
        // Another user's 500 is higher than any stored number in the rows, yet the expected next
        // numbers stay 1 or 11.
        f.expense("       500", "A", 1, "Grocer", "ann");  // another user's numbers do not count
        f.exp.open();
        // With rows stored, open shows an existing row and a new row must be asked for; with none,
        // open has already started one.
        if (!stored.isEmpty()) QVERIFY(f.exp.newRow().ok);
        QCOMPARE(f.exp.cursor()->text("EXTRAN"), next);
        // An abandoned new row leaves a gap: numbers are never given twice.
        f.exp.cancel();
        // The cancelled row's number stays used: in the "eleventh" row, 11 was given and dropped,
        // so this row gets 12.
        QVERIFY(f.exp.newRow().ok);
        QCOMPARE(f.exp.cursor()->text("EXTRAN").trimmed().toInt(), next.trimmed().toInt() + 1);
        // An amount, a typed payee and a picked account are what this save needs; saveRefusals
        // drops each of them in turn.
        QVERIFY(f.exp.setField("EXAMOUNT", "5").ok);
        f.exp.setPayeeFree(true);
        f.exp.setField("EXPAYEE", "Grocer");
        f.exp.pickAccount(0);
        QVERIFY(f.exp.save().ok);
        // Ordered by number, the new row sorts last.
        f.exp.navigate(ExpMain::Move::Last);
        QCOMPARE(f.exp.cursor()->text("EXTRAN").trimmed().toInt(), next.trimmed().toInt() + 1);
    }

    // The stored number fills all ten characters, and the next one, 10000000000, would need
    // eleven. newRow refuses with kExpNumbersUsedUp and leaves no row in edit.
    void elevenDigitNumberStopsNumbering() {
        Fixture f;
        f.account("A", 100);
        f.expense("9999999999", "A", 1);
        f.exp.open();
        const Outcome o = f.exp.newRow();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, kExpNumbersUsedUp);
        QVERIFY(!f.exp.cursor()->isEditing());
        QVERIFY(f.exp.pendingError().isEmpty());  // nothing is waiting to be saved
        // A copy would also need a new number, and duplicate is refused as well.
        QVERIFY(!f.exp.duplicate().ok);
    }

    // Another session of the same user writes meanwhile: a number it took is not given twice, and an
    // expense it deleted is not written back; no balance moves for either.
    void anotherSessionMeanwhile_data() {
        QTest::addColumn<bool>("deleted");  // it deleted the expense shown, rather than took the next number
        QTest::newRow("number taken") << false;
        QTest::newRow("expense deleted") << true;
    }
    // The seeded expense of 10 leaves the balance at 100, so fixture inserts move no balance; only
    // the window's own saves do.
    void anotherSessionMeanwhile() {
        QFETCH(bool, deleted);
        Fixture f;
        f.account("A", 100);
        f.expense("         1", "A", 10);
        f.exp.open();
        if (deleted) {
            QVERIFY(f.exp.setField("EXAMOUNT", "25").ok);
            // The DELETE runs through the fixture, outside ExpMain, while the window still holds
            // the edited row.
            f.run("DELETE FROM Expenses");
            const Outcome o = f.exp.save();
            QVERIFY(!o.ok);
            QCOMPARE(o.message, kExpGone);
            QVERIFY(!f.exp.cursor()->isEditing());
            QVERIFY(f.exp.pendingError().isEmpty());
            // The refused save writes nothing back: the table stays empty, and the 25 is never
            // charged against 100.
            QCOMPARE(f.rows(), 0);
            QCOMPARE(f.balance("A"), 100.0);
            return;
        }
        QVERIFY(f.exp.newRow().ok);
        QCOMPARE(f.exp.cursor()->text("EXTRAN"), QString("         2"));
        // The window has already shown number 2 when the fixture stores a row with that same
        // number before the save.
        f.expense("         2", "A", 10);
        f.exp.pickAccount(f.bankAt("A"));
        f.exp.setPayeeFree(true);
        f.exp.setField("EXPAYEE", "Grocer");
        QVERIFY(f.exp.setField("EXAMOUNT", "5").ok);
        QVERIFY(f.exp.save().ok);
        // The save takes the next free number, 3, instead of writing a second row numbered 2.
        QCOMPARE(f.exp.cursor()->text("EXTRAN"), QString("         3"));
        QCOMPARE(f.scalar("SELECT count(*) FROM Expenses WHERE EXTRAN = '         2'").toInt(), 1);
        // Only the window's own 5 moved the balance: 100 - 5 = 95.
        QCOMPARE(f.balance("A"), 95.0);
    }
    // No expenses are stored, so open starts a new row at once and its defaults can be read
    // straight away.
    void newRowDefaults() {
        Fixture f;
        f.type("Auto");
        f.type("Bills");
        f.exp.open();  // no expenses: a new row at once
        TableCursor* c = f.exp.cursor();
        QCOMPARE(c->state(), TableCursor::State::Insert);
        QCOMPARE(c->text("EXUSER"), QString("bob"));
        QCOMPARE(c->text("EXTRAN"), QString("         1"));
        for (const char* book : {"EXBOOKID", "EXBKBOOKID", "EXCRBOOKID"}) QCOMPARE(c->text(book), QString("*HOME"));
        QCOMPARE(c->text("EXCHKPRINT"), QString("M"));
        QCOMPARE(c->number("EXAMOUNT"), 0.0);
        QCOMPARE(c->text("EXTYPE"), QString("Auto"));  // the first type at start
        QCOMPARE(c->text("EXYRMNTH"), QDate::currentDate().toString("yyyyMM"));
        // The check date is stamped with the current time; the 60-second margin allows for a slow
        // run.
        QVERIFY(qAbs(c->dateTime("EXCHKDATE").secsTo(QDateTime::currentDateTime())) < 60);
        for (const char* flag : {"EXCHKPRNVW", "EXCHKRECN", "EXCHKVOID", "EXTOTLFLG"}) QVERIFY(!c->boolean(flag));
        // A new row starts with Issue Check ticked and no card (index -1). Its old amount is 0,
        // and nextNumber is already 2 because the open row holds 1.
        QVERIFY(f.exp.issueCheck());
        QCOMPARE(f.exp.cardIndex(), -1);
        QCOMPARE(f.exp.oldAmount(), 0.0);
        QCOMPARE(f.exp.nextNumber(), 2);
        // The type last picked is the next row's type.
        f.exp.pickType(1);
        f.exp.cancel();
        // newRow reports the description field as where focus goes.
        QCOMPARE(f.exp.newRow().focus, ExpField::Description);
        QCOMPARE(f.exp.cursor()->text("EXTYPE"), QString("Bills"));
    }

    // Each row breaks one requirement of save. It gives the expected message, where it is shown (a
    // dialog or the status line), the field that takes focus, and whether the row stays in edit.
    // Only "a cent too much" drops the row: 100.01 is over the balance of 100.
    void saveRefusals_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("pickAccount");
        QTest::addColumn<QString>("payee");  // "list" picks nothing in the list; otherwise typed in the free field
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("keptEditing");
        // The channels are stored as ints so they can be carried in a data column and compared
        // after the cast.
        const int dialog = int(Outcome::Channel::Dialog), status = int(Outcome::Channel::StatusLine);
        QTest::newRow("no amount") << "0" << true << "Grocer" << kExpAmountMissing << dialog << ExpField::Amount << true;
        QTest::newRow("no account") << "10" << false << "Grocer" << kExpSelectBank << status << ExpField::BankList << true;
        QTest::newRow("a cent too much") << "100.01" << true << "Grocer" << kExpExceedsBalance << status
                                         << ExpField::Amount << false;
        QTest::newRow("no payee picked") << "10" << true << "list" << kExpSelectPayee << status << ExpField::PayeeList
                                         << true;
        QTest::newRow("blank payee") << "10" << true << "   " << kExpEnterPayee << status << ExpField::PayeeFree << true;
    }
    void saveRefusals() {
        QFETCH(QString, amount);
        QFETCH(bool, pickAccount);
        QFETCH(QString, payee);
        QFETCH(QString, message);
        QFETCH(int, channel);
        QFETCH(QString, focus);
        QFETCH(bool, keptEditing);
        Fixture f;
        f.account("A", 100);
        f.payee("Grocer");
        f.exp.open();
        if (pickAccount) f.exp.pickAccount(0);
        // "list" leaves the payee in list mode with nothing picked, which gives kExpSelectPayee.
        // Any other value is typed into the free field, where "   " counts as blank and gives
        // kExpEnterPayee.
        if (payee == "list") {
            f.exp.setPayeeFree(false);
        } else {
            f.exp.setPayeeFree(true);
            f.exp.setField("EXPAYEE", payee);
        }
        QVERIFY(f.exp.setField("EXAMOUNT", amount).ok);
        const Outcome o = f.exp.save();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        QCOMPARE(int(o.channel), channel);
        QCOMPARE(o.focus, focus);
        QCOMPARE(f.exp.cursor()->isEditing(), keptEditing);
        // Only status-line refusals put the message on the status line; a dialog refusal leaves it
        // empty.
        QCOMPARE(f.exp.statusLine(), channel == int(Outcome::Channel::StatusLine) ? message : QString());
        // The window cannot close while the refused row waits; a discarded row leaves nothing waiting.
        QCOMPARE(f.exp.pendingError(), keptEditing ? message : QString());
        QCOMPARE(f.exp.canClose().ok, !keptEditing);
        // No refusal writes a row or moves the balance.
        QCOMPARE(f.rows(), 0);
        QCOMPARE(f.balance("A"), 100.0);
    }

    void wholeBalanceCanBeSpent_data() {
        QTest::addColumn<double>("balance");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<double>("left");
        QTest::newRow("exact") << 100.0 << "100.00" << 0.0;
        // A balance built from many additions is a hair off in binary; to the cent it is the same.
        double built = 0;
        // Adding 0.1 a thousand times gives a double that is not exactly 100.0, so equality with
        // the amount must be judged to the cent.
        for (int i = 0; i < 1000; ++i) built += 0.1;
        QTest::newRow("accumulated") << built << "100.00" << 0.0;
        // The grouping comma is accepted in the amount: 2000 - 1234.56 = 765.44.
        QTest::newRow("grouped") << 2000.0 << "1,234.56" << 765.44;
    }
    void wholeBalanceCanBeSpent() {
        QFETCH(double, balance);
        QFETCH(QString, amount);
        QFETCH(double, left);
        Fixture f;
        f.account("A", balance);
        f.exp.open();
        // An amount equal to the whole balance must be accepted, not refused as exceeding it.
        QVERIFY(f.enter("A", amount).ok);
        // moneyEqual is used instead of QCOMPARE, so the accumulated row's rounding error does not
        // fail the check.
        QVERIFY(moneyEqual(f.balance("A"), left));
        QVERIFY(f.exp.pendingError().isEmpty());
        QVERIFY(f.exp.statusLine().isEmpty());
        // The balance label and the account list both show what is left after the save, and the
        // label is formatted with kBalancePicture.
        QCOMPARE(f.exp.bankBalanceText(), "Bank Balance: " + formatPicture(left, kBalancePicture));
        QVERIFY(moneyEqual(f.exp.accounts()[0].balance, left));
    }

    void savedRowColumns() {
        Fixture f;
        f.account("A", 500, "First Bank");
        // EXBOOKID in the saved row comes from this payee's "*SHOPS", which is taken when the
        // payee is picked from the list.
        f.payee("Grocer", "2", "*SHOPS");
        f.card("4111", "Gold", "Big Bank");
        f.type("Food");
        f.exp.open();
        f.exp.setField("EXDESC", "weekly shop");
        f.exp.pickType(0);
        f.exp.setPayeeFree(false);
        f.exp.pickPayee(0);
        f.exp.pickAccount(0);
        f.exp.pickCard(0);
        QVERIFY(f.exp.setField("EXCHKDATE", "2025-01-05").ok);
        QVERIFY(f.exp.setField("EXAMOUNT", "42.50").ok);
        QVERIFY(f.exp.save().ok);
        {
            // The block closes its own connection before the fixture reads the balance.
            Database db = f.open();
            Statement st = db.prepare("SELECT EXUSER, EXTRAN, EXTYPE, EXDESC, EXBOOKID, EXPAYEE, EXAMOUNT, EXBKBOOKID, EXBKBANK, "
                                      "EXBKACCNT, EXYRMNTH, EXCRBOOKID, EXCRDCDNO, EXCRDNAME, EXCRDCOMP, EXCHKPRINT FROM Expenses");
            QVERIFY(st.step());
            QStringList got;
            for (int i = 0; i < st.columnCount(); ++i) got << st.value(i).toString();
            // EXAMOUNT reads back as "42.5" because the column holds a number. EXYRMNTH "202501"
            // comes from the check date 2025-01-05, and the bank and card columns come from the
            // picked account and card.
            QCOMPARE(got, (QStringList{"bob", "         1", "Food", "weekly shop", "*SHOPS", "Grocer", "42.5", "*FIN",
                                       "First Bank", "A", "202501", "*CARDS", "4111", "Gold", "Big Bank", "M"}));
        }
        // 500 - 42.5 = 457.5.
        QCOMPARE(f.balance("A"), 457.5);
        // A new date changes the year-month key on the next save.
        QVERIFY(f.exp.setField("EXCHKDATE", "2024-12-31").ok);
        QVERIFY(f.exp.save().ok);
        QCOMPARE(f.scalar("SELECT EXYRMNTH FROM Expenses").toString(), QString("202412"));
        QCOMPARE(f.balance("A"), 457.5);  // the amount did not change
    }

    // The balance is 50 and the stored expense is 80. Raising it to 90 adds only 10, yet the save
    // is refused, because the full 90 is checked against the balance of 50. At 45 it passes, and
    // the balance becomes 50 + 80 - 45 = 85.
    void editsCompareTheFullAmount() {
        Fixture f;
        f.account("A", 50);
        f.expense("         1", "A", 80);
        f.exp.open();
        QCOMPARE(f.exp.oldAmount(), 80.0);
        QVERIFY(f.exp.setField("EXAMOUNT", "90").ok);
        const Outcome refused = f.exp.save();
        QCOMPARE(refused.message, kExpExceedsBalance);
        QVERIFY(f.exp.cursor()->isEditing());  // an edited row stays for correction
        QCOMPARE(f.balance("A"), 50.0);
        QVERIFY(f.exp.setField("EXAMOUNT", "45").ok);
        QVERIFY(f.exp.save().ok);
        QCOMPARE(f.balance("A"), 85.0);
        // oldAmount now follows the saved 45, so later edits are measured from it.
        QCOMPARE(f.exp.oldAmount(), 45.0);
        // Saving again without a change of amount moves nothing.
        f.exp.setField("EXDESC", "again");
        QVERIFY(f.exp.save().ok);
        QCOMPARE(f.balance("A"), 85.0);
    }

    void duplicate() {
        Fixture f;
        f.account("A", 100);
        f.card("4111", "Gold", "Big Bank");
        f.type("Food");
        f.type("Rent");
        f.exp.open();
        // Index 1 is "Rent", which the saved row keeps.
        f.exp.pickType(1);
        f.exp.pickCard(0);
        f.exp.setField("EXDESC", "lunch");
        f.exp.setField("EXCHKNO", "1001");
        f.exp.pickAccount(0);
        f.exp.setPayeeFree(true);
        f.exp.setField("EXPAYEE", "Cafe");
        QVERIFY(f.exp.setField("EXAMOUNT", "20").ok);
        QVERIFY(f.exp.save().ok);
        QCOMPARE(f.balance("A"), 80.0);
        f.exp.pickType(0);  // the type last picked goes to the copy; the row is saved first
        // duplicate saves the current row and then copies it into a new row with the next number,
        // 2.
        QVERIFY(f.exp.duplicate().ok);
        TableCursor* c = f.exp.cursor();
        QVERIFY(f.exp.isDuplicate());
        QCOMPARE(c->state(), TableCursor::State::Insert);
        QCOMPARE(c->text("EXTRAN"), QString("         2"));
        QCOMPARE(c->text("EXDESC"), QString("lunch"));
        QCOMPARE(c->text("EXPAYEE"), QString("Cafe"));
        QCOMPARE(c->text("EXCHKNO"), QString("1001"));
        QCOMPARE(c->number("EXAMOUNT"), 20.0);
        QCOMPARE(c->text("EXTYPE"), QString("Food"));
        QCOMPARE(c->text("EXCHKPRINT"), QString("M"));
        QCOMPARE(f.exp.cardIndex(), 0);  // the card selection is kept
        // As for any new row, the copy's old amount is 0.
        QCOMPARE(f.exp.oldAmount(), 0.0);
        // A copy may be saved without an amount; a new row may not.
        QVERIFY(f.exp.setField("EXAMOUNT", "0").ok);
        QVERIFY(f.exp.save().ok);
        QVERIFY(!f.exp.isDuplicate());
        // The kept card selection reaches EXCRDCDNO of the saved copy.
        QCOMPARE(f.scalar("SELECT EXCRDCDNO FROM Expenses WHERE EXTRAN = '         2'").toString(), QString("4111"));
        // The copy saved at 0 leaves the balance where the first save put it.
        QCOMPARE(f.balance("A"), 80.0);
        QVERIFY(f.exp.newRow().ok);
        f.exp.pickAccount(0);
        // An ordinary new row at 0 is still refused, with focus logic as in saveRefusals.
        QCOMPARE(f.exp.save().message, kExpAmountMissing);
    }

    void excludedTypes() {
        Fixture f;
        f.type("Gifts");
        // Transfers is seeded with the flag true; picking it sets EXTOTLFLG.
        f.type("Transfers", true);
        f.exp.open();
        QVERIFY(!f.exp.cursor()->boolean("EXTOTLFLG"));
        f.exp.pickType(1);
        QVERIFY(f.exp.cursor()->boolean("EXTOTLFLG"));
        f.exp.pickType(0);  // an included type leaves the tick
        QVERIFY(f.exp.cursor()->boolean("EXTOTLFLG"));
        // A new row that takes an excluded type as its default is excluded as well.
        f.exp.pickType(1);
        f.exp.cancel();
        f.exp.newRow();
        QCOMPARE(f.exp.cursor()->text("EXTYPE"), QString("Transfers"));
        QVERIFY(f.exp.cursor()->boolean("EXTOTLFLG"));
    }

    // The inputs are whether Issue Check is ticked, the status before and the check number;
    // "after" is the status expected back. Ticked: an empty status becomes "A" without a number
    // and "M" with one, but stays empty for "CASH". An "A" becomes "M" only for a real number, not
    // for cash. Unticked: any number, "Cash" included, turns empty into "M". "A" or "M" with no
    // number (blank spaces count as none) is cleared, and with a number it is kept. Both "P" rows
    // keep "P".
    void checkStatusRule_data() {
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("checkNo");
        QTest::addColumn<QString>("after");
        QTest::newRow("ticked, none, no number") << true << "" << "" << "A";
        QTest::newRow("ticked, none, number") << true << "" << "1001" << "M";
        QTest::newRow("ticked, waiting, number") << true << "A" << "1001" << "M";
        QTest::newRow("ticked, none, cash") << true << "" << "CASH" << "";
        QTest::newRow("ticked, waiting, cash") << true << "A" << "cash" << "A";
        QTest::newRow("ticked, waiting, no number") << true << "A" << "" << "A";
        QTest::newRow("ticked, manual") << true << "M" << "" << "M";
        QTest::newRow("ticked, printed") << true << "P" << "77" << "P";
        QTest::newRow("unticked, none, no number") << false << "" << "  " << "";
        QTest::newRow("unticked, none, number") << false << "" << "1001" << "M";
        QTest::newRow("unticked, none, cash") << false << "" << "Cash" << "M";
        QTest::newRow("unticked, waiting, no number") << false << "A" << "" << "";
        QTest::newRow("unticked, manual, no number") << false << "M" << "" << "";
        QTest::newRow("unticked, waiting, number") << false << "A" << "12" << "A";
        QTest::newRow("unticked, manual, number") << false << "M" << "12" << "M";
        QTest::newRow("unticked, printed") << false << "P" << "" << "P";
    }
    void checkStatusRule() {
        QFETCH(bool, ticked);
        QFETCH(QString, before);
        QFETCH(QString, checkNo);
        QFETCH(QString, after);
        // checkStatusAfter is static, so the rule is checked without a fixture or database.
        QCOMPARE(ExpMain::checkStatusAfter(ticked, before, checkNo), after);
    }

    void checkStatusOnSave_data() {
        QTest::addColumn<bool>("withCard");
        QTest::addColumn<bool>("ticked");
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("checkNo");
        QTest::addColumn<QString>("after");
        // The rule of the table: a lower-case CASH with the box ticked leaves an empty status empty.
        QTest::newRow("card, cash") << true << true << "" << "cash" << "";
        QTest::newRow("card, to print") << true << true << "" << "" << "A";
        // "Issue Check" means the same without a card.
        QTest::newRow("no card, to print") << false << true << "" << "" << "A";
        QTest::newRow("no card, not a check") << false << false << "M" << "" << "";
        QTest::newRow("no card, hand written") << false << false << "M" << "1001" << "M";
    }
    void checkStatusOnSave() {
        QFETCH(bool, withCard);
        QFETCH(bool, ticked);
        QFETCH(QString, before);
        QFETCH(QString, checkNo);
        QFETCH(QString, after);
        Fixture f;
        f.account("A", 100);
        f.card("4111", "Gold", "Big Bank");
        f.expense("         1", "A", 5);
        // The seeded row's status is set before open, so the window loads it.
        f.run("UPDATE Expenses SET EXCHKPRINT = ?", {before});
        f.exp.open();
        // Issue Check opens ticked only when the stored status is "M".
        QCOMPARE(f.exp.issueCheck(), before == "M");
        // Rows with a card pick it before the tick is set, so the card case goes through the same
        // save.
        if (withCard) f.exp.pickCard(0);
        f.exp.setIssueCheck(ticked);
        f.exp.setField("EXCHKNO", checkNo);
        f.exp.pickAccount(0);
        f.exp.setPayeeFree(true);
        QVERIFY(f.exp.save().ok);
        // The status is read from the table, so this checks what save wrote, not what the cursor
        // shows.
        QCOMPARE(f.scalar("SELECT EXCHKPRINT FROM Expenses").toString(), after);
    }

    // Each row is refused by setField itself, before any save, with its message and the field that
    // takes focus. "1e13" parses but is too large, and "nan" counts as not a number.
    void badInput_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("letters") << "EXAMOUNT" << "12abc" << kExpAmountNotNumber << ExpField::Amount;
        QTest::newRow("negative") << "EXAMOUNT" << "-5.00" << kExpAmountNegative << ExpField::Amount;
        QTest::newRow("huge") << "EXAMOUNT" << "1e13" << kExpAmountTooLarge << ExpField::Amount;
        QTest::newRow("not a number at all") << "EXAMOUNT" << "nan" << kExpAmountNotNumber << ExpField::Amount;
        QTest::newRow("long ago") << "EXCHKDATE" << "1850-03-01" << kExpDateInvalid << ExpField::CheckDate;
        QTest::newRow("far ahead") << "EXCHKDATE" << "2150-03-01" << kExpDateInvalid << ExpField::CheckDate;
        QTest::newRow("no date") << "EXCHKDATE" << "31st of Smarch" << kExpDateInvalid << ExpField::CheckDate;
    }
    void badInput() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Fixture f;
        f.account("A", 100);
        f.expense("         1", "A", 30);
        f.exp.open();
        const Outcome o = f.exp.setField(column, text);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        QCOMPARE(o.focus, focus);
        // The refusal becomes the pending error at once, with no save attempted.
        QCOMPARE(f.exp.pendingError(), message);
        // Closing is refused and shows the pending error again.
        QVERIFY(!f.exp.canClose().ok);
        QCOMPARE(f.exp.statusLine(), message);
        // The stored row and the balance are as they were; giving the edit up lets the window close.
        f.exp.cancel();
        QVERIFY(f.exp.canClose().ok);
        QCOMPARE(f.scalar("SELECT EXAMOUNT FROM Expenses").toDouble(), 30.0);
        QCOMPARE(f.balance("A"), 100.0);
    }

    void storedBadDateIsRefused() {
        Fixture f;
        f.account("A", 100);
        f.expense("         1", "A", 30);
        // A year-201 date written straight into the table is loaded as it stands.
        f.run("UPDATE Expenses SET EXCHKDATE = '0201-01-01 00:00:00'");
        f.exp.open();
        f.exp.setField("EXDESC", "x");
        // Editing another field and saving checks the loaded date too, and refuses it with focus
        // on the check date.
        const Outcome o = f.exp.save();
        QCOMPARE(o.message, kExpDateInvalid);
        QCOMPARE(o.focus, ExpField::CheckDate);
    }

    void pendingErrorUntilASaveSucceeds() {
        Fixture f;
        f.account("A", 100);
        f.exp.open();
        f.exp.pickAccount(0);
        f.exp.setPayeeFree(true);
        f.exp.setField("EXPAYEE", "Grocer");
        QCOMPARE(f.exp.save().message, kExpAmountMissing);
        QVERIFY(!f.exp.canClose().ok);
        QCOMPARE(f.exp.statusLine(), kExpAmountMissing);
        // Moving away saves first, and the refusal keeps the row.
        QVERIFY(!f.exp.navigate(ExpMain::Move::First).ok);
        QVERIFY(!f.exp.setSort(ExpMain::Sort::Payee).ok);
        QVERIFY(f.exp.setField("EXAMOUNT", "10").ok);
        QVERIFY(f.exp.save().ok);
        QVERIFY(f.exp.canClose().ok);
        QVERIFY(f.exp.statusLine().isEmpty());
        // A new show forgets an error left behind.
        f.exp.newRow();
        // This save is refused for the missing amount and leaves an error pending.
        f.exp.save();
        QVERIFY(!f.exp.pendingError().isEmpty());
        f.exp.open();
        // Calling open again clears the pending error.
        QVERIFY(f.exp.pendingError().isEmpty());
    }
};

// QTEST_GUILESS_MAIN runs the slots under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TstExpMain)
#include "tst_expmain.moc"
