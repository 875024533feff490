// The user's options, colours and window geometry: loading, storing and their edge cases.
#include "SignedOnUser.h"
#include "core/shell/AppState.h"
#include "core/shell/MainSettings.h"
#include "core/shell/WinSizes.h"
#include "core/utilities/SetOptions.h"

#include <QtTest>

using namespace tb;

namespace {

// Starts from bob signed on through tbtest::SignedOnUser and builds SetOptions and MainSettings
// over that same state. Whatever a test puts in f.state is therefore what the settings read and
// write.
struct Fixture : tbtest::SignedOnUser {
    SetOptions options{state};
    MainSettings settings{state, ask, options};

    // Writes a minimal style sheet under STYLE_PATH so a stored style name points at an existing
    // file. The round trip below expects styleRequested only when such a file is there.
    void writeStyle(const QString& name) {
        QFile f(state.STYLE_PATH + name);
        f.open(QIODevice::WriteOnly);
        f.write("QWidget {}");
    }
};

}  // namespace

// Each slot builds its own Fixture instead of sharing one, so the state one test sets is never
// seen by another.
class TstSettings : public QObject {
    Q_OBJECT
private slots:
    // A new user has no Control row, so OpenControlDataBase returns false. Even so, the expected
    // result is internal contacts turned on, the contact file in bob's own folder, and no message
    // shown.
    void newUserStartsWithInternalContacts() {
        Fixture f;
        QVERIFY(!f.settings.OpenControlDataBase());
        QVERIFY(f.state.USEQUILLPOSTCDS_FLG);
        QVERIFY(f.state.USEINTRNLADDR_FLG);
        QCOMPARE(f.state.INFOFILE_PATH, f.dir.path() + "/bob/Addresses.cds");
        QVERIFY(f.options.useInternalContacts);
        QVERIFY(f.ask.shown.isEmpty());
    }

    // USER_ID names a user with no folder. Both readers fail and each shows the invalid-user
    // message once, so two in all. The style already set stays, and no database file is created
    // for that ID.
    void missingDatabaseWarnsAndKeepsSettings() {
        Fixture f;
        f.state.USER_ID = "nobody";
        f.state.STYLE_NAME = "Dark.Style";
        QVERIFY(!f.settings.OpenControlDataBase());
        QVERIFY(!f.settings.OpenColorTable());
        QCOMPARE(f.ask.shown,
                 QStringList(2, " User Name or ID Invalid. Please Try Another User Name or Create a New User."));
        QCOMPARE(f.state.STYLE_NAME, QString("Dark.Style"));
        QVERIFY(!QFileInfo::exists(f.dir.path() + "/nobody/Tallybrook.mdb"));
    }

    // A wrong password is reported exactly once through the signOnStatus signal, not through the
    // asker.
    void wrongPasswordGoesToSignOnStatus() {
        Fixture f;
        f.state.PASSWORD = "bad";
        QSignalSpy status(&f.state, &AppState::signOnStatus);
        QVERIFY(!f.settings.OpenControlDataBase());
        QCOMPARE(status.count(), 1);
        QCOMPARE(status[0][0].toString(), QString("InValid Password or User Name!"));
    }

