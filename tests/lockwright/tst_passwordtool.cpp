// Lockwright: reading its path, checking the fields, and adding, changing or removing a file's password.
#include "ScriptedAsker.h"
#include "lockwright/PasswordTool.h"
#include "storage/Database.h"
#include "storage/DatabaseLock.h"
#include "storage/DbError.h"
#include "storage/Schema.h"

#include <QtTest>

using namespace tb;

namespace {
// Creates the file with a passphrase, or with no key when `pw` is empty, builds the user schema
// and adds exactly one user, 'bob'. `opens` later counts on that one row. The path is returned so
// a call can be written inline.
QString makeDb(const QString& path, const QString& pw) {
    Database db = Database::open(path, pw.isEmpty() ? CipherKey::none() : CipherKey::passphrase(pw),
                                 Database::Mode::Create);
    Schema::create(db, Schema::Store::UserDb);
    db.run("INSERT INTO Users (UserName) VALUES ('bob')");
    return path;
}
// True only when the file opens read-only with that key and still holds exactly one user. A
// DbError, such as one from a wrong key, becomes false, so one helper proves both which password
// the file takes and that its data survived.
bool opens(const QString& path, const QString& pw) {
    try {
        Database db = Database::open(path, pw.isEmpty() ? CipherKey::none() : CipherKey::passphrase(pw),
                                     Database::Mode::ReadOnly);
        return db.scalar("SELECT count(*) FROM Users").toInt() == 1;
    } catch (const DbError&) {
        return false;
    }
}
// The whole file as bytes, compared before and after a refused change to prove nothing was
// written. The result of `open` is not checked, so a file that cannot be read compares as empty.
QByteArray bytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
}  // namespace

