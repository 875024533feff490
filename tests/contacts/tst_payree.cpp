// Payers and payees: made from a company contact with the checked type, option buttons that follow the
// row without editing it, typed fields, and deletion refused while a transaction names the payer/payee.
#include "SignedOnUser.h"
#include "core/contacts/PayRee.h"
#include "core/shell/AppState.h"
#include "storage/Schema.h"

#include <QtTest>

using namespace tb;
using PT = PayRee::PayType;
namespace payee = tb::payee;

namespace {

// Each test builds its own Fixture, signed on as "bob" unless another user is given, so every test
// starts from a fresh database state through SignedOnUser.
struct Fixture : tbtest::SignedOnUser {
    // The PayRee shares the fixture's state and asker; the deletion tests script answers through
    // ask.answers and read the questions put through ask.shown.
    PayRee payees{state, ask};

    explicit Fixture(const QString& user = "bob") : SignedOnUser(user) {}
    // Opens the table, moves the cursor to the first row whose PYPAYNAME equals name, then calls
    // rowChanged so the option buttons take that row's type before the test acts.
    void showAt(const QString& name) {
        payees.open();
        QVERIFY(payees.cursor());
        QVERIFY(payees.cursor()->locate({{"PYPAYNAME", name}}));
        payees.rowChanged();
    }
    // Replaces the company picker with one that always returns book "*FINANCE", the given company
    // and second name, then inserts; the tests expect the company in PYPAYNAME and the second name
    // in PYPAYNAM2.
    Outcome fromContact(const QString& company, const QString& second) {
        payees.selectCompany = [company, second] {
            return std::optional<CompanyChoice>({"*FINANCE", company, second});
        };
        return payees.newRow();
    }
};

}  // namespace

class TstPayRee : public QObject {
    Q_OBJECT
private slots:
    // Pins the frequency list in order and spelling, and requires each grid column to exist in
    // PayerPayee with a header that differs from the raw column name.
    void lists() {
        QCOMPARE(PayRee::frequencies(), (QStringList{"1 / Week", "1 / Month", "1 / Year", "biweekly", "bimonthly",
                                                     "biyearly", "quarterly", "iregularly"}));
        QCOMPARE(PayRee::typeText(PT::Payer), QString("0 - Payer"));
        QCOMPARE(PayRee::typeText(PT::Payee), QString("1 - Payee"));
        QCOMPARE(PayRee::typeText(PT::Both), QString("2 - Both"));
        const TableDef& t = Schema::table("PayerPayee");
        for (const GridColumn& g : PayRee::view().grid) {
            QVERIFY2(t.has(g.column), qPrintable(g.column));
            QVERIFY2(!g.header.isEmpty() && g.header != g.column, qPrintable(g.column));
        }
        // The grid shows what a type code means.
        const auto type = PayRee::view().grid[2];
        // Grid column 2 is the type column, whose meaning() turns a stored code such as "0" into
        // its word.
        QCOMPARE(type.column, QString("PYPAYTYPE"));
        QCOMPARE(type.meaning(QString("0")), QString("Payer"));
        QCOMPARE(type.meaning(QString("2")), QString("Both"));
    }

    // A fresh PayRee has the Payee button checked and the neutral caption "Select Option ", which
    // is why the "at start" row below expects code "1".
    void startsAsPayee() {
        Fixture f;
        QCOMPARE(f.payees.payType, PT::Payee);
        QCOMPARE(f.payees.groupCaption, QString("Select Option "));
    }