    // Every option is written here and then read back through a separate AppState, SetOptions and
    // MainSettings on the same folder, so nothing can come from the objects already in memory.
    void optionsRoundTrip() {
        Fixture f;
        f.state.ADDRFILE_PATH = "/books/Quillpost.mdb";
        f.state.CURR_ADDRBOOK = "*DEFAULT";
        f.state.LOCAL_USER = "Den PC";
        f.state.USEINVSTACCNTMM_FLG = true;
        f.state.STARTUPTIPS_FLG = false;
        f.state.STYLE_NAME = "Dark.Style";
        f.options.useInternalContacts = true;
        QVERIFY(f.settings.UpdateControlTable());
        QVERIFY(f.settings.UpdateControlTable());  // a second write edits the same row
        {
            Database db = f.open();
            QCOMPARE(db.scalar("SELECT count(*) FROM Control").toInt(), 1);
        }
        // A fresh state on the same file, as at the next sign-on.
        AppState state(f.dir.path());
        state.USER_ID = "bob";
        state.PASSWORD = "pw";
        state.rememberKey(tbtest::TestDb::key());
        SetOptions options(state);
        // The book list puts *DEFAULT at index 0, which is what addressBookIndex must become once
        // CURR_ADDRBOOK is read back.
        options.loadDatabaseBooks = [] { return QStringList{"*DEFAULT", "*FINANCE"}; };
        ScriptedAsker ask;
        MainSettings settings(state, ask, options);
        // The style file is written before the read because the expected styleRequested carries
        // its full path under the Styles folder.
        f.writeStyle("Dark.Style");
        QSignalSpy style(&state, &AppState::styleRequested);
        QVERIFY(settings.OpenControlDataBase());
        QCOMPARE(state.ADDRFILE_PATH, QString("/books/Quillpost.mdb"));
        QCOMPARE(options.addressBookPath, QString("/books/Quillpost.mdb"));
        QCOMPARE(state.CURR_ADDRBOOK, QString("*DEFAULT"));
        QCOMPARE(options.addressBookIndex, 0);
        QCOMPARE(state.LOCAL_USER, QString("Den PC"));
        QVERIFY(state.USEINVSTACCNTMM_FLG);
        QVERIFY(!state.STARTUPTIPS_FLG);
        // Storing useInternalContacts as true brings back both contact flags and the internal
        // contact path.
        QVERIFY(state.USEINTRNLADDR_FLG && state.USEQUILLPOSTCDS_FLG);
        QCOMPARE(state.INFOFILE_PATH, f.dir.path() + "/bob/Addresses.cds");
        QCOMPARE(style.count(), 1);
        QCOMPARE(style[0][0].toString(), f.dir.path() + "/Styles/Dark.Style");
    }

    // Stored names may have lost the last one or two letters. In these rows 'Air.Styl' and
    // 'Air.Sty' get the full ending back, while 'Air', which has no dot, is left as it is.
    void shortenedStyleNames_data() {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("repaired");
        QTest::newRow("intact") << "Air.Style" << "Air.Style";
        QTest::newRow("lost e") << "Air.Styl" << "Air.Style";
        QTest::newRow("lost le") << "Air.Sty" << "Air.Style";
        QTest::newRow("unrelated") << "Air" << "Air";
    }
    void shortenedStyleNames() {
        QFETCH(QString, stored);
        QFETCH(QString, repaired);
        QCOMPARE(MainSettings::repairStyleName(stored), repaired);
    }

    // The stored 'Vapor.Sty' is repaired to 'Vapor.Style' in the state. No such file was written,
    // so no styleRequested is emitted and the current look stays.
    void missingStyleFileKeepsLook() {
        Fixture f;
        {
            Database db = f.open();
            db.run("INSERT INTO Control (CTUSER, CTFONT) VALUES (?, ?)", {"bob", "Vapor.Sty"});
        }
        QSignalSpy style(&f.state, &AppState::styleRequested);
        QVERIFY(f.settings.OpenControlDataBase());
        QCOMPARE(f.state.STYLE_NAME, QString("Vapor.Style"));
        QCOMPARE(style.count(), 0);
    }

    // CTBOLDTYPE holds 'maybe', which must fail to read. OpenControlDataBase then returns false,
    // columns read before it stay applied, and those after it are never applied, so the STYLE_NAME
    // set beforehand survives.
    void unreadableColumnStopsReading() {
        Fixture f;
        {
            Database db = f.open();
            db.run("INSERT INTO Control (CTUSER, CTFBOOKID, CTBOLDTYPE, CTFONT) VALUES (?, ?, ?, ?)",
                   {"bob", "Kitchen", "maybe", "Dark.Style"});
        }
        f.state.STYLE_NAME = "Air.Style";
        QVERIFY(!f.settings.OpenControlDataBase());
        QCOMPARE(f.state.LOCAL_USER, QString("Kitchen"));  // read before the bad column
        QCOMPARE(f.state.STYLE_NAME, QString("Air.Style"));  // never reached
    }

