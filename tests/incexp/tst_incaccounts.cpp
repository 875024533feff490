// Income accounts and navigation: moves between accounts, accounts closed or gone, the balance shown as
// stored, deletes refused while lines exist, the money-market hand-over, search, and a long random run that
// keeps every balance equal to its opening balance plus the net amounts credited to it.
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

// Drives the income rules through the fixture without any widgets, so the checks read balances and
// rows straight from the tables.
class TstIncAccounts : public QObject {
    Q_OBJECT
private slots:
    // Income of 60 goes on A (100 to 160) and is then moved to B holding 50, with gross kept or
    // raised. Kept: A back to 100, B 50 + 60 = 110. Raised to 80: A 100, B 50 + 80 = 130.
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
        // Gross 60 with all three withholdings at zero on A, so the net 60 is credited: 100 + 60 =
        // 160.
        QVERIFY(f.enter("60", "0", "0", "0", "A").ok);
        QCOMPARE(f.balance("A"), 160.0);
        QVERIFY(f.inc.setField("INAMOUNT", newGross).ok);
        f.inc.pickAccount(f.accountIndex("B"));
        QVERIFY(f.inc.save().ok);
        QCOMPARE(f.balance("A"), a);
        QCOMPARE(f.balance("B"), b);
        // The rules' own account list is brought up to date too, not only the table.
        QCOMPARE(f.inc.accounts()[size_t(f.accountIndex("A"))].balance, a);
        QCOMPARE(f.inc.bankBalanceText(), "Bank Balance: " + formatPicture(b, kBalancePicture));
        // The moved income takes on the bank name and book of its new account.
        QCOMPARE(f.scalar("SELECT INBANK || '/' || INBANKBOOK FROM Income").toString(), QString("First Bank/*BANKS"));
    }

    // Each way A leaves the list is crossed with each action on an income already posted to A;
    // only a description edit is expected to save.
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
        // Runs behind the rules' back, so the reopen that follows is what drops A from the account
        // list.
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

    // Account C is deleted in the table after being picked; the save is refused with focus on the
    // account field and nothing posted. The refusal reloads the list, so C is gone, and a second
    // try on B gives 70 + 10 = 80.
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

    // In payee order the Grocer rows 1 and 2 sit at positions 0 and 1, and position 1 is taken as
    // the click. The new Aardvark income sorts to position 0 when saved, so position 1 then holds
    // expense 1; moveTo still lands on transaction 2, following the row chosen rather than its old
    // position.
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

    // After the first save the label shows 160. A reload picks up 694 written elsewhere. Then 2244
    // is written with no reload, and a save that moves no money still shows 2244, so the balance
    // shown is read back from the table, not kept from earlier.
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

    // An income saved with no account picked credits nothing and stores an empty account number.
    void noAccountMovesNothing() {
        Fixture f;
        f.account("A", 1.0);
        f.inc.open();
        QVERIFY(f.enter("500").ok);
        QCOMPARE(f.balance("A"), 1.0);
        QCOMPARE(f.scalar("SELECT INBKACCNT FROM Income").toString(), QString());
    }

    // lines set means detail lines exist: then the delete is refused whatever the answer, and the
    // question is not asked.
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
        // Gross 100 less a 20 withholding credits a net 80 to A.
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

    // With the option on, the fund figure of an account's investment row is set to the account's
    // balance rather than added to: after 50 on MM1 it is 100 + 50 = 150, not 0 + 50. A move sets
    // MM1 back to 100 and MM2 to 200 + 50 = 250; the delete sets MM2 to 200. With the option off,
    // MM1 rises to 105 but its fund stays at 100.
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

    // Deleting an income takes its money back from its account. An account that is an investment account's
    // money-market fund cannot go below zero, as the fund cannot: there the delete is refused and nothing
    // changes; any other account may go below zero.
    void moneyMarketFundNotOverdrawn_data() {
        QTest::addColumn<bool>("option");  // the money-market option
        QTest::addColumn<QString>("fundOf");
        QTest::addColumn<bool>("deleted");
        QTest::newRow("the fund") << true << "MM1" << false;
        QTest::newRow("option off") << false << "MM1" << true;
        QTest::newRow("not the fund") << true << "MM2" << true;
    }
    // MM1 gets 50 (0 + 50), then is set to 20 in the table, so taking the 50 back would leave 20 -
    // 50 = -30. The one investment row BR-1 names fundOf as its fund, so only the row with the
    // option on and MM1 as the fund refuses.
    void moneyMarketFundNotOverdrawn() {
        QFETCH(bool, option);
        QFETCH(QString, fundOf);
        QFETCH(bool, deleted);
        Fixture f;
        f.state.USEINVSTACCNTMM_FLG = option;
        f.account("MM1", 0.0);
        f.account("MM2", 0.0);
        f.db->run("INSERT INTO InvestAccounts (VAUSER, VAACCOUNT, VAMONYMK, VAMNYMKBALC) VALUES ('bob', 'BR-1', ?, 0)",
                  {fundOf});
        f.inc.open();
        QVERIFY(f.enter("50", "0", "0", "0", "MM1").ok);
        // Thirty of the fifty were spent since.
        f.db->run("UPDATE BankAccounts SET BKBALNCE = 20 WHERE BKACCNT = 'MM1'");
        f.ask.answers = {true};
        const Outcome o = f.inc.deleteCurrent();
        QCOMPARE(o.ok, deleted);
        QCOMPARE(f.count("Income"), deleted ? 0 : 1);
        QCOMPARE(f.balance("MM1"), deleted ? -30.0 : 20.0);
        if (!deleted)
            QVERIFY2(o.message.contains(QStringLiteral("Bank Account MM1 is the Money Market of Investment Account BR-1: "
                                                       "its balance cannot go below zero.")),
                     qPrintable(o.message));
    }

    // Five incomes numbered 1, 2, 3, 5 and 12, starting on 5. Numbers match whole once padded, so
    // "1" does not find 12; payer and bank match by prefix and by case, so "acm" fails; dates
    // match year or year-month, not slashed text. A miss stays on 5, and every search sorts by its
    // own choice; of the two Acme rows, 3 and 5, the search lands on 3.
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
        // Setting all four search texts to the same value means whichever field the choice reads
        // holds the text of the row.
        find.number = find.payer = find.date = find.bank = text;
        QVERIFY(find.search().ok);
        QCOMPARE(find.found(), found);
        QCOMPARE(f.tran(), RPad(shown));
        QCOMPARE(int(f.inc.sort()), order);
        // The cursor's order is the family's order for the chosen sort, by index.
        QCOMPARE(f.inc.cursor()->order(), f.inc.family().orders[size_t(order)]);
    }

    // padNumber trims and right-justifies to ten characters; eleven digits are refused with the
    // input rules' message.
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
        // The fixed seed repeats the same 400 steps on every run. A1 is also an investment
        // account's fund with the option on, so the fund check at the end of each step is tested
        // too.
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
        // Draws whole cents up to maxCents as text with two decimals; 500000 gives amounts from
        // 0.00 to 5000.00.
        const auto cents = [&rng](int maxCents) {
            return QString::number(rng.bounded(maxCents + 1) / 100.0, 'f', 2);
        };
        // Moves to a random existing row; false on an empty list, so the step does nothing.
        const auto pickRow = [&]() {
            if (f.inc.cursor()->isEmpty()) return false;
            return f.inc.moveTo(int(rng.bounded(f.inc.cursor()->count()))).ok;
        };
        int saved = 0, refused = 0;
        for (int step = 0; step < 400; ++step) {
            // A refused edit from the previous step is still pending; it is dropped first so each
            // step starts from a saved row.
            if (f.inc.cursor()->isEditing()) f.inc.cancel();
            // Seven cases: 0 and 1 both add an income, so new rows come twice as often as any
            // other action.
            switch (rng.bounded(7)) {
            case 0:  // a new income
            case 1: {
                QVERIFY(f.inc.newRow().ok);
                f.inc.pickType(int(rng.bounded(3)));
                f.inc.setField("INAMOUNT", cents(500000));
                f.inc.setField("INFEDWITH", rng.bounded(2) ? cents(20000) : "0");
                f.inc.setField("INSTEWITH", rng.bounded(3) ? "0" : cents(5000));
                f.inc.setField("INOTHRWITH", rng.bounded(2) ? cents(3000) : "0");
                // An account is picked four times in five; without one, the income credits
                // nothing.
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
                // Half the time a detail line is added first, so the copy and later deletes meet
                // lines.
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
                // Half the time the lines are removed first; with lines left the delete is
                // refused, and a quarter of the answers are no.
                if (rng.bounded(2)) f.db->run("DELETE FROM IncomeDetail WHERE IDICTRAN = ?", {f.tran()});
                f.ask.answers = {rng.bounded(4) != 0};
                f.inc.deleteCurrent();
                break;
            }
            // Each refusal leaves an edit pending, so canClose must also refuse until the next
            // step cancels it.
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
                // total() gives 0.0 for an account with no incomes, so an empty account must still
                // equal its opening balance.
                const double credited =
                    f.scalar("SELECT total(INNETAMT) FROM Income WHERE INUSER = 'bob' AND INBKACCNT = ?", {number}).toDouble();
                if (!moneyEqual(f.balance(number), start + credited))
                    QFAIL(qPrintable(QString("step %1: %2 holds %3, expected %4")
                                         .arg(step).arg(number).arg(f.balance(number)).arg(start + credited)));
            }
            // Compared in whole cents so that floating-point rounding is not taken for a wrong
            // net.
            QCOMPARE(f.scalar("SELECT count(*) FROM Income WHERE round((INAMOUNT - INFEDWITH - INSTEWITH - INOTHRWITH) * 100) "
                              "<> round(INNETAMT * 100)").toInt(), 0);
            QCOMPARE(f.scalar("SELECT count(*) FROM Income WHERE INNETAMT < -0.005").toInt(), 0);
            // Zero only when every transaction number occurs once.
            QCOMPARE(f.scalar("SELECT count(*) - count(DISTINCT INTRAN) FROM Income").toInt(), 0);
            QCOMPARE(f.scalar("SELECT count(*) FROM IncomeDetail d WHERE NOT EXISTS "
                              "(SELECT 1 FROM Income i WHERE i.INUSER = d.IDUSER AND i.INTRAN = d.IDICTRAN)").toInt(), 0);
            // The single investment row is A1's fund and must track A1's balance.
            QVERIFY(moneyEqual(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), f.balance("A1")));
        }
        // The run exercised both sides.
        QVERIFY(saved > 50);
        QVERIFY(refused > 50);
        QVERIFY(f.count("Income") > 10);
        QVERIFY(f.count("IncomeDetail") > 5);
    }
};

// No widgets are built here, so a GUI-less application is enough.
QTEST_GUILESS_MAIN(TstIncAccounts)
#include "tst_incaccounts.moc"