    // The type of a new payer/payee is the checked button's, whatever was checked before the insert.
    void fromCompanyContact_data() {
        // At -1 typeChosen is never called, so the insert takes the type the PayRee started with.
        QTest::addColumn<int>("checked");  // -1: the button checked at start
        QTest::addColumn<QString>("code");
        QTest::newRow("at start") << -1 << "1";
        QTest::newRow("payer") << int(PT::Payer) << "0";
        QTest::newRow("payee") << int(PT::Payee) << "1";
        QTest::newRow("both") << int(PT::Both) << "2";
    }
    void fromCompanyContact() {
        QFETCH(int, checked);
        QFETCH(QString, code);
        Fixture f;
        f.payees.open();
        // With the cursor still browsing, typeChosen succeeds but only stores the type for the
        // next insert; the cursor stays in Browse.
        if (checked >= 0) QVERIFY(f.payees.typeChosen(PT(checked)).ok);  // no row: only remembered
        QCOMPARE(f.payees.cursor()->state(), TableCursor::State::Browse);
        const Outcome o = f.fromContact("Acme Power", "Electricity");
        QVERIFY(o.ok);
        QCOMPARE(o.focus, QString("PYPAYNAME"));
        TableCursor* c = f.payees.cursor();
        QCOMPARE(c->state(), TableCursor::State::Insert);
        // Codes follow the button: Payer "0", Payee "1", Both "2".
        QCOMPARE(c->text("PYPAYTYPE"), code);
        QCOMPARE(c->text("PYPAYNAME"), QString("Acme Power"));
        QCOMPARE(c->text("PYPAYNAM2"), QString("Electricity"));
        QCOMPARE(c->dateTime("DateCreated").date(), QDate::currentDate());
        QVERIFY(f.payees.setField("PYFREQ", "1 / Month").ok);
        QVERIFY(f.payees.save().ok);
        // One concatenated value checks user, book, type, both names and frequency in a single
        // compare; the user is "bob" from the Fixture default.
        QCOMPARE(f.scalar("SELECT PYUSER || '|' || PYBOOKID || '|' || PYPAYTYPE || '|' || PYPAYNAME || '|' || "
                          "PYPAYNAM2 || '|' || PYFREQ FROM PayerPayee")
                     .toString(),
                 "bob|*FINANCE|" + code + "|Acme Power|Electricity|1 / Month");
        // LastUpdate is read back as text in the form "yyyy-MM-dd HH:mm:ss"; only its date is
        // compared.
        QCOMPARE(QDateTime::fromString(f.scalar("SELECT LastUpdate FROM PayerPayee").toString(), "yyyy-MM-dd HH:mm:ss")
                     .date(),
                 QDate::currentDate());
        QVERIFY(f.scalar("SELECT ID FROM PayerPayee").toLongLong() > 0);
    }

    void cancelledSelectionAddsNothing() {
        Fixture f;
        f.payees.open();
        // An empty optional stands for a cancelled company choice: nothing is inserted, the cursor
        // stays in Browse and the later save has nothing to write.
        f.payees.selectCompany = [] { return std::optional<CompanyChoice>(); };
        f.payees.newRow();
        QCOMPARE(f.payees.cursor()->state(), TableCursor::State::Browse);
        QVERIFY(f.payees.save().ok);
        QCOMPARE(f.scalar("SELECT count(*) FROM PayerPayee").toInt(), 0);
    }

    // Choosing a button on a stored row edits it, retitles the group (crossed titles) and stores the code.
    void typeChosenOnStoredRow_data() {
        QTest::addColumn<int>("chosen");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("code");
        // Captions are crossed: choosing Payer titles the group " Payee ", choosing Payee titles
        // it " Payer ", and Both keeps " Both ".
        QTest::newRow("payer") << int(PT::Payer) << " Payee " << "0";
        QTest::newRow("payee") << int(PT::Payee) << " Payer " << "1";
        QTest::newRow("both") << int(PT::Both) << " Both " << "2";
    }
    void typeChosenOnStoredRow() {
        QFETCH(int, chosen);
        QFETCH(QString, caption);
        QFETCH(QString, code);
        Fixture f;
        f.seed.payee({.name = "Acme", .kind = payee::kPayee});
        f.showAt("Acme");
        QCOMPARE(f.payees.cursor()->state(), TableCursor::State::Browse);
        // On a stored row being browsed, choosing a button switches the cursor to Edit, so save
        // then writes the new code.
        QVERIFY(f.payees.typeChosen(PT(chosen)).ok);
        QCOMPARE(f.payees.cursor()->state(), TableCursor::State::Edit);
        QCOMPARE(f.payees.groupCaption, caption);
        QVERIFY(f.payees.save().ok);
        QCOMPARE(f.scalar("SELECT PYPAYTYPE FROM PayerPayee").toString(), code);
    }