    // SetDefaultColors fills both options.colors and the state. With no ColorTable row,
    // OpenColorTable returns false and the defaults stay in force.
    void colorsDefaultThenStored() {
        Fixture f;
        f.settings.SetDefaultColors();
        QCOMPARE(f.options.colors[1], 0xFF000000u);  // setting 2 shows the tile font colour
        QCOMPARE(f.options.colors[2], 0xFF808080u);  // setting 3 the tile to-colour
        QVERIFY(!f.settings.OpenColorTable());       // no row: defaults stay
        QCOMPARE(f.state.GRIDSELCLR, 0xFF7FFFD4u);
        QVERIFY(!f.state.SETTILE_COLOR_FLG);

        // Confirming the options creates the row from the settings, top bit included.
        f.options.colors = {0xFF102030u, 0xFFFFFFFFu, 0x80000001u, 4u, 5u, 6u, 7u, 0xFEDCBA98u};
        // SHUTOFFGRD_FLG is true at the write and false again before the read, so seeing it true
        // afterwards proves it came from the row.
        f.state.SHUTOFFGRD_FLG = true;
        QVERIFY(f.settings.UpdateColorTable());
        // Resetting to defaults before the read means each colour checked next must come from the
        // stored row and not from memory.
        f.settings.SetDefaultColors();
        f.state.SHUTOFFGRD_FLG = false;
        QVERIFY(f.settings.OpenColorTable());
        QVERIFY(f.state.SETTILE_COLOR_FLG);
        QVERIFY(f.state.SHUTOFFGRD_FLG);  // no gradients, colours still loaded
        // The expected values follow options.colors by position: entry 0 gives TILEFRMCLR, 1 gives
        // TILEFONT_COLOR, 2 gives TILETOCLR and 7 gives GRIDSELCLR.
        QCOMPARE(f.state.TILEFRMCLR, 0xFF102030u);
        QCOMPARE(f.state.TILEFONT_COLOR, 0xFFFFFFFFu);
        QCOMPARE(f.state.TILETOCLR, 0x80000001u);
        QCOMPARE(f.state.GRIDSELCLR, 0xFEDCBA98u);
        Database db = f.open();
        // 0x80000001 has its top bit set. The column must hold it as the positive 64-bit value
        // 2147483649, not as a negative 32-bit one.
        QCOMPARE(db.scalar("SELECT MainWinEnd FROM ColorTable").toLongLong(), qint64(0x80000001u));
        QCOMPARE(db.scalar("SELECT User_Name FROM ColorTable").toString(), QString("bob"));
    }

    // A colour stored as text is told once; the program's colours stay and the sign-on goes on.
    void aColourOfTheWrongFormIsTold() {
        Fixture f;
        f.options.colors = {1u, 2u, 3u, 4u, 5u, 6u, 7u, 8u};
        QVERIFY(f.settings.UpdateColorTable());
        // The row is first written with valid colours 1 to 8, then only GridBack is replaced by
        // text, so exactly one column has the wrong form.
        f.open().run("UPDATE ColorTable SET GridBack = 'light blue'");
        f.settings.SetDefaultColors();
        QVERIFY(f.settings.OpenColorTable());
        // One message is shown and OpenColorTable still returns true. The two colours checked next
        // hold their defaults, not the stored 1 and 2, so the row's valid colours are not applied
        // either.
        QCOMPARE(f.ask.shown, QStringList{kColoursUnreadable});
        QCOMPARE(f.state.GRIDFRMCLR, 0xFFFFFFFFu);
        QCOMPARE(f.state.TILEFRMCLR, 0xFFF5F5F5u);
    }

    // In these rows SetTileColors gives DATEFONT_SIZE 14 for the three styles whose names contain
    // Large, and 12 for Air.
    void largeStylesUseLargerDates_data() {
        QTest::addColumn<QString>("style");
        QTest::addColumn<int>("size");
        QTest::newRow("air") << "Air.Style" << 12;
        QTest::newRow("blue large") << "BlueLarge.Style" << 14;
        QTest::newRow("black large") << "BlackLarge.Style" << 14;
        QTest::newRow("green large") << "GreenLarge.Style" << 14;
    }
    void largeStylesUseLargerDates() {
        QFETCH(QString, style);
        QFETCH(int, size);
        Fixture f;
        f.state.STYLE_NAME = style;
        f.settings.SetTileColors();
        QCOMPARE(f.state.DATEFONT_SIZE, size);
    }

