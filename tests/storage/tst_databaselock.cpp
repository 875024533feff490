// The lock that keeps a database file from being replaced while the program uses it.
#include "storage/Database.h"
#include "storage/DatabaseLock.h"

#include <QtTest>

#include <memory>

using namespace tb;

// Tests for DatabaseLock: any number of holders may share a file, but a holder that takes it alone
// excludes every other holder, shared or alone.
class TstDatabaseLock : public QObject {
    Q_OBJECT
private slots:
    // Only the first row, where both holders share, lets the second in. Any row where either side
    // takes the file alone gives the second InUse.
    void sharedAndAlone_data() {
        QTest::addColumn<bool>("firstAlone");
        QTest::addColumn<bool>("secondAlone");
        QTest::addColumn<bool>("secondGetsIt");
        QTest::newRow("two copies of the program") << false << false << true;
        QTest::newRow("tool while the program has it") << false << true << false;
        QTest::newRow("program while a tool has it") << true << false << false;
        QTest::newRow("two tools") << true << true << false;
    }
    void sharedAndAlone() {
        QFETCH(bool, firstAlone);
        QFETCH(bool, secondAlone);
        QFETCH(bool, secondGetsIt);
        QTemporaryDir dir;
        const QString db = dir.filePath("Tallybrook.mdb");
        DatabaseLock first, second;
        // The temporary folder is new for each row, so the first holder always meets a free file
        // and must get Held in either mode.
        QCOMPARE(firstAlone ? first.takeFile(db) : first.shareFile(db), DatabaseLock::Result::Held);
        const auto r = secondAlone ? second.takeFile(db) : second.shareFile(db);
        QCOMPARE(r, secondGetsIt ? DatabaseLock::Result::Held : DatabaseLock::Result::InUse);
        QCOMPARE(second.isHeld(), secondGetsIt);
        first.release();  // signed off, or the tool ended
        // Once the first holder has released, the second can take the file alone. In the first row
        // the second already shares the file, so this also shows that a sharer can move to sole
        // use once it is the last holder.
        QCOMPARE(second.takeFile(db), DatabaseLock::Result::Held);
        QCOMPARE(second.databasePath(), db);
    }

    void connectionKeepsItsShareUntilClosed() {
        QTemporaryDir dir;
        const QString path = dir.filePath("Tallybrook.mdb");
        Database db = Database::open(path, CipherKey::none(), Database::Mode::Create);
        auto share = std::make_shared<DatabaseLock>();
        QCOMPARE(share->shareFile(path), DatabaseLock::Result::Held);
        // The weak_ptr watches the lock's lifetime without keeping it alive, so expired() later
        // shows that the database dropped its reference.
        const std::weak_ptr<DatabaseLock> watch = share;
        db.holdUntilClosed(std::move(share));
        // Moving the Database must carry the held share with it: the tool is still refused while
        // the moved-to object lives.
        Database moved = std::move(db);
        DatabaseLock tool;
        QCOMPARE(tool.takeFile(path), DatabaseLock::Result::InUse);
        moved.close();
        QVERIFY(watch.expired());
        QCOMPARE(tool.takeFile(path), DatabaseLock::Result::Held);
    }

    void folderWithoutRoomForALock() {
        QTemporaryDir dir;
        DatabaseLock lock;
        // The "missing" folder is never created, so there is no place for the lock. The result is
        // Unavailable, not InUse, and the lock is left not held.
        QCOMPARE(lock.shareFile(dir.filePath("missing/Tallybrook.mdb")), DatabaseLock::Result::Unavailable);
        QVERIFY(!lock.isHeld());
    }
};

QTEST_GUILESS_MAIN(TstDatabaseLock)
#include "tst_databaselock.moc"
