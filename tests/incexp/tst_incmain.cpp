// Income entry: net amounts and the balances they move, the tax-flag checks, moves between accounts,
// deletes, duplicates with their lines, refused and failed saves, accounts closed or gone, the balance
// shown as stored, numbering, search, and a long random run that keeps every balance equal to its opening
// balance plus the net amounts credited to it.
#include "IncFixture.h"
#include "core/incexp/IncInput.h"
#include "core/incexp/IncMain.h"
#include "core/incexp/IncPosting.h"
#include "core/incexp/IncTrnFind.h"
#include "core/shell/Format.h"
#include "core/shell/TextHelpers.h"

#include <QRandomGenerator>
#include <QtTest>

#include <map>

using namespace tb;

namespace {

struct Fixture : tbtest::IncFixture {
    IncMain inc{state, ask};

    int accountIndex(const QString& number) const {
        for (size_t i = 0; i < inc.accounts().size(); ++i)
            if (inc.accounts()[i].account == number) return int(i);
        return -1;
    }
    int typeIndex(const QString& name) const {
        for (size_t i = 0; i < inc.types().size(); ++i)
            if (inc.types()[i].name == name) return int(i);
        return -1;
    }
    // A new income through the window's rules: amounts as typed, on an account (none when empty).
    Outcome enter(const QString& gross, const QString& fed = "0", const QString& ste = "0", const QString& oth = "0",
                  const QString& account = {}) {
        Outcome o = inc.newRow();
        if (!o.ok) return o;
        for (const auto& [col, text] : {std::pair{"INAMOUNT", gross}, {"INFEDWITH", fed}, {"INSTEWITH", ste}, {"INOTHRWITH", oth}}) {
            o = inc.setField(col, text);
            if (!o.ok) return o;
        }
        if (!account.isEmpty()) inc.pickAccount(accountIndex(account));
        return inc.save();
    }
    QString tran() const { return const_cast<IncMain&>(inc).cursor()->text("INTRAN"); }
    bool locate(const QString& number) {
        return inc.cursor()->locate({{"INTRAN", RPad(number)}}) && (inc.rowChanged(), true);
    }
};

QString RPadNumber(int n) { return RPad(QString::number(n)); }

}  // namespace

