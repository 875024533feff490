// A database received from another copy replaces the user's only when it is sound: his own kind of file under
// his key is put in place with his old database kept; a file of another key, a text file, a file cut short
// and a database without the program's tables each change nothing and stay beside his database.
#include "SignedOnUser.h"
#include "core/utilities/ReceivedDatabase.h"
#include "storage/CipherKey.h"
#include "storage/Columns.h"

#include <QtTest>

using namespace tb;

// Each test signs on a fresh user and hands replaceWithReceived a file at Tallybrook.mdb2 in his
// folder, then checks his database, the received file and the kept copy.
class TstReceivedDatabase final : public QObject {
    Q_OBJECT

    static int payees(const QString& path, const CipherKey& key = tbtest::TestDb::key()) {
        // Opened read-only, with the test user's key unless another key is given.
        Database db = Database::open(path, key, Database::Mode::ReadOnly);
        return db.scalar("SELECT count(*) FROM PayerPayee").toInt();
    }

private slots:
    void aSoundCopyReplacesAndTheOldIsKept() {
        tbtest::SignedOnUser f;
        const QString received = f.state.userFolder() + "/Tallybrook.mdb2";
        {
            // The inner scope closes the received database before it is swapped in.
            Database other = tbtest::TestDb::createUserDb(received);
            tbtest::TestDb::insert(other, col::PayerPayee::kTable, {{col::PayerPayee::PYUSER, "bob"}, {col::PayerPayee::PYPAYNAME, "Sent Over"}});
        }
        const int before = payees(f.state.databasePath());
        // On success the received file is gone, the user's database holds the one row sent over,
        // and the kept copy still has the earlier count.
        const Outcome o = replaceWithReceived(f.state, received);
        QVERIFY2(o.ok, qPrintable(o.message));
        QVERIFY(!QFileInfo::exists(received));
        QCOMPARE(payees(f.state.databasePath()), 1);
        QCOMPARE(payees(keptBeforeExchange(f.state)), before);
    }

    // Kind picks the fault set up below; why is the words the refusal message must contain.
    void unsoundFilesChangeNothing_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("another key") << 0 << "does not open with your password";
        QTest::newRow("a text file") << 1 << "does not open with your password";
        QTest::newRow("cut short") << 2 << "is damaged";
        QTest::newRow("no program tables") << 3 << "is not a Tallybrook database";
        QTest::newRow("missing") << 4 << "is missing";
    }
    void unsoundFilesChangeNothing() {
        QFETCH(int, kind);
        QFETCH(QString, why);
        tbtest::SignedOnUser f;
        const QString received = f.state.userFolder() + "/Tallybrook.mdb2";
        switch (kind) {
        // A sound user database, but under a key other than the test key.
        case 0: tbtest::TestDb::createUserDb(received, CipherKey::raw(QByteArray(32, '\x11'))); break;
        case 1: {
            QFile t(received);
            QVERIFY(t.open(QIODevice::WriteOnly));
            // Plain text gives the same message as a wrong key.
            t.write(QByteArray(8192, 'a'));
            break;
        }
        case 2: {
            tbtest::TestDb::createUserDb(received);
            QFile t(received);
            // Cut to just over half its size, the file is reported as damaged, not as a wrong key.
            QVERIFY(t.resize(t.size() / 2 + 100));
            break;
        }
        case 3: {
            // The right key but only an unrelated table.
            Database bare = Database::open(received, tbtest::TestDb::key(), Database::Mode::Create);
            bare.exec("CREATE TABLE Other (x)");
            break;
        }
        // Kind 4 writes nothing, so the file is missing.
        default: break;
        }
        // The user's database is copied byte for byte before the call, to prove it unchanged
        // after.
        const QByteArray mine = [&] {
            QFile db(f.state.databasePath());
            db.open(QIODevice::ReadOnly);
            return db.readAll();
        }();
        const Outcome o = replaceWithReceived(f.state, received);
        QVERIFY(!o.ok);
        QVERIFY2(o.message.contains(why), qPrintable(o.message));
        QVERIFY(o.message.contains("Your data are unchanged"));
        QFile db(f.state.databasePath());
        QVERIFY(db.open(QIODevice::ReadOnly));
        QCOMPARE(db.readAll(), mine);
        // A refused file stays beside the user's database, and a refusal makes no kept copy.
        QCOMPARE(QFileInfo::exists(received), kind != 4);
        QVERIFY(!QFileInfo::exists(keptBeforeExchange(f.state)));
    }
};

QTEST_GUILESS_MAIN(TstReceivedDatabase)
#include "tst_receiveddatabase.moc"
