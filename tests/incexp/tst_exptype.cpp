// Expense types: new-row defaults and stamps, a list shared by every user of the file, deletes refused while
// any expense names the type, renames that leave expenses alone, and amounts that are not amounts.
#include "ScriptedAsker.h"
#include "core/incexp/ExpType.h"
#include "core/shell/AppState.h"
#include "storage/Schema.h"

#include <QtTest>

using namespace tb;

namespace {

// Members are built in declaration order: dir exists before state takes its path, and state and
// ask exist before types is built from them. The Profile::SharedFile profile is the one whose type
// list every user shares.
struct Fixture {
    QTemporaryDir dir;
    AppState state{dir.path(), Profile::SharedFile};
    ScriptedAsker ask;
    ExpType types{state, ask};

    Fixture() {
        // The user is set here, and sharedByEveryUser later changes it to reopen the list as
        // another user.
        state.USER_ID = "bob";
        // Create mode makes the database, and Schema::create adds the user-database tables before
        // any test opens it with CipherKey::none().
        Database db = Database::open(state.databasePath(), CipherKey::none(), Database::Mode::Create);
        Schema::create(db, Schema::Store::UserDb);
    }
    // Each helper opens a new connection to the same file, so the checks see what ExpType has
    // committed.
    Database open() { return Database::open(state.databasePath(), CipherKey::none()); }
    QVariant scalar(const QString& sql, const QVariantList& p = {}) { return open().scalar(sql, p); }
    void type(const QString& name) {
        // Seeded types have a maximum of 0 and the flag off, which notAnAmount relies on.
        open().run("INSERT INTO ExpenseType (ETTYPE, ETDESC, ETMAXAMT, ETTOTLFLG) VALUES (?, 'd', 0, 0)", {name});
    }
    void expense(const QString& user, const QString& type) {
        // Every seeded expense has number "         1" and amount 5; the tests only care about its
        // user and type.
        open().run("INSERT INTO Expenses (EXUSER, EXTRAN, EXTYPE, EXAMOUNT) VALUES (?, '         1', ?, 5)", {user, type});
    }
};

}  // namespace

class TstExpType : public QObject {
    Q_OBJECT
private slots:
    void newTypeDefaultsAndStamps() {
        Fixture f;
        f.types.open();
        const Outcome o = f.types.newRow();
        QCOMPARE(o.focus, QString("ETTYPE"));
        TableCursor* c = f.types.cursor();
        QCOMPARE(c->state(), TableCursor::State::Insert);
        QVERIFY(!c->boolean("ETTOTLFLG"));
        QCOMPARE(c->number("ETMAXAMT"), 0.0);
        QVERIFY(qAbs(c->dateTime("DateCreated").secsTo(QDateTime::currentDateTime())) < 60);
        QVERIFY(f.types.setField("ETTYPE", "Travel").ok);
        QVERIFY(f.types.setField("ETDESC", "Trips").ok);
        // ETMAXAMT accepts a negative grouped amount, and it reads back as -1500.25.
        QVERIFY(f.types.setField("ETMAXAMT", "-1,500.25").ok);  // any amount, for the user's information
        QVERIFY(f.types.setField("ETTOTLFLG", "1").ok);
        QVERIFY(f.types.save().ok);
        QCOMPARE(f.scalar("SELECT ETTYPE || '|' || ETDESC || '|' || ETMAXAMT || '|' || ETTOTLFLG FROM ExpenseType")
                     .toString(),
                 QString("Travel|Trips|-1500.25|1"));
        // Saving stamps LastUpdated.
        QVERIFY(!f.scalar("SELECT LastUpdated FROM ExpenseType").toString().isEmpty());
        // Names are stored as typed, even empty ones.
        f.types.newRow();
        QVERIFY(f.types.save().ok);
        QCOMPARE(f.scalar("SELECT count(*) FROM ExpenseType").toInt(), 2);
        // The empty name sorts before "Travel", so after the save the cursor sits at position 0.
        QCOMPARE(f.types.cursor()->position(), 0);  // the empty name sorts first
    }

    void notAnAmount() {
        Fixture f;
        f.type("Food");
        f.types.open();
        // "lots" is refused by setField itself, and focus goes to the amount field.
        const Outcome o = f.types.setField("ETMAXAMT", "lots");
        QVERIFY(!o.ok);
        QCOMPARE(o.message, kExpTypeMaxNotNumber);
        QCOMPARE(o.focus, QString("ETMAXAMT"));
        f.types.cancel();
        // After cancel the stored maximum is still the seeded 0.
        QCOMPARE(f.scalar("SELECT ETMAXAMT FROM ExpenseType").toDouble(), 0.0);
    }

    void sharedByEveryUser() {
        Fixture f;
        f.type("Food");
        f.types.open();
        QCOMPARE(f.types.cursor()->count(), 1);
        f.state.USER_ID = "ann";
        // The user changes and the list is reopened, yet the same single type shows.
        f.types.open();
        QCOMPARE(f.types.cursor()->count(), 1);
        QCOMPARE(f.types.cursor()->text("ETTYPE"), QString("Food"));
    }

