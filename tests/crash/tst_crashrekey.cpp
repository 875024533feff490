// Crash safety of Lockwright's password change: the change, on a database of a few megabytes, is killed
// (SIGKILL) at random moments while it writes and proves its re-encrypted copy, a few dozen times. Each
// time the file is left byte for byte as it was and opens with the old password. A change left to finish
// opens with the new password and holds the same rows.
//
// The delays come from one seed, printed at the start; TB_CRASH_SEED=<seed> runs the same delays again.
#include "ChildRun.h"
#include "DiskChecks.h"
#include "storage/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <algorithm>
#include <random>

using namespace tb;
using namespace tbtest;

namespace {

constexpr int kKills = 32;
const QString kUser = QStringLiteral("crash");
const QString kPassword = QStringLiteral("old pass word");
const QString kNewPassword = QStringLiteral("new pass word");

// The temporary copies a password change writes beside `path`.
QStringList copiesBeside(const QString& path) {
    const QFileInfo info(path);
    return info.dir().entryList({info.fileName() + QStringLiteral(".tmp*")}, QDir::Files);
}

}  // namespace

class TstCrashRekey : public QObject {
    Q_OBJECT

    unsigned m_seed = 0;

private slots:
    void initTestCase() {
        m_seed = ChildRun::seed();
        qInfo("crash harness seed %u (TB_CRASH_SEED=%u replays these delays)", m_seed, m_seed);
    }

