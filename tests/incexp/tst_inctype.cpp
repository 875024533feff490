// Income types: defaults of a new type, names that must be given and unique, and deletes refused while
// any income names the type.
#include "IncFixture.h"
#include "core/incexp/IncType.h"

#include <QtTest>

using namespace tb;

namespace {
struct Fixture : tbtest::IncFixture {
    IncType types{state, ask};
    void income(const QString& user, const QString& type) {
        db->run("INSERT INTO Income (INUSER, INTRAN, INTYPE, INNETAMT) VALUES (?, '         1', ?, 0)", {user, type});
    }
    bool locate(const QString& name) { return types.cursor()->locate({{"ITTYPE", name}}); }
};
}  // namespace

class TstIncType : public QObject {
    Q_OBJECT
private slots:
    void newTypeAndSave() {
        Fixture f;
        f.type("Wages", true);
        f.types.open();
        QCOMPARE(f.types.cursor()->count(), 1);
        const Outcome started = f.types.newRow();
        QCOMPARE(started.focus, QString("ITTYPE"));
        TableCursor* c = f.types.cursor();
        QVERIFY(!c->boolean("ITFEDTAX") && !c->boolean("ITSTETAX") && !c->boolean("ITOTHTAX"));
        QVERIFY(c->dateTime("DateCreated").isValid());
        f.types.setField("ITTYPE", "Dividends");
        f.types.setField("ITDESC", "From funds");
        f.types.setField("ITSTETAX", "1");
        QVERIFY(f.types.save().ok);
        QCOMPARE(f.scalar("SELECT ITDESC || ITFEDTAX || ITSTETAX || ITOTHTAX FROM IncomeType WHERE ITTYPE = 'Dividends'").toString(),
                 QString("From funds010"));
        QVERIFY(f.scalar("SELECT LastUpdated FROM IncomeType WHERE ITTYPE = 'Dividends'").toString().size() == 19);
        // The stored order: the new type comes last.
        f.types.navigate(IncType::Move::First);
        QCOMPARE(c->text("ITTYPE"), QString("Wages"));
    }

    void namesRefused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "      Enter an Income Type Name.";
        QTest::newRow("blank") << "   " << "      Enter an Income Type Name.";
        QTest::newRow("taken") << "Wages" << "      Income Type - Wages - already present.";
    }
    void namesRefused() {
        QFETCH(QString, name);
        QFETCH(QString, message);
        Fixture f;
        f.type("Wages");
        f.types.open();
        f.types.newRow();
        f.types.setField("ITTYPE", name);
        const Outcome o = f.types.save();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        QCOMPARE(o.focus, QString("ITTYPE"));
        QCOMPARE(f.count("IncomeType"), 1);
        // Saving a type under its own name again is no clash.
        f.types.cancel();
        QVERIFY(f.locate("Wages"));
        f.types.setField("ITDESC", "pay");
        QVERIFY(f.types.save().ok);
    }

    void deleteRefusedWhileUsed_data() {
        QTest::addColumn<QString>("user");   // whose income names the type; empty for none
        QTest::addColumn<QString>("named");  // the type the income names
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("deleted");
        const QString q = "Do You want to Delete this Income Type - Wages ?";
        QTest::newRow("used by the user") << "bob" << "Wages" << true << QStringList{kIncomeTypeInUse} << false;
        QTest::newRow("used by another user") << "ann" << "Wages" << true << QStringList{kIncomeTypeInUse} << false;
        QTest::newRow("other type used") << "bob" << "Wages2" << true << QStringList{q} << true;
        QTest::newRow("free, yes") << "" << "" << true << QStringList{q} << true;
        QTest::newRow("free, no") << "" << "" << false << QStringList{q} << false;
    }
    void deleteRefusedWhileUsed() {
        QFETCH(QString, user);
        QFETCH(QString, named);
        QFETCH(bool, answer);
        QFETCH(QStringList, shown);
        QFETCH(bool, deleted);
        Fixture f;
        f.type("Wages");
        if (!user.isEmpty()) f.income(user, named);
        f.types.open();
        // What was typed over the name meanwhile does not change which type is checked and deleted.
        f.types.setField("ITTYPE", "Typed over");
        f.ask.answers = {answer};
        const Outcome o = f.types.deleteCurrent();
        if (!o.message.isEmpty()) f.ask.ok(o.message);
        QCOMPARE(f.ask.shown, shown);
        QCOMPARE(f.count("IncomeType"), deleted ? 0 : 1);
        QCOMPARE(f.scalar("SELECT count(*) FROM IncomeType WHERE ITTYPE = 'Wages'").toInt(), deleted ? 0 : 1);
    }

    void moveSavesOnlyAChangedRow() {
        Fixture f;
        f.type("Wages");
        f.type("Bonus");
        f.types.open();
        // The navigator's Edit with nothing typed: a move leaves the row as stored.
        f.types.cursor()->edit();
        QVERIFY(f.types.navigate(IncType::Move::Next).ok);
        QVERIFY(!f.types.cursor()->isEditing());
        QCOMPARE(f.scalar("SELECT count(*) FROM IncomeType WHERE LastUpdated IS NOT NULL").toInt(), 0);
        // A typed change is saved by the move.
        QVERIFY(f.types.setField("ITDESC", "year end").ok);
        QVERIFY(f.types.navigate(IncType::Move::First).ok);
        QCOMPARE(f.scalar("SELECT ITDESC FROM IncomeType WHERE LastUpdated IS NOT NULL").toString(), QString("year end"));
    }

    void renamingLeavesIncomes() {
        Fixture f;
        f.type("Wages");
        f.income("bob", "Wages");
        f.types.open();
        f.types.setField("ITTYPE", "Salary");
        QVERIFY(f.types.save().ok);
        QCOMPARE(f.scalar("SELECT INTYPE FROM Income").toString(), QString("Wages"));
        // Now no type is in use under its new name.
        f.ask.answers = {true};
        QVERIFY(f.types.deleteCurrent().ok);
    }
};

QTEST_GUILESS_MAIN(TstIncType)
#include "tst_inctype.moc"
