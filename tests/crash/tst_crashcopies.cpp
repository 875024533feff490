// Crash safety of the whole-file jobs: a backup, a restore, taking over a previous version's file, the copy
// kept at signing off and a CSV export are each killed (SIGKILL) at random moments, a few dozen times each, on a database of a few
// megabytes. After every kill the user's database opens with his password, passes its integrity check and holds
// exactly the rows it held before the job or those it holds after it — never fewer, never a mixture; a backup,
// a kept copy or a CSV file under its own name is whole; the temporary files left behind are what the start-up clean-up
// removes.
//
// The delays come from one seed, printed at the start; TB_CRASH_SEED=<seed> runs the same delays again.
#include "ChildRun.h"
#include "DiskChecks.h"
#include "core/shell/LeftoverFiles.h"
#include "storage/FileReplace.h"
#include "storage/Schema.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <random>

using namespace tb;
using namespace tbtest;

namespace {

constexpr int kKillsEach = 30;
const QString kUser = QStringLiteral("crash");
const QString kPassword = QStringLiteral("crash pass word");
const QString kOldPassword = QStringLiteral("the old version's word");

// Writes `rows` expenses numbered from `first` into a new or existing database.
void addExpenses(Database& db, int first, int rows) {
    db.exec(QStringLiteral("BEGIN"));
    Statement st = db.prepare(QStringLiteral(
        "INSERT INTO Expenses (EXUSER, EXTRAN, EXBKACCNT, EXAMOUNT, EXPAYEE, EXDESC, EXYRMNTH) VALUES (?, ?, ?, ?, ?, ?, ?)"));
    for (int n = first; n < first + rows; ++n) {
        st.reset();
        st.bindAll({kUser, QString::number(n).rightJustified(10, QLatin1Char(' ')), QStringLiteral("CHK-1001"), double(n % 9973) / 100.0,
                    QStringLiteral("Payee %1").arg(n % 211), QStringLiteral("Expense number %1 of the household's long history").arg(n),
                    QStringLiteral("20%1%2").arg(10 + n % 15).arg(1 + n % 12, 2, 10, QLatin1Char('0'))});
        st.exec();
    }
    db.exec(QStringLiteral("COMMIT"));
}

struct Content {
    QByteArray digest;
    QString problem;  // empty when the file opened whole
};

Content contentOf(const QString& path, const QString& password) {
    try {
        Database db = Database::open(path, CipherKey::passphrase(password), Database::Mode::ReadOnly);
        if (const QString check = integrityOf(db); check != QLatin1String("ok")) return {{}, check};
        return {contentDigest(db), {}};
    } catch (const DbError& e) {
        return {{}, e.message()};
    }
}

}  // namespace

class TstCrashCopies : public QObject {
    Q_OBJECT

    unsigned m_seed = 0;
    QTemporaryDir m_dir;
    QString m_root, m_database, m_original, m_newer, m_oldVersion;
    QByteArray m_before, m_after, m_oldVersionContent;

private slots:
    void initTestCase() {
        m_seed = ChildRun::seed();
        qInfo("crash harness seed %u (TB_CRASH_SEED=%u replays these delays)", m_seed, m_seed);
        m_root = m_dir.filePath(QStringLiteral("Tallybrook"));
        QDir().mkpath(m_root + QLatin1Char('/') + kUser);
        m_database = m_root + QLatin1Char('/') + kUser + QStringLiteral("/Tallybrook.mdb");
        // The database as it is before each job, and a later state of it (the backup a restore brings back).
        m_original = m_dir.filePath(QStringLiteral("original.mdb"));
        m_newer = m_dir.filePath(QStringLiteral("saved/") + kUser + QStringLiteral("/Tallybrook.MDB"));
        {
            Database db = Database::open(m_original, CipherKey::passphrase(kPassword), Database::Mode::Create);
            Schema::create(db, Schema::Store::UserDb);
            addExpenses(db, 1, 10000);
        }
        QDir().mkpath(QFileInfo(m_newer).path());
        QVERIFY(QFile::copy(m_original, m_newer));
        {
            Database db = Database::open(m_newer, CipherKey::passphrase(kPassword));
            addExpenses(db, 20001, 500);
        }
        // The previous version's file: other rows, another password.
        m_oldVersion = m_dir.filePath(QStringLiteral("Tallybrook3.2/") + kUser);
        QDir().mkpath(m_oldVersion);
        {
            Database db = Database::open(m_oldVersion + QStringLiteral("/Tallybrook.mdb"), CipherKey::passphrase(kOldPassword), Database::Mode::Create);
            Schema::create(db, Schema::Store::UserDb);
            addExpenses(db, 50001, 8000);
        }
        m_before = contentOf(m_original, kPassword).digest;
        m_after = contentOf(m_newer, kPassword).digest;
        m_oldVersionContent = contentOf(m_oldVersion + QStringLiteral("/Tallybrook.mdb"), kOldPassword).digest;
        QVERIFY(!m_before.isEmpty() && !m_after.isEmpty() && m_before != m_after && !m_oldVersionContent.isEmpty());
    }

