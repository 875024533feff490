// Creating users and maintaining the signed-on user's row.
#include "ScriptedAsker.h"
#include "SignedOnUser.h"
#include "core/contacts/AddressBookDb.h"
#include "core/contacts/ContactFileKey.h"
#include "core/shell/AppState.h"
#include "core/shell/Launcher.h"
#include "core/shell/LeftoverFiles.h"
#include "core/shell/NewUser.h"
#include "core/shell/PasswordHash.h"
#include "core/shell/UserMain.h"
#include "core/shell/WinSizes.h"
#include "core/utilities/SetOptions.h"
#include "storage/DbError.h"
#include "storage/Schema.h"

#include <QDirIterator>
#include <QtTest>

#include <cstdio>
#include <sys/stat.h>

using namespace tb;

namespace {
struct RecordingLauncher final : Launcher {
    QList<QPair<QString, QStringList>> started;
    bool startDetached(const QString& program, const QStringList& args) override {
        started.append({program, args});
        return true;
    }
    bool start(const QString& program, const QStringList& args, std::function<void()>) override {
        started.append({program, args});
        return true;
    }
};

struct Fixture {
    QTemporaryDir dir;
    AppState state;
    ScriptedAsker ask;
    SetOptions options{state};
    NewUser newUser{state, ask, options};
    explicit Fixture(Profile p = Profile::Desktop) : state(dir.path(), p) {}
};
}  // namespace

class TstUsers : public QObject {
    Q_OBJECT
private slots:
    void validation_data() {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("pw");
        QTest::addColumn<QString>("conf");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focus");
        QTest::newRow("blank id") << "  " << "a" << "a" << "    User ID cannot be blank." << "UserId";
        QTest::newRow("present") << "ann" << "a" << "a" << "       User ID - ann already present." << "UserId";
        QTest::newRow("pw blank conf not") << "bob" << " " << "x"
                                           << "    Password cannot be Blank and Confirm Password not Blank." << "Password";
        QTest::newRow("conf blank") << "bob" << "x" << ""
                                    << "    Confirm Password cannot be Blank while Password is not Blank." << "ConfPassword";
        QTest::newRow("both blank") << "bob" << "" << " "
                                    << "    Password cannot be Blank and Confirm Password cannot Blank." << "Password";
        QTest::newRow("differ") << "bob" << "abc" << "abd" << "    Confirm Password must be equal to Password."
                                << "ConfPassword";
        QTest::newRow("differ by blank") << "bob" << "abc" << "abc " << "    Confirm Password must be equal to Password."
                                         << "ConfPassword";
        QTest::newRow("path escape") << "../x" << "a" << "a"
                                     << "    User ID cannot contain / or \\, be . or .., or contain control characters."
                                     << "UserId";
        QTest::newRow("valid") << "bob" << "a" << "a" << "" << "";
        QTest::newRow("valid, blank inside") << "Mary Ann" << "a" << "a" << "" << "";
        // IDs that look the same as another on the screen, but would be another folder and user.
        const QString edge = "    User ID cannot begin or end with a blank.";
        const QString odd = "    User ID can contain ordinary blanks only: no no-break or other special space characters.";
        QTest::newRow("blank before") << " bob" << "a" << "a" << edge << "UserId";
        QTest::newRow("blank after") << "bob " << "a" << "a" << edge << "UserId";
        QTest::newRow("no-break space after") << QString("bob") + QChar(0x00A0) << "a" << "a" << edge << "UserId";
        QTest::newRow("ideographic space before") << QChar(0x3000) + QString("bob") << "a" << "a" << edge << "UserId";
        QTest::newRow("no-break space inside") << QString("Mary") + QChar(0x00A0) + "Ann" << "a" << "a" << odd << "UserId";
        QTest::newRow("thin space inside") << QString("Mary") + QChar(0x2009) + "Ann" << "a" << "a" << odd << "UserId";
        // The program's own folders and files in the data folder, whatever the letter case.
        const auto reserved = [](const QString& id) {
            return "    User ID - " + id + " is the name of a folder or file of the program. Please choose another User ID.";
        };
        for (const QString id : {"Help", "help", "STYLES", "Tallybrook.ini", "tallybrook2.mdb", "notes.txt", "NOTES.TXT"})
            QTest::newRow(qPrintable("reserved " + id)) << id << "a" << "a" << reserved(id) << "UserId";
        QTest::newRow("another user's folder in other case") << "ANN" << "a" << "a"
                                                             << "       User ID - ann already present." << "UserId";
    }
    void validation() {
        QFETCH(QString, id);
        QFETCH(QString, pw);
        QFETCH(QString, conf);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        Fixture f;
        QDir().mkpath(f.dir.path() + "/ann");
        QFile db(f.dir.path() + "/ann/Tallybrook.MDB");  // either spelling of the file counts
        QVERIFY(db.open(QIODevice::WriteOnly));
        db.close();
        QDir().mkpath(f.dir.path() + "/Help");
        QFile notes(f.dir.path() + "/notes.txt");  // any file of the data folder
        QVERIFY(notes.open(QIODevice::WriteOnly));
        notes.close();
        const Outcome o = f.newUser.validate(id, pw, conf);
        QCOMPARE(o.message, message);
        QCOMPARE(o.focus, focus);
        QCOMPARE(o.ok, message.isEmpty());
    }

