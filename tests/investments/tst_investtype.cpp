// Investment types: a shared list in name order, new and edited names checked, and deletion refused while
// any transaction of any user carries the type.
#include "SignedOnUser.h"
#include "core/investments/InvestTypeRules.h"
#include "core/shell/AppState.h"

#include <QtTest>

using namespace tb;

namespace {

// Each test builds its own signed-on user and a fresh InvestTypeRules bound to that user's state
// and asker, so answers queued on ask reach the rules' questions.
struct Fixture : tbtest::SignedOnUser {
    InvestTypeRules types{state, ask};

    // Writes straight into the table, so types set up this way skip the rules' name checks; each
    // gets the description "<name> holdings".
    void type(const QString& name) { tbtest::TestDb::insert(db, "InvestType", {{"VTTYPE", name}, {"VTDESC", name + " holdings"}}); }
    // QVERIFY inside this helper returns only from the helper, so a failed locate shows as a test
    // failure while the calling test still runs on.
    void showAt(const QString& name) {
        types.open();
        QVERIFY(types.cursor());
        QVERIFY(types.cursor()->locate({{"VTTYPE", name}}));
    }
    // Gives the stored names sorted and comma-joined, for example "Bond,Stock"; with no rows
    // group_concat yields NULL, which compares equal to an empty QString.
    QString names() { return scalar("SELECT group_concat(VTTYPE, ',') FROM (SELECT VTTYPE FROM InvestType ORDER BY VTTYPE)").toString(); }
};

}  // namespace

class TstInvestType : public QObject {
    Q_OBJECT
private slots:
    // newRow puts the focus on the name and stamps DateCreated at once, and save stamps
    // LastUpdated as text in "yyyy-MM-dd HH:mm:ss"; both must fall on today.
    void newTypeStamped() {
        Fixture f;
        f.type("Stock");
        f.types.open();
        const Outcome o = f.types.newRow();
        QVERIFY(o.ok);
        QCOMPARE(o.focus, QString("VTTYPE"));
        QCOMPARE(f.types.cursor()->dateTime("DateCreated").date(), QDate::currentDate());
        QVERIFY(f.types.setField("VTTYPE", "Bond").ok);
        QVERIFY(f.types.setField("VTDESC", "Government and corporate bonds").ok);
        QVERIFY(f.types.save().ok);
        QCOMPARE(f.names(), QString("Bond,Stock"));
        QCOMPARE(QDateTime::fromString(f.scalar("SELECT LastUpdated FROM InvestType WHERE VTTYPE = 'Bond'").toString(),
                                       "yyyy-MM-dd HH:mm:ss")
                     .date(),
                 QDate::currentDate());
        // In name order, for every user of the file.
        TableCursor* c = f.types.cursor();
        // The cursor holds both types, and Bond comes first because it sorts before Stock.
        QCOMPARE(c->count(), 2);
        c->first();
        QCOMPARE(c->text("VTTYPE"), QString("Bond"));
    }

    void nameChecked_data() {
        QTest::addColumn<QString>("start");  // the row edited, or empty for a new one
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");  // empty: saved
        // The messages are compared exactly, including their six leading spaces; a trailing space
        // after "Stock" does not make the name new.
        QTest::newRow("new without a name") << "" << "  " << "      Investment Type Name must be entered.";
        QTest::newRow("new, name taken") << "" << "Stock " << "      Investment Type - Stock  already present.";
        // Stock is carried by ann's transaction, so renaming it is refused, but keeping its name
        // and changing only the description is allowed; Bond is carried by nothing, so it can be
        // renamed.
        QTest::newRow("renamed while in use") << "Stock" << "Shares"
                                              << "      Investment Transactions Present - Cannot Change the Type Name.";
        QTest::newRow("renamed, unused") << "Bond" << "Bonds" << "";
        QTest::newRow("in use, description only") << "Stock" << "Stock" << "";
    }
    void nameChecked() {
        QFETCH(QString, start);
        QFETCH(QString, name);
        QFETCH(QString, message);
        Fixture f;
        f.type("Bond");
        f.type("Stock");
        tbtest::TestDb::insert(f.db, "InvestTransact", {{"VRUSER", "ann"}, {"VRTYPE", "Stock"}});
        const QString before = f.names();
        if (start.isEmpty()) {
            f.types.open();
            QVERIFY(f.types.newRow().ok);
        } else {
            f.showAt(start);
        }
        QVERIFY(f.types.setField("VTTYPE", name).ok);
        QVERIFY(f.types.setField("VTDESC", "changed").ok);
        const Outcome o = f.types.save();
        QCOMPARE(o.message, message);
        // A save succeeds exactly when no message is expected.
        QCOMPARE(o.ok, message.isEmpty());
        // After a refusal the focus goes back to the name, the row stays in edit, and the stored
        // names are what they were before.
        if (!o.ok) {
            QCOMPARE(o.focus, QString("VTTYPE"));
            QVERIFY(f.types.cursor()->isEditing());
            QCOMPARE(f.names(), before);
        } else {
            // On success the new description is stored under the name as saved.
            QCOMPARE(f.scalar("SELECT VTDESC FROM InvestType WHERE VTTYPE = ?", {name}).toString(), QString("changed"));
        }
    }