class TstIncMain : public QObject {
    Q_OBJECT
private slots:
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
            QCOMPARE(c->dateTime("INDPDATE"), QDateTime(QDate::currentDate(), QTime(0, 0)));
            QVERIFY(c->dateTime("INCHKDATE").secsTo(QDateTime::currentDateTime()) < 60);
        } else {
            QCOMPARE(f.inc.typeIndex(), 1);
            // The next new income follows the highest number.
            QVERIFY(f.inc.newRow().ok);
            QCOMPARE(f.tran(), RPadNumber(rows + 1));
        }
    }

    void netAmountAndBalance() {
        Fixture f;
        f.type("Wages");
        f.account("100", 200.0);
        f.inc.open();
        QVERIFY(f.enter("1,000.00", "150", "50", "0", "100").ok);
        QCOMPARE(f.scalar("SELECT INNETAMT FROM Income").toDouble(), 800.0);
        QCOMPARE(f.balance("100"), 1000.0);
        QCOMPARE(f.inc.bankBalanceText(), QString("Bank Balance: 1,000.00"));
        QCOMPARE(f.inc.accounts()[0].balance, 1000.0);
        // Raising the gross raises the account by the change of the net amount only.
        QVERIFY(f.inc.setField("INAMOUNT", "1100").ok);
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.balance("100"), 1100.0);
        QCOMPARE(f.scalar("SELECT INCKYRMNTH FROM Income").toString(), yearMonthKey(QDate::currentDate()));
        // Deleting takes the net amount back off.
        f.ask.answers = {true};
        QVERIFY(f.inc.deleteCurrent().ok);
        QCOMPARE(f.ask.shown.last(), QString("Do You want to Delete this Income Transacton - " + RPadNumber(1) + " ?"));
        QCOMPARE(f.balance("100"), 200.0);
        QCOMPARE(f.count("Income"), 0);
    }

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
        QVERIFY(moneyEqual(f.scalar("SELECT INNETAMT FROM Income").toDouble(), net));
        QVERIFY(moneyEqual(f.balance("100"), net));
        QCOMPARE(f.scalar("SELECT INFEDWITH IS NOT NULL AND INSTEWITH IS NOT NULL AND INOTHRWITH IS NOT NULL FROM Income").toInt(), 1);
    }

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

    void grossZero() {
        Fixture f;
        f.account("100", 10.0);
        f.inc.open();
        QVERIFY(f.enter("0", "0", "0", "0", "100").ok);  // a new income may be saved without a gross
        QVERIFY(f.enter("40", "0", "0", "0", "100").ok);
        QCOMPARE(f.balance("100"), 50.0);
        QVERIFY(f.inc.setField("INAMOUNT", "0.004").ok);  // nothing at cent precision
        const Outcome o = f.inc.save();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString("You must Enter a Gross Amount."));
        QCOMPARE(o.focus, QString("INAMOUNT"));
        QCOMPARE(f.balance("100"), 50.0);
        f.inc.cancel();
        QVERIFY(f.inc.pendingError().isEmpty());
        QVERIFY(f.inc.canClose().ok);
        // A duplicate of a zero income is saved like a new one.
        QVERIFY(f.locate("1"));
        QVERIFY(f.inc.duplicate().ok);
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.count("Income"), 3);
    }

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
        QVERIFY(f.enter("20", "0", "0", "0", "100").ok);
        QCOMPARE(f.balance("100"), 30.0);
        const Outcome o = f.inc.setField(column, text);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        QCOMPARE(o.focus, column);
        QCOMPARE(f.inc.pendingError(), message);
        QVERIFY(!f.inc.canClose().ok);
        QCOMPARE(f.balance("100"), 30.0);
        QCOMPARE(f.scalar("SELECT INAMOUNT FROM Income").toDouble(), 20.0);
        f.inc.cancel();
        QVERIFY(f.inc.canClose().ok);
    }

    void withheldMoreThanGrossRefused() {
        Fixture f;
        f.account("100", 10.0);
        f.inc.open();
        const Outcome o = f.enter("100", "60", "30", "10.01", "100");
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString("      Taxes and Fees Withheld cannot be more than the Gross Amount."));
        QCOMPARE(f.balance("100"), 10.0);
        QCOMPARE(f.count("Income"), 0);
        QVERIFY(f.inc.setField("INOTHRWITH", "10").ok);
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.balance("100"), 10.0);
    }

    void movesBetweenAccounts_data() {
        QTest::addColumn<QString>("newGross");
        QTest::addColumn<double>("a");
        QTest::addColumn<double>("b");
        QTest::newRow("amount unchanged") << "60" << 100.0 << 110.0;
        QTest::newRow("amount changed too") << "80" << 100.0 << 130.0;
    }
    void movesBetweenAccounts() {
        QFETCH(QString, newGross);
        QFETCH(double, a);
        QFETCH(double, b);
        Fixture f;
        f.account("A", 100.0);
        f.account("B", 50.0);
        f.inc.open();
        QVERIFY(f.enter("60", "0", "0", "0", "A").ok);
        QCOMPARE(f.balance("A"), 160.0);
        QVERIFY(f.inc.setField("INAMOUNT", newGross).ok);
        f.inc.pickAccount(f.accountIndex("B"));
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.balance("A"), a);
        QCOMPARE(f.balance("B"), b);
        QCOMPARE(f.inc.accounts()[size_t(f.accountIndex("A"))].balance, a);
        QCOMPARE(f.inc.bankBalanceText(), "Bank Balance: " + formatPicture(b, kBalancePicture));
        QCOMPARE(f.scalar("SELECT INBANK || '/' || INBANKBOOK FROM Income").toString(), QString("First Bank/*BANKS"));
    }

    void closedOrDeletedAccounts_data() {
        QTest::addColumn<QString>("gone");    // how account A left: closed, or deleted
        QTest::addColumn<QString>("action");  // what the user then does to the income on A
        QTest::addColumn<bool>("saved");
        for (const char* gone : {"closed", "deleted"}) {
            QTest::addRow("%s, description edited", gone) << gone << "description" << true;
            QTest::addRow("%s, amount edited", gone) << gone << "amount" << false;
            QTest::addRow("%s, moved to B", gone) << gone << "move" << false;
            QTest::addRow("%s, deleted", gone) << gone << "delete" << false;
        }
    }
    void closedOrDeletedAccounts() {
        QFETCH(QString, gone);
        QFETCH(QString, action);
        QFETCH(bool, saved);
        Fixture f;
        f.account("A", 100.0);
        f.account("B", 0.0);
        f.inc.open();
        QVERIFY(f.enter("60", "0", "0", "0", "A").ok);
        f.db->run(gone == "closed" ? "UPDATE BankAccounts SET BKSTATUS = 'C' WHERE BKACCNT = 'A'"
                                   : "DELETE FROM BankAccounts WHERE BKACCNT = 'A'");
        f.inc.open();
        QCOMPARE(f.accountIndex("A"), -1);
        // Money that cannot come off A is not put on B either, nor taken off A's income alone.
        Outcome o;
        if (action == "description") {
            QVERIFY(f.inc.setField("INDESC", "renamed").ok);
            o = f.inc.save();
        } else if (action == "amount") {
            QVERIFY(f.inc.setField("INAMOUNT", "70").ok);
            o = f.inc.save();
        } else if (action == "move") {
            f.inc.pickAccount(f.accountIndex("B"));
            o = f.inc.save();
        } else {
            f.ask.answers = {true};
            o = f.inc.deleteCurrent();
        }
        QCOMPARE(o.ok, saved);
        if (!saved)
            QCOMPARE(o.message, gone == "closed"
                                    ? QString("Bank Account A is closed. Reopen it to change this transaction.")
                                    : QString("Bank Account A is closed or no longer on file. No money can be moved on it."));
        QCOMPARE(f.count("Income"), 1);
        QCOMPARE(f.scalar("SELECT INBKACCNT || '/' || INNETAMT || '/' || INDESC FROM Income").toString(),
                 QString(saved ? "A/60.0/renamed" : "A/60.0/"));
        if (gone == "closed") QCOMPARE(f.balance("A"), 160.0);
        QCOMPARE(f.balance("B"), 0.0);
    }

    void accountPickedThenDeleted() {
        Fixture f;
        f.account("B", 70.0);
        f.account("C", 5.0);
        f.inc.open();
        // An account picked from the list but deleted meanwhile refuses the save and moves nothing.
        QVERIFY(f.inc.newRow().ok);
        QVERIFY(f.inc.setField("INAMOUNT", "10").ok);
        f.inc.pickAccount(f.accountIndex("C"));
        f.db->run("DELETE FROM BankAccounts WHERE BKACCNT = 'C'");
        const Outcome o = f.inc.save();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString("      Bank Account C is no longer open. Select another Bank Account."));
        QCOMPARE(o.focus, QString("INBKACCNT"));
        QCOMPARE(f.count("Income"), 0);
        QCOMPARE(f.balance("B"), 70.0);
        QCOMPARE(f.accountIndex("C"), -1);  // the list shows what is open now
        f.inc.pickAccount(f.accountIndex("B"));
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.balance("B"), 80.0);
    }

    void leavingANewRowReachesTheRowChosen() {
        // The grid's rows sorted by payer; the new income sorts in before the row the user clicks.
        Fixture f;
        f.account("A", 0.0);
        for (const char* tran : {"         1", "         2"})
            f.db->run("INSERT INTO Income (INUSER, INTRAN, INPAYER, INAMOUNT, INNETAMT, INCHKDATE) "
                      "VALUES ('bob', ?, 'Grocer', 1, 1, '2024-03-01 10:00:00')",
                      {tran});
        f.inc.open();
        QVERIFY(f.inc.setSort(IncMain::Sort::Payee).ok);
        QVERIFY(f.locate("2"));
        const int clicked = f.inc.cursor()->position();
        QVERIFY(f.locate("1"));
        QVERIFY(f.inc.newRow().ok);
        f.inc.setPayeeFree(true);
        QVERIFY(f.inc.setField("INPAYER", "Aardvark").ok);
        QVERIFY(f.inc.setField("INAMOUNT", "40").ok);
        f.inc.pickAccount(f.accountIndex("A"));
        QVERIFY(f.inc.moveTo(clicked).ok);
        QCOMPARE(f.count("Income"), 3);
        QCOMPARE(f.balance("A"), 40.0);
        QCOMPARE(f.tran(), RPadNumber(2));
    }

    void balanceShownIsStored() {
        Fixture f;
        f.account("A", 100.0);
        f.inc.open();
        QVERIFY(f.enter("60", "0", "0", "0", "A").ok);
        QCOMPARE(f.inc.bankBalanceText(), QString("Bank Balance: 160.00"));
        // Another window saves meanwhile; this one is activated, then saves a change that moves nothing.
        f.db->run("UPDATE BankAccounts SET BKBALNCE = 694");
        f.inc.reloadBalances();
        QCOMPARE(f.inc.bankBalanceText(), QString("Bank Balance: 694.00"));
        f.db->run("UPDATE BankAccounts SET BKBALNCE = 2244");
        QVERIFY(f.inc.setField("INDESC", "bonus").ok);
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.inc.bankBalanceText(), QString("Bank Balance: 2,244.00"));
        QCOMPARE(f.inc.accounts()[0].balance, 2244.0);
    }

    void noAccountMovesNothing() {
        Fixture f;
        f.account("A", 1.0);
        f.inc.open();
        QVERIFY(f.enter("500").ok);
        QCOMPARE(f.balance("A"), 1.0);
        QCOMPARE(f.scalar("SELECT INBKACCNT FROM Income").toString(), QString());
    }

    void deleteRefusedWhileLinesExist_data() {
        QTest::addColumn<bool>("lines");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("lines") << true << true << false;
        QTest::newRow("no lines, yes") << false << true << true;
        QTest::newRow("no lines, no") << false << false << false;
    }
    void deleteRefusedWhileLinesExist() {
        QFETCH(bool, lines);
        QFETCH(bool, answer);
        QFETCH(bool, deleted);
        Fixture f;
        f.account("A", 0.0);
        f.inc.open();
        QVERIFY(f.enter("100", "20", "0", "0", "A").ok);
        // Lines added elsewhere (the distribution window) after the list was loaded still count.
        if (lines) f.line(f.tran(), "Fund", 100.0);
        f.ask.answers = {answer};
        const Outcome o = f.inc.deleteCurrent();
        QCOMPARE(o.ok, deleted);
        if (lines) {
            QCOMPARE(o.message, kDeleteDetailFirst);
            QVERIFY(f.ask.shown.isEmpty());  // not even asked
            QCOMPARE(f.inc.distribution().size(), size_t(1));
        }
        QCOMPARE(f.count("Income"), deleted ? 0 : 1);
        QCOMPARE(f.balance("A"), deleted ? 0.0 : 80.0);
    }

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
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.balance("A"), 900.0);
        QCOMPARE(f.scalar("SELECT group_concat(IDINVSTNAM || '=' || IDAMOUNT || '/' || IDTAX || '/' || IDCKYEARMN, ';') "
                          "FROM (SELECT * FROM IncomeDetail WHERE IDICTRAN = ? ORDER BY IDINVSTNAM)", {copy2})
                     .toString(),
                 "Bond Fund=200.0/1/" + yearMonthKey(QDate::currentDate()) + ";Growth - Income Fund=300.0/0/" +
                     yearMonthKey(QDate::currentDate()));
        QCOMPARE(f.scalar("SELECT INDESC || '|' || INPAYER || '|' || INPAYRBOOK || '|' || INFEDWITH || '|' || INNETAMT "
                          "FROM Income WHERE INTRAN = ?", {copy2}).toString(),
                 QString("Quarterly|Broker|*FIN|50.0|450.0"));
        QVERIFY(!f.inc.isDuplicate());
        QCOMPARE(f.inc.distribution().size(), size_t(2));
    }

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
        f.state.USEINVSTACCNTMM_FLG = true;
        f.account("A", 10.0);
        f.db->run("INSERT INTO InvestAccounts (VAUSER, VAMONYMK, VAMNYMKBALC) VALUES ('bob', 'A', 10)");
        f.inc.open();
        QVERIFY(f.enter("100", "0", "0", "0", "A").ok);
        f.line(f.tran(), "Fund", 100.0);
        QVERIFY(f.inc.duplicate().ok);
        f.db->exec(trigger);
        const Outcome o = f.inc.save();
        QVERIFY(!o.ok);
        QVERIFY(o.message.startsWith("      The Income Transaction was not saved: "));
        QCOMPARE(f.count("Income"), 1);
        QCOMPARE(f.count("IncomeDetail"), 1);
        QCOMPARE(f.balance("A"), 110.0);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), 110.0);
        QVERIFY(f.inc.isNewRow());  // the copy is still there to save again
        QVERIFY(!f.inc.canClose().ok);
        f.db->exec("DROP TRIGGER t");
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.count("Income"), 2);
        QCOMPARE(f.count("IncomeDetail"), 2);
        QCOMPARE(f.balance("A"), 210.0);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), 210.0);
    }

    void moneyMarketHandOver() {
        Fixture f;
        f.state.USEINVSTACCNTMM_FLG = true;
        f.account("MM1", 100.0);
        f.account("MM2", 200.0);
        f.db->run("INSERT INTO InvestAccounts (VAUSER, VAMONYMK, VAMNYMKBALC) VALUES ('bob', 'MM1', 0), ('bob', 'MM2', 0)");
        f.inc.open();
        QVERIFY(f.enter("50", "0", "0", "0", "MM1").ok);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts WHERE VAMONYMK = 'MM1'").toDouble(), 150.0);
        // A move hands both accounts over.
        f.inc.pickAccount(f.accountIndex("MM2"));
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts WHERE VAMONYMK = 'MM1'").toDouble(), 100.0);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts WHERE VAMONYMK = 'MM2'").toDouble(), 250.0);
        f.ask.answers = {true};
        QVERIFY(f.inc.deleteCurrent().ok);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts WHERE VAMONYMK = 'MM2'").toDouble(), 200.0);
        // With the option off the investment side is left alone.
        f.state.USEINVSTACCNTMM_FLG = false;
        QVERIFY(f.enter("5", "0", "0", "0", "MM1").ok);
        QCOMPARE(f.balance("MM1"), 105.0);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts WHERE VAMONYMK = 'MM1'").toDouble(), 100.0);
    }

    void numbering() {
        Fixture f;
        f.inc.open();
        QCOMPARE(f.tran(), RPadNumber(1));
        f.inc.cancel();
        QVERIFY(f.inc.newRow().ok);
        QCOMPARE(f.tran(), RPadNumber(2));  // an abandoned number leaves a gap
        QVERIFY(f.inc.setField("INAMOUNT", "1").ok);
        // Another session of the user took the number meanwhile: the save takes the next free one.
        f.db->run("INSERT INTO Income (INUSER, INTRAN, INNETAMT) VALUES ('bob', ?, 0)", {RPadNumber(2)});
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.tran(), RPadNumber(3));
        QCOMPARE(f.scalar("SELECT count(DISTINCT INTRAN) FROM Income").toInt(), 2);
        // Ten digits are the most a number can have.
        f.db->run("INSERT INTO Income (INUSER, INTRAN, INNETAMT) VALUES ('bob', '9999999999', 0)");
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
        QCOMPARE(f.inc.payees().size(), size_t(2));
        QVERIFY(f.inc.newRow().ok);
        QVERIFY(f.inc.setField("INAMOUNT", "5").ok);
        f.inc.pickPayee(0);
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
        f.inc.pickPayee(0);
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.scalar("SELECT INPAYER || INPAYRBOOK FROM Income").toString(), QString("Both Co*BOTH"));
        QVERIFY(!f.inc.payeeFree());
        f.inc.clearPayee();
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.scalar("SELECT INPAYER || INPAYRBOOK FROM Income").toString(), QString());
    }

    void lastUpdatedAndKey() {
        Fixture f;
        f.inc.open();
        QVERIFY(f.enter("5").ok);
        f.db->run("UPDATE Income SET LastUpdated = '2000-01-01 00:00:00'");
        f.inc.cursor()->refresh();
        f.inc.rowChanged();
        QVERIFY(f.inc.setField("INCHKDATE", "2024-12-31 09:00:00").ok);
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.scalar("SELECT INCKYRMNTH FROM Income").toString(), QString("202412"));
        QVERIFY(f.scalar("SELECT LastUpdated FROM Income").toString() > QString("2000-01-01 00:00:00"));
        QVERIFY(f.inc.setField("INCHKDATE", "2025-01-05").ok);
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.scalar("SELECT INCKYRMNTH FROM Income").toString(), QString("202501"));
    }

    void search_data() {
        QTest::addColumn<int>("choice");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("found");
        QTest::addColumn<QString>("shown");  // transaction number shown afterwards
        QTest::addColumn<int>("order");
        const int byNumber = int(IncMain::Sort::Number), byPayer = int(IncMain::Sort::Payee);
        const int byDate = int(IncMain::Sort::Date), byBank = int(IncMain::Sort::Bank);
        QTest::newRow("number 12") << int(IncTrnFind::Choice::Number) << " 12" << true << "12" << byNumber;
        QTest::newRow("number 1 is not 12") << int(IncTrnFind::Choice::Number) << "1" << true << "1" << byNumber;
        QTest::newRow("payer prefix") << int(IncTrnFind::Choice::Payer) << "Acm" << true << "3" << byPayer;
        QTest::newRow("payer other case") << int(IncTrnFind::Choice::Payer) << "acm" << false << "5" << byPayer;
        QTest::newRow("year") << int(IncTrnFind::Choice::Date) << "2024" << true << "2" << byDate;
        QTest::newRow("month") << int(IncTrnFind::Choice::Date) << "202403" << true << "3" << byDate;
        QTest::newRow("slash") << int(IncTrnFind::Choice::Date) << "2024/03" << false << "5" << byDate;
        QTest::newRow("bank") << int(IncTrnFind::Choice::Bank) << "Second" << true << "12" << byBank;
        QTest::newRow("unknown bank") << int(IncTrnFind::Choice::Bank) << "Nobody" << false << "5" << byBank;
    }
    void search() {
        QFETCH(int, choice);
        QFETCH(QString, text);
        QFETCH(bool, found);
        QFETCH(QString, shown);
        QFETCH(int, order);
        Fixture f;
        const struct {
            int n;
            const char* payer;
            const char* ym;
            const char* bank;
        } rows[] = {{1, "Zed", "202305", "First"}, {2, "Beta", "202401", "First"}, {3, "Acme", "202403", "First"},
                    {5, "Acme", "202405", "First"}, {12, "Cole", "202406", "Second Bank"}};
        for (const auto& r : rows)
            f.db->run("INSERT INTO Income (INUSER, INTRAN, INPAYER, INCKYRMNTH, INBANK, INNETAMT) VALUES ('bob', ?, ?, ?, ?, 0)",
                      {RPadNumber(r.n), r.payer, r.ym, r.bank});
        f.inc.open();
        QVERIFY(f.locate("5"));
        IncTrnFind find(f.inc);
        find.choice = IncTrnFind::Choice(choice);
        find.number = find.payer = find.date = find.bank = text;
        QVERIFY(find.search().ok);
        QCOMPARE(find.found(), found);
        QCOMPARE(f.tran(), RPad(shown));
        QCOMPARE(int(f.inc.sort()), order);
        QCOMPARE(f.inc.cursor()->order(), f.inc.columns().orders[size_t(order)]);
    }

    void searchRefusals() {
        Fixture f;
        f.inc.open();
        QVERIFY(f.enter("5").ok);
        IncTrnFind find(f.inc);
        QCOMPARE(IncTrnFind::padNumber(" 12 "), QString("        12"));
        find.number = "12345678901";
        const Outcome tooLong = find.search();
        QVERIFY(!tooLong.ok);
        QCOMPARE(tooLong.message, IncInput::numberTooLongMessage());
        // A refused pending edit stops the search where it is.
        QVERIFY(!f.inc.setField("INAMOUNT", "x").ok);
        QVERIFY(f.inc.setField("INAMOUNT", "0").ok);
        find.choice = IncTrnFind::Choice::Date;
        find.date = "20";
        const Outcome pending = find.search();
        QVERIFY(!pending.ok);
        QCOMPARE(pending.message, QString("You must Enter a Gross Amount."));
        QCOMPARE(f.inc.sort(), IncMain::Sort::Number);
    }

    // A long run of random operations through the window's rules. After each: every account holds its
    // opening balance plus the net amounts of the incomes on it; every income's net amount is its gross
    // less its withholdings; numbers are unique; no line is left without its income; the money-market
    // side follows its bank account.
    void randomOperationsKeepTheBooks() {
        Fixture f;
        f.state.USEINVSTACCNTMM_FLG = true;
        const std::map<QString, double> opening = {{"A1", 100.0}, {"A2", 250.5}, {"A3", 0.0}};
        for (const auto& [number, balance] : opening) f.account(number, balance);
        f.db->run("INSERT INTO InvestAccounts (VAUSER, VAMONYMK, VAMNYMKBALC) VALUES ('bob', 'A1', 100)");
        f.type("Interest");
        f.type("Wages", true, false, false);
        f.type("Fees", false, false, true);
        f.payer("P1");
        f.payer("P2");
        f.inc.open();

        QRandomGenerator rng(20240611);
        const auto cents = [&rng](int maxCents) {
            return QString::number(rng.bounded(maxCents + 1) / 100.0, 'f', 2);
        };
        const auto pickRow = [&]() {
            if (f.inc.cursor()->isEmpty()) return false;
            return f.inc.moveTo(int(rng.bounded(f.inc.cursor()->count()))).ok;
        };
        int saved = 0, refused = 0;
        for (int step = 0; step < 400; ++step) {
            if (f.inc.cursor()->isEditing()) f.inc.cancel();
            switch (rng.bounded(7)) {
            case 0:  // a new income
            case 1: {
                QVERIFY(f.inc.newRow().ok);
                f.inc.pickType(int(rng.bounded(3)));
                f.inc.setField("INAMOUNT", cents(500000));
                f.inc.setField("INFEDWITH", rng.bounded(2) ? cents(20000) : "0");
                f.inc.setField("INSTEWITH", rng.bounded(3) ? "0" : cents(5000));
                f.inc.setField("INOTHRWITH", rng.bounded(2) ? cents(3000) : "0");
                if (rng.bounded(5)) f.inc.pickAccount(int(rng.bounded(3)));
                if (rng.bounded(2)) f.inc.pickPayee(int(rng.bounded(2)));
                f.inc.save().ok ? ++saved : ++refused;
                break;
            }
            case 2: {  // amounts changed
                if (!pickRow()) break;
                const char* cols[] = {"INAMOUNT", "INFEDWITH", "INSTEWITH", "INOTHRWITH"};
                f.inc.setField(cols[rng.bounded(4)], rng.bounded(10) ? cents(300000) : "0");
                f.inc.save().ok ? ++saved : ++refused;
                break;
            }
            case 3: {  // moved to another account
                if (!pickRow()) break;
                f.inc.pickAccount(int(rng.bounded(3)));
                f.inc.save().ok ? ++saved : ++refused;
                break;
            }
            case 4: {  // duplicated with lines, kept or abandoned
                if (!pickRow()) break;
                if (rng.bounded(2)) f.line(f.tran(), "Fund " + QString::number(rng.bounded(3)), rng.bounded(100000) / 100.0);
                QVERIFY(f.inc.duplicate().ok);
                if (rng.bounded(4)) {
                    f.inc.save().ok ? ++saved : ++refused;
                } else {
                    f.inc.cancel();
                }
                break;
            }
            case 5: {  // deleted, lines first now and then
                if (!pickRow()) break;
                if (rng.bounded(2)) f.db->run("DELETE FROM IncomeDetail WHERE IDICTRAN = ?", {f.tran()});
                f.ask.answers = {rng.bounded(4) != 0};
                f.inc.deleteCurrent();
                break;
            }
            default: {  // refused input: not an amount, a negative one, a date out of range, no gross
                if (!pickRow()) break;
                const int which = int(rng.bounded(4));
                const Outcome o = which == 0   ? f.inc.setField("INAMOUNT", "12,x")
                                  : which == 1 ? f.inc.setField("INSTEWITH", "-3")
                                  : which == 2 ? f.inc.setField("INCHKDATE", "1700-01-01")
                                               : (f.inc.setField("INAMOUNT", "0"), f.inc.save());
                QVERIFY(!o.ok);
                QVERIFY(!f.inc.canClose().ok);
                ++refused;
                break;
            }
            }

            // The books.
            for (const auto& [number, start] : opening) {
                const double credited =
                    f.scalar("SELECT total(INNETAMT) FROM Income WHERE INUSER = 'bob' AND INBKACCNT = ?", {number}).toDouble();
                if (!moneyEqual(f.balance(number), start + credited))
                    QFAIL(qPrintable(QString("step %1: %2 holds %3, expected %4")
                                         .arg(step).arg(number).arg(f.balance(number)).arg(start + credited)));
            }
            QCOMPARE(f.scalar("SELECT count(*) FROM Income WHERE round((INAMOUNT - INFEDWITH - INSTEWITH - INOTHRWITH) * 100) "
                              "<> round(INNETAMT * 100)").toInt(), 0);
            QCOMPARE(f.scalar("SELECT count(*) FROM Income WHERE INNETAMT < -0.005").toInt(), 0);
            QCOMPARE(f.scalar("SELECT count(*) - count(DISTINCT INTRAN) FROM Income").toInt(), 0);
            QCOMPARE(f.scalar("SELECT count(*) FROM IncomeDetail d WHERE NOT EXISTS "
                              "(SELECT 1 FROM Income i WHERE i.INUSER = d.IDUSER AND i.INTRAN = d.IDICTRAN)").toInt(), 0);
            QVERIFY(moneyEqual(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), f.balance("A1")));
        }
        // The run exercised both sides.
        QVERIFY(saved > 50);
        QVERIFY(refused > 50);
        QVERIFY(f.count("Income") > 10);
        QVERIFY(f.count("IncomeDetail") > 5);
    }
};

QTEST_GUILESS_MAIN(TstIncMain)
#include "tst_incmain.moc"
