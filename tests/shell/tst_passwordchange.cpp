// Changing the password from User Maintenance while the program runs: Lockwright gets the file to itself,
// and the user is signed on again with whatever password the file then opens with.
#include "ScriptedAsker.h"
#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/shell/Launcher.h"
#include "core/shell/NewUser.h"
#include "core/shell/PasswordHash.h"
#include "core/shell/UserMain.h"
#include "core/utilities/SetOptions.h"
#include "lockwright/PasswordTool.h"
#include "storage/DatabaseLock.h"
#include "storage/DbError.h"

#include <QtTest>

using namespace tb;

namespace {

// Stands in for the operating system starting Lockwright: records what was started and whether the file
// was free for it at that moment; the test then plays the user in Lockwright and ends it.
struct FakeLockwright final : Launcher {
    bool canStart = true;
    QString program;
    QStringList arguments;
    bool fileWasFree = false;
    std::function<void()> finished;
    bool startDetached(const QString&, const QStringList&) override { return false; }
    bool start(const QString& p, const QStringList& args, std::function<void()> done) override {
        if (!canStart) return false;
        program = p;
        arguments = args;
        DatabaseLock alone;
        fileWasFree = alone.takeFile(args.value(0)) == DatabaseLock::Result::Held;
        finished = std::move(done);
        return true;
    }
    // The user in Lockwright's window, then Cancel. He is asked nothing: he changes the password, never
    // removes it.
    ScriptedAsker ask;
    PasswordTool::Result type(const QString& oldPw, const QString& newPw) {
        return PasswordTool::change(arguments.value(0), oldPw, newPw, newPw, ask);
    }
    void end() {
        QVERIFY(finished);
        auto f = std::move(finished);
        f();
    }
};

struct Session {
    QTemporaryDir dir;
    AppState state{dir.path()};
    ScriptedAsker ask;
    SetOptions options{state};
    FakeLockwright lockwright;
    UserMain users{state, ask, lockwright};
    std::optional<Database> bankWindow;  // another window's connection
    std::optional<Outcome> ended;

    explicit Session(const QString& password) {
        NewUser creator(state, ask, options);
        if (!creator.ok("bob", password, password).ok) qFatal("user not created");
        ask.shown.clear();
        bankWindow = connectUserDatabase(state);
        users.closeOtherWindows = [this] {
            bankWindow.reset();
            return true;
        };
    }
    QString path() const { return state.databasePath(); }
    // Types the new password in User Maintenance, posts, answers Yes, and starts the change.
    Outcome askFor(const QString& newPassword) {
        users.open();
        if (!users.cursor()) qFatal("User Maintenance did not open");
        ask.answers = {true};
        users.setField(UserMain::kNewPassword, newPassword);
        users.setField("UserDesc", "Bob's books");
        if (!users.save().ok) qFatal("save refused");
        return users.changePassword([this](const Outcome& o) { ended = o; });
    }
    QString storedHash(const QString& password) {
        Database db = Database::open(path(), CipherKey::passphrase(password), Database::Mode::ReadOnly);
        return db.scalar("SELECT UserPassword FROM Users WHERE UserName = 'bob'").toString();
    }
    bool opens(const QString& password) {
        try {
            Database::open(path(), CipherKey::passphrase(password), Database::Mode::ReadOnly);
            return true;
        } catch (const DbError&) {
            return false;
        }
    }
    // A window opened now can read and save.
    bool windowWorks() {
        std::optional<Database> db = connectUserDatabase(state);
        if (!db) return false;
        try {
            db->run("INSERT INTO BankAccounts (BKUSER, BKACCNT) VALUES ('bob', ?)", {QString::number(qrand())});
            return true;
        } catch (const DbError&) {
            return false;
        }
    }
    static int qrand() { return int(QRandomGenerator::global()->bounded(1000000)); }
};

}  // namespace

