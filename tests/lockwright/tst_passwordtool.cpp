// Lockwright: reading its path, checking the fields, and adding, changing or removing a file's password.
#include "lockwright/PasswordTool.h"
#include "storage/Database.h"
#include "storage/DatabaseLock.h"
#include "storage/DbError.h"
#include "storage/Schema.h"

#include <QtTest>

using namespace tb;

namespace {
QString makeDb(const QString& path, const QString& pw) {
    Database db = Database::open(path, pw.isEmpty() ? CipherKey::none() : CipherKey::passphrase(pw),
                                 Database::Mode::Create);
    Schema::create(db, Schema::Store::UserDb);
    db.run("INSERT INTO Users (UserName) VALUES ('bob')");
    return path;
}
bool opens(const QString& path, const QString& pw) {
    try {
        Database db = Database::open(path, pw.isEmpty() ? CipherKey::none() : CipherKey::passphrase(pw),
                                     Database::Mode::ReadOnly);
        return db.scalar("SELECT count(*) FROM Users").toInt() == 1;
    } catch (const DbError&) {
        return false;
    }
}
QByteArray bytes(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
}  // namespace

class TstPasswordTool : public QObject {
    Q_OBJECT
private slots:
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
        QTest::newRow("both blank") << "DB" << " " << " " << ""
                                    << "You must Enter New Password to Add Security when there is No Old Password Or "
                                       "Blank the New Password to Remove Password Security. "
                                    << "Text4";
        QTest::newRow("differ") << "DB" << "a" << "b" << "c"
                                << "Both the New Password and Confirm New Password must be the same." << "Text5";
    }
    void validation() {
        QFETCH(QString, path);
        QFETCH(QString, oldPw);
        QFETCH(QString, newPw);
        QFETCH(QString, conf);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QTemporaryDir dir;
        const QString db = makeDb(dir.path() + "/db.mdb", "a");
        if (path == "DB") path = db;
        if (path == "MISSING") path = dir.path() + "/none.mdb";
        const auto r = PasswordTool::change(path, oldPw, newPw, conf);
        QVERIFY(!r.ok);
        QCOMPARE(r.message, message);
        QCOMPARE(r.focus, focus);
        QVERIFY(opens(db, "a"));
    }

    void addChangeRemove() {
        QTemporaryDir dir;
        const QString db = makeDb(dir.path() + "/x y.mdb", "");
        auto r = PasswordTool::change(db, "", "one", "one");  // add
        QVERIFY2(r.ok, qPrintable(r.message));
        QCOMPARE(r.message, "Password Security Changed for - " + db + " .");
        QVERIFY(opens(db, "one"));
        QVERIFY(!opens(db, ""));
        r = PasswordTool::change(db, "one", "two", "two");  // change
        QVERIFY(r.ok);
        QVERIFY(opens(db, "two"));
        QVERIFY(!opens(db, "one"));
        r = PasswordTool::change(db, "two", "", "");  // remove
        QVERIFY(r.ok);
        QVERIFY(opens(db, ""));
        // No leftovers; the lock file stays for the next holder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), (QStringList{"x y.mdb", "x y.mdb.lock"}));
    }

    // A blank at either end belongs to the password: the file takes it and asks for it.
    void passwordsAsTyped_data() {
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
        QVERIFY(PasswordTool::change(db, "one", pw, pw).ok);
        QVERIFY(opens(db, pw));
        QVERIFY(!opens(db, withoutBlanks));
        // Confirmation must match as typed, and the old password is asked for as typed.
        QCOMPARE(PasswordTool::change(db, pw, "three", "three ").message,
                 QString("Both the New Password and Confirm New Password must be the same."));
        QVERIFY(!PasswordTool::change(db, withoutBlanks, "three", "three").ok);
        QVERIFY(PasswordTool::change(db, pw, "three", "three").ok);
        QVERIFY(opens(db, "three"));
    }

    // While the program has a user signed on to the file, the file is not replaced under it.
    void refusedWhileTheProgramHasTheFile() {
        QTemporaryDir dir;
        const QString db = makeDb(dir.path() + "/db.mdb", "one");
        DatabaseLock program;
        QCOMPARE(program.shareFile(db), DatabaseLock::Result::Held);
        const QByteArray before = bytes(db);
        const auto r = PasswordTool::change(db, "one", "two", "two");
        QVERIFY(!r.ok);
        QCOMPARE(r.message, QString("The database is in use by Tallybrook. Sign off first."));
        QCOMPARE(bytes(db), before);
        program.release();  // signed off
        QVERIFY(PasswordTool::change(db, "one", "two", "two").ok);
        QVERIFY(opens(db, "two"));
    }

    void failuresLeaveTheFileUntouched_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("wrong old password") << "wrong";
        QTest::newRow("not a database") << "garbage";
        QTest::newRow("in use") << "busy";
    }
    void failuresLeaveTheFileUntouched() {
        QFETCH(QString, kind);
        QTemporaryDir dir;
        QString path = dir.path() + "/db.mdb";
        if (kind == "garbage") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(QByteArray(4096, 'z'));
        } else {
            makeDb(path, "right");
        }
        std::optional<Database> holder;
        if (kind == "busy") {
            holder = Database::open(path, CipherKey::passphrase("right"));
            holder->exec("BEGIN IMMEDIATE");
            holder->run("INSERT INTO Users (UserName) VALUES ('writer')");
        }
        const QByteArray before = bytes(path);
        const auto r = PasswordTool::change(path, kind == "wrong" ? "nope" : "right", "new", "new");
        QVERIFY(!r.ok);
        QVERIFY2(r.message.startsWith("Error      -      ") && r.message.endsWith(" ."), qPrintable(r.message));
        QCOMPARE(bytes(path), before);
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), kind == "busy" ? 3 : 2);  // journal and lock only
    }
};

QTEST_GUILESS_MAIN(TstPasswordTool)
#include "tst_passwordtool.moc"