    // Moving between rows puts the buttons in step without editing, even when the buttons report the change
    // back as the window's buttons do; rows of the same name are followed too.
    void movingFollowsRowWithoutEditing() {
        Fixture f;
        f.seed.payee({.name = "Acme", .kind = payee::kPayer});
        f.seed.payee({.name = "Acme", .kind = payee::kBoth});
        f.seed.payee({.name = "Zeta", .kind = payee::kPayee});
        f.payees.open();
        QStringList seen;
        // Mimics the window's buttons, which report a change back through typeChosen while the row
        // is loading; these reports must not start an edit.
        auto showType = [&](PT t) {
            seen << PayRee::typeCode(t);
            f.payees.typeChosen(t);  // the checked button's change report
        };
        // Visits every row in cursor order; two rows share the name Acme, so the expected sequence
        // "0", "2", "1" shows each row is followed, not just the first match of a name.
        for (int i = 0; i < f.payees.cursor()->count(); ++i) {
            f.payees.cursor()->moveTo(i);
            f.payees.rowChanged(showType);
            QCOMPARE(f.payees.cursor()->state(), TableCursor::State::Browse);
        }
        QCOMPARE(seen, (QStringList{"0", "2", "1"}));
        QCOMPARE(f.payees.groupCaption, QString("Select Option "));
        // skipMark is false once loading ends, which is why the following typeChosen starts an
        // edit again.
        QVERIFY(!f.payees.skipMark);
        // After the load the user's choice counts again.
        QVERIFY(f.payees.typeChosen(PT::Both).ok);
        QCOMPARE(f.payees.cursor()->state(), TableCursor::State::Edit);
    }

    void cancelPutsButtonsBack() {
        Fixture f;
        f.seed.payee({.name = "Acme", .kind = payee::kPayer});
        f.showAt("Acme");
        QCOMPARE(f.payees.payType, PT::Payer);
        f.payees.typeChosen(PT::Both);
        // Cancel drops the edit and puts payType back to the stored row's Payer; the stored code
        // stays "0".
        f.payees.cancel();
        QCOMPARE(f.payees.payType, PT::Payer);
        QCOMPARE(f.scalar("SELECT PYPAYTYPE FROM PayerPayee").toString(), QString("0"));
    }

