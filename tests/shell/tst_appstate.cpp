// Application state, folder layout, connections and installation settings.
#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/shell/InstallSettings.h"
#include "storage/DbError.h"
#include "storage/Schema.h"

#include <QSettings>
#include <QtTest>

using namespace tb;

namespace {
// Makes ROOTPATH/<user>/Tallybrook.mdb keyed with the password.
void makeUserDb(const QString& root, const QString& user, const QString& password) {
    // The user folder sits directly under the root, the same place connectUserDatabase and
    // connectionParams are shown to look for the file.
    QDir().mkpath(root + "/" + user);
    // Keyed from the password, so connecting succeeds only when AppState holds the same password.
    Database db = Database::open(root + "/" + user + "/Tallybrook.mdb", CipherKey::passphrase(password),
                                 Database::Mode::Create);
    // Gives the file the user-database tables, so it is a real database and not only a keyed empty
    // file.
    Schema::create(db, Schema::Store::UserDb);
}
// An unopened QFile reads as an empty array, so a file that does not exist reads as empty both
// before and after a connection attempt, and the comparison still holds.
QByteArray readAll(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}
}  // namespace

// Each slot builds its own AppState in a fresh temporary folder, so no test sees files left by
// another.
class TstAppState : public QObject {
    Q_OBJECT
private slots:
    // Built with a trailing separator to show that ROOTPATH drops it while the derived folders
    // each end in one.
    void desktopProfileInitialValues() {
        QTemporaryDir dir;
        AppState s(dir.path() + "/");
        QCOMPARE(s.ROOTPATH, dir.path());  // no trailing separator
        QCOMPARE(s.FILE_DELIM, QString("/"));
        QCOMPARE(s.HELPPATH, dir.path() + "/Help/");
        QCOMPARE(s.STYLE_PATH, dir.path() + "/Styles/");
        // Styles is created by the constructor and Help is not, so the help check below runs only
        // after Help/Index.htm has been written.
        QVERIFY(QFileInfo(dir.path() + "/Styles").isDir());  // created when missing
        QVERIFY(!QFileInfo::exists(dir.path() + "/Help"));   // a missing help folder is left alone
        QCOMPARE(s.DATABASE_FILE, QString("Tallybrook.mdb"));
        QCOMPARE(s.DATABASE_DRIVER, QString("MSAcc"));
        QCOMPARE(s.ADDRFILE_PATH, dir.path() + "/Quillpost.mdb");
        QCOMPARE(s.CURR_ADDRBOOK, QString("*FINANCE"));
        QCOMPARE(s.STYLE_NAME, QString("Air.Style"));
        QCOMPARE(s.DATEFONT_SIZE, 12);
        QVERIFY(s.STARTUPTIPS_FLG);
        QVERIFY(!s.MAC_FLG && !s.USESDB_FLG && !s.CANCEL_FLG);
        QCOMPARE(s.MULTPLYFONT, 8.0);
        QCOMPARE(s.TILEFRMCLR, 0xFFF5F5F5u);
        QCOMPARE(s.FONT_COLOR, 0xFF000000u);
    }

    // The shared-file profile turns on MAC_FLG and USESDB_FLG and switches the driver and file
    // extensions.
    void sharedFileProfile() {
        QTemporaryDir dir;
        AppState s(dir.path(), Profile::SharedFile);
        // USER_ID is set after construction: the database path ignores it in this profile, while
        // the window-size store still goes under it.
        s.USER_ID = "bob";
        s.PASSWORD = "pw";
        QVERIFY(s.MAC_FLG && s.USESDB_FLG);
        QCOMPARE(s.databasePath(), dir.path() + "/Tallybrook.sdb");
        QCOMPARE(s.DATABASE_DRIVER, QString("SQLite"));
        QCOMPARE(s.ADDRBOOK_FILE, QString("Quillpost.sdb"));
        // No password goes with an unencrypted shared file.
        QCOMPARE(s.connectionParams(),
                 (QStringList{"DriverID=SQLite", "Database=" + dir.path() + "/Tallybrook.sdb"}));
        // No key goes with the unencrypted shared file, which matches the missing Password entry
        // above.
        QVERIFY(s.databaseKey().isNone());
        // The geometry store stays per user.
        QCOMPARE(s.winSizesPath(), dir.path() + "/bob/WinSizes.cds");
    }

