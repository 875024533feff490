// Backup, restore and a previous version's file, through the rules the windows use: a backup is a proven copy
// under its usual name; a restore or a take-over puts a sound file in place and keeps the database it replaces;
// every refusal (another user's folder, no file, the database itself, a file that is no database of his, other
// windows open, a full disk, the caution answered No) leaves the database byte for byte as it was and nothing
// half-written anywhere.
#include "SignedOnUser.h"
#include "core/shell/ProgressRunner.h"
#include "core/utilities/DatabaseCopies.h"
#include "core/utilities/OptionsRules.h"
#include "core/utilities/PreviousVersion.h"
#include "core/utilities/ReceivedDatabase.h"
#include "core/utilities/SetOptions.h"
#include "storage/Columns.h"

#include <QtTest>

#include <csignal>
#include <sys/resource.h>

using namespace tb;
using tbtest::TestDb;

namespace {

// Opens the file read-only, so counting its payees never changes the file being checked; the key
// defaults to the test database's own key.
int payees(const QString& path, const CipherKey& key = TestDb::key()) {
    Database db = Database::open(path, key, Database::Mode::ReadOnly);
    return db.scalar("SELECT count(*) FROM PayerPayee").toInt();
}

// Each call adds exactly one payee row for user bob, so a payee count tells how many calls reached
// a given copy.
void addPayee(Database& db, const QString& name) {
    TestDb::insert(db, col::PayerPayee::kTable, {{col::PayerPayee::PYUSER, "bob"}, {col::PayerPayee::PYPAYNAME, name}});
}

// Gives an empty array when the file cannot be opened, so a database that went missing compares
// unequal to the bytes it had before.
QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Temporary copies left in a folder.
QStringList temporaries(const QString& folder) { return QDir(folder).entryList({"*.tmp*"}, QDir::Files); }

// Writes fail past `bytes` for as long as it lives, as on a full disk (the signal a write past the limit raises is
// ignored, so the write fails with an error instead).
struct WriteLimit {
    // The limit in force before, kept so the destructor can put it back; the limit covers every
    // write the whole test process makes, not just the one under test.
    rlimit before{};
    explicit WriteLimit(rlim_t bytes) {
        // By default, a write past RLIMIT_FSIZE raises SIGXFSZ, which ends the process; ignoring
        // the signal makes the write fail with an error, which is the path the backup code must
        // handle.
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit small = before;
        // Only the soft limit is lowered and the hard limit is left alone, so the destructor's
        // setrlimit can raise it back.
        small.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &small);
    }
    ~WriteLimit() { setrlimit(RLIMIT_FSIZE, &before); }
};

}  // namespace

class TstBackupRestore final : public QObject {
    Q_OBJECT

private slots:
    // The backup lands in a folder named after the user under the chosen one, then a restore
    // brings back its one payee while the two-payee database it replaces is kept.
    void backupThenRestoreBringsTheOldDataBack() {
        tbtest::SignedOnUser f;
        SetOptions options{f.state};
        OptionsRules rules(f.state, f.ask, options);
        DirectRunner runner;
        addPayee(f.db, "Kept in the backup");
        QTemporaryDir dest;
        QVERIFY(rules.backup(dest.path() + "/", runner).ok);
        const QString saved = dest.path() + "/bob/Tallybrook.MDB";
        QCOMPARE(rules.backupDestination(), dest.path() + "/bob/");
        QCOMPARE(f.ask.shown, QStringList{" User - bob Database File Backed Up Successfully to - " + dest.path() + "/bob/ !"});
        QCOMPARE(payees(saved), 1);
        QVERIFY(temporaries(dest.path() + "/bob").isEmpty());

        addPayee(f.db, "Added after the backup");
        f.ask.shown.clear();
        f.ask.answers = {true};
        // The 1 is the number of open windows; any more is refused (see the "other windows open"
        // row below).
        const Outcome restored = rules.restore(dest.path() + "/bob/", 1, runner);
        QVERIFY2(restored.ok, qPrintable(restored.message));
        QCOMPARE(f.ask.shown, (QStringList{kCautionReplace + dest.path() + "/bob/ ?", " User - bob Database File Restored Successfully !"}));
        QCOMPARE(payees(f.state.databasePath()), 1);
        // The database it replaced is kept, and offered for a restore.
        const QList<AutomaticBackup> kept = automaticBackups(f.state);
        QCOMPARE(kept.size(), 1);
        // The kept copy holds the state just before the restore: the backed-up payee plus the one
        // added after.
        QCOMPARE(payees(kept.first().path), 2);
        QCOMPARE(rules.keptBackups().first().second, kept.first().path);
        QVERIFY(temporaries(f.state.userFolder()).isEmpty());

        // That copy restores as any backup does, named as a file.
        f.state.rememberKey(TestDb::key());
        f.ask.answers = {true};
        // Given the kept copy's file path rather than a folder, the restore accepts it and the
        // database goes back to two payees.
        QVERIFY(rules.restore(kept.first().path, 1, runner).ok);
        QCOMPARE(payees(f.state.databasePath()), 2);
    }