    void typedFields_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");
        QTest::newRow("description") << "PYPAYNAM2" << "Gas and power" << true << "Gas and power";
        QTest::newRow("frequency first") << "PYFREQ" << "1 / Week" << true << "1 / Week";
        QTest::newRow("frequency last") << "PYFREQ" << "iregularly" << true << "iregularly";
        QTest::newRow("frequency cleared") << "PYFREQ" << "" << true << "";
        // A frequency not in frequencies() is refused and leaves the seeded "quarterly"; an empty
        // text is accepted and clears it.
        QTest::newRow("frequency not listed") << "PYFREQ" << "daily" << false << "quarterly";
        // The name and its book come only from the chosen contact.
        QTest::newRow("name") << "PYPAYNAME" << "Typed" << false << "Acme";
        QTest::newRow("book") << "PYBOOKID" << "X" << false << "*FINANCE";
        QTest::newRow("type") << "PYPAYTYPE" << "2" << false << "1";
    }
    void typedFields() {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        Fixture f;
        f.seed.payee({.name = "Acme", .frequency = "quarterly"});
        f.showAt("Acme");
        QCOMPARE(f.payees.setField(column, typed).ok, accepted);
        // An accepted field puts the cursor into editing; a refused one leaves it browsing, and
        // save succeeds in both cases.
        QCOMPARE(f.payees.cursor()->isEditing(), accepted);
        QVERIFY(f.payees.save().ok);
        QCOMPARE(f.scalar(QString("SELECT %1 FROM PayerPayee").arg(column)).toString(), stored);
    }

    void deletion_data() {
        // Transaction codes for both columns: "" adds none, "-" adds a transaction with an empty
        // name, and an "ann:" prefix adds one owned by user ann.
        QTest::addColumn<QString>("expensePayee");  // "" for none
        QTest::addColumn<QString>("incomePayer");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("deleted");
        const QString q = "Do You want to Delete this Payer or Payee - Acme ?";
        QTest::newRow("free, yes") << "" << "" << true << QStringList{q} << true;
        QTest::newRow("free, no") << "" << "" << false << QStringList{q} << false;
        QTest::newRow("named by an expense") << "Acme" << "" << true << QStringList{kPayeeExpensesPresent} << false;
        QTest::newRow("named by an income") << "" << "Acme" << true << QStringList{kPayerIncomePresent} << false;
        // When both an expense and an income name Acme, only the expense message is shown, so the
        // expense check runs first and ends the delete.
        QTest::newRow("named by both") << "Acme" << "Acme" << true << QStringList{kPayeeExpensesPresent} << false;
        // Names are matched exactly, and only the user's own transactions count.
        QTest::newRow("longer name used") << "Acme Power" << "Acme Power" << true << QStringList{q} << true;
        QTest::newRow("other user's") << "ann:Acme" << "ann:Acme" << true << QStringList{q} << true;
        // Transactions without a payer or payee name nobody.
        QTest::newRow("unnamed transactions") << "-" << "-" << true << QStringList{q} << true;
    }
    void deletion() {
        QFETCH(QString, expensePayee);
        QFETCH(QString, incomePayer);
        QFETCH(bool, answer);
        QFETCH(QStringList, shown);
        QFETCH(bool, deleted);
        Fixture f;
        f.seed.payee({.name = "Acme"});
        f.seed.payee({.name = "Acme Power"});
        auto add = [&f](const QString& who, bool expense) {
            if (who.isEmpty()) return;
            const QString name = who == "-" ? QString("") : who.startsWith("ann:") ? who.mid(4) : who;
            const QString user = who.startsWith("ann:") ? QString("ann") : QString();
            expense ? f.seed.expense({.payee = name, .user = user}) : f.seed.income({.payer = name, .user = user});
        };
        add(expensePayee, true);
        add(incomePayer, false);
        f.showAt("Acme");
        // A single scripted answer, used by the confirmation question when no transaction blocks
        // the delete.
        f.ask.answers = {answer};
        const Outcome o = f.payees.deleteCurrent();
        QCOMPARE(o.ok, deleted);
        QCOMPARE(f.ask.shown, shown);
        QCOMPARE(f.scalar("SELECT count(*) FROM PayerPayee WHERE PYPAYNAME = 'Acme'").toInt(), deleted ? 0 : 1);
        // Acme Power is never touched; the cursor count falls from 2 to 1 only when Acme was
        // deleted.
        QCOMPARE(f.scalar("SELECT count(*) FROM PayerPayee WHERE PYPAYNAME = 'Acme Power'").toInt(), 1);
        QCOMPARE(f.payees.cursor()->count(), deleted ? 1 : 2);
    }

    void deletableOnceItsExpenseIsGone() {
        Fixture f;
        f.seed.payee({.name = "Acme"});
        f.seed.expense({.payee = "Acme"});
        f.showAt("Acme");
        // The blocking check runs again on each delete attempt, so removing the expense is enough
        // to allow the second one.
        QVERIFY(!f.payees.deleteCurrent().ok);
        f.db.run("DELETE FROM Expenses");
        // Cleared so that only the second attempt's question is compared.
        f.ask.shown.clear();
        f.ask.answers = {true};
        QVERIFY(f.payees.deleteCurrent().ok);
        QCOMPARE(f.ask.shown, QStringList{"Do You want to Delete this Payer or Payee - Acme ?"});
        QCOMPARE(f.scalar("SELECT count(*) FROM PayerPayee").toInt(), 0);
    }

    void blanksAroundStoredName_data() {
        QTest::addColumn<QString>("expensePayee");
        // Both spellings of the expense's payee block deletion of the stored " Acme ", blanks or
        // not.
        QTest::newRow("expense trimmed") << "Acme";
        QTest::newRow("expense as stored") << " Acme ";
    }
    void blanksAroundStoredName() {
        QFETCH(QString, expensePayee);
        Fixture f;
        f.seed.payee({.name = " Acme "});
        f.seed.expense({.payee = expensePayee});
        f.showAt(" Acme ");
        f.ask.answers = {true};
        QVERIFY(!f.payees.deleteCurrent().ok);
        QCOMPARE(f.ask.shown, QStringList{kPayeeExpensesPresent});
        QCOMPARE(f.scalar("SELECT count(*) FROM PayerPayee").toInt(), 1);
    }

    void deletingUnpostedRowDropsIt() {
        Fixture f;
        f.payees.open();
        f.fromContact("Acme", "x");
        // A row inserted and never saved is dropped without a question, the cursor returns to
        // Browse and nothing reaches the table.
        QVERIFY(f.payees.deleteCurrent().ok);
        QVERIFY(f.ask.shown.isEmpty());
        QCOMPARE(f.payees.cursor()->state(), TableCursor::State::Browse);
        QCOMPARE(f.scalar("SELECT count(*) FROM PayerPayee").toInt(), 0);
    }

    void quotedUserSeesOnlyHisOwn() {
        // A user name with an apostrophe; the seeded rows include one owned by a user whose name
        // starts with the same text and adds more, which must not appear.
        Fixture f("O'Brien");
        f.seed.payee({.name = "Mine", .kind = payee::kPayer});
        f.seed.payee({.name = "Bob's", .kind = payee::kPayee, .user = "bob"});
        f.seed.payee({.name = "Other", .kind = payee::kBoth, .user = "O'Brien' OR '1'='1"});
        // bob's expense named "Mine" must not block this user's delete of "Mine" further on.
        f.seed.expense({.payee = "Mine", .user = "bob"});  // another user's expense with the same name
        f.payees.open();
        QCOMPARE(f.payees.cursor()->count(), 1);
        QCOMPARE(f.payees.cursor()->text("PYPAYNAME"), QString("Mine"));
        f.fromContact("O'Hara's Shop", "corner");
        QVERIFY(f.payees.save().ok);
        // The user name is passed as a bound parameter; 2 counts "Mine" and the newly saved shop.
        QCOMPARE(f.scalar("SELECT count(*) FROM PayerPayee WHERE PYUSER = ?", {"O'Brien"}).toInt(), 2);
        QVERIFY(f.payees.cursor()->locate({{"PYPAYNAME", "O'Hara's Shop"}}));
        f.seed.expense({.payee = "O'Hara's Shop"});
        f.ask.answers = {true};
        // The user's own expense naming the shop blocks its deletion.
        QVERIFY(!f.payees.deleteCurrent().ok);
        QVERIFY(f.payees.cursor()->locate({{"PYPAYNAME", "Mine"}}));
        QVERIFY(f.payees.deleteCurrent().ok);
        // Three rows remain: bob's, the other user's and the shop, after "Mine" was deleted.
        QCOMPARE(f.scalar("SELECT count(*) FROM PayerPayee").toInt(), 3);
    }
};

// Runs the test class without a GUI application object, so none of these tests create windows.
QTEST_GUILESS_MAIN(TstPayRee)
#include "tst_payree.moc"
