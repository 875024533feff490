// Income entry: the row a window shows first, net amounts and the balances they move, the tax-flag checks,
// a zero gross, bad input, more withheld than received, duplicates with their lines, failed saves, numbering,
// the payer list with a payer deleted meanwhile, and the update stamp and year-month key.
#include "IncMainFixture.h"
#include "core/incexp/IncInput.h"
#include "core/incexp/IncTrnFind.h"
#include "core/shell/Format.h"

#include <QRandomGenerator>
#include <QtTest>

#include <map>

using namespace tb;
using Fixture = tbtest::IncMainFixture;
using tbtest::RPadNumber;

// Each slot builds its own Fixture, so no test sees another's rows. The fixture's user is bob, as
// the INUSER of a new income shows.
class TstIncMain : public QObject {
    Q_OBJECT
private slots:
    // With no rows the window opens on a new income numbered 1. With 49 stored rows it shows the
    // first row, and with 50 the last, so the switch from first to last lies between 49 and 50
    // rows.
    void showsNewFirstOrLastRow_data() {
        QTest::addColumn<int>("rows");
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<QString>("shown");
        QTest::newRow("none") << 0 << true << RPadNumber(1);
        QTest::newRow("49") << 49 << false << RPadNumber(1);
        QTest::newRow("50") << 50 << false << RPadNumber(50);
    }
    void showsNewFirstOrLastRow() {
        QFETCH(int, rows);
        QFETCH(bool, inserting);
        QFETCH(QString, shown);
        Fixture f;
        // Wages is added first, so a new income takes it. The stored rows are Interest, which is
        // index 1.
        f.type("Wages");
        f.type("Interest");
        for (int i = 1; i <= rows; ++i)
            f.db->run("INSERT INTO Income (INUSER, INTRAN, INTYPE, INAMOUNT, INNETAMT) VALUES ('bob', ?, 'Interest', 1, 1)",
                      {RPadNumber(i)});
        f.inc.open();
        QVERIFY(f.inc.cursor());
        QCOMPARE(f.inc.isNewRow(), inserting);
        QCOMPARE(f.tran(), shown);
        if (inserting) {
            // The defaults of a new income.
            TableCursor* c = f.inc.cursor();
            QCOMPARE(c->text("INUSER"), QString("bob"));
            QVERIFY(c->boolean("INTAXABLE"));
            QVERIFY(!c->boolean("INEXCLTOTL"));
            QCOMPARE(c->number("INAMOUNT"), 0.0);
            QCOMPARE(c->text("INTYPE"), QString("Wages"));  // the first type at start
            // The deposit date defaults to today at midnight, while the check date takes the
            // current time, hence the one-minute allowance.
            QCOMPARE(c->dateTime("INDPDATE"), QDateTime(QDate::currentDate(), QTime(0, 0)));
            QVERIFY(c->dateTime("INCHKDATE").secsTo(QDateTime::currentDateTime()) < 60);
        } else {
            QCOMPARE(f.inc.typeIndex(), 1);
            // The next new income follows the highest number.
            QVERIFY(f.inc.newRow().ok);
            QCOMPARE(f.tran(), RPadNumber(rows + 1));
        }
    }

