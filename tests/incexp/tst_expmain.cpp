// Expense entry: numbering and defaults, the save steps with their messages and focus, the check status
// rule, balances moved by saves, moves between accounts and deletes (always together with the row), the
// money-market hand-over, bad input, the pending error, accounts closed or gone, voided expenses, the
// balance shown as stored, the rules without a window, row changes, sorting and the expense search, and a
// long random run after which every account still holds its opening balance less its expenses.
#include "ScriptedAsker.h"
#include "core/incexp/ExpMain.h"
#include "core/incexp/ExpTrnFind.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

#include <QtTest>

#include <map>
#include <random>

using namespace tb;

namespace {

// One database file for every user (no key to derive), holding bob's accounts, payees, cards and types.
struct Fixture {
    QTemporaryDir dir;
    AppState state{dir.path(), Profile::SharedFile};
    ScriptedAsker ask;
    ExpMain exp{state, ask};

    Fixture() {
        state.USER_ID = "bob";
        state.CURR_ADDRBOOK = "*HOME";
        Database db = Database::open(state.databasePath(), CipherKey::none(), Database::Mode::Create);
        Schema::create(db, Schema::Store::UserDb);
    }
    Database open() { return Database::open(state.databasePath(), CipherKey::none()); }
    QVariant scalar(const QString& sql, const QVariantList& p = {}) { return open().scalar(sql, p); }
    void run(const QString& sql, const QVariantList& p = {}) { open().run(sql, p); }

    void account(const QString& number, double balance, const QString& bank = "First Bank", const QString& status = "A",
                 const QString& user = "bob") {
        run("INSERT INTO BankAccounts (BKUSER, BKBOOKID, BKBANK, BKACCNT, BKTYPE, BKBALNCE, BKSTATUS) "
            "VALUES (?, '*FIN', ?, ?, '2', ?, ?)",
            {user, bank, number, balance, status});
    }
    void payee(const QString& name, const QString& type = "1", const QString& book = "*SHOPS") {
        run("INSERT INTO PayerPayee (PYUSER, PYBOOKID, PYPAYTYPE, PYPAYNAME) VALUES ('bob', ?, ?, ?)", {book, type, name});
    }
    void card(const QString& number, const QString& name, const QString& bank) {
        run("INSERT INTO CreditCards (CRUSER, CRBOOKID, CRBANK, CREDCDNAME, CREDCARDNO, CRBALNCE) "
            "VALUES ('bob', '*CARDS', ?, ?, ?, 0)",
            {bank, name, number});
    }
    void type(const QString& name, bool excluded = false) {
        run("INSERT INTO ExpenseType (ETTYPE, ETTOTLFLG, ETMAXAMT) VALUES (?, ?, 0)", {name, excluded ? 1 : 0});
    }
    void expense(const QString& tran, const QString& account, double amount, const QString& payee = "Grocer",
                 const QString& user = "bob", const QString& ym = "202401", const QString& bank = "First Bank") {
        run("INSERT INTO Expenses (EXUSER, EXTRAN, EXBKACCNT, EXBKBANK, EXBKBOOKID, EXAMOUNT, EXPAYEE, EXYRMNTH, "
            "EXCHKDATE, EXCHKPRINT, EXCRDCDNO, EXCHKNO) VALUES (?, ?, ?, ?, '*FIN', ?, ?, ?, ?, 'M', '', '')",
            {user, tran, account, bank, amount, payee, ym, ym.left(4) + "-" + ym.mid(4) + "-15 10:00:00"});
    }
    double balance(const QString& number) {
        return scalar("SELECT BKBALNCE FROM BankAccounts WHERE BKACCNT = ?", {number}).toDouble();
    }
    int rows() { return scalar("SELECT count(*) FROM Expenses").toInt(); }

    int bankAt(const QString& number) const { return findAccount(exp.accounts(), number); }
    // A new expense on `account` paid to a payee typed in the free field.
    Outcome enter(const QString& account, const QString& amount, const QString& payee = "Grocer") {
        if (const Outcome o = exp.newRow(); !o.ok) return o;
        exp.pickAccount(bankAt(account));
        exp.setPayeeFree(true);
        exp.setField("EXPAYEE", payee);
        if (const Outcome o = exp.setField("EXAMOUNT", amount); !o.ok) return o;
        return exp.save();
    }
    // Moves to the expense with this number.
    void showTran(int n) {
        QVERIFY(exp.cursor()->locate({{"EXTRAN", QString::number(n).rightJustified(10, ' ')}}));
    }
};

}  // namespace