    // Killed while the copy lies beside the file: the file is untouched. Finished: the new password.
    void rekeySurvivesKills() {
        QTemporaryDir dir;
        const QString original = dir.filePath(QStringLiteral("original.mdb"));
        {
            Database db = Database::open(original, CipherKey::passphrase(kPassword), Database::Mode::Create);
            Schema::create(db, Schema::Store::UserDb);
            db.exec(QStringLiteral("BEGIN"));
            Statement st = db.prepare(QStringLiteral(
                "INSERT INTO Expenses (EXUSER, EXTRAN, EXBKACCNT, EXAMOUNT, EXPAYEE, EXDESC, EXYRMNTH) VALUES (?, ?, ?, ?, ?, ?, ?)"));
            for (int n = 1; n <= 10000; ++n) {
                st.reset();
                st.bindAll({kUser, QString::number(n).rightJustified(10, QLatin1Char(' ')), QStringLiteral("CHK-1001"),
                            double(n % 9973) / 100.0, QStringLiteral("Payee %1").arg(n % 211),
                            QStringLiteral("Expense number %1 of the household's long history").arg(n),
                            QStringLiteral("20%1%2").arg(10 + n % 15).arg(1 + n % 12, 2, 10, QLatin1Char('0'))});
                st.exec();
            }
            db.exec(QStringLiteral("COMMIT"));
        }
        const qint64 size = QFileInfo(original).size();
        QVERIFY2(size > 3 * 1024 * 1024, qPrintable(QStringLiteral("%1 bytes").arg(size)));
        const QByteArray originalBytes = fileDigest(original);
        const CipherKey oldKey = CipherKey::deriveForFile(original, kPassword);
        QByteArray originalContent;
        {
            Database db = Database::open(original, oldKey, Database::Mode::ReadOnly);
            originalContent = contentDigest(db);
        }
        const QString work = dir.filePath(QStringLiteral("Tallybrook.mdb"));
        // Copies left behind by killed changes stay: each later change runs with them beside the file.
        const auto freshCopy = [&] {
            QFile::remove(work);
            return QFile::copy(original, work);
        };
        // Size of the copy a change started beside the file since `before` was listed; -1 when none lies there.
        const auto newCopySize = [&](const QStringList& before) -> qint64 {
            for (const QString& name : copiesBeside(work))
                if (!before.contains(name)) return QFileInfo(dir.filePath(name)).size();
            return -1;
        };
        const auto opensWithNewPasswordAndSameRows = [&] {
            const CipherKey newKey = CipherKey::deriveForFile(work, kNewPassword);
            if (opensWith(work, oldKey)) return false;
            Database db = Database::open(work, newKey, Database::Mode::ReadOnly);
            return integrityOf(db) == QLatin1String("ok") && contentDigest(db) == originalContent;
        };
        // Waits until the re-encrypted copy is being written (its keys derived, its first pages on disk);
        // false when the child ended first.
        const auto waitForWriting = [&](ChildRun& child, const QStringList& before) {
            while (newCopySize(before) <= 0) {
                if (!child.running()) return false;
                QThread::usleep(200);
            }
            return true;
        };

        // Left to finish, and timed: how long the copy is written and proven before it is put in place.
        QVERIFY(freshCopy());
        qint64 copyUs = 0, writeUs = 0;  // from the first pages of the copy to its replacing the file; to its last page
        {
            const QStringList before = copiesBeside(work);
            ChildRun child({QStringLiteral("rekey"), work}, {kPassword, kNewPassword});
            QVERIFY(child.started());
            QVERIFY2(waitForWriting(child, before), qPrintable(child.errors()));
            QElapsedTimer clock;
            clock.start();
            for (qint64 largest = 0, copied = 0; (copied = newCopySize(before)) >= 0 && child.running();) {
                if (copied > largest) {
                    largest = copied;
                    writeUs = clock.nsecsElapsed() / 1000;
                }
                QThread::usleep(200);
            }
            copyUs = std::max<qint64>(1, clock.nsecsElapsed() / 1000);
            writeUs = std::clamp<qint64>(writeUs, 1, copyUs);
            QVERIFY2(child.finish(), qPrintable(child.errors()));
        }
        QVERIFY(opensWithNewPasswordAndSameRows());
        const qint64 copySize = QFileInfo(work).size();

        std::mt19937 rng(m_seed ^ 0x5eedu);
        // Every other kill aims at the writing of the copy, the others at any moment until it is in place.
        std::uniform_int_distribution<qint64> whileWriting(0, writeUs), untilReplaced(0, copyUs);
        int duringCopy = 0, partlyWritten = 0, finished = 0;
        for (int round = 1; round <= kKills; ++round) {
            const QString where = QStringLiteral("rekey kill %1 (seed %2)").arg(round).arg(m_seed);
            QVERIFY(freshCopy());
            const QStringList before = copiesBeside(work);
            ChildRun child({QStringLiteral("rekey"), work}, {kPassword, kNewPassword});
            QVERIFY2(child.started(), qPrintable(where));
            if (waitForWriting(child, before))
                QThread::usleep(qulonglong(round % 2 ? whileWriting(rng) : untilReplaced(rng)));
            child.kill();
            if (const qint64 copied = newCopySize(before); copied >= 0) {
                ++duringCopy;
                if (copied < copySize) ++partlyWritten;
                // The same bytes, so the same rows; and they open with the old password.
                QVERIFY2(fileDigest(work) == originalBytes, qPrintable(where + QStringLiteral(": the file changed")));
                Database db = Database::open(work, oldKey, Database::Mode::ReadWrite);
                QVERIFY2(integrityOf(db) == QLatin1String("ok"), qPrintable(where));
            } else {
                // The copy had been put in place before the kill: the change is complete.
                ++finished;
                QVERIFY2(opensWithNewPasswordAndSameRows(), qPrintable(where));
            }
        }
        qInfo("rekey of a %lld-byte file: %d kills survived, %d during the copy (%d of them with the copy partly "
              "written; writing it took %lld ms, proving and replacing %lld ms more), %d after it was in place",
              size, kKills, duringCopy, partlyWritten, writeUs / 1000, (copyUs - writeUs) / 1000, finished);
        QVERIFY(duringCopy > 0);

        // The copies left behind by the killed changes do not stand in the way of the next one.
        QVERIFY(!copiesBeside(work).isEmpty());
        QVERIFY(freshCopy());
        ChildRun child({QStringLiteral("rekey"), work}, {kPassword, kNewPassword});
        QVERIFY2(child.finish(), qPrintable(child.errors()));
        QVERIFY(opensWithNewPasswordAndSameRows());
    }
};

QTEST_GUILESS_MAIN(TstCrashRekey)
#include "tst_crashrekey.moc"