    void backupRefusals_data() {
        QTest::addColumn<QString>("destination");
        QTest::addColumn<QString>("why");
        QTest::newRow("nothing chosen") << "" << "Choose the folder to back up to";
        QTest::newRow("a relative folder") << "backups/" << "Choose the folder to back up to";
        QTest::newRow("a folder that cannot be made") << "<file>/" << "cannot be made there";
        QTest::newRow("a full disk") << "<full>/" << "could not be copied";
    }
    void backupRefusals() {
        QFETCH(QString, destination);
        QFETCH(QString, why);
        tbtest::SignedOnUser f;
        // Enough rows that the copy outgrows the limit below.
        for (int n = 0; n < 400; ++n) addPayee(f.db, QString("Payee %1 with a name long enough to fill pages").arg(n));
        SetOptions options{f.state};
        OptionsRules rules(f.state, f.ask, options);
        DirectRunner runner;
        QTemporaryDir dest;
        QFile plain(dest.path() + "/plain");
        QVERIFY(plain.open(QIODevice::WriteOnly));
        plain.close();
        destination.replace("<file>", plain.fileName()).replace("<full>", dest.path());
        const QByteArray before = bytesOf(f.state.databasePath());
        Outcome o;
        {
            // The limit applies only to the full-disk row and is lifted when this block ends,
            // before the checks below read any files.
            std::optional<WriteLimit> full;
            // 16 * 1024 = 16384 bytes is the largest size any file may be written to while the
            // limit lasts.
            if (QTest::currentDataTag() == QByteArray("a full disk")) full.emplace(16 * 1024);
            o = rules.backup(destination, runner);
        }
        QVERIFY(!o.ok);
        QVERIFY2(o.message.contains(why), qPrintable(o.message));
        // Neither a finished copy nor a temporary may be left behind, even when the failure comes
        // partway through writing.
        QVERIFY(!QFileInfo::exists(dest.path() + "/bob/Tallybrook.MDB"));
        QVERIFY(temporaries(dest.path() + "/bob").isEmpty());
        QCOMPARE(bytesOf(f.state.databasePath()), before);
    }