    void killedJobsLoseNothing_data() {
        QTest::addColumn<QString>("what");
        QTest::newRow("backup") << "backup";
        QTest::newRow("restore") << "restore";
        QTest::newRow("import") << "import";
        QTest::newRow("keep") << "keep";
        QTest::newRow("csv") << "csv";
    }
    void killedJobsLoseNothing() {
        QFETCH(QString, what);
        const QString backupFolder = m_dir.filePath(QStringLiteral("backups-") + what + QLatin1Char('/'));
        QDir().mkpath(backupFolder);
        const QString target = what == QLatin1String("backup")    ? backupFolder
                               : what == QLatin1String("restore") ? QFileInfo(m_newer).path() + QLatin1Char('/')
                               : what == QLatin1String("import")  ? m_oldVersion
                               : what == QLatin1String("csv")     ? backupFolder + QStringLiteral("expenses.csv")
                                                                  : QString(QStringLiteral("-"));
        // What the database holds once the job is done.
        const QByteArray done = what == QLatin1String("restore") ? m_after : what == QLatin1String("import") ? m_oldVersionContent : m_before;
        const QStringList input = what == QLatin1String("import") ? QStringList{kPassword, kOldPassword} : QStringList{kPassword};
        const auto freshDatabase = [&] {
            copyFileReplacing(m_original, m_database);
            for (const QString& name : QDir(m_root + QLatin1Char('/') + kUser).entryList({QStringLiteral("Tallybrook-*")}, QDir::Files))
                QFile::remove(m_root + QLatin1Char('/') + kUser + QLatin1Char('/') + name);
            QFile::remove(backupFolder + kUser + QStringLiteral("/Tallybrook.MDB"));
            if (what == QLatin1String("csv")) QFile::remove(target);
        };
        QByteArray wholeCsv;  // the file a CSV export left to finish writes
        const auto run = [&](qint64 killAfterUs) {
            ChildRun child({QStringLiteral("copies"), what, m_root, kUser, target}, input);
            if (!child.started() || !child.waitForLine("ready")) return std::pair{false, qint64(-1)};
            QElapsedTimer clock;
            clock.start();
            if (killAfterUs < 0) {
                const bool ok = child.finish();
                return std::pair{ok, clock.nsecsElapsed() / 1000};
            }
            while (child.running() && clock.nsecsElapsed() / 1000 < killAfterUs) QThread::usleep(100);
            const bool ended = !child.running();
            child.kill();
            return std::pair{ended, qint64(0)};
        };
        // Everything a kill may leave: the database and each whole copy under its own name.
        const auto check = [&](const QString& where) {
            const Content db = contentOf(m_database, kPassword);
            QVERIFY2(db.problem.isEmpty(), qPrintable(where + QStringLiteral(": the database: ") + db.problem));
            QVERIFY2(db.digest == m_before || db.digest == done, qPrintable(where + QStringLiteral(": rows neither before nor after")));
            const QString saved = backupFolder + kUser + QStringLiteral("/Tallybrook.MDB");
            if (QFileInfo::exists(saved)) {
                const Content copy = contentOf(saved, kPassword);
                QVERIFY2(copy.problem.isEmpty() && copy.digest == m_before, qPrintable(where + QStringLiteral(": a backup not whole")));
            }
            if (what == QLatin1String("csv") && QFileInfo::exists(target) && !wholeCsv.isEmpty())
                QVERIFY2(fileDigest(target) == wholeCsv, qPrintable(where + QStringLiteral(": a CSV file not whole")));
            for (const QString& name : QDir(m_root + QLatin1Char('/') + kUser).entryList({QStringLiteral("Tallybrook-*.MDB")}, QDir::Files)) {
                const Content kept = contentOf(m_root + QLatin1Char('/') + kUser + QLatin1Char('/') + name, kPassword);
                QVERIFY2(kept.problem.isEmpty() && kept.digest == m_before, qPrintable(where + QStringLiteral(": a kept copy not whole: ") + name));
            }
        };

        // Left to finish, and timed.
        freshDatabase();
        const auto [finished, tookUs] = run(-1);
        QVERIFY2(finished, qPrintable(what + QStringLiteral(" did not finish")));
        QVERIFY(contentOf(m_database, kPassword).digest == done);
        if (what == QLatin1String("csv")) {
            QVERIFY(QFileInfo(target).size() > 1000000);
            wholeCsv = fileDigest(target);
        }
        check(what + QStringLiteral(" left to finish"));

        std::mt19937 rng(m_seed ^ qHash(what));
        std::uniform_int_distribution<qint64> delay(0, tookUs + tookUs / 10);
        int endedFirst = 0, leftovers = 0;
        for (int round = 1; round <= kKillsEach; ++round) {
            const QString where = QStringLiteral("%1 kill %2 (seed %3)").arg(what).arg(round).arg(m_seed);
            freshDatabase();
            const auto [ended, unused] = run(delay(rng));
            Q_UNUSED(unused);
            if (ended) ++endedFirst;
            check(where);
            if (QTest::currentTestFailed()) return;
            // What the kill left half-written beside the files is the start-up clean-up's to remove.
            leftovers += int(LeftoverFiles::remove(m_root, 0).size());
            const QStringList rest = QDir(m_root + QLatin1Char('/') + kUser).entryList({QStringLiteral("*.tmp*")}, QDir::Files);
            QVERIFY2(rest.isEmpty(), qPrintable(where + QStringLiteral(": left ") + rest.join(QLatin1Char(' '))));
        }
        qInfo("%s: %d kills survived (%d after the job had ended; a finished run took %lld ms); %d temporary files "
              "left by the kills, all removed by the start-up clean-up",
              qPrintable(what), kKillsEach, endedFirst, tookUs / 1000, leftovers);
    }
};

QTEST_GUILESS_MAIN(TstCrashCopies)
#include "tst_crashcopies.moc"
