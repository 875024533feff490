// Signing on: the dialog's rules and the sign-on loop with its messages.
#include "ScriptedAsker.h"
#include "core/contacts/ContactFile.h"
#include "core/contacts/ContactFileKey.h"
#include "core/shell/AppState.h"
#include "core/shell/DBLogin.h"
#include "core/shell/NewUser.h"
#include "core/shell/PageCheck.h"
#include "core/shell/PasswordHash.h"
#include "core/shell/SignOn.h"
#include "core/utilities/SetOptions.h"
#include "storage/DatabaseLock.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"

#include <QtTest>
#include <deque>
#include <functional>

using namespace tb;

namespace {

// Plays the user at the dialogs: each entry is what the user does when the sign-on dialog shows.
struct ScriptedWindows final : SignOnWindows {
    AppState& state;
    DBLogin login{state};
    std::deque<std::function<void()>> dialogTurns;
    std::function<void()> newUserTurn = [] {};
    int dialogShown = 0, newUserShown = 0, userFocus = 0;
    bool menusEnabled = false;
    explicit ScriptedWindows(AppState& s) : state(s) {}
    void showSignOnDialog() override {
        ++dialogShown;
        login.activate(state.USER_ID);
        if (dialogTurns.empty()) {
            login.cancel();
            return;
        }
        auto turn = dialogTurns.front();
        dialogTurns.pop_front();
        turn();
    }
    void showNewUserModal() override {
        ++newUserShown;
        state.CANCEL_FLG = true;  // Create New User counts as cancelled until a user is made
        newUserTurn();
    }
    void focusUserIdField() override { ++userFocus; }
    void EnableMenus() override { menusEnabled = true; }
    void DisableMenus() override { menusEnabled = false; }
    void typeAndOk(const QString& id, const QString& pw) {
        dialogTurns.push_back([this, id, pw] { QVERIFY(login.ok(id, pw).ok); });
    }
    void cancel() {
        dialogTurns.push_back([this] { login.cancel(); });
    }
};

void makeUser(const QString& root, const QString& id, const QString& pw, bool withRow = true) {
    QDir().mkpath(root + "/" + id);
    Database db = Database::open(root + "/" + id + "/Tallybrook.mdb", CipherKey::passphrase(pw), Database::Mode::Create);
    Schema::create(db, Schema::Store::UserDb);
    if (withRow) db.run("INSERT INTO Users (UserName, UserPassword) VALUES (?, ?)", {id, "x"});
}

// "bob" signed on with "pw" through the sign-on loop, as the program does it.
struct BobSignedOn {
    AppState state;
    ScriptedAsker ask;
    ScriptedWindows windows{state};
    bool signedOn = false;
    explicit BobSignedOn(const QString& root) : state(root) {
        windows.typeAndOk("bob", "pw");
        SignOn signOn(state, ask);
        signedOn = signOn.SignOnUser(windows);
    }
};

// A user "bob" (password "pw") whose file holds rows enough that its last pages hold nothing the sign-on
// reads, then damaged: "half" cut to half its pages, "partial" cut inside a page, "short" shorter than one
// page, "first" a byte of the first page changed, "last" a byte of a late page changed, "" left sound.
void makeDamagedUser(const QString& root, const QString& damage) {
    makeUser(root, "bob", "pw");
    const QString path = root + "/bob/Tallybrook.mdb";
    {
        Database db = Database::open(path, CipherKey::passphrase("pw"));
        db.exec("BEGIN");
        for (int i = 0; i < 300; ++i) db.run("INSERT INTO PayerPayee (PYUSER, PYPAYNAME) VALUES (?, ?)", {"bob", QString(120, 'p')});
        db.exec("COMMIT");
    }
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadWrite));
    QByteArray bytes = f.readAll();
    const qint64 pages = bytes.size() / 4096;
    QVERIFY(pages > 10);
    if (damage == "half") bytes.truncate(pages / 2 * 4096);
    if (damage == "partial") bytes.truncate(pages / 2 * 4096 + 700);
    if (damage == "short") bytes.truncate(3000);
    if (damage == "first") bytes[2000] = char(bytes[2000] ^ 0x40);
    if (damage == "last") bytes[bytes.size() - 3000] = char(bytes[bytes.size() - 3000] ^ 0x40);
    QVERIFY(f.resize(0) && f.seek(0) && f.write(bytes) == bytes.size());
}

}  // namespace

