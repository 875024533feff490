// One event, one transaction: what a transaction scope leaves behind when it commits, when it is left
// early, and when it runs inside another one; and a row another connection deleted meanwhile, which an
// event can neither start editing nor write back.
#include "TestDb.h"
#include "storage/DbError.h"
#include "storage/TableCursor.h"
#include "storage/Transaction.h"

#include <QtTest>

using namespace tb;
using tbtest::TestDb;

class TestTransaction : public QObject {
    Q_OBJECT

    std::unique_ptr<TestDb> m_t;

    Database& db() { return m_t->db(); }
    void add(const QString& user) { m_t->insert(QStringLiteral("Users"), {{"UserName", user}}); }

    // The user names on disk, read through a second connection so that only committed rows count.
    QStringList committed() {
        Database other = Database::open(m_t->path(), TestDb::key(), Database::Mode::ReadOnly);
        Statement st = other.prepare(QStringLiteral("SELECT UserName FROM Users ORDER BY UserName"));
        QStringList out;
        while (st.step()) out << st.text(0);
        return out;
    }
    QStringList visible() {
        Statement st = db().prepare(QStringLiteral("SELECT UserName FROM Users ORDER BY UserName"));
        QStringList out;
        while (st.step()) out << st.text(0);
        return out;
    }

private slots:
    void init() {
        m_t = std::make_unique<TestDb>();
        QVERIFY(m_t->isValid());
        add(QStringLiteral("before"));
    }
    void cleanup() {
        // Whatever a test did, no transaction is left open on the connection.
        QVERIFY(!db().inTransaction());
        m_t.reset();
    }

    void commitWritesToDisk() {
        {
            Transaction tx(db());
            QVERIFY(db().inTransaction());
            add(QStringLiteral("a"));
            add(QStringLiteral("b"));
            tx.commit();
        }
        QCOMPARE(committed(), QStringList({"a", "b", "before"}));
    }

    void scopeExitRollsBack() {
        {
            Transaction tx(db());
            add(QStringLiteral("a"));
            db().run(QStringLiteral("UPDATE Users SET UserName = ? WHERE UserName = ?"), {QStringLiteral("changed"), QStringLiteral("before")});
            QCOMPARE(visible(), QStringList({"a", "changed"}));
        }
        QCOMPARE(visible(), QStringList({"before"}));
        QCOMPARE(committed(), QStringList({"before"}));
    }

    void exceptionRollsBack() {
        try {
            Transaction tx(db());
            add(QStringLiteral("a"));
            throw DbError(DbError::Kind::Generic, 0, QStringLiteral("a later step failed"));
        } catch (const DbError&) {
        }
        QCOMPARE(visible(), QStringList({"before"}));
    }

    void explicitRollback() {
        Transaction tx(db());
        add(QStringLiteral("a"));
        tx.rollback();
        QVERIFY(!db().inTransaction());
        QCOMPARE(visible(), QStringList({"before"}));
        // The connection is usable after the rollback, and the scope's end does nothing more.
        add(QStringLiteral("after"));
        QCOMPARE(committed(), QStringList({"after", "before"}));
    }

    void nested_data() {
        QTest::addColumn<bool>("innerCommits");
        QTest::addColumn<bool>("outerCommits");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("inner rolled back, outer committed") << false << true << QStringList({"before", "outer1", "outer2"});
        QTest::newRow("both committed") << true << true << QStringList({"before", "inner", "outer1", "outer2"});
        QTest::newRow("inner committed, outer rolled back") << true << false << QStringList({"before"});
        QTest::newRow("both rolled back") << false << false << QStringList({"before"});
    }
    void nested() {
        QFETCH(bool, innerCommits);
        QFETCH(bool, outerCommits);
        QFETCH(QStringList, expected);
        {
            Transaction outer(db());
            add(QStringLiteral("outer1"));
            {
                Transaction inner(db());
                add(QStringLiteral("inner"));
                if (innerCommits) inner.commit();
            }
            // Leaving the inner scope never ends the outer transaction.
            QVERIFY(db().inTransaction());
            add(QStringLiteral("outer2"));
            if (outerCommits) outer.commit();
        }
        QCOMPARE(visible(), expected);
        QCOMPARE(committed(), expected);
    }

    void nestedTwoLevels() {
        // A routine that brackets its own writes can itself call one that does.
        {
            Transaction outer(db());
            add(QStringLiteral("1"));
            {
                Transaction middle(db());
                add(QStringLiteral("2"));
                {
                    Transaction inner(db());
                    add(QStringLiteral("3"));
                }
                middle.commit();
            }
            outer.commit();
        }
        QCOMPARE(committed(), QStringList({"1", "2", "before"}));
    }

    void rowDeletedElsewhere_data() {
        QTest::addColumn<bool>("editBegun");  // deleted before the edit began, or while it was being typed
        QTest::newRow("before the edit") << false;
        QTest::newRow("during the edit") << true;
    }
    void rowDeletedElsewhere() {
        QFETCH(bool, editBegun);
        // A row after it: the engine would otherwise give the deleted row's number to the next row written.
        add(QStringLiteral("kept"));
        TableCursor c(db(), QStringLiteral("Users"));
        c.open({}, QStringLiteral("UserName"));
        QCOMPARE(c.count(), 2);
        QCOMPARE(c.text(QStringLiteral("UserName")), QStringLiteral("before"));
        if (editBegun) c.edit();
        {
            // Another connection, as a second copy of the program would delete.
            Database other = Database::open(m_t->path(), TestDb::key());
            other.run(QStringLiteral("DELETE FROM Users WHERE rowid = ?"), {c.rowId()});
        }
        try {
            Transaction tx(db());
            add(QStringLiteral("written with it"));
            if (!editBegun) c.edit();
            c.setValue(QStringLiteral("UserName"), QStringLiteral("changed"));
            c.post();
            tx.commit();
            QFAIL("a row no longer stored was edited and written back");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::RowGone);
        }
        // Nothing of the event was kept, and the grid still shows what the cursor held, without reading.
        QCOMPARE(committed(), QStringList{"kept"});
        QVERIFY(c.heldValueAt(0, c.table().require(QStringLiteral("UserName"))).has_value() == editBegun);
        if (c.isEditing()) c.cancel();
        c.refresh();
        QCOMPARE(c.count(), 1);
    }
};

QTEST_GUILESS_MAIN(TestTransaction)
#include "tst_transaction.moc"