class TstPasswordChange : public QObject {
    Q_OBJECT
private slots:
    // The passwords exactly as typed, blanks at either end included.
    void changedWhileWindowsAreOpen_data() {
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::newRow("plain") << "pw" << "new2";
        QTest::newRow("new with a leading blank") << "pw" << " new2";
        QTest::newRow("new with a trailing blank") << "pw" << "new2 ";
        QTest::newRow("old with a trailing blank") << "pw " << "new2";
    }
    void changedWhileWindowsAreOpen() {
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        Session s(oldPw);
        QVERIFY(s.bankWindow);
        const Outcome started = s.askFor(newPw);
        QVERIFY2(started.ok, qPrintable(started.message));
        QCOMPARE(s.ask.shown, QStringList{UserMain::changeQuestion(newPw)});
        QVERIFY(s.users.changingPassword());

        // Lockwright gets the path only, and the file to itself: no window, no connection, no lock.
        QCOMPARE(s.lockwright.program, s.dir.path() + "/lockwright");
        QCOMPARE(s.lockwright.arguments, QStringList{s.path()});
        QVERIFY(s.lockwright.fileWasFree);
        QVERIFY(!s.bankWindow);
        QVERIFY(!s.users.cursor());
        // Nothing of the new password is stored before the file has it.
        QVERIFY(verifyPassword(s.storedHash(oldPw), oldPw));
        s.users.open();
        QVERIFY(!s.users.cursor());

        const PasswordTool::Result r = s.lockwright.type(oldPw, newPw);
        QVERIFY2(r.ok, qPrintable(r.message));
        s.lockwright.end();

        QVERIFY(s.ended);
        QCOMPARE(s.ended->message, kPasswordChanged);
        QVERIFY(!s.users.changingPassword());
        QCOMPARE(s.state.PASSWORD, newPw);
        QVERIFY(s.opens(newPw));
        QVERIFY(!s.opens(oldPw));
        const QString hash = s.storedHash(newPw);
        QVERIFY(verifyPassword(hash, newPw));
        QVERIFY(!verifyPassword(hash, oldPw));
        QVERIFY(s.users.cursor());
        QCOMPARE(s.users.cursor()->text("UserDesc"), QString("Bob's books"));
        QVERIFY(s.windowWorks());
        // Signed on again: Lockwright started by hand is refused.
        const PasswordTool::Result again = s.lockwright.type(newPw, "other");
        QVERIFY(!again.ok);
        QCOMPARE(again.message, QString("The database is in use by Tallybrook. Sign off first."));
        QVERIFY(s.opens(newPw));
    }

    // What the user did in Lockwright decides the password the program signs on with.
    void lockwrightEndsOtherwise_data() {
        QTest::addColumn<QString>("typedInLockwright");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("signedOnWith");
        QTest::newRow("cancelled") << "" << kPasswordUnchanged << "pw";
        QTest::newRow("another password") << "third" << kPasswordLost << "pw";
    }
    void lockwrightEndsOtherwise() {
        QFETCH(QString, typedInLockwright);
        QFETCH(QString, message);
        QFETCH(QString, signedOnWith);
        Session s("pw");
        QVERIFY(s.askFor("new2").ok);
        if (!typedInLockwright.isEmpty()) QVERIFY(s.lockwright.type("pw", typedInLockwright).ok);
        s.lockwright.end();
        QVERIFY(s.ended);
        QCOMPARE(s.ended->message, message);
        QVERIFY(!s.ended->ok);
        QCOMPARE(s.state.PASSWORD, signedOnWith);
        const bool stillSignedOn = typedInLockwright.isEmpty();
        QCOMPARE(s.windowWorks(), stillSignedOn);
        QCOMPARE(bool(s.users.cursor()), stillSignedOn);
        const QString filePw = stillSignedOn ? QString("pw") : typedInLockwright;
        QVERIFY(verifyPassword(s.storedHash(filePw), "pw"));  // the hash of a password the file does not have is never stored
    }