    // enter takes the gross, then the federal, state and other withholdings, then the account, as
    // its use with the named columns below shows.
    void netAmountAndBalance() {
        Fixture f;
        f.type("Wages");
        f.account("100", 200.0);
        f.inc.open();
        // 1,000.00 less 150, 50 and 0 leaves a net of 800.00, which lifts the 200.00 account to
        // 1,000.00. The gross is accepted with a thousands separator.
        QVERIFY(f.enter("1,000.00", "150", "50", "0", "100").ok);
        QCOMPARE(f.scalar("SELECT INNETAMT FROM Income").toDouble(), 800.0);
        QCOMPARE(f.balance("100"), 1000.0);
        QCOMPARE(f.inc.bankBalanceText(), QString("Bank Balance: 1,000.00"));
        QCOMPARE(f.inc.accounts()[0].balance, 1000.0);
        // Raising the gross raises the account by the change of the net amount only.
        QVERIFY(f.inc.setField("INAMOUNT", "1100").ok);
        // The net goes from 800 to 900, so the account moves by 100 to 1,100.00, not by the whole
        // new gross.
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.balance("100"), 1100.0);
        // The key follows the check date, which defaults to now, so it is the current month's key.
        QCOMPARE(f.scalar("SELECT INCKYRMNTH FROM Income").toString(), yearMonthKey(QDate::currentDate()));
        // Deleting takes the net amount back off.
        f.ask.answers = {true};
        // The net of 900 comes off the 1,100.00 balance, returning the account to its opening
        // 200.00.
        QVERIFY(f.inc.deleteCurrent().ok);
        QCOMPARE(f.ask.shown.last(), QString("Do You want to Delete this Income Transacton - " + RPadNumber(1) + " ?"));
        QCOMPARE(f.balance("100"), 200.0);
        QCOMPARE(f.count("Income"), 0);
    }

    // Each net is the gross less all three withholdings, for example 1000 - 120 - 40 - 10 = 830.
    // Empty withholdings count as zero. Taking three times 0.10 from 0.30, or 75 from 75, leaves
    // zero.
    void netAmountOfWithholdings_data() {
        QTest::addColumn<QString>("gross");
        QTest::addColumn<QString>("fed");
        QTest::addColumn<QString>("ste");
        QTest::addColumn<QString>("oth");
        QTest::addColumn<double>("net");
        QTest::newRow("all three") << "1000" << "120" << "40" << "10" << 830.0;
        QTest::newRow("empty withholdings") << "250.25" << "" << "" << "" << 250.25;
        QTest::newRow("cents add up") << "0.30" << "0.10" << "0.10" << "0.10" << 0.0;
        QTest::newRow("withheld equals gross") << "75" << "75" << "0" << "0" << 0.0;
    }
    void netAmountOfWithholdings() {
        QFETCH(QString, gross);
        QFETCH(QString, fed);
        QFETCH(QString, ste);
        QFETCH(QString, oth);
        QFETCH(double, net);
        Fixture f;
        f.account("100", 0.0);
        f.inc.open();
        QVERIFY(f.enter(gross, fed, ste, oth, "100").ok);
        // moneyEqual is used rather than an exact compare, because 0.30 - 0.10 - 0.10 - 0.10 is
        // not exactly zero in binary.
        QVERIFY(moneyEqual(f.scalar("SELECT INNETAMT FROM Income").toDouble(), net));
        QVERIFY(moneyEqual(f.balance("100"), net));
        // Even when typed empty, the three withholdings are stored as values, never NULL.
        QCOMPARE(f.scalar("SELECT INFEDWITH IS NOT NULL AND INSTEWITH IS NOT NULL AND INOTHRWITH IS NOT NULL FROM Income").toInt(), 1);
    }

    // Each flag of a type demands its own withholding. The rows show the checks run federal, then
    // state, then other, so only the first missing one is reported. An amount under a cent, such
    // as 0.004, counts as missing.
    void taxFlagsRefuse_data() {
        QTest::addColumn<bool>("fedFlag");
        QTest::addColumn<bool>("steFlag");
        QTest::addColumn<bool>("othFlag");
        QTest::addColumn<QString>("fed");
        QTest::addColumn<QString>("ste");
        QTest::addColumn<QString>("oth");
        QTest::addColumn<QString>("message");  // empty: saved
        QTest::addColumn<QString>("focus");
        const QString fedMsg = "You must Enter an Amount for Federal Income Tax for this Income Type.";
        const QString steMsg = "You must Enter an Amount for State Income Tax for this Income Type.";
        const QString othMsg = "You must Enter an Amount for Other Income Tax for this Income Type.";
        QTest::newRow("federal missing") << true << false << false << "0" << "0" << "0" << fedMsg << "INFEDWITH";
        QTest::newRow("federal below a cent") << true << false << false << "0.004" << "0" << "0" << fedMsg << "INFEDWITH";
        QTest::newRow("federal given") << true << false << false << "10" << "0" << "0" << "" << "";
        QTest::newRow("state missing") << false << true << false << "0" << "0" << "5" << steMsg << "INSTEWITH";
        QTest::newRow("other missing") << false << false << true << "1" << "1" << "" << othMsg << "INOTHRWITH";
        QTest::newRow("federal first") << true << true << true << "0" << "0" << "0" << fedMsg << "INFEDWITH";
        QTest::newRow("then state") << true << true << true << "1" << "0" << "0" << steMsg << "INSTEWITH";
        QTest::newRow("all given") << true << true << true << "1" << "2" << "3" << "" << "";
        QTest::newRow("no flags") << false << false << false << "0" << "0" << "0" << "" << "";
    }
    void taxFlagsRefuse() {
        QFETCH(bool, fedFlag);
        QFETCH(bool, steFlag);
        QFETCH(bool, othFlag);
        QFETCH(QString, fed);
        QFETCH(QString, ste);
        QFETCH(QString, oth);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Fixture f;
        f.type("Plain");
        // Plain is added without flags, so the refused row can later be let through just by
        // switching its type.
        f.type("Taxed", fedFlag, steFlag, othFlag);
        f.account("100", 50.0);
        f.inc.open();
        QVERIFY(f.inc.newRow().ok);
        f.inc.pickType(f.typeIndex("Taxed"));
        QVERIFY(f.inc.setField("INAMOUNT", "100").ok);
        QVERIFY(f.inc.setField("INFEDWITH", fed).ok);
        QVERIFY(f.inc.setField("INSTEWITH", ste).ok);
        QVERIFY(f.inc.setField("INOTHRWITH", oth).ok);
        f.inc.pickAccount(0);
        const Outcome o = f.inc.save();
        if (message.isEmpty()) {
            QVERIFY(o.ok);
            QCOMPARE(f.count("Income"), 1);
            return;
        }
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        // save reports the refusal as a dialog with focus on the missing field. canClose then
        // repeats the same message on the status line instead.
        QCOMPARE(o.channel, Outcome::Channel::Dialog);
        QCOMPARE(o.focus, focus);
        // Nothing written, nothing moved, the row still being edited and the window kept open.
        QCOMPARE(f.count("Income"), 0);
        QCOMPARE(f.balance("100"), 50.0);
        QVERIFY(f.inc.cursor()->isEditing());
        const Outcome closing = f.inc.canClose();
        QVERIFY(!closing.ok);
        QCOMPARE(closing.message, message);
        QCOMPARE(closing.channel, Outcome::Channel::StatusLine);
        // Picking a type without requirements lets the same row through.
        f.inc.pickType(f.typeIndex("Plain"));
        QVERIFY(f.inc.save().ok);
        QVERIFY(f.inc.canClose().ok);
        QVERIFY(moneyEqual(f.balance("100"), 50.0 + 100.0 - fed.toDouble() - ste.toDouble() - oth.toDouble()));
    }

    // A new income may be saved with a zero gross, but an existing income edited down to less than
    // a cent is refused.
    void grossZero() {
        Fixture f;
        f.account("100", 10.0);
        f.inc.open();
        QVERIFY(f.enter("0", "0", "0", "0", "100").ok);  // a new income may be saved without a gross
        QVERIFY(f.enter("40", "0", "0", "0", "100").ok);
        // The balance is 10 + 0 + 40 = 50, since neither income withholds anything.
        QCOMPARE(f.balance("100"), 50.0);
        QVERIFY(f.inc.setField("INAMOUNT", "0.004").ok);  // nothing at cent precision
        const Outcome o = f.inc.save();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString("You must Enter a Gross Amount."));
        QCOMPARE(o.focus, QString("INAMOUNT"));
        QCOMPARE(f.balance("100"), 50.0);
        // cancel drops the refused edit together with its pending error, so closing is allowed
        // again.
        f.inc.cancel();
        QVERIFY(f.inc.pendingError().isEmpty());
        QVERIFY(f.inc.canClose().ok);
        // A duplicate of a zero income is saved like a new one.
        QVERIFY(f.locate("1"));
        QVERIFY(f.inc.duplicate().ok);
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.count("Income"), 3);
    }

    // Letters, negatives, inf and anything from 1e13 up are refused per field with that field's
    // name. A check or deposit date outside 1900 to 2099, or one that is not a date at all, is
    // refused as well.
    void badInputRefused_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("letters") << "INAMOUNT" << "12x" << "      Gross Amount must be an amount, such as 1250.00";
        QTest::newRow("negative gross") << "INAMOUNT" << "-5" << "      Gross Amount cannot be negative.";
        QTest::newRow("negative federal") << "INFEDWITH" << "-0.01" << "      Federal WithHolding cannot be negative.";
        QTest::newRow("state letters") << "INSTEWITH" << "abc" << "      State WithHolding must be an amount, such as 1250.00";
        QTest::newRow("huge") << "INAMOUNT" << "1e13" << "      Gross Amount must be less than 1,000,000,000,000.00";
        QTest::newRow("infinite") << "INOTHRWITH" << "inf" << "      Other WithHolding must be an amount, such as 1250.00";
        QTest::newRow("not a date") << "INCHKDATE" << "someday" << "Check Date must be a date between 1900 and 2099.";
        QTest::newRow("far past") << "INCHKDATE" << "1850-01-01"
                                  << IncInput::dateRangeMessage("Check Date");
        QTest::newRow("after 2099") << "INDPDATE" << "2100-01-01 00:00:00"
                                    << IncInput::dateRangeMessage("Deposit Date");
    }
    void badInputRefused() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        f.account("100", 10.0);
        f.inc.open();
        // Saving 20.00 first lifts the account from 10 to 30, so any change caused by the bad
        // input would show.
        QVERIFY(f.enter("20", "0", "0", "0", "100").ok);
        QCOMPARE(f.balance("100"), 30.0);
        const Outcome o = f.inc.setField(column, text);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        QCOMPARE(o.focus, column);
        // The refusal stays as pendingError and blocks canClose until cancel. Meanwhile the stored
        // gross and the balance keep their values.
        QCOMPARE(f.inc.pendingError(), message);
        QVERIFY(!f.inc.canClose().ok);
        QCOMPARE(f.balance("100"), 30.0);
        QCOMPARE(f.scalar("SELECT INAMOUNT FROM Income").toDouble(), 20.0);
        f.inc.cancel();
        QVERIFY(f.inc.canClose().ok);
    }

    // The withholdings 60 + 30 + 10.01 = 100.01 exceed the gross of 100, so nothing is written and
    // the balance stays at 10.
    void withheldMoreThanGrossRefused() {
        Fixture f;
        f.account("100", 10.0);
        f.inc.open();
        const Outcome o = f.enter("100", "60", "30", "10.01", "100");
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString("      Taxes and Fees Withheld cannot be more than the Gross Amount."));
        QCOMPARE(f.balance("100"), 10.0);
        QCOMPARE(f.count("Income"), 0);
        // At 10 the withholdings equal the gross exactly, so the save passes with a net of zero
        // and the balance does not move.
        QVERIFY(f.inc.setField("INOTHRWITH", "10").ok);
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.balance("100"), 10.0);
    }

    // The first save puts a net of 500 - 50 = 450 into account A. Two lines are then written
    // directly, one with IDTAX false and one true.
    void duplicateWritesLinesWithTheCopy() {
        Fixture f;
        f.account("A", 0.0);
        f.payer("Broker", "*FIN");
        f.inc.open();
        QVERIFY(f.inc.newRow().ok);
        QVERIFY(f.inc.setField("INAMOUNT", "500").ok);
        QVERIFY(f.inc.setField("INFEDWITH", "50").ok);
        QVERIFY(f.inc.setField("INDESC", "Quarterly").ok);
        QVERIFY(f.inc.setField("INCHKDATE", "2023-03-15 10:00:00").ok);
        f.inc.pickPayee(0);
        f.inc.pickAccount(0);
        QVERIFY(f.inc.save().ok);
        const QString first = f.tran();
        f.line(first, "Growth - Income Fund", 300.0, false);
        f.line(first, "Bond Fund", 200.0, true);
        // duplicate numbers the copy 2 and lists the original's two lines, though the copy has
        // none in IncomeDetail yet.
        QVERIFY(f.inc.duplicate().ok);
        QVERIFY(f.inc.isDuplicate());
        const QString copy = f.tran();
        QCOMPARE(copy, RPadNumber(2));
        QCOMPARE(f.inc.distribution().size(), size_t(2));  // shown, not yet written
        QCOMPARE(f.inc.distribution()[1].text, QString("Growth - Income Fund - 300"));
        QCOMPARE(f.scalar("SELECT count(*) FROM IncomeDetail WHERE IDICTRAN = ?", {copy}).toInt(), 0);
        // Abandoning the copy leaves nothing behind.
        f.inc.cancel();
        QCOMPARE(f.count("IncomeDetail"), 2);
        QCOMPARE(f.count("Income"), 1);
        // Saving it writes the row, the lines and the balance together.
        QVERIFY(f.inc.duplicate().ok);
        const QString copy2 = f.tran();
        QCOMPARE(copy2, RPadNumber(3));  // an abandoned number is not given again
        // The copy adds its own net of 450, so A reaches 900.
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.balance("A"), 900.0);
        // The copied lines keep their amounts and IDTAX marks but take the current year-month key.
        QCOMPARE(f.scalar("SELECT group_concat(IDINVSTNAM || '=' || IDAMOUNT || '/' || IDTAX || '/' || IDCKYEARMN, ';') "
                          "FROM (SELECT * FROM IncomeDetail WHERE IDICTRAN = ? ORDER BY IDINVSTNAM)", {copy2})
                     .toString(),
                 "Bond Fund=200.0/1/" + yearMonthKey(QDate::currentDate()) + ";Growth - Income Fund=300.0/0/" +
                     yearMonthKey(QDate::currentDate()));
        // Description, payer, book and federal withholding are carried over, and the net is worked
        // out again as 450.
        QCOMPARE(f.scalar("SELECT INDESC || '|' || INPAYER || '|' || INPAYRBOOK || '|' || INFEDWITH || '|' || INNETAMT "
                          "FROM Income WHERE INTRAN = ?", {copy2}).toString(),
                 QString("Quarterly|Broker|*FIN|50.0|450.0"));
        // Once saved, the copy is an ordinary income that lists its own two lines.
        QVERIFY(!f.inc.isDuplicate());
        QCOMPARE(f.inc.distribution().size(), size_t(2));
    }

    // Each trigger aborts a different write of the same save: a line, the income row, the bank
    // balance or the InvestAccounts balance.
    void failedSaveChangesNothing_data() {
        QTest::addColumn<QString>("trigger");
        QTest::newRow("line write fails") << "CREATE TRIGGER t BEFORE INSERT ON IncomeDetail BEGIN SELECT RAISE(ABORT, 'disk trouble'); END";
        QTest::newRow("row write fails") << "CREATE TRIGGER t BEFORE INSERT ON Income BEGIN SELECT RAISE(ABORT, 'disk trouble'); END";
        QTest::newRow("balance write fails") << "CREATE TRIGGER t BEFORE UPDATE ON BankAccounts BEGIN SELECT RAISE(ABORT, 'disk trouble'); END";
        QTest::newRow("hand-over fails") << "CREATE TRIGGER t BEFORE UPDATE ON InvestAccounts BEGIN SELECT RAISE(ABORT, 'disk trouble'); END";
    }
    void failedSaveChangesNothing() {
        QFETCH(QString, trigger);
        Fixture f;
        // With this flag set, a save also moves VAMNYMKBALC of the InvestAccounts row for account
        // A, as its 110.00 after the first save shows.
        f.state.USEINVSTACCNTMM_FLG = true;
        f.account("A", 10.0);
        f.db->run("INSERT INTO InvestAccounts (VAUSER, VAMONYMK, VAMNYMKBALC) VALUES ('bob', 'A', 10)");
        f.inc.open();
        QVERIFY(f.enter("100", "0", "0", "0", "A").ok);
        f.line(f.tran(), "Fund", 100.0);
        QVERIFY(f.inc.duplicate().ok);
        f.db->exec(trigger);
        // Whichever write fails, the tables stay as they were after the first save: one income,
        // one line, and 110.00 in both balances.
        const Outcome o = f.inc.save();
        QVERIFY(!o.ok);
        QVERIFY(o.message.startsWith("      The Income Transaction was not saved: "));
        QCOMPARE(f.count("Income"), 1);
        QCOMPARE(f.count("IncomeDetail"), 1);
        QCOMPARE(f.balance("A"), 110.0);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), 110.0);
        QVERIFY(f.inc.isNewRow());  // the copy is still there to save again
        // The unsaved copy also keeps canClose refusing.
        QVERIFY(!f.inc.canClose().ok);
        f.db->exec("DROP TRIGGER t");
        // With the trigger dropped, the same copy saves in full: 110 + 100 = 210 in both places.
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.count("Income"), 2);
        QCOMPARE(f.count("IncomeDetail"), 2);
        QCOMPARE(f.balance("A"), 210.0);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), 210.0);
    }

    void numbering() {
        Fixture f;
        f.inc.open();
        QCOMPARE(f.tran(), RPadNumber(1));
        // cancel abandons number 1, and the following newRow issues 2.
        f.inc.cancel();
        QVERIFY(f.inc.newRow().ok);
        QCOMPARE(f.tran(), RPadNumber(2));  // an abandoned number leaves a gap
        QVERIFY(f.inc.setField("INAMOUNT", "1").ok);
        // Another session of the user took the number meanwhile: the save takes the next free one.
        f.db->run("INSERT INTO Income (INUSER, INTRAN, INNETAMT) VALUES ('bob', ?, 0)", {RPadNumber(2)});
        // The save finds 2 taken and stores the income as 3, so two distinct numbers remain.
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.tran(), RPadNumber(3));
        QCOMPARE(f.scalar("SELECT count(DISTINCT INTRAN) FROM Income").toInt(), 2);
        // Ten digits are the most a number can have.
        f.db->run("INSERT INTO Income (INUSER, INTRAN, INNETAMT) VALUES ('bob', '9999999999', 0)");
        // With 9999999999 stored, the next number would need eleven digits. newRow refuses, stays
        // off a new row and leaves no pending error.
        const Outcome o = f.inc.newRow();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, IncInput::numberTooLongMessage());
        QVERIFY(!f.inc.isNewRow());
        QVERIFY(f.inc.pendingError().isEmpty());
    }

    void payerListAndDeletedPayer() {
        Fixture f;
        f.payer("Acme", "*WORK", "0");
        f.payer("Shop", "*SHOPS", "1");   // a payee only: not listed
        f.payer("Both Co", "*BOTH", "2");
        f.inc.open();
        // Only Acme and Both Co are offered.
        QCOMPARE(f.inc.payees().size(), size_t(2));
        QVERIFY(f.inc.newRow().ok);
        QVERIFY(f.inc.setField("INAMOUNT", "5").ok);
        f.inc.pickPayee(0);
        // The payer is removed after being picked, so only the save finds out. It refuses, reloads
        // the list to Both Co alone and clears INPAYER.
        f.db->run("DELETE FROM PayerPayee WHERE PYPAYNAME = 'Acme'");
        const Outcome o = f.inc.save();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString("      Payer Acme is no longer on file. Select another Payer or Double Click to Enter Payer."));
        QCOMPARE(f.count("Income"), 0);
        QCOMPARE(f.inc.payees().size(), size_t(1));
        QCOMPARE(f.inc.cursor()->text("INPAYER"), QString());
        // A payer typed freely is stored as typed, and shows in the free field.
        f.inc.setPayeeFree(true);
        QVERIFY(f.inc.setField("INPAYER", "Grandma").ok);
        QVERIFY(f.inc.save().ok);
        QVERIFY(f.inc.payeeFree());
        QCOMPARE(f.scalar("SELECT INPAYER FROM Income").toString(), QString("Grandma"));
        // The Delete key in the list empties payer and book.
        f.inc.setPayeeFree(false);
        // With the list reloaded, index 0 is now Both Co. Saving stores both its name and its book
        // and leaves free mode.
        f.inc.pickPayee(0);
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.scalar("SELECT INPAYER || INPAYRBOOK FROM Income").toString(), QString("Both Co*BOTH"));
        QVERIFY(!f.inc.payeeFree());
        f.inc.clearPayee();
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.scalar("SELECT INPAYER || INPAYRBOOK FROM Income").toString(), QString());
    }

    // Only the gross is given here; the other fields keep their defaults.
    void lastUpdatedAndKey() {
        Fixture f;
        f.inc.open();
        QVERIFY(f.enter("5").ok);
        // The stamp is backdated, and the cursor is refreshed and told the row changed, so the
        // window holds the old stamp before the edit.
        f.db->run("UPDATE Income SET LastUpdated = '2000-01-01 00:00:00'");
        f.inc.cursor()->refresh();
        f.inc.rowChanged();
        QVERIFY(f.inc.setField("INCHKDATE", "2024-12-31 09:00:00").ok);
        QVERIFY(f.inc.save().ok);
        // The key follows the edited check date, so 2024-12-31 gives 202412.
        QCOMPARE(f.scalar("SELECT INCKYRMNTH FROM Income").toString(), QString("202412"));
        QVERIFY(f.scalar("SELECT LastUpdated FROM Income").toString() > QString("2000-01-01 00:00:00"));
        // A date without a time is accepted, and 2025-01-05 moves the key to 202501.
        QVERIFY(f.inc.setField("INCHKDATE", "2025-01-05").ok);
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.scalar("SELECT INCKYRMNTH FROM Income").toString(), QString("202501"));
    }
};

QTEST_GUILESS_MAIN(TstIncMain)
#include "tst_incmain.moc"