    // The button trims the field text before asking, while the key uses it as typed. So "Food "
    // stays in the key's question, and "Food " + " ?" gives two spaces. When the type is in use,
    // kExpTypeInUse is shown instead of the question, nothing is deleted, and the scripted answer
    // is never used.
    void deleting_data() {
        QTest::addColumn<QString>("usedBy");  // user whose expense names the type; empty for none
        QTest::addColumn<bool>("key");
        QTest::addColumn<QString>("field");  // the name field's text
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("deleted");
        const QString q = "Do You want to Delete this Expense Type - Food ?";
        QTest::newRow("free, yes") << "" << false << "Food" << true << QStringList{q} << true;
        QTest::newRow("free, no") << "" << false << "Food" << false << QStringList{q} << false;
        QTest::newRow("button trims the name") << "" << false << " Food  " << true << QStringList{q} << true;
        QTest::newRow("key keeps the name") << "" << true << "Food " << true
                                            << QStringList{"Do You want to Delete this Expense Type - Food  ?"} << true;
        QTest::newRow("used by the user") << "bob" << false << "Food" << true << QStringList{kExpTypeInUse} << false;
        // The list is everyone's: another user's expense keeps the type too.
        QTest::newRow("used by another user") << "ann" << true << "Food" << true << QStringList{kExpTypeInUse} << false;
        // An unsaved rename in the field does not hide the stored name's use.
        QTest::newRow("renamed in the field") << "bob" << false << "Fresh" << true << QStringList{kExpTypeInUse} << false;
    }
    void deleting() {
        QFETCH(QString, usedBy);
        QFETCH(bool, key);
        QFETCH(QString, field);
        QFETCH(bool, answer);
        QFETCH(QStringList, shown);
        QFETCH(bool, deleted);
        Fixture f;
        f.type("Food");
        f.type("Fuel");
        if (!usedBy.isEmpty()) f.expense(usedBy, "Food");
        // Fuel is always in use and always stays, so the totals below are 1 after a delete and 2
        // without one.
        f.expense("bob", "Fuel");
        f.types.open();
        // locate puts the cursor on Food before any rename is typed into the field.
        QVERIFY(f.types.cursor()->locate({{"ETTYPE", "Food"}}));
        if (field != "Food") QVERIFY(f.types.setField("ETTYPE", field).ok);
        f.ask.answers = {answer};
        const Outcome o = key ? f.types.deleteKey(field) : f.types.deleteButton(field);
        QCOMPARE(o.ok, deleted);
        QCOMPARE(f.ask.shown, shown);
        // The row-count checks show that exactly Food went, and only when deleted is true.
        QCOMPARE(f.scalar("SELECT count(*) FROM ExpenseType WHERE ETTYPE = 'Food'").toInt(), deleted ? 0 : 1);
        QCOMPARE(f.scalar("SELECT count(*) FROM ExpenseType").toInt(), deleted ? 1 : 2);
        QCOMPARE(f.types.cursor()->count(), deleted ? 1 : 2);
    }

    void renameLeavesExpensesAlone() {
        Fixture f;
        f.type("Food");
        f.expense("bob", "Food");
        f.types.open();
        QVERIFY(f.types.setField("ETTYPE", "Groceries").ok);
        QVERIFY(f.types.save().ok);
        // The saved rename leaves EXTYPE in the expense as "Food".
        QCOMPARE(f.scalar("SELECT EXTYPE FROM Expenses").toString(), QString("Food"));
        // Nothing names the new name, so it can go.
        f.ask.answers = {true};
        // No expense names "Groceries", so the delete is allowed even though one still names the
        // old "Food".
        QVERIFY(f.types.deleteButton("Groceries").ok);
        QCOMPARE(f.scalar("SELECT count(*) FROM ExpenseType").toInt(), 0);
    }

    void newRowIsDroppedByDelete() {
        Fixture f;
        f.types.open();
        f.types.newRow();
        // Deleting an unsaved new row asks nothing and returns the cursor to Browse.
        QVERIFY(f.types.deleteButton("").ok);
        QVERIFY(f.ask.shown.isEmpty());
        QCOMPARE(f.types.cursor()->state(), TableCursor::State::Browse);
    }

    void failedSaveIsReported() {
        Fixture f;
        // The trigger aborts every insert into ExpenseType with the text "read only".
        f.open().exec("CREATE TRIGGER t BEFORE INSERT ON ExpenseType BEGIN SELECT RAISE(ABORT, 'read only'); END");
        f.types.open();
        f.types.newRow();
        f.types.setField("ETTYPE", "Food");
        const Outcome o = f.types.save();
        QVERIFY(!o.ok);
        // save passes the database error text on as its message and keeps the row in edit, so
        // nothing is stored.
        QCOMPARE(o.message, QString("read only"));
        QVERIFY(f.types.cursor()->isEditing());
        QCOMPARE(f.scalar("SELECT count(*) FROM ExpenseType").toInt(), 0);
    }
};

// The slots run under a QCoreApplication, with no widgets.
QTEST_GUILESS_MAIN(TstExpType)
#include "tst_exptype.moc"