    // Nothing starts, nothing changes, and the user works on with his old password.
    void refusedBeforeLockwright_data() {
        QTest::addColumn<QString>("why");
        QTest::newRow("a window stays open") << "window";
        QTest::newRow("a connection left open") << "connection";
        QTest::newRow("Lockwright cannot be started") << "missing";
    }
    void refusedBeforeLockwright() {
        QFETCH(QString, why);
        Session s("pw");
        if (why == "window") s.users.closeOtherWindows = [] { return false; };
        if (why == "connection") s.users.closeOtherWindows = [] { return true; };
        if (why == "missing") s.lockwright.canStart = false;
        const Outcome o = s.askFor("new2");
        QVERIFY(!o.ok);
        QCOMPARE(o.message, why == "missing" ? passwordToolMissing(s.dir.path() + "/lockwright") : kPasswordWindowsOpen);
        QVERIFY(!s.users.changingPassword());
        QVERIFY(!s.users.passwordChangeAsked());
        QVERIFY(!s.lockwright.finished);
        QCOMPARE(s.state.PASSWORD, QString("pw"));
        QVERIFY(verifyPassword(s.storedHash("pw"), "pw"));
        QVERIFY(s.users.cursor());
        QVERIFY(s.windowWorks());
        if (s.bankWindow) s.bankWindow->run("INSERT INTO BankAccounts (BKUSER, BKACCNT) VALUES ('bob', 'kept')");
    }

    // Real processes: one that cannot start is reported, one that ends is followed to its end, and none
    // keeps the program's share of the lock (a calculator left running must not hold the file).
    void startedProgramsDoNotKeepTheFile() {
        QTemporaryDir dir;
        const QString db = dir.filePath("Tallybrook.mdb");
        ProcessLauncher launcher;
        bool called = false;
        QVERIFY(!launcher.start(dir.filePath("lockwright"), {db}, [&] { called = true; }));
        DatabaseLock program;
        QCOMPARE(program.shareFile(db), DatabaseLock::Result::Held);
        const QString sleeper = QStandardPaths::findExecutable("sleep");
        if (sleeper.isEmpty()) QSKIP("no sleep program");
        bool ended = false;
        QVERIFY(launcher.start(sleeper, {"2"}, [&] { ended = true; }));
        program.release();
        DatabaseLock tool;
        QCOMPARE(tool.takeFile(db), DatabaseLock::Result::Held);
        QTRY_VERIFY_WITH_TIMEOUT(ended, 30000);
        QVERIFY(!called);
        // Another process cannot have the file alone while the program shares it.
        tool.release();
        QCOMPARE(program.shareFile(db), DatabaseLock::Result::Held);
        const QString flock = QStandardPaths::findExecutable("flock");
        if (flock.isEmpty()) QSKIP("no flock program");
        QCOMPARE(QProcess::execute(flock, {"-n", "-x", DatabaseLock::lockPathFor(db), "true"}), 1);
        program.release();
        QCOMPARE(QProcess::execute(flock, {"-n", "-x", DatabaseLock::lockPathFor(db), "true"}), 0);
    }

    // The shared file has no password of its own: the row's hash is the password and counts at once.
    void sharedFileChangesAtOnce() {
        QTemporaryDir dir;
        AppState state(dir.path(), Profile::SharedFile);
        ScriptedAsker ask;
        SetOptions options{state};
        FakeLockwright lockwright;
        QVERIFY(NewUser(state, ask, options).ok("ann", "", "").ok);
        UserMain users(state, ask, lockwright);
        QVERIFY(users.open().ok);
        QVERIFY(users.cursor());
        ask.answers = {true};
        users.setField(UserMain::kNewPassword, " sh ");
        QVERIFY(users.save().ok);
        QVERIFY(verifyPassword(users.cursor()->text("UserPassword"), " sh "));
        QVERIFY(users.changePassword({}).ok);
        QCOMPARE(state.PASSWORD, QString(" sh "));
        QVERIFY(lockwright.arguments.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstPasswordChange)
#include "tst_passwordchange.moc"