class TstSignOn : public QObject {
    Q_OBJECT
private slots:
    void dialogRules() {
        QTemporaryDir dir;
        AppState s(dir.path());
        s.PASSWORD = "kept";
        DBLogin d(s);
        s.CANCEL_FLG = true;
        const auto a = d.activate("  ");
        QCOMPARE(a.password, QString("kept"));
        QVERIFY(!a.focusPassword);
        QVERIFY(!s.CANCEL_FLG);
        QVERIFY(d.activate("bob").focusPassword);

        const Outcome blank = d.ok("   ", "pw");
        QVERIFY(!blank.ok);
        QCOMPARE(blank.message, QString("User Name cannot be Blank"));
        QCOMPARE(blank.focus, QString("UserID"));
        QVERIFY(d.ok(" bob ", " pw").ok);
        QCOMPARE(s.USER_ID, QString(" bob "));  // as typed
        QCOMPARE(s.PASSWORD, QString(" pw"));

        s.FRMENUSR_FLG = true;  // opened from Select Another User: Cancel keeps the user
        d.cancel();
        QVERIFY(!s.CANCEL_FLG);
        QVERIFY(!s.FRMENUSR_FLG);
        d.cancel();
        QVERIFY(s.CANCEL_FLG);
    }

    void signsOnAfterMistakes() {
        QTemporaryDir dir;
        makeUser(dir.path(), "bob", "pw");
        AppState s(dir.path());
        ScriptedAsker ask;
        ScriptedWindows w(s);
        QSignalSpy status(&s, &AppState::signOnStatus);
        w.typeAndOk("nobody", "pw");   // no such user
        w.typeAndOk("bob", "wrong");   // wrong password, three times
        w.typeAndOk("bob", "wrong");
        w.typeAndOk("bob", "wrong");
        w.typeAndOk("../bob", "pw");   // would leave the data folder
        w.typeAndOk("bob", "pw");
        SignOn signOn(s, ask);
        QVERIFY(signOn.SignOnUser(w));
        QCOMPARE(w.dialogShown, 6);
        QVERIFY(w.menusEnabled);
        QCOMPARE(ask.shown.size(), 2);
        QCOMPARE(ask.shown[0], QString(" User Name or ID Invalid. Please Try Another User Name or Create a New User."));
        QVERIFY(ask.shown[1].contains("User ID cannot contain"));
        QCOMPARE(w.userFocus, 2);
        int invalid = 0;
        for (const auto& args : status)
            if (args[0].toString() == "InValid Password or User Name!") ++invalid;
        QCOMPARE(invalid, 3);
        QVERIFY(!QFileInfo::exists(dir.path() + "/nobody"));  // nothing created for a wrong ID
    }