class TstExpMain : public QObject {
    Q_OBJECT
private slots:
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
        f.expense("       500", "A", 1, "Grocer", "ann");  // another user's numbers do not count
        f.exp.open();
        if (!stored.isEmpty()) QVERIFY(f.exp.newRow().ok);
        QCOMPARE(f.exp.cursor()->text("EXTRAN"), next);
        // An abandoned new row leaves a gap: numbers are never given twice.
        f.exp.cancel();
        QVERIFY(f.exp.newRow().ok);
        QCOMPARE(f.exp.cursor()->text("EXTRAN").trimmed().toInt(), next.trimmed().toInt() + 1);
        QVERIFY(f.exp.setField("EXAMOUNT", "5").ok);
        f.exp.setPayeeFree(true);
        f.exp.setField("EXPAYEE", "Grocer");
        f.exp.pickAccount(0);
        QVERIFY(f.exp.save().ok);
        // Ordered by number, the new row sorts last.
        f.exp.navigate(ExpMain::Move::Last);
        QCOMPARE(f.exp.cursor()->text("EXTRAN").trimmed().toInt(), next.trimmed().toInt() + 1);
    }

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
        QVERIFY(!f.exp.duplicate().ok);
    }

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
        QVERIFY(qAbs(c->dateTime("EXCHKDATE").secsTo(QDateTime::currentDateTime())) < 60);
        for (const char* flag : {"EXCHKPRNVW", "EXCHKRECN", "EXCHKVOID", "EXTOTLFLG"}) QVERIFY(!c->boolean(flag));
        QVERIFY(f.exp.issueCheck());
        QCOMPARE(f.exp.cardIndex(), -1);
        QCOMPARE(f.exp.oldAmount(), 0.0);
        QCOMPARE(f.exp.nextNumber(), 2);
        // The type last picked is the next row's type.
        f.exp.pickType(1);
        f.exp.cancel();
        QCOMPARE(f.exp.newRow().focus, ExpField::Description);
        QCOMPARE(f.exp.cursor()->text("EXTYPE"), QString("Bills"));
    }

    void saveRefusals_data() {
        QTest::addColumn<QString>("amount");
        QTest::addColumn<bool>("pickAccount");
        QTest::addColumn<QString>("payee");  // "list" picks nothing in the list; otherwise typed in the free field
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("channel");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("keptEditing");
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
        QCOMPARE(f.exp.statusLine(), channel == int(Outcome::Channel::StatusLine) ? message : QString());
        // The window cannot close while the refused row waits; a discarded row leaves nothing waiting.
        QCOMPARE(f.exp.pendingError(), keptEditing ? message : QString());
        QCOMPARE(f.exp.canClose().ok, !keptEditing);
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
        for (int i = 0; i < 1000; ++i) built += 0.1;
        QTest::newRow("accumulated") << built << "100.00" << 0.0;
        QTest::newRow("grouped") << 2000.0 << "1,234.56" << 765.44;
    }
    void wholeBalanceCanBeSpent() {
        QFETCH(double, balance);
        QFETCH(QString, amount);
        QFETCH(double, left);
        Fixture f;
        f.account("A", balance);
        f.exp.open();
        QVERIFY(f.enter("A", amount).ok);
        QVERIFY(moneyEqual(f.balance("A"), left));
        QVERIFY(f.exp.pendingError().isEmpty());
        QVERIFY(f.exp.statusLine().isEmpty());
        QCOMPARE(f.exp.bankBalanceText(), "Bank Balance: " + formatPicture(left, kBalancePicture));
        QVERIFY(moneyEqual(f.exp.accounts()[0].balance, left));
    }

    void savedRowColumns() {
        Fixture f;
        f.account("A", 500, "First Bank");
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
            Database db = f.open();
            Statement st = db.prepare("SELECT EXUSER, EXTRAN, EXTYPE, EXDESC, EXBOOKID, EXPAYEE, EXAMOUNT, EXBKBOOKID, EXBKBANK, "
                                      "EXBKACCNT, EXYRMNTH, EXCRBOOKID, EXCRDCDNO, EXCRDNAME, EXCRDCOMP, EXCHKPRINT FROM Expenses");
            QVERIFY(st.step());
            QStringList got;
            for (int i = 0; i < st.columnCount(); ++i) got << st.value(i).toString();
            QCOMPARE(got, (QStringList{"bob", "         1", "Food", "weekly shop", "*SHOPS", "Grocer", "42.5", "*FIN",
                                       "First Bank", "A", "202501", "*CARDS", "4111", "Gold", "Big Bank", "M"}));
        }
        QCOMPARE(f.balance("A"), 457.5);
        // A new date changes the year-month key on the next save.
        QVERIFY(f.exp.setField("EXCHKDATE", "2024-12-31").ok);
        QVERIFY(f.exp.save().ok);
        QCOMPARE(f.scalar("SELECT EXYRMNTH FROM Expenses").toString(), QString("202412"));
        QCOMPARE(f.balance("A"), 457.5);  // the amount did not change
    }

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
        QCOMPARE(f.exp.oldAmount(), 45.0);
        // Saving again without a change of amount moves nothing.
        f.exp.setField("EXDESC", "again");
        QVERIFY(f.exp.save().ok);
        QCOMPARE(f.balance("A"), 85.0);
    }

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
        f.run("INSERT INTO InvestAccounts (VAUSER, VAMONYMK, VAMNYMKBALC) VALUES ('bob', 'A', 0), ('bob', 'B', 0)");
        f.state.USEINVSTACCNTMM_FLG = moneyMarket;
        f.exp.open();
        QVERIFY(f.enter("A", "60").ok);
        QCOMPARE(f.balance("A"), 40.0);
        // The row moves: the old account gets its money back, the new one pays, in the same save.
        f.exp.pickAccount(f.bankAt("B"));
        QCOMPARE(f.exp.bankNameLabel(), QString("Second Bank"));
        QVERIFY(f.exp.save().ok);
        QCOMPARE(f.balance("A"), 100.0);
        QCOMPARE(f.balance("B"), 140.0);
        QCOMPARE(f.scalar("SELECT EXBKBANK FROM Expenses").toString(), QString("Second Bank"));
        QVERIFY(f.exp.bankNameLabel().isEmpty());
        QCOMPARE(f.exp.bankBalanceText(), QString("Bank Balance: 140.00"));
        QCOMPARE(f.exp.accounts()[size_t(f.bankAt("A"))].balance, 100.0);
        // Every balance that moved reaches the investment side.
        const QString mm = f.scalar("SELECT group_concat(VAMNYMKBALC, ',') FROM (SELECT VAMNYMKBALC FROM "
                                    "InvestAccounts ORDER BY VAMONYMK)")
                               .toString();
        QCOMPARE(mm, moneyMarket ? QString("100.0,140.0") : QString("0.0,0.0"));
        // The saved row now belongs to B: a later change of amount is B's alone.
        QVERIFY(f.exp.setField("EXAMOUNT", "70").ok);
        QVERIFY(f.exp.save().ok);
        QCOMPARE(f.balance("A"), 100.0);
        QCOMPARE(f.balance("B"), 130.0);
    }

    void deleteGivesTheAmountBack() {
        Fixture f;
        f.account("A", 75);
        f.expense("         1", "A", 25);
        f.expense("         2", "A", 10);
        f.exp.open();
        f.ask.answers = {false};
        QVERIFY(f.exp.deleteCurrent().ok);
        QCOMPARE(f.ask.shown, QStringList{"Do You want to Delete this Expense Transacton -          1 ?"});
        QCOMPARE(f.rows(), 2);
        // An unsaved edit is not what goes back: the stored amount is.
        QVERIFY(f.exp.setField("EXAMOUNT", "60").ok);
        f.ask.answers = {true};
        QVERIFY(f.exp.deleteCurrent().ok);
        QCOMPARE(f.rows(), 1);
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

    void duplicate() {
        Fixture f;
        f.account("A", 100);
        f.card("4111", "Gold", "Big Bank");
        f.type("Food");
        f.type("Rent");
        f.exp.open();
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
        QCOMPARE(f.exp.oldAmount(), 0.0);
        // A copy may be saved without an amount; a new row may not.
        QVERIFY(f.exp.setField("EXAMOUNT", "0").ok);
        QVERIFY(f.exp.save().ok);
        QVERIFY(!f.exp.isDuplicate());
        QCOMPARE(f.scalar("SELECT EXCRDCDNO FROM Expenses WHERE EXTRAN = '         2'").toString(), QString("4111"));
        QCOMPARE(f.balance("A"), 80.0);
        QVERIFY(f.exp.newRow().ok);
        f.exp.pickAccount(0);
        QCOMPARE(f.exp.save().message, kExpAmountMissing);
    }

    void excludedTypes() {
        Fixture f;
        f.type("Gifts");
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
        f.run("UPDATE Expenses SET EXCHKPRINT = ?", {before});
        f.exp.open();
        QCOMPARE(f.exp.issueCheck(), before == "M");
        if (withCard) f.exp.pickCard(0);
        f.exp.setIssueCheck(ticked);
        f.exp.setField("EXCHKNO", checkNo);
        f.exp.pickAccount(0);
        f.exp.setPayeeFree(true);
        QVERIFY(f.exp.save().ok);
        QCOMPARE(f.scalar("SELECT EXCHKPRINT FROM Expenses").toString(), after);
    }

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
        f.run("UPDATE Expenses SET EXCHKDATE = '0201-01-01 00:00:00'");
        f.exp.open();
        f.exp.setField("EXDESC", "x");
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
        f.exp.save();
        QVERIFY(!f.exp.pendingError().isEmpty());
        f.exp.open();
        QVERIFY(f.exp.pendingError().isEmpty());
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
            QCOMPARE(o.channel, Outcome::Channel::StatusLine);
            QVERIFY(o.message.contains(change == "payee" ? "Payee Grocer is no longer on file" : "Bank Account A is closed"));
            QVERIFY(f.exp.cursor()->isEditing());
        }
        QCOMPARE(f.scalar("SELECT EXAMOUNT FROM Expenses").toDouble(), saved ? amount.toDouble() : 30.0);
        if (change != "delete") QCOMPARE(f.balance("A"), 100.0);
    }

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
        if (!saved)
            QCOMPARE(o.message, gone == "closed"
                                    ? QString("Bank Account A is closed. Reopen it to change this transaction.")
                                    : QString("Bank Account A is closed or no longer on file. No money can be moved on it."));
        QCOMPARE(f.rows(), 1);
        QCOMPARE(f.scalar("SELECT EXBKACCNT || '/' || EXAMOUNT || '/' || ifnull(EXDESC, '') FROM Expenses").toString(),
                 QString(saved ? "A/30.0/renamed" : "A/30.0/"));
        if (gone == "closed") QCOMPARE(f.balance("A"), 0.0);
        QCOMPARE(f.balance("B"), 100.0);
    }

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
        QVERIFY(o.ok);
        QCOMPARE(f.scalar("SELECT EXBKACCNT || '/' || EXAMOUNT FROM Expenses").toString(), stored);
        QCOMPARE(f.balance("A"), 100.0);
        QCOMPARE(f.balance("B"), 100.0);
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
        f.run("UPDATE BankAccounts SET BKBALNCE = 2244");
        QVERIFY(f.exp.setField("EXDESC", "rent").ok);
        QVERIFY(f.exp.save().ok);
        QCOMPARE(f.exp.bankBalanceText(), QString("Bank Balance: 2,244.00"));
    }

    void noOpenAccountAtAll() {
        Fixture f;
        f.account("A", 100, "First Bank", "C");
        f.exp.open();
        QVERIFY(f.exp.accounts().empty());
        f.exp.setPayeeFree(true);
        f.exp.setField("EXPAYEE", "Grocer");
        f.exp.setField("EXAMOUNT", "5");
        const Outcome o = f.exp.save();
        QCOMPARE(o.message, kExpNoBankAccounts);
        QCOMPARE(f.rows(), 0);
    }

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
        f.run("INSERT INTO InvestAccounts (VAUSER, VAMONYMK, VAMNYMKBALC) VALUES ('bob', 'A', 100)");
        f.open().exec(trigger);
        f.state.USEINVSTACCNTMM_FLG = true;
        f.exp.open();
        const Outcome o = f.enter("A", "25");
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString("disk full"));
        QCOMPARE(f.rows(), 0);
        QCOMPARE(f.balance("A"), 100.0);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), 100.0);
        QCOMPARE(f.exp.accounts()[0].balance, 100.0);
        QVERIFY(f.exp.cursor()->isEditing());  // still there to be saved again
        QCOMPARE(f.exp.pendingError(), QString("disk full"));
        f.open().exec("DROP TRIGGER t");
        QVERIFY(f.exp.save().ok);
        QCOMPARE(f.balance("A"), 75.0);
        QCOMPARE(f.scalar("SELECT VAMNYMKBALC FROM InvestAccounts").toDouble(), 75.0);
    }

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
        QVERIFY(f.exp.payeeFree());  // a payee not on the list shows in the free field
        QCOMPARE(f.exp.cardIndex(), 0);
        QVERIFY(f.exp.issueCheck());
        QCOMPARE(f.exp.typeIndex(), 1);
        QCOMPARE(f.exp.bankListHint(), QString("*FIN - Second Bank"));
        // Browsing a row remembers its type for the next new row.
        f.exp.newRow();
        QCOMPARE(f.exp.cursor()->text("EXTYPE"), QString("Rent"));
        // Payee list keys: Delete clears, Insert shows the free field (with the current book when empty).
        f.exp.cancel();
        f.exp.navigate(ExpMain::Move::First);
        f.exp.clearPayee();
        QCOMPARE(f.exp.payeeIndex(), -1);
        QVERIFY(f.exp.cursor()->text("EXPAYEE").isEmpty());
        f.exp.setPayeeFree(true);
        QCOMPARE(f.exp.cursor()->text("EXBOOKID"), QString("*HOME"));
        f.exp.cancel();
        // The card list's Delete key empties the card columns.
        f.exp.navigate(ExpMain::Move::Last);
        f.exp.clearCard();
        QCOMPARE(f.exp.cardIndex(), -1);
        QVERIFY(f.exp.cursor()->text("EXCRDCDNO").isEmpty());
        QVERIFY(f.exp.cursor()->text("EXCRDNAME").isEmpty());
    }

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
        QCOMPARE(f.exp.nextNumber(), count + 1);
    }

    void rulesWithoutAWindow_data() {
        QTest::addColumn<int>("count");
        QTest::newRow("all read at once") << 60;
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
            for (int i = 1; i <= count; ++i)
                db.run("INSERT INTO Expenses (EXUSER, EXTRAN, EXBKACCNT, EXBKBANK, EXBKBOOKID, EXAMOUNT, EXPAYEE, "
                       "EXYRMNTH, EXCHKDATE, EXCHKPRINT) VALUES ('bob', ?, 'A', 'First Bank', '*FIN', ?, 'Grocer', "
                       "'202401', '2024-01-15 10:00:00', 'M')",
                       {QString::number(i).rightJustified(10, ' '), i == count ? 10.0 : 1.0});
            tx.commit();
        }
        f.exp.open();
        const TableCursor* c = f.exp.cursor();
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
        f.account("A", 100, "First Bank", "A", "ann");
        f.expense("         1", "A", 5, "Grocer", "ann");
        f.exp.open();
        QCOMPARE(f.exp.cursor()->count(), 0);
        QCOMPARE(f.exp.accounts().size(), size_t(1));
        QVERIFY(f.enter("A", "10").ok);
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts WHERE BKUSER = 'bob'").toDouble(), 90.0);
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts WHERE BKUSER = 'ann'").toDouble(), 100.0);
    }

    void sortKeepsTheRow() {
        Fixture f;
        f.account("A", 100);
        f.expense("         1", "A", 1, "Zoo", "bob", "202403");
        f.expense("         2", "A", 2, "Apple", "bob", "202401");
        f.exp.open();
        QCOMPARE(f.exp.oldAmount(), 1.0);
        f.exp.navigate(ExpMain::Move::Next);
        QVERIFY(f.exp.setSort(ExpMain::Sort::Payee).ok);
        QCOMPARE(f.exp.cursor()->text("EXPAYEE"), QString("Apple"));
        QCOMPARE(f.exp.cursor()->position(), 0);
        QCOMPARE(f.exp.cursor()->order(), QString("EXUSER;EXPAYEE;EXYRMNTH"));
        QCOMPARE(f.exp.oldAmount(), 2.0);
    }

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
        QTest::newRow("payee prefix") << int(C::Payer) << "Harb" << 3 << byPayee;
        QTest::newRow("payee other case") << int(C::Payer) << "harb" << 1 << byPayee;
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
        find.number = find.payer = find.date = find.bank = text;
        QVERIFY(find.search().ok);
        QCOMPARE(f.exp.cursor()->order(), order);
        QCOMPARE(f.exp.cursor()->text("EXTRAN"), n(tran));
        QCOMPARE(f.exp.oldAmount(), 1.0);
    }

    void searchNumberField() {
        QCOMPARE(ExpTrnFind::padNumber(" 12 "), QString("        12"));
        Fixture f;
        f.account("A", 1000);
        f.expense("         1", "A", 1);
        f.exp.open();
        ExpTrnFind find(f.exp);
        for (const QString& bad : {QString("12345678901"), QString("12a"), QString("-3")}) {
            find.number = bad;
            const Outcome o = find.search();
            QVERIFY(!o.ok);
            QCOMPARE(o.message, kExpFindBadNumber);
        }
        find.number = "1";
        find.numberLeft();
        QCOMPARE(find.number, QString("         1"));
        QVERIFY(find.search().ok);
    }

    // A few hundred random actions; after each, every account holds its opening balance less the expenses
    // that name it, and the window's copy of each balance agrees with the stored one.
    void balancesAlwaysAddUp() {
        Fixture f;
        const std::map<QString, double> opening{{"A", 1000.0}, {"B", 500.0}, {"C", 250.0}};
        for (const auto& [number, balance] : opening) f.account(number, balance, "Bank " + number);
        f.payee("Grocer");
        f.exp.open();
        std::mt19937 rng(20240613u);
        auto pick = [&rng](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
        auto amount = [&](int max) { return QString::number(pick(max * 100) / 100.0, 'f', 2); };
        auto anyRow = [&] {
            TableCursor* c = f.exp.cursor();
            if (c->isEditing()) f.exp.cancel();
            if (c->count() > 0) f.exp.moveTo(pick(c->count()));
            return c->count() > 0;
        };
        int saved = 0, refused = 0;
        for (int step = 0; step < 300; ++step) {
            Outcome o;
            switch (pick(7)) {
            case 0:
            case 1:  // a new expense, sometimes more than the account holds
                o = f.exp.newRow();
                f.exp.pickAccount(pick(3));
                if (pick(2)) {
                    f.exp.setPayeeFree(false);
                    f.exp.pickPayee(0);
                } else {
                    f.exp.setPayeeFree(true);
                    f.exp.setField("EXPAYEE", "Cash");
                }
                f.exp.setField("EXAMOUNT", amount(400));
                o = f.exp.save();
                break;
            case 2:  // a new amount
                if (!anyRow()) continue;
                f.exp.setField("EXAMOUNT", amount(300));
                o = f.exp.save();
                break;
            case 3:  // another account, sometimes with another amount
                if (!anyRow()) continue;
                f.exp.pickAccount(pick(3));
                if (pick(2)) f.exp.setField("EXAMOUNT", amount(300));
                o = f.exp.save();
                break;
            case 4:  // a copy, sometimes left without an amount
                if (!anyRow()) continue;
                o = f.exp.duplicate();
                if (pick(3) == 0) f.exp.setField("EXAMOUNT", "0");
                if (o.ok) o = f.exp.save();
                break;
            case 5:  // a delete, sometimes answered No
                if (!anyRow()) continue;
                f.ask.answers = {pick(4) != 0};
                o = f.exp.deleteCurrent();
                break;
            case 6:  // a refused save, then another order
                o = f.exp.newRow();
                f.exp.pickAccount(pick(3));
                o = f.exp.save();
                QVERIFY(!o.ok);
                f.exp.setSort(ExpMain::Sort(pick(4)));
                break;
            }
            (o.ok ? saved : refused)++;
            if (f.exp.cursor()->isEditing()) f.exp.cancel();
            QVERIFY(f.exp.canClose().ok);
            for (const auto& [number, balance] : opening) {
                const double spent =
                    f.scalar("SELECT total(EXAMOUNT) FROM Expenses WHERE EXBKACCNT = ?", {number}).toDouble();
                const double stored = f.balance(number);
                if (!moneyEqual(stored, balance - spent))
                    QFAIL(qPrintable(QString("step %1: account %2 holds %3, expected %4")
                                         .arg(step)
                                         .arg(number)
                                         .arg(stored)
                                         .arg(balance - spent)));
                QVERIFY(moneyEqual(f.exp.accounts()[size_t(f.bankAt(number))].balance, stored));
            }
        }
        QVERIFY(saved > 50);
        QVERIFY(refused > 20);
        QVERIFY(f.rows() > 10);
    }
};

QTEST_GUILESS_MAIN(TstExpMain)
#include "tst_expmain.moc"