    void deleteType_data() {
        QTest::addColumn<QString>("usedIn");  // the table of a transaction carrying the type, or empty
        QTest::addColumn<bool>("button");     // the Delete button (trims the name) or the key
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("left");
        // A transaction in either the live table or the archive blocks the delete;
        // kInvestTypeInUse is then shown in place of the question, whatever answer is queued.
        QTest::newRow("another user's transaction") << "InvestTransact" << true << true << kInvestTypeInUse << "Bond,Stock";
        QTest::newRow("archived transaction") << "InvestTranArch" << false << true << kInvestTypeInUse << "Bond,Stock";
        QTest::newRow("answered no") << "" << true << false << kInvestTypeDeleteQuestion + "Stock ?" << "Bond,Stock";
        // The button trims " Stock " so the question reads "Stock ?", while the key keeps the
        // leading space of " Stock" and it reads " Stock ?".
        QTest::newRow("button, name trimmed") << "" << true << true << kInvestTypeDeleteQuestion + "Stock ?" << "Bond";
        QTest::newRow("key, name as shown") << "" << false << true << kInvestTypeDeleteQuestion + " Stock ?" << "Bond";
    }
    void deleteType() {
        QFETCH(QString, usedIn);
        QFETCH(bool, button);
        QFETCH(bool, answer);
        QFETCH(QString, shown);
        QFETCH(QString, left);
        Fixture f;
        f.type("Bond");
        f.type("Stock");
        if (!usedIn.isEmpty()) tbtest::TestDb::insert(f.db, usedIn, {{"VRUSER", "ann"}, {"VRTYPE", "Stock"}});
        f.showAt("Stock");
        f.ask.answers = {answer};
        const Outcome o = button ? f.types.deleteButton(" Stock ") : f.types.deleteKey(" Stock");
        // The outcome is ok only in the rows where Stock is really removed.
        QCOMPARE(o.ok, left == "Bond");
        QCOMPARE(f.ask.shown, QStringList{shown});
        QCOMPARE(f.names(), left);
    }

    void failedSaveKeepsWhatWasTyped() {
        Fixture f;
        // This trigger aborts every insert into InvestType, so save fails with the database's own
        // message, the typed name stays in the row being edited, and nothing is written.
        f.db.exec("CREATE TRIGGER t BEFORE INSERT ON InvestType BEGIN SELECT RAISE(ABORT, 'read only'); END");
        f.types.open();
        QVERIFY(f.types.newRow().ok);
        QVERIFY(f.types.setField("VTTYPE", "Bond").ok);
        const Outcome o = f.types.save();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString("read only"));
        QVERIFY(f.types.cursor()->isEditing());
        QCOMPARE(f.types.cursor()->text("VTTYPE"), QString("Bond"));
        QCOMPARE(f.names(), QString());
    }

    // A new row dropped before it is saved asks nothing and leaves the table as it was.
    void unsavedNewTypeDroppedWithoutQuestion() {
        Fixture f;
        f.type("Stock");
        f.types.open();
        QVERIFY(f.types.newRow().ok);
        QVERIFY(f.types.deleteCurrent().ok);
        QVERIFY(f.ask.shown.isEmpty());
        QCOMPARE(f.names(), QString("Stock"));
    }
};

QTEST_GUILESS_MAIN(TstInvestType)
#include "tst_investtype.moc"