    // A damaged file opened with the right password says that the file is damaged; the same file with a
    // wrong password still says the password is wrong when nothing of the file proves otherwise. A page
    // damaged deeper than the sign-on reads is found by the whole-file check afterwards (below).
    void damagedFileIsNotAWrongPassword_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("status");
        const QString damaged = "The database file is damaged. Restore it from a backup.";
        const QString invalid = "InValid Password or User Name!";
        QTest::newRow("cut to half") << "half" << "pw" << damaged;
        QTest::newRow("cut inside a page") << "partial" << "pw" << damaged;
        QTest::newRow("shorter than a page") << "short" << "pw" << damaged;
        QTest::newRow("first page") << "first" << "pw" << damaged;
        QTest::newRow("cut to half, wrong password") << "half" << "wrong" << invalid;
        QTest::newRow("a page of rows, wrong password") << "last" << "wrong" << invalid;
    }
    void damagedFileIsNotAWrongPassword() {
        QFETCH(QString, damage);
        QFETCH(QString, password);
        QFETCH(QString, status);
        QTemporaryDir dir;
        makeDamagedUser(dir.path(), damage);

        AppState s(dir.path());
        ScriptedAsker ask;
        ScriptedWindows w(s);
        QSignalSpy statusSpy(&s, &AppState::signOnStatus);
        w.typeAndOk("bob", password);
        SignOn signOn(s, ask);
        QVERIFY(!signOn.SignOnUser(w));
        QCOMPARE(w.dialogShown, 2);  // asked again, then cancelled
        QStringList texts;
        for (const auto& args : statusSpy)
            if (!args[0].toString().isEmpty()) texts << args[0].toString();
        QCOMPARE(texts, QStringList{status});
        QVERIFY(ask.shown.isEmpty());
    }

    // The whole-file check runs after the sign-on, on its own thread: a page damaged where the sign-on
    // does not read lets the user in and is told once found; a sound file tells so.
    void wholeFileCheckFindsADamagedPageAfterSignOn_data() {
        QTest::addColumn<QString>("damage");
        QTest::addColumn<int>("result");
        QTest::newRow("a page of rows") << "last" << int(PageCheck::Result::Damaged);
        QTest::newRow("sound") << "" << int(PageCheck::Result::Sound);
    }
    void wholeFileCheckFindsADamagedPageAfterSignOn() {
        QFETCH(QString, damage);
        QFETCH(int, result);
        QTemporaryDir dir;
        makeDamagedUser(dir.path(), damage);
        BobSignedOn bob(dir.path());
        QVERIFY(bob.signedOn);
        std::vector<PageCheck::Result> told;
        PageCheck check(bob.state, [&told](PageCheck::Result r) { told.push_back(r); });
        QTRY_COMPARE(told.size(), size_t(1));
        QCOMPARE(int(told[0]), result);
    }

    // Letting the database go (signing off, a password change) stops the check: nothing is told after it
    // and the file is free for a tool that needs it alone.
    void lettingTheDatabaseGoStopsTheCheck() {
        QTemporaryDir dir;
        makeDamagedUser(dir.path(), "last");
        BobSignedOn bob(dir.path());
        QVERIFY(bob.signedOn);
        int told = 0;
        PageCheck check(bob.state, [&told](PageCheck::Result) { ++told; });
        bob.state.releaseDatabaseLock();
        DatabaseLock tool;
        QCOMPARE(tool.takeFile(bob.state.databasePath()), DatabaseLock::Result::Held);
        QTest::qWait(50);
        QCOMPARE(told, 0);
    }

    // IDs a new user can no longer take still sign on the users an earlier version created with them.
    void existingUsersWithRefusedIdsSignOn_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("blank before") << " bob";
        QTest::newRow("no-break space after") << QString("bob") + QChar(0x00A0);
        QTest::newRow("program folder") << "Help";
    }
    void existingUsersWithRefusedIdsSignOn() {
        QFETCH(QString, id);
        QTemporaryDir dir;
        makeUser(dir.path(), id, "pw");
        AppState s(dir.path());
        ScriptedAsker ask;
        ScriptedWindows w(s);
        w.typeAndOk(id, "pw");
        SignOn signOn(s, ask);
        QVERIFY(signOn.SignOnUser(w));
        QCOMPARE(s.USER_ID, id);
        QVERIFY(ask.shown.isEmpty());
    }

    // The contact file an earlier version left in plain text beside the encrypted database is encrypted
    // the first time its user signs on, with nothing lost.
    void plainContactFileIsEncryptedAtSignOn() {
        QTemporaryDir dir;
        makeUser(dir.path(), "bob", "pw");
        const QString path = dir.path() + "/bob/Addresses.cds";
        ContactFile::create(path);
        Database::open(path, CipherKey::none())
            .run("INSERT INTO Contacts (LastName, Phone1, Comments) VALUES (?, ?, ?)", {"Quonsett", "555-0199", "gate 4471"});
        AppState s(dir.path());
        ScriptedAsker ask;
        ScriptedWindows w(s);
        w.typeAndOk("bob", "pw");
        SignOn signOn(s, ask);
        QVERIFY(signOn.SignOnUser(w));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray bytes = f.readAll();
        for (const char* text : {"SQLite format", "Quonsett", "555-0199", "gate 4471"}) QVERIFY2(!bytes.contains(text), text);
        Database contacts = Database::open(path, ContactFileKey::forFile(s, path), Database::Mode::ReadOnly);
        QCOMPARE(contacts.scalar("SELECT Comments FROM Contacts WHERE LastName = ?", {"Quonsett"}).toString(), QString("gate 4471"));
    }

    void userWithoutRowIsNotSignedOn() {
        QTemporaryDir dir;
        makeUser(dir.path(), "bob", "pw", false);
        AppState s(dir.path());
        ScriptedAsker ask;
        ScriptedWindows w(s);
        w.typeAndOk("bob", "pw");
        SignOn signOn(s, ask);
        QVERIFY(!signOn.SignOnUser(w));
        QVERIFY(w.menusEnabled);  // the menus stay enabled
    }

    void cancelTwiceSignsOut() {
        QTemporaryDir dir;
        AppState s(dir.path());
        ScriptedAsker ask;
        ScriptedWindows w(s);
        w.cancel();
        SignOn signOn(s, ask);
        QVERIFY(!signOn.SignOnUser(w));
        QCOMPARE(w.newUserShown, 1);
        QVERIFY(!w.menusEnabled);
        QVERIFY(s.CANCEL_FLG);
    }

    void userCreatedFromCancelledSignOn() {
        QTemporaryDir dir;
        AppState s(dir.path());
        ScriptedAsker ask;
        ScriptedWindows w(s);
        w.cancel();
        w.newUserTurn = [&s] { s.CANCEL_FLG = false; };  // a user was made there
        SignOn signOn(s, ask);
        QVERIFY(!signOn.SignOnUser(w));  // false: Create New User signed him on itself
        QVERIFY(w.menusEnabled);
    }

    void olderDatabaseIsUpgradedWithABackup() {
        QTemporaryDir dir;
        makeUser(dir.path(), "bob", "pw");
        const QString path = dir.path() + "/bob/Tallybrook.mdb";
        {
            // As a file of the first version: without the date indexes, the file keys and the transfers.
            Database db = Database::open(path, CipherKey::passphrase("pw"));
            db.exec("DROP INDEX ix_Expenses_EXUSER_EXYRMNTH; DROP INDEX ix_Income_INUSER_INCKYRMNTH; DROP TABLE FileKeys; "
                    "DROP TABLE BankTransfers");
            db.setUserVersion(1);
            db.run("INSERT INTO Expenses (EXUSER, EXTRAN) VALUES ('bob', '         1')");
        }
        AppState s(dir.path());
        ScriptedAsker ask;
        ScriptedWindows w(s);
        w.typeAndOk("bob", "pw");
        SignOn signOn(s, ask);
        QVERIFY(signOn.SignOnUser(w));
        QVERIFY(ask.shown.isEmpty());
        Database db = Database::open(path, CipherKey::passphrase("pw"));
        QCOMPARE(db.userVersion(), Schema::version(Schema::Store::UserDb));
        QCOMPARE(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'ix_Expenses_EXUSER_EXYRMNTH'").toInt(), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'FileKeys'").toInt(), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM sqlite_master WHERE name = 'BankTransfers'").toInt(), 1);
        QCOMPARE(db.scalar("SELECT count(*) FROM Expenses").toInt(), 1);
        // The copy taken before the upgrade is the old file, still under the user's key.
        Database old = Database::open(path + ".v1.bak", CipherKey::passphrase("pw"), Database::Mode::ReadOnly);
        QCOMPARE(old.userVersion(), 1);
    }

    void newerDatabaseIsRefused() {
        QTemporaryDir dir;
        makeUser(dir.path(), "bob", "pw");
        {
            Database db = Database::open(dir.path() + "/bob/Tallybrook.mdb", CipherKey::passphrase("pw"));
            db.setUserVersion(99);
        }
        AppState s(dir.path());
        ScriptedAsker ask;
        ScriptedWindows w(s);
        w.typeAndOk("bob", "pw");
        SignOn signOn(s, ask);
        QVERIFY(!signOn.SignOnUser(w));  // then Cancel leads to Create New User
        QCOMPARE(ask.shown.size(), 1);
        QVERIFY(ask.shown[0].startsWith("    The database could not be brought up to date: "));
    }

    // A blank at either end belongs to the password.
    void passwordAsTyped_data() {
        QTest::addColumn<QString>("pw");
        QTest::newRow("leading blank") << " pw";
        QTest::newRow("trailing blank") << "pw ";
    }
    void passwordAsTyped() {
        QFETCH(QString, pw);
        QTemporaryDir dir;
        makeUser(dir.path(), "bob", pw);
        AppState s(dir.path());
        ScriptedAsker ask;
        ScriptedWindows w(s);
        QSignalSpy status(&s, &AppState::signOnStatus);
        w.typeAndOk("bob", pw.trimmed());
        w.typeAndOk("bob", pw);
        SignOn signOn(s, ask);
        QVERIFY(signOn.SignOnUser(w));
        QCOMPARE(w.dialogShown, 2);
        QCOMPARE(s.PASSWORD, pw);
        QCOMPARE(status.last()[0].toString(), QString("InValid Password or User Name!"));
    }

    // The shared file opens for everybody: the user's row proves the password.
    void sharedFileChecksThePassword_data() {
        QTest::addColumn<bool>("storedPlain");
        QTest::newRow("hash") << false;
        QTest::newRow("plain from an earlier version") << true;
    }
    void sharedFileChecksThePassword() {
        QFETCH(bool, storedPlain);
        QTemporaryDir dir;
        const QString file = dir.path() + "/Tallybrook.sdb";
        {
            Database db = Database::open(file, CipherKey::none(), Database::Mode::Create);
            Schema::create(db, Schema::Store::UserDb);
            db.run("INSERT INTO Users (UserName, UserPassword) VALUES (?, ?)",
                   {"bob", storedPlain ? QString("right") : hashPassword("right")});
            db.run("INSERT INTO Users (UserName, UserPassword) VALUES (?, ?)", {"ann", hashPassword("annpw")});
        }
        AppState s(dir.path(), Profile::SharedFile);
        ScriptedAsker ask;
        ScriptedWindows w(s);
        QSignalSpy status(&s, &AppState::signOnStatus);
        w.typeAndOk("bob", "wrong");
        w.typeAndOk("bob", "annpw");  // another user's password
        w.typeAndOk("bob", "right ");
        w.typeAndOk("bob", "right");
        SignOn signOn(s, ask);
        QVERIFY(signOn.SignOnUser(w));
        QCOMPARE(w.dialogShown, 4);
        QVERIFY(ask.shown.isEmpty());
        int invalid = 0;
        for (const auto& args : status)
            if (args[0].toString() == "InValid Password or User Name!") ++invalid;
        QCOMPARE(invalid, 3);
        // A plain password, once proven, is kept as its hash.
        Database db = Database::open(file, CipherKey::none(), Database::Mode::ReadOnly);
        const QString stored = db.scalar("SELECT UserPassword FROM Users WHERE UserName = 'bob'").toString();
        QVERIFY(isPasswordHash(stored));
        QVERIFY(verifyPassword(stored, "right"));
    }

    // In the shared file an ID proves itself by its row: an ID without one is refused like a wrong ID or
    // password, and leaves nothing behind for whoever creates that user later through Create New User.
    void sharedFileRefusesAnIdWithoutRow_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("password");
        QTest::addColumn<bool>("signedOn");
        QTest::newRow("unknown ID") << "carl" << "anything" << false;
        QTest::newRow("unknown ID, blank password") << "carl" << "" << false;
        QTest::newRow("known ID, wrong password") << "bob" << "wrong" << false;
        QTest::newRow("known ID, right password") << "bob" << "right" << true;
    }
    void sharedFileRefusesAnIdWithoutRow() {
        QFETCH(QString, id);
        QFETCH(QString, password);
        QFETCH(bool, signedOn);
        QTemporaryDir dir;
        const QString file = dir.path() + "/Tallybrook.sdb";
        {
            Database db = Database::open(file, CipherKey::none(), Database::Mode::Create);
            Schema::create(db, Schema::Store::UserDb);
            db.run("INSERT INTO Users (UserName, UserPassword) VALUES (?, ?)", {"bob", hashPassword("right")});
        }
        // Every row of every table, to see that a refused attempt wrote none.
        const auto rowCounts = [&file] {
            Database db = Database::open(file, CipherKey::none(), Database::Mode::ReadOnly);
            QStringList tables;
            Statement st = db.prepare("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name");
            while (st.step()) tables << st.text(0);
            QMap<QString, qint64> counts;
            for (const QString& t : tables)
                counts[t] = db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(t)).toLongLong();
            return counts;
        };
        const auto before = rowCounts();

        AppState s(dir.path(), Profile::SharedFile);
        ScriptedAsker ask;
        ScriptedWindows w(s);
        QSignalSpy status(&s, &AppState::signOnStatus);
        w.typeAndOk(id, password);
        SignOn signOn(s, ask);
        QCOMPARE(signOn.SignOnUser(w), signedOn);
        QVERIFY(ask.shown.isEmpty());
        QStringList texts;
        for (const auto& args : status)
            if (!args[0].toString().isEmpty()) texts << args[0].toString();
        if (signedOn) {
            QCOMPARE(w.dialogShown, 1);
            QVERIFY(texts.isEmpty());
            return;
        }
        // Asked again with the invalid-user text, then cancelled: on to Create New User.
        QCOMPARE(w.dialogShown, 2);
        QCOMPARE(texts, QStringList{"InValid Password or User Name!"});
        QCOMPARE(w.newUserShown, 1);
        QCOMPARE(rowCounts(), before);
        QVERIFY(!QFileInfo::exists(dir.path() + "/" + id));

        if (id != "carl") return;
        // Create New User makes the ID his own, with nothing in it but his Users row, and he signs on.
        SetOptions options(s);
        QVERIFY(NewUser(s, ask, options).ok("carl", "cpw", "cpw").ok);
        auto after = rowCounts();
        QCOMPARE(after["Users"], before["Users"] + 1);
        after["Users"] = before["Users"];
        QCOMPARE(after, before);
        AppState again(dir.path(), Profile::SharedFile);
        ScriptedWindows w2(again);
        w2.typeAndOk("carl", "cpw");
        SignOn signOnAgain(again, ask);
        QVERIFY(signOnAgain.SignOnUser(w2));
        QCOMPARE(w2.dialogShown, 1);
    }

    void quotedUserIdSignsOn() {
        QTemporaryDir dir;
        makeUser(dir.path(), "O'Brien", "pw");
        AppState s(dir.path());
        ScriptedAsker ask;
        ScriptedWindows w(s);
        w.typeAndOk("O'Brien", "pw");
        SignOn signOn(s, ask);
        QVERIFY(signOn.SignOnUser(w));
    }
};

QTEST_GUILESS_MAIN(TstSignOn)
#include "tst_signon.moc"