    // OpenWinSizes creates WinSizes.cds in the user's folder. restore for a window with no row
    // returns NoRow and leaves the geometry passed in untouched.
    void windowGeometry() {
        Fixture f;
        WinSizes store(f.state);
        QVERIFY(store.OpenWinSizes());
        QVERIFY(QFileInfo::exists(f.dir.path() + "/bob/WinSizes.cds"));
        WindowGeometry g{100, 100, 1242, 853};
        QCOMPARE(store.restore("Main1", g), WinSizes::Restore::NoRow);
        QCOMPARE(g.left, 100);
        // The second record of Main1 replaces the first instead of adding a row, so the values
        // read back later are 31, 1001 and 701.
        QVERIFY(store.record("Main1", {-8, 30, 1000, 700}));  // a maximised window
        QVERIFY(store.record("Main1", {-8, 31, 1001, 701}));  // recorded again: same row
        QVERIFY(store.record("ExpMain1", {10, 20, 300, 400}));
        store.close();
        store.OpenWinSizes();
        WindowGeometry back;
        QCOMPARE(store.restore("Main1", back), WinSizes::Restore::Restored);
        // The recorded left of -8 comes back as 25, while top, width and height come back exactly
        // as recorded.
        QCOMPARE(back.left, 25);
        QCOMPARE(back.top, 31);
        QCOMPARE(back.width, 1001);
        QCOMPARE(back.height, 701);
    }

    // A store an earlier version left readable by others is his alone once he signs on again, and keeps
    // what it remembered.
    void olderStoreIsMadePrivate() {
        Fixture f;
        const QString path = f.dir.path() + "/bob/WinSizes.cds";
        WinSizes store(f.state);
        store.OpenWinSizes();
        QVERIFY(store.record("Main1", {10, 20, 300, 400}));
        store.close();
        // Grants read to group and others, the way the older store left it, before opening it
        // again.
        QVERIFY(QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                                QFileDevice::ReadOther));
        store.OpenWinSizes();
        // ReadUser and WriteUser are masked out because they describe the current user, who here
        // is the owner. What remains must be owner read and write only, with no group or other
        // bits.
        QCOMPARE(int(QFile::permissions(path) & ~(QFileDevice::ReadUser | QFileDevice::WriteUser)),
                 int(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
        WindowGeometry back;
        QCOMPARE(store.restore("Main1", back), WinSizes::Restore::Restored);
        QCOMPARE(back.width, 300);
    }

    // Each window has its own message for a store file that is gone after it was opened.
    void missingGeometryFile_data() {
        QTest::addColumn<QString>("window");
        QTest::addColumn<QString>("message");
        QTest::newRow("main") << "Main1" << "Please exit program and reload.";
        QTest::newRow("income") << "IncMain1" << "Please exit program and reload before entering Income.";
        QTest::newRow("expense") << "ExpMain1" << "Please exit program and reload before entering Expenses.";
    }
    void missingGeometryFile() {
        QFETCH(QString, window);
        QFETCH(QString, message);
        Fixture f;
        WinSizes store(f.state);
        store.OpenWinSizes();
        // The file is deleted after OpenWinSizes succeeded, so the store only finds it missing at
        // the next restore or record.
        QVERIFY(QFile::remove(f.dir.path() + "/bob/WinSizes.cds"));
        WindowGeometry g{7, 8, 9, 10};
        QString shown;
        // restore reports FileMissing and writes the window's message through the optional
        // pointer. g keeps its values, and record afterwards refuses to write.
        QCOMPARE(store.restore(window, g, &shown), WinSizes::Restore::FileMissing);
        QCOMPARE(shown, message);
        QCOMPARE(g.left, 7);  // designed position kept
        QVERIFY(!store.record(window, {1, 2, 3, 4}));
    }

    // The two contact setters work as a pair. Turning one on turns the other flag off and points
    // INFOFILE_PATH at either the external path or the user's own Addresses.cds.
    void optionChangeActions() {
        Fixture f;
        f.state.EXTINFOFILE_PATH = "/ext/Addresses.cds";
        f.options.setUseQuillpostContacts(true);
        QVERIFY(f.state.USEQUILLPOSTCDS_FLG);
        QVERIFY(!f.state.USEINTRNLADDR_FLG);
        QCOMPARE(f.state.INFOFILE_PATH, QString("/ext/Addresses.cds"));
        f.options.setUseInternalContacts(true);
        QVERIFY(!f.options.useQuillpostContacts);
        QCOMPARE(f.state.INFOFILE_PATH, f.dir.path() + "/bob/Addresses.cds");
        // With SKIP_FLG set, the setter is expected to leave the state alone, so USEINTRNLADDR_FLG
        // keeps the value the previous call gave it.
        f.options.SKIP_FLG = true;
        f.options.setUseInternalContacts(false);
        QVERIFY(f.state.USEINTRNLADDR_FLG);  // no action while the program sets controls
    }
};

QTEST_GUILESS_MAIN(TstSettings)
#include "tst_settings.moc"