class TstPasswordTool : public QObject {
    Q_OBJECT
private slots:
    // Rows show how the path is rebuilt from the arguments. They are joined with single blanks,
    // runs of blanks collapse to one, surrounding quotes are stripped, and only the first six
    // words are kept ("a b c d e f g" gives "a b c d e f").
    void pathFromArguments_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QString>("path");
        QTest::newRow("none") << QStringList{} << "";
        QTest::newRow("plain") << QStringList{"/data/bob/Tallybrook.mdb"} << "/data/bob/Tallybrook.mdb";
        QTest::newRow("two single blanks") << QStringList{"/data/Mary Ann Lee/Tallybrook.mdb"}
                                           << "/data/Mary Ann Lee/Tallybrook.mdb";
        QTest::newRow("split by a shell") << QStringList{"/data/Mary", "Ann/Tallybrook.mdb"}
                                          << "/data/Mary Ann/Tallybrook.mdb";
        QTest::newRow("runs of blanks become one") << QStringList{"/a  b/x.mdb"} << "/a b/x.mdb";
        QTest::newRow("seventh word lost") << QStringList{"a b c d e f g"} << "a b c d e f";
        QTest::newRow("quoted") << QStringList{"\"/a b/x.mdb\""} << "/a b/x.mdb";
    }
    void pathFromArguments() {
        QFETCH(QStringList, args);
        QFETCH(QString, path);
        QCOMPARE(PasswordTool::pathFromArguments(args), path);
    }

    // "DB" and "MISSING" in the path column stand for paths that are built in the test body,
    // because the temporary directory exists only there.
    void validation_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("newPw");
        QTest::addColumn<QString>("conf");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank path") << " " << "a" << "b" << "b"
                                    << "You must Select a Valid Access File to Add, Change or Delete Password Security" << "Text1";
        QTest::newRow("missing file") << "MISSING" << "a" << "b" << "b" << "Access Database File Does not Exist." << "Text1";
        // Passwords made only of blanks count as blank here, and this check is reached before the
        // confirmation is compared (new " " against confirmation ""), so the both-blank message
        // wins.
        QTest::newRow("both blank") << "DB" << " " << " " << ""
                                    << "You must Enter New Password to Add Security when there is No Old Password Or "
                                       "Blank the New Password to Remove Password Security. "
                                    << "Text4";
        QTest::newRow("differ") << "DB" << "a" << "b" << "c"
                                << "Both the New Password and Confirm New Password must be the same." << "Text5";
    }
    // Each row must fail before anything is asked or written: no question is shown, and the file
    // made with password "a" still opens with it.
    void validation() {
        QFETCH(QString, path);
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, conf);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QTemporaryDir dir;
        const QString db = makeDb(dir.path() + "/db.mdb", "a");
        // Replaces the placeholders with the real file, or with a path inside the directory that
        // was never created.
        if (path == "DB") path = db;
        if (path == "MISSING") path = dir.path() + "/none.mdb";
        ScriptedAsker ask;
        const auto r = PasswordTool::change(path, oldPw, newPw, conf, ask);
        QVERIFY(!r.ok);
        QVERIFY(ask.shown.isEmpty());
        QCOMPARE(r.message, message);
        QCOMPARE(r.focus, focus);
        QVERIFY(opens(db, "a"));
    }

    // One file goes through add (no password to "one"), change ("one" to "two") and remove. The
    // name has a blank in it, so the path is carried through as given.
    void addChangeRemove() {
        QTemporaryDir dir;
        const QString db = makeDb(dir.path() + "/x y.mdb", "");
        ScriptedAsker ask;
        auto r = PasswordTool::change(db, "", "one", "one", ask);  // add
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.message, "Password Security Changed for - " + db + " .");
        QVERIFY(opens(db, "one"));
        QVERIFY(!opens(db, ""));
        r = PasswordTool::change(db, "one", "two", "two", ask);  // change
        QVERIFY(r.ok);
        QVERIFY(opens(db, "two"));
        QVERIFY(!opens(db, "one"));
        QVERIFY(ask.shown.isEmpty());  // adding and changing ask nothing
        // Removal asks for confirmation, so one Yes answer is queued. Without it the removal would
        // be refused.
        ask.answers = {true};
        r = PasswordTool::change(db, "two", "", "", ask);  // remove
        QVERIFY(r.ok);
        QVERIFY(opens(db, ""));
        // No leftovers; the lock file stays for the next holder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"x y.mdb", "x y.mdb.lock"}));
    }

    // A blank at either end belongs to the password: the file takes it and asks for it.
    void passwordsAsTyped_data() {
        // Each row pairs a password that has a blank at one end with the same text trimmed, which
        // must not open the file.
        QTest::addColumn<QString>("pw");
        QTest::addColumn<QString>("withoutBlanks");
        QTest::newRow("leading blank") << " two" << "two";
        QTest::newRow("trailing blank") << "two " << "two";
    }
    void passwordsAsTyped() {
        QFETCH(QString, pw);
        QFETCH(QString, withoutBlanks);
        QTemporaryDir dir;
        const QString db = makeDb(dir.path() + "/db.mdb", "one");
        ScriptedAsker ask;
        QVERIFY(PasswordTool::change(db, "one", pw, pw, ask).ok);
        QVERIFY(opens(db, pw));
        QVERIFY(!opens(db, withoutBlanks));
        // Confirmation must match as typed, and the old password is asked for as typed.
        QCOMPARE(PasswordTool::change(db, pw, "three", "three ", ask).message,
                 QString("Both the New Password and Confirm New Password must be the same."));
        // The trimmed old password is refused, so the file keeps the password exactly as typed.
        QVERIFY(!PasswordTool::change(db, withoutBlanks, "three", "three", ask).ok);
        QVERIFY(PasswordTool::change(db, pw, "three", "three", ask).ok);
        QVERIFY(opens(db, "three"));
    }

    // While the program has a user signed on to the file, the file is not replaced under it.
    void refusedWhileTheProgramHasTheFile() {
        // The lock taken with `shareFile` stands for a signed-on user. While it is Held, change
        // must refuse and leave every byte of the file as it was.
        QTemporaryDir dir;
        const QString db = makeDb(dir.path() + "/db.mdb", "one");
        DatabaseLock program;
        QCOMPARE(program.shareFile(db), DatabaseLock::Result::Held);
        const QByteArray before = bytes(db);
        ScriptedAsker ask;
        const auto r = PasswordTool::change(db, "one", "two", "two", ask);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QString("The database is in use by Tallybrook. Sign off first."));
        QCOMPARE(bytes(db), before);
        // Once the lock is released, the same request succeeds, so the refusal came from the lock
        // alone.
        program.release();  // signed off
        QVERIFY(PasswordTool::change(db, "one", "two", "two", ask).ok);
        QVERIFY(opens(db, "two"));
    }

    // Removing the password leaves the file open to anyone who can reach it: the user is asked first,
    // and only once the old password has proven itself.
    void removingAsksFirst_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Yes removes the password") << true;
        QTest::newRow("No changes nothing") << false;
    }
    // The question is shown exactly once with the exact text, whatever the answer. Yes gives the
    // usual success message. No gives ok false, no message, focus on Text4 and an unchanged file.
    void removingAsksFirst() {
        QFETCH(bool, answer);
        QTemporaryDir dir;
        const QString db = makeDb(dir.path() + "/db.mdb", "one");
        const QByteArray before = bytes(db);
        ScriptedAsker ask;
        ask.answers = {answer};
        const auto r = PasswordTool::change(db, "one", "", "", ask);
        QCOMPARE(ask.shown, QStringList{PasswordTool::removeQuestion(db)});
        QCOMPARE(PasswordTool::removeQuestion(db),
                 "Without a Password anyone who can reach this file can read it. Do You want to Remove the "
                 "Password Security from - " + db + " ?");
        QCOMPARE(r.ok, answer);
        if (answer) {
            QCOMPARE(r.message, "Password Security Changed for - " + db + " .");
            QVERIFY(opens(db, ""));
        } else {
            QVERIFY(r.message.isEmpty());  // the user said No: nothing to tell him
            QCOMPARE(r.focus, QString("Text4"));
            QCOMPARE(bytes(db), before);
            QVERIFY(opens(db, "one"));
        }
        // Either way, no temporary or backup file is left beside the database and its lock.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"db.mdb", "db.mdb.lock"}));
    }

    // The old password is checked before the removal question, so a wrong one fails with focus
    // Text3 even though Yes was queued.
    void removingWithAWrongOldPasswordAsksNothing() {
        QTemporaryDir dir;
        const QString db = makeDb(dir.path() + "/db.mdb", "one");
        ScriptedAsker ask;
        ask.answers = {true};
        const auto r = PasswordTool::change(db, "two", "", "", ask);
        QVERIFY(ask.shown.isEmpty());
        QCOMPARE(r.message, QString("Error      -      The Old Password is not right for this file ."));
        QCOMPARE(r.focus, QString("Text3"));
        QVERIFY(opens(db, "one"));
    }

    // Each failure says in words what went wrong and which field to correct; the engine's own text
    // ("file is not a database" for a wrong password) never reaches the user.
    void failuresLeaveTheFileUntouched_data() {
        // The kinds of file built in the test body: "protected", "damaged" and "busy" are made
        // with password "right", "plain" has none, and "text" and "short" are files of 'z' bytes.
        // The focus names the field to correct: Text3 for the old password and Text1 for the path.
        // A busy file names no field.
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("oldPw");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        const auto error = [](const QString& cause) { return "Error      -      " + cause + " ."; };
        QTest::newRow("wrong old password") << "protected" << "nope" << error("The Old Password is not right for this file")
                                            << "Text3";
        QTest::newRow("old password left blank")
            << "protected" << "" << error("This file is protected by a Password: enter it as the Old Password") << "Text3";
        QTest::newRow("old password for a file without one")
            << "plain" << "right" << error("This file has no Password: leave the Old Password blank") << "Text3";
        QTest::newRow("a page of text") << "text" << "right" << error("This file is not a Tallybrook database") << "Text1";
        QTest::newRow("a short text, old blank") << "short" << "" << error("This file is not a Tallybrook database") << "Text1";
        QTest::newRow("damaged") << "damaged" << "right" << error("This file is damaged: restore it from a backup")
                                 << "Text1";
        QTest::newRow("in use")
            << "busy" << "right" << error("Another program is writing to this file: close it there and try again") << "";
    }
    // Every row must fail without asking anything, with the file's bytes unchanged and no extra
    // file left behind.
    void failuresLeaveTheFileUntouched() {
        QFETCH(QString, kind);
        QFETCH(QString, oldPw);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QTemporaryDir dir;
        QString path = dir.path() + "/db.mdb";
        if (kind == "text" || kind == "short") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            // 4096 bytes for "text" and 300 for "short". Neither is a database of any size, and
            // "short" also has a blank old password.
            f.write(QByteArray(kind == "text" ? 4096 : 300, 'z'));
        } else {
            makeDb(path, kind == "plain" ? "" : "right");
        }
        if (kind == "damaged") {
            // Cut inside a page: every encrypted file is written page by page.
            QVERIFY(QFile::resize(path, QFileInfo(path).size() - 700));
        }
        // For "busy", a second connection opens a write transaction and leaves an uncommitted
        // insert, so the tool meets a file another writer holds.
        std::optional<Database> holder;
        if (kind == "busy") {
            holder = Database::open(path, CipherKey::passphrase("right"));
            holder->exec("BEGIN IMMEDIATE");
            holder->run("INSERT INTO Users (UserName) VALUES ('writer')");
        }
        const QByteArray before = bytes(path);
        ScriptedAsker ask;
        const auto r = PasswordTool::change(path, oldPw, "new", "new", ask);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QCOMPARE(r.focus, focus);
        QVERIFY(ask.shown.isEmpty());
        QCOMPARE(bytes(path), before);
        // One file more is allowed for "busy": the one that goes with the holder's open write
        // transaction.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), kind == "busy" ? 3 : 2);  // journal and lock only
    }
};

QTEST_GUILESS_MAIN(TstPasswordTool)
#include "tst_passwordtool.moc"