    void createsProtectedDatabase() {
        Fixture f;
        f.state.USER_ID = "old";
        f.state.PASSWORD = "oldpw";
        f.newUser.onShow();
        QVERIFY(f.state.CANCEL_FLG);
        const Outcome o = f.newUser.ok("Mary Ann", "s3cret", "s3cret");
        QVERIFY2(o.ok, qPrintable(o.message));
        QCOMPARE(f.ask.shown, QStringList{kNewUserNotice});
        QCOMPARE(f.state.USER_ID, QString("Mary Ann"));
        QCOMPARE(f.state.PASSWORD, QString("s3cret"));
        QVERIFY(!f.state.CANCEL_FLG);
        QVERIFY(QFileInfo::exists(f.dir.path() + "/Tallybrook2.MDB"));  // made when missing
        const QString path = f.dir.path() + "/Mary Ann/Tallybrook.mdb";
        QVERIFY(QFileInfo::exists(path));
        // His folder and his database are his alone; the template holds no one's data and stays readable.
        const auto mode = [](const QString& p) { return int(QFile::permissions(p)); };
        const int ownerAll = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        const int ownerReadWrite = int(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const int userBits = int(QFileDevice::ReadUser | QFileDevice::WriteUser | QFileDevice::ExeUser);
        QCOMPARE(mode(f.dir.path() + "/Mary Ann") & ~userBits, ownerAll);
        QCOMPARE(mode(path) & ~userBits, ownerReadWrite);
        QVERIFY(QFile::permissions(f.dir.path() + "/Tallybrook2.MDB") & QFileDevice::ReadOwner);
        const mode_t mask = ::umask(0);
        ::umask(mask);
        if (!(mask & S_IROTH)) QVERIFY(QFile::permissions(f.dir.path() + "/Tallybrook2.MDB") & QFileDevice::ReadOther);
        // Protected from the start: no key, no data.
        QVERIFY_THROWS_EXCEPTION(DbError, Database::open(path, CipherKey::none(), Database::Mode::ReadOnly));
        Database db = Database::open(path, CipherKey::passphrase("s3cret"), Database::Mode::ReadOnly);
        QCOMPARE(db.userVersion(), Schema::version(Schema::Store::UserDb));
        Statement st = db.prepare("SELECT UserName, UserPassword, UserDesc, UserComments, DateCreated FROM Users");
        QVERIFY(st.step());
        QCOMPARE(st.text(0), QString("Mary Ann"));
        QVERIFY(isPasswordHash(st.text(1)));
        QVERIFY(verifyPassword(st.text(1), "s3cret"));
        QCOMPARE(st.text(2), QString("Mary Ann Description"));
        QCOMPARE(st.text(3), QString("Mary Ann Comments"));
        QVERIFY(!st.text(4).isEmpty());
        QVERIFY(!st.step());
    }

    // Everything the program makes for a user is his alone: his folder, his database, its lock, the window
    // sizes store on its first use, his contact file and the address book, whatever the umask lets others
    // have. Only what the installation itself keeps (the template, the style folder) stays readable.
    void filesMadeForAUserAreHisAlone_data() {
        QTest::addColumn<int>("profile");
        QTest::newRow("desktop") << int(Profile::Desktop);
        QTest::newRow("shared file") << int(Profile::SharedFile);
    }
    void filesMadeForAUserAreHisAlone() {
        QFETCH(int, profile);
        const mode_t oldMask = ::umask(022);
        Fixture f{Profile(profile)};
        QVERIFY(f.newUser.ok("bob", "pw", "pw").ok);
        WinSizes winSizes(f.state);
        winSizes.OpenWinSizes();
        QVERIFY(winSizes.isOpen());
        QVERIFY(winSizes.record("Main1", {10, 20, 300, 200}));
        winSizes.close();
        f.state.INFOFILE_PATH = f.state.internalContactFilePath();
        ContactFile contacts;
        QVERIFY(openContactFile(f.state, contacts, ContactFile::Missing::Create).ok);
        contacts.close();
        AddressBookDb book;
        QVERIFY(book.open(f.dir.path() + "/" + f.state.ADDRBOOK_FILE).ok);
        book.close();
        ::umask(oldMask);

        const QStringList installation = {"Tallybrook2.MDB", "Styles"};
        QStringList made;
        QDirIterator it(f.dir.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString rel = QDir(f.dir.path()).relativeFilePath(path);
            if (installation.contains(rel.section('/', 0, 0))) continue;
            made << rel;
            struct stat st {};
            QCOMPARE(::stat(QFile::encodeName(path).constData(), &st), 0);
            const int expected = S_ISDIR(st.st_mode) ? 0700 : 0600;
            QVERIFY2(int(st.st_mode & 0777) == expected,
                     qPrintable(QString("%1 is %2").arg(rel).arg(st.st_mode & 0777, 0, 8)));
        }
        made.sort();
        const QStringList expectedFiles =
            profile == int(Profile::Desktop)
                ? QStringList{"Quillpost.mdb", "bob", "bob/Addresses.cds", "bob/Tallybrook.mdb", "bob/Tallybrook.mdb.lock",
                              "bob/WinSizes.cds"}
                : QStringList{"Addresses.cds", "Quillpost.sdb", "Tallybrook.sdb", "bob",
                              "bob/WinSizes.cds"};
        QCOMPARE(made.join(", "), expectedFiles.join(", "));
    }

    // The password keys the file exactly as typed, a blank at either end included.
    void passwordAsTyped_data() {
        QTest::addColumn<QString>("pw");
        QTest::newRow("leading blank") << " s3cret";
        QTest::newRow("trailing blank") << "s3cret ";
    }
    void passwordAsTyped() {
        QFETCH(QString, pw);
        Fixture f;
        QVERIFY(f.newUser.ok("bob", pw, pw).ok);
        QCOMPARE(f.state.PASSWORD, pw);
        const QString path = f.dir.path() + "/bob/Tallybrook.mdb";
        QVERIFY_THROWS_EXCEPTION(DbError, Database::open(path, CipherKey::passphrase("s3cret"), Database::Mode::ReadOnly));
        Database db = Database::open(path, CipherKey::passphrase(pw), Database::Mode::ReadOnly);
        QVERIFY(verifyPassword(db.scalar("SELECT UserPassword FROM Users").toString(), pw));
    }

    void neverReplacesAnExistingDatabase() {
        Fixture f;
        QVERIFY(f.newUser.ok("bob", "pw", "pw").ok);
        const QString path = f.dir.path() + "/bob/Tallybrook.mdb";
        {
            Database db = Database::open(path, CipherKey::passphrase("pw"));
            db.run("INSERT INTO BankAccounts (BKUSER, BKACCNT) VALUES ('bob', '1')");
        }
        // Signed on as bob, he asks for bob again: the file stays, with its data.
        const Outcome again = f.newUser.ok("bob", "pw", "pw");
        QVERIFY(!again.ok);
        QCOMPARE(again.message, QString(" User Name or ID already Exists. Please Try Another User Name"));
        // With another password the file does not open: silent, nothing changes, the state keeps bob's password.
        const Outcome other = f.newUser.ok("bob", "zz", "zz");
        QVERIFY(!other.ok);
        QCOMPARE(f.state.PASSWORD, QString("pw"));
        Database db = Database::open(path, CipherKey::passphrase("pw"));
        QCOMPARE(db.scalar("SELECT count(*) FROM BankAccounts").toInt(), 1);
    }

    // In the shared file an ID names no folder, but look-alike IDs are still two users that look the same.
    void sharedFileIdsNameNoFolder() {
        Fixture f(Profile::SharedFile);
        QDir().mkpath(f.dir.path() + "/Help");
        QVERIFY(f.newUser.validate("Help", "", "").ok);
        QCOMPARE(f.newUser.validate("bob ", "", "").message, QString("    User ID cannot begin or end with a blank."));
    }

    // A new user's creation killed half-way leaves its temporary copy in his folder; the next start
    // removes it and every other such leftover nobody is writing, and nothing else.
    void leftoversAreRemovedAtStart() {
        QTemporaryDir dir;
        const QString root = dir.path();
        const auto make = [&](const QString& rel, int ageSeconds) {
            const QString path = root + "/" + rel;
            QDir().mkpath(QFileInfo(path).absolutePath());
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("x");
            QVERIFY(f.flush());
            QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-ageSeconds), QFileDevice::FileModificationTime));
        };
        const QStringList gone = {"ann/Tallybrook.mdb.tmp123456", "ann/Tallybrook.mdb.tmp77-journal",
                                  "ann/Addresses.cds.tmp5", "Tallybrook2.MDB.new", "bob/TALLYBROOK.MDB.tmp9",
                                  "ann/Tallybrook-20261216-141500.MDB.tmp7", "ann/Tallybrook.mdb.tmp1.tmp2",
                                  "ann/Tallybrook.mdb.tmp1.lock"};
        const QStringList kept = {"ann/Tallybrook.mdb", "ann/Tallybrook.mdb.v2.bak", "ann/notes.tmp5",
                                  "ann/Tallybrook.mdb.tmp", "Tallybrook2.MDB", "ann/deeper/Tallybrook.mdb.tmp1",
                                  "ann/Tallybrook-20261216-141500.MDB"};
        for (const QString& rel : gone + kept) make(rel, 3600);
        make("bob/Tallybrook.mdb.tmp31", 0);  // being written right now
        // One that another running program holds open in the engine, however old.
        QVERIFY(QDir().mkpath(root + "/carl"));
        {
            Database held = Database::open(root + "/carl/Tallybrook.mdb.tmp8", CipherKey::none(), Database::Mode::Create);
            held.exec("CREATE TABLE t(a)");
        }
        QFile heldFile(root + "/carl/Tallybrook.mdb.tmp8");
        QVERIFY(heldFile.open(QIODevice::ReadWrite));
        QVERIFY(heldFile.setFileTime(QDateTime::currentDateTime().addSecs(-3600), QFileDevice::FileModificationTime));
        heldFile.close();
        QProcess holder;
        holder.start(QCoreApplication::applicationFilePath(), {"--hold", root + "/carl/Tallybrook.mdb.tmp8"});
        QVERIFY(holder.waitForReadyRead(30000));
        QCOMPARE(holder.readLine().trimmed(), QByteArray("held"));

        QStringList removed = LeftoverFiles::remove(root);
        holder.closeWriteChannel();
        QVERIFY(holder.waitForFinished(30000));
        for (QString& p : removed) p = QDir(root).relativeFilePath(p);
        removed.sort();
        QStringList expected = gone;
        expected.sort();
        QCOMPARE(removed, expected);
        for (const QString& rel : kept + QStringList{"bob/Tallybrook.mdb.tmp31", "carl/Tallybrook.mdb.tmp8"})
            QVERIFY2(QFileInfo::exists(root + "/" + rel), qPrintable(rel));
    }

    void sharedFileProfile() {
        Fixture f(Profile::SharedFile);
        QVERIFY(f.newUser.ok("ann", "", "").ok);  // no password for the shared file
        QVERIFY(f.newUser.ok("bob", "", "").ok);
        QVERIFY(f.ask.shown.isEmpty());
        QVERIFY(f.options.useInternalContacts);
        Database db = Database::open(f.dir.path() + "/Tallybrook.sdb", CipherKey::none());
        QCOMPARE(db.scalar("SELECT count(*) FROM Users").toInt(), 2);
        QVERIFY(!f.newUser.ok("ann", "", "").ok);  // already in the file
        // A password typed there is the one that signs the user on: it is confirmed and its hash kept.
        const Outcome differ = f.newUser.ok("cy", "pw", "pw ");
        QCOMPARE(differ.message, QString("    Confirm Password must be equal to Password."));
        QVERIFY(f.newUser.ok("cy", "pw ", "pw ").ok);
        QCOMPARE(f.state.PASSWORD, QString("pw "));
        QVERIFY(verifyPassword(db.scalar("SELECT UserPassword FROM Users WHERE UserName = 'cy'").toString(), "pw "));
    }

    void userMaintenancePasswordChange() {
        tbtest::SignedOnUser f;
        RecordingLauncher launcher;
        UserMain um(f.state, f.ask, launcher);
        QVERIFY(um.open().ok);
        TableCursor* users = um.cursor();
        QVERIFY(users);
        QCOMPARE(users->count(), 1);
        const QString before = users->text("UserPassword");

        // No: nothing changes, the field is emptied, no tool is started.
        f.ask.shown.clear();
        f.ask.answers = {false};
        QVERIFY(um.setField(UserMain::kNewPassword, "new1").ok);
        QVERIFY(um.setField("UserDesc", "changed").ok);
        QVERIFY(um.save().ok);
        QCOMPARE(f.ask.shown.last(), UserMain::changeQuestion("new1"));
        QVERIFY(f.ask.shown.last().contains("to - **** ."));
        QVERIFY(!f.ask.shown.last().contains("new1"));
        QCOMPARE(users->text("UserPassword"), before);
        QCOMPARE(users->text("UserDesc"), QString("changed"));
        QVERIFY(!um.passwordTyped());
        QVERIFY(launcher.started.isEmpty());

        // Yes: the row keeps the old hash until the file opens with the new password (the change itself
        // is followed through in its own test); nothing is started by the save.
        f.ask.answers = {true};
        QVERIFY(um.setField(UserMain::kNewPassword, "new2").ok);
        QVERIFY(um.save().ok);
        QCOMPARE(users->text("UserPassword"), before);
        QVERIFY(um.passwordChangeAsked());
        QVERIFY(launcher.started.isEmpty());
        QCOMPARE(f.state.PASSWORD, QString("pw"));

        // Cancel forgets a password typed: nothing is asked at the next save.
        f.ask.shown.clear();
        QVERIFY(um.setField(UserMain::kNewPassword, "new3").ok);
        QVERIFY(um.cancel().ok);
        QVERIFY(!um.passwordTyped());
        QVERIFY(um.setField("UserComments", "noted").ok);
        QVERIFY(um.save().ok);
        QVERIFY(f.ask.shown.isEmpty());
    }

    void userMaintenanceCreatesMissingRowAndRehashesPlain() {
        tbtest::SignedOnUser f;
        RecordingLauncher launcher;
        UserMain um(f.state, f.ask, launcher);
        QVERIFY(um.open().ok);
        QCOMPARE(um.cursor()->count(), 1);
        QVERIFY(isPasswordHash(um.cursor()->text("UserPassword")));
        QVERIFY(verifyPassword(um.cursor()->text("UserPassword"), "pw"));
        // A row from an earlier version with the password itself is hashed when next written.
        um.close();
        f.db.run("UPDATE Users SET UserPassword = 'plain'");
        QVERIFY(um.open().ok);
        QVERIFY(um.setField("UserDesc", "again").ok);
        QVERIFY(um.save().ok);
        QVERIFY(verifyPassword(um.cursor()->text("UserPassword"), "plain"));
        QVERIFY(isPasswordHash(um.cursor()->text("UserPassword")));
    }
};

// "--hold <file>": the other program of leftoversAreRemovedAtStart. It keeps a write lock on the file
// until its input closes.
int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--hold") == 0) {
        Database db = Database::open(QString::fromLocal8Bit(argv[2]), CipherKey::none());
        db.exec("BEGIN IMMEDIATE");
        std::fputs("held\n", stdout);
        std::fflush(stdout);
        while (std::fgetc(stdin) != EOF) {
        }
        return 0;
    }
    QCoreApplication app(argc, argv);
    TstUsers test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_users.moc"