    // tail[0] is the path after the root, and tail[1], when present, is the password entry that
    // follows it.
    void connectionParamsInOrder_data() {
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QStringList>("tail");
        QTest::newRow("with password") << "bob" << "pw" << QStringList{"/bob/Tallybrook.mdb", "Password=pw"};
        // With an empty password the list has two entries, the driver and the database, and no
        // empty Password= entry.
        QTest::newRow("no password") << "bob" << "" << QStringList{"/bob/Tallybrook.mdb"};
        // Trimmed at the two ends only: blanks inside the path stay.
        QTest::newRow("blanks around id") << " bob " << "pw" << QStringList{"/ bob /Tallybrook.mdb", "Password=pw"};
    }
    // The driver entry always comes first, so the list has one more entry than tail; with a
    // password that makes three.
    void connectionParamsInOrder() {
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QStringList, tail);
        QTemporaryDir dir;
        AppState s(dir.path());
        s.USER_ID = user;
        s.PASSWORD = password;
        const QStringList p = s.connectionParams();
        QCOMPARE(p.size(), tail.size() + 1);
        QCOMPARE(p[0], QString("DriverID=MSAcc"));
        QCOMPARE(p[1], "Database=" + dir.path() + tail[0]);
        if (tail.size() > 1) QCOMPARE(p[2], tail[1]);
        // Building the parameters leaves USER_ID exactly as it was assigned, blanks included.
        QCOMPARE(s.USER_ID, user);  // kept as typed
    }

    // Index.htm is written before AppState is built; each page that is found emits
    // helpPageRequested with its full path.
    void helpPages() {
        QTemporaryDir dir;
        QDir().mkpath(dir.path() + "/Help");
        QFile f(dir.path() + "/Help/Index.htm");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("<html></html>");
        f.close();
        AppState s(dir.path());
        QSignalSpy spy(&s, &AppState::helpPageRequested);
        s.DisplayHelpHTM("Index.htm");
        // The lower-case request comes back with the spelling on disk, so both signals carry the
        // same path.
        s.DisplayHelpHTM("index.htm");  // either spelling finds the one file
        s.DisplayHelpHTM("missing.htm");
        // This name leads back into the Help folder, yet the test expects no signal for it.
        s.DisplayHelpHTM("../Help/Index.htm");
        // Only the two spellings of Index.htm emit; the missing page and the ".." name emit
        // nothing.
        QCOMPARE(spy.count(), 2);
        QCOMPARE(spy[0][0].toString(), dir.path() + "/Help/Index.htm");
        QCOMPARE(spy[1][0].toString(), dir.path() + "/Help/Index.htm");
    }

    void connectsWithDerivedKeyOnce() {
        QTemporaryDir dir;
        makeUserDb(dir.path(), "bob", "pw");
        AppState s(dir.path());
        s.USER_ID = "bob";
        s.PASSWORD = "pw";
        QSignalSpy status(&s, &AppState::signOnStatus);
        auto db = connectUserDatabase(s);
        QVERIFY(db.has_value());
        // After connecting, databaseKey is a raw key rather than the passphrase.
        QCOMPARE(s.databaseKey().kind(), CipherKey::Kind::Raw);
        auto again = connectUserDatabase(s);
        QVERIFY(again.has_value());
        // Successful connections, the repeated one included, emit no sign-on status.
        QCOMPARE(status.count(), 0);
        // A changed password is derived anew and fails.
        s.PASSWORD = "other";
        // The database is keyed with "pw", so this shows the new password is used to derive a new
        // key.
        QVERIFY(!connectUserDatabase(s).has_value());
    }

    // A file that is not a whole number of encrypted pages (an empty one included) is damaged whatever
    // the password; one that is, but opens under no key, may be a wrong password.
    void failedConnectionTellsSignOn_data() {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("message");
        const QString invalid = "InValid Password!";
        const QString damaged = "The database file is damaged. Restore it from a backup.";
        QTest::newRow("wrong password") << "wrong" << invalid;
        QTest::newRow("missing file") << "missing" << invalid;
        // 5,000 bytes is not a whole number of pages, while the 8,192 bytes of the next row is, so
        // only this one is called damaged.
        QTest::newRow("not a database") << "garbage" << damaged;
        QTest::newRow("not a database, whole pages") << "pages" << invalid;
        QTest::newRow("empty file") << "empty" << damaged;
    }
    void failedConnectionTellsSignOn() {
        QFETCH(QString, what);
        QFETCH(QString, message);
        QTemporaryDir dir;
        AppState s(dir.path());
        s.USER_ID = "bob";
        s.PASSWORD = "pw";
        QDir().mkpath(dir.path() + "/bob");
        const QString path = dir.path() + "/bob/Tallybrook.mdb";
        if (what == "wrong") makeUserDb(dir.path(), "bob", "right");
        // For the empty row the file is opened for writing and nothing is written, which leaves a
        // zero-length file.
        if (what == "garbage" || what == "pages" || what == "empty") {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            if (what == "garbage") f.write(QByteArray(5000, 'x'));
            if (what == "pages") f.write(QByteArray(8192, 'x'));
        }
        const QByteArray before = readAll(path);
        QSignalSpy status(&s, &AppState::signOnStatus);
        QVERIFY(!connectUserDatabase(s).has_value());
        // Each failure emits exactly one status, with the expected message first and true as the
        // second argument.
        QCOMPARE(status.count(), 1);
        QCOMPARE(status[0][0].toString(), message);
        QCOMPARE(status[0][1].toBool(), true);
        QCOMPARE(readAll(path), before);  // never changed, never created
        QCOMPARE(QFileInfo::exists(path), what != "missing");
    }

    // The first load writes the settings file with its defaults.
    void installSettingsWrittenWithDefaults() {
        QTemporaryDir dir;
        const InstallSettings first = InstallSettings::load(dir.path());
        QVERIFY(QFileInfo::exists(dir.path() + "/Tallybrook.ini"));
        // Masking with the group and other read bits gives an empty set, so only the owner may
        // read the file that holds the pairing secret.
        QCOMPARE(QFile::permissions(dir.path() + "/Tallybrook.ini") & (QFileDevice::ReadOther | QFileDevice::ReadGroup),
                 QFileDevice::Permissions());
        QCOMPARE(first.profile, Profile::Desktop);
        InstallSettings changed = first;
        changed.profile = Profile::SharedFile;
        changed.exchangePort = 50123;
        changed.discoveryAddress = "127.0.0.1";
        // The save must succeed, and the load after it returns the changed fields while the
        // pairing secret stays the one created first.
        QVERIFY(changed.save(dir.path()));
        const InstallSettings back = InstallSettings::load(dir.path());
        QCOMPARE(back.profile, Profile::SharedFile);
        QCOMPARE(back.exchangePort, quint16(50123));
        QCOMPARE(back.discoveryAddress, QString("127.0.0.1"));
        QCOMPARE(back.pairingSecret, first.pairingSecret);
    }

    // No two installations share a pairing secret unless the user gives one the other's; a secret the user
    // set is kept, and the one earlier versions wrote everywhere alike is replaced.
    void pairingSecretIsTheInstallationsOwn() {
        // The first load of each folder creates a 32-character secret and stores it, so loading
        // one folder again returns the same secret.
        QTemporaryDir one, two;
        const QString first = InstallSettings::load(one.path()).pairingSecret;
        QCOMPARE(first.size(), 32);
        QVERIFY(first != InstallSettings::load(two.path()).pairingSecret);
        QCOMPARE(InstallSettings::load(one.path()).pairingSecret, first);

        // A secret the user chose is kept; the test expects both "4711" and an empty value to be
        // replaced by a new 32-character one.
        for (const char* stored : {"chosen-by-me", "4711", ""}) {
            QTemporaryDir dir;
            {
                // The inner block destroys the QSettings, which writes the file before
                // InstallSettings::load reads it.
                QSettings ini(dir.path() + "/Tallybrook.ini", QSettings::IniFormat);
                ini.setValue("Exchange/PairingSecret", QString::fromLatin1(stored));
                // A second key shows that replacing the secret leaves the rest of the file as it
                // was.
                ini.setValue("Quotes/Host", "quotes.example.org");
            }
            const InstallSettings s = InstallSettings::load(dir.path());
            if (QByteArray(stored) == "chosen-by-me")
                QCOMPARE(s.pairingSecret, QString("chosen-by-me"));
            else
                QCOMPARE(s.pairingSecret.size(), 32);
            // What is used is what is stored, and the other settings stay as they were.
            QCOMPARE(InstallSettings::load(dir.path()).pairingSecret, s.pairingSecret);
            // quoteHost comes from the Quotes/Host key written above.
            QCOMPARE(s.quoteHost, QString("quotes.example.org"));
        }
    }
};

QTEST_GUILESS_MAIN(TstAppState)
#include "tst_appstate.moc"