    void restoreRefusalsChangeNothing_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<int>("openWindows");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("why");
        // Each "<dest>" row points at a folder prepared below: alice's and bob's real databases,
        // an empty bob folder, a text file, and a database under another key.
        QTest::newRow("another user's folder") << "<dest>/alice/" << 1 << true << kAnotherUsersDatabase;
        QTest::newRow("no backup in the folder") << "<dest>/empty/bob" << 1 << true << kSourceNotFound;
        QTest::newRow("the database itself") << "<db>" << 1 << true << "your current database itself";
        QTest::newRow("a text file") << "<dest>/text/bob/" << 1 << true << "is no database";
        QTest::newRow("another key") << "<dest>/other/bob/" << 1 << true << "does not open with your password";
        QTest::newRow("other windows open") << "<dest>/bob/" << 2 << true << kCloseOtherWindows;
        QTest::newRow("nothing chosen") << "" << 1 << true << "Choose the backup to restore";
        // An empty reason marks the No answer: the call reports ok but must still leave everything
        // untouched.
        QTest::newRow("caution answered No") << "<dest>/bob/" << 1 << false << "";
    }
    void restoreRefusalsChangeNothing() {
        QFETCH(QString, source);
        QFETCH(int, openWindows);
        QFETCH(bool, answer);
        QFETCH(QString, why);
        tbtest::SignedOnUser f;
        QTemporaryDir dest;
        for (const char* user : {"bob", "alice"}) {
            QDir().mkpath(dest.path() + "/" + user);
            TestDb::createUserDb(dest.path() + "/" + user + "/Tallybrook.MDB");
        }
        QDir().mkpath(dest.path() + "/empty/bob");
        QDir().mkpath(dest.path() + "/text/bob");
        QFile text(dest.path() + "/text/bob/Tallybrook.MDB");
        QVERIFY(text.open(QIODevice::WriteOnly));
        // Text with no database header, under the usual file name, so only the file's content
        // gives it away.
        text.write("Payee,Amount\r\nAcme,12.00\r\n");
        text.close();
        QDir().mkpath(dest.path() + "/other/bob");
        // A database that really is bob's, but made under a raw key other than the test one, so it
        // fails to open with his password.
        TestDb::createUserDb(dest.path() + "/other/bob/Tallybrook.MDB", CipherKey::raw(QByteArray(32, '\x21')));
        source.replace("<dest>", dest.path()).replace("<db>", f.state.databasePath());

        SetOptions options{f.state};
        OptionsRules rules(f.state, f.ask, options);
        DirectRunner runner;
        f.ask.answers = {answer};
        const QByteArray before = bytesOf(f.state.databasePath());
        const Outcome o = rules.restore(source, openWindows, runner);
        if (why.isEmpty()) {
            QVERIFY(o.ok);
        } else {
            QVERIFY(!o.ok);
            QVERIFY2(o.message.contains(why), qPrintable(o.message));
        }
        QCOMPARE(bytesOf(f.state.databasePath()), before);
        // No automatic backup is made, because the current database is only kept when a restore
        // actually goes ahead.
        QVERIFY(automaticBackups(f.state).isEmpty());
        QVERIFY(temporaries(f.state.userFolder()).isEmpty());
    }

    // The copies kept at signing off: seven, newest first, each whole.
    void automaticBackupsKeepTheLastSeven() {
        tbtest::SignedOnUser f;
        DirectRunner runner;
        // Each round adds one payee and then keeps a copy, so the nth copy holds n+1 payees, nine
        // copies in all.
        for (int n = 0; n < 9; ++n) {
            addPayee(f.db, QString("Payee %1").arg(n));
            QVERIFY(keepAutomaticBackup(f.state, runner).ok);
        }
        const QList<AutomaticBackup> kept = automaticBackups(f.state);
        QCOMPARE(kept.size(), kAutomaticBackupsKept);
        // Newest first: kept[0] holds all 9 payees and kept[6] holds 3; the copies with 1 and 2
        // payees have been dropped.
        for (int n = 0; n < kept.size(); ++n) QCOMPARE(payees(kept[n].path), 9 - n);
        QVERIFY(temporaries(f.state.userFolder()).isEmpty());
    }

    void previousVersionFolderIsProposed_data() {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<QString>("proposed");
        QTest::newRow("3.1 only") << QStringList{"Tallybrook3.1/bob"} << "Tallybrook3.1/bob/";
        QTest::newRow("the newest first") << QStringList{"Tallybrook3.0/bob", "Tallybrook3.2/bob"} << "Tallybrook3.2/bob/";
        QTest::newRow("another user's only") << QStringList{"Tallybrook3.2/alice"} << "";
        QTest::newRow("none") << QStringList{} << "";
    }
    void previousVersionFolderIsProposed() {
        QFETCH(QStringList, present);
        QFETCH(QString, proposed);
        QTemporaryDir dir;
        // The data folder sits in the temporary folder beside the "TallybrookN.N" folders, and the
        // user is set by hand because nobody signs on here.
        AppState state(dir.path() + "/Tallybrook");
        state.USER_ID = "bob";
        for (const QString& folder : present) QDir().mkpath(dir.path() + "/" + folder);
        ScriptedAsker ask;
        SetOptions options{state};
        PreviousVersion rules(state, ask, options);
        // An empty expected value stands for a null QString: no folder of bob's was found, even
        // where alice's exists.
        QCOMPARE(rules.proposedFolder(), proposed.isEmpty() ? QString() : dir.path() + "/" + proposed);
        // Gives the folder of a chosen file, ending in a separator, whatever the file's name.
        QCOMPARE(PreviousVersion::folderOfChosenFile(dir.path() + "/x/Tallybrook.mdb"), dir.path() + "/x/");
    }

    // The old file, kept under another password, is taken over under the user's own.
    void previousVersionFileIsTakenOver() {
        tbtest::SignedOnUser f;
        const QString old = f.dir.path() + "/Tallybrook3.2/bob";
        QDir().mkpath(old);
        {
            // Scoped so the old database is closed before the take-over reads it.
            Database db = TestDb::createUserDb(old + "/Tallybrook.mdb", CipherKey::passphrase("old secret"));
            for (const char* name : {"Old One", "Old Two", "Old Three"}) addPayee(db, name);
        }
        SetOptions options{f.state};
        PreviousVersion rules(f.state, f.ask, options);
        DirectRunner runner;
        f.ask.answers = {true};
        // Typed without its separator.
        const Outcome o = rules.ok(old, "old secret", 1, runner);
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(f.ask.shown.last(), QString(" User - bob Data Copied Successfully from previous version !"));
        // The new database opens with the user's own passphrase rather than the old one, and holds
        // the three old payees.
        QCOMPARE(payees(f.state.databasePath(), CipherKey::passphrase("pw")), 3);
        // The database that was replaced is kept as one automatic backup.
        QCOMPARE(automaticBackups(f.state).size(), 1);
        // The old installation's file is left as it was.
        QCOMPARE(payees(old + "/Tallybrook.mdb", CipherKey::passphrase("old secret")), 3);
    }

    void previousVersionRefusals_data() {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("password");
        QTest::addColumn<int>("openWindows");
        QTest::addColumn<QString>("why");
        QTest::newRow("other windows open") << "Tallybrook3.2/bob/" << "old secret" << 2 << kCloseOtherWindows;
        QTest::newRow("no file there") << "Tallybrook3.1/bob/" << "old secret" << 1 << kSourceNotFound;
        QTest::newRow("another user's folder") << "Tallybrook3.2/alice/" << "old secret" << 1 << kAnotherUsersDatabase;
        QTest::newRow("a wrong password") << "Tallybrook3.2/bob/" << "not it" << 1 << "does not open with your password";
    }
    void previousVersionRefusals() {
        QFETCH(QString, folder);
        QFETCH(QString, password);
        QFETCH(int, openWindows);
        QFETCH(QString, why);
        tbtest::SignedOnUser f;
        // A 3.1 folder for bob with no file in it, for the "no file there" row.
        QDir().mkpath(f.dir.path() + "/Tallybrook3.1/bob");
        for (const char* user : {"bob", "alice"}) {
            QDir().mkpath(f.dir.path() + "/Tallybrook3.2/" + user);
            TestDb::createUserDb(f.dir.path() + "/Tallybrook3.2/" + user + "/Tallybrook.mdb", CipherKey::passphrase("old secret"));
        }
        SetOptions options{f.state};
        PreviousVersion rules(f.state, f.ask, options);
        DirectRunner runner;
        f.ask.answers = {true};
        const QByteArray before = bytesOf(f.state.databasePath());
        // All four rows answer the caution Yes, so the refusal comes from the rules and not from
        // the user.
        const Outcome o = rules.ok(f.dir.path() + "/" + folder, password, openWindows, runner);
        QVERIFY(!o.ok);
        QVERIFY2(o.message.contains(why), qPrintable(o.message));
        QCOMPARE(bytesOf(f.state.databasePath()), before);
        QVERIFY(temporaries(f.state.userFolder()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstBackupRestore)
#include "tst_backuprestore.moc"
