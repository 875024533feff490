// The Options window's rules without a window: the colour line of a style file; a style clicked applies its
// sheet and colours at once, Cancel keeps the user's style and OK stores it; a missing or broken style changes
// nothing; the tab shown on reopening; the two contact boxes; the path checks; colours stored and read back.
#include "SignedOnUser.h"
#include "core/shell/MainSettings.h"
#include "core/utilities/OptionsRules.h"
#include "core/utilities/SetOptions.h"
#include "core/utilities/StyleFile.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tb;
using Tab = OptionsRules::Tab;

namespace {

// The eight key and #rrggbb pairs are read in this order, so tile-from is colour 0, tile-font 2
// and grid-selection 7, each with full alpha added: #102030 is read as 0xFF102030.
const QString kColourLine = QStringLiteral(
    "/* Tallybrook colours: tile-from #102030; tile-to #203040; tile-font #f0f0f0; tile-selection #405060; "
    "grid-from #ffffff; grid-to #e0e0e0; grid-font #101010; grid-selection #a0c0e0 */\n");

// Members are built in declaration order, so options must come before rules, which is handed a
// reference to it.
struct Fixture : tbtest::SignedOnUser {
    SetOptions options{state};
    OptionsRules rules{state, ask, options};

    // QVERIFY returns only from this helper, so a failed open records the failure but the calling
    // test carries on.
    void writeStyle(const QString& name, const QString& text) {
        QFile f(state.STYLE_PATH + name + ".Style");
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(text.toUtf8());
    }
};

}  // namespace

class TstOptions final : public QObject {
    Q_OBJECT
private slots:
    // Each row but the first two changes one thing in the good line, and any one fault makes the
    // whole line unread rather than partly read.
    void colourLine_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("read");
        QTest::newRow("the line") << kColourLine + "QWidget { color: #000000; }" << true;
        // Hex digits are read in either case.
        QTest::newRow("upper-case hex") << QString(kColourLine).replace("#f0f0f0", "#F0F0F0") << true;
        QTest::newRow("no line") << QString("QWidget {}") << false;
        QTest::newRow("a colour name") << QString(kColourLine).replace("#102030", "navy") << false;
        QTest::newRow("three digits") << QString(kColourLine).replace("#102030", "#123") << false;
        QTest::newRow("one missing") << QString(kColourLine).replace("grid-selection #a0c0e0", "") << false;
        QTest::newRow("unknown key") << QString(kColourLine).replace("tile-to", "tile-middle") << false;
    }
    void colourLine() {
        QFETCH(QString, text);
        QFETCH(bool, read);
        // An unread line gives an empty optional, not default colours.
        const std::optional<StyleColours> c = styleColoursOf(text);
        QCOMPARE(c.has_value(), read);
        // Only a read line is checked, at the first, a middle and the last colour.
        if (read) {
            QCOMPARE(c->colours[0], 0xFF102030u);
            QCOMPARE(c->colours[2], 0xFFF0F0F0u);
            QCOMPARE(c->colours[7], 0xFFA0C0E0u);
        }
    }

    void styleAppliedAtOnceKeptOnlyOnOk() {
        Fixture f;
        // Starting from another style lets Cancel and OK be told apart by STYLE_NAME.
        f.state.STYLE_NAME = "Air.Style";
        f.writeStyle("Dark", kColourLine + "QWidget { background: #101010; }");
        QSignalSpy applied(&f.state, &AppState::styleRequested);
        f.rules.show(std::nullopt);
        // The row in styleNames is the row the user would click in the style list.
        const int dark = int(styleNames().indexOf("Dark"));
        QVERIFY(f.rules.chooseStyle(dark).ok);
        QCOMPARE(applied.count(), 1);
        // The signal's first argument is the style file's path.
        QVERIFY(applied[0][0].toString().endsWith("Dark.Style"));
        QCOMPARE(f.state.TILEFRMCLR, 0xFF102030u);
        QCOMPARE(f.state.TILEFONT_COLOR, 0xFFF0F0F0u);
        QCOMPARE(f.state.GRIDSELCLR, 0xFFA0C0E0u);
        // Choosing a style also sets SHUTOFFGRD_FLG.
        QVERIFY(f.state.SHUTOFFGRD_FLG);
        QCOMPARE(f.options.colors[1], 0xFFF0F0F0u);  // the tile font picker shows it
        // Cancel: nothing stored, the user's style unchanged.
        f.rules.closing(Tab::Styles);
        QCOMPARE(f.state.STYLE_NAME, QString("Air.Style"));
        // OK keeps it.
        QVERIFY(f.rules.chooseStyle(dark).ok);
        QVERIFY(f.rules.ok(Tab::Styles).ok);
        QCOMPARE(f.state.STYLE_NAME, QString("Dark.Style"));
        // A fresh MainSettings reading the store after STYLE_NAME is cleared proves OK wrote the
        // name to storage, not only to the state.
        MainSettings reread(f.state, f.ask, f.options);
        f.state.STYLE_NAME.clear();
        QVERIFY(reread.OpenControlDataBase());
        QCOMPARE(f.state.STYLE_NAME, QString("Dark.Style"));
    }

    // Blend has a file but no colour line; Jet has no file in this fixture, yet both give the same
    // message with ".Style" added to the name.
    void aMissingOrBrokenStyleChangesNothing() {
        Fixture f;
        f.writeStyle("Blend", "QWidget { color: red; }");  // no colour line
        const quint32 before = f.state.TILEFRMCLR;
        QSignalSpy applied(&f.state, &AppState::styleRequested);
        for (const QString& name : {QString("Blend"), QString("Jet")}) {
            // styleNames has a row for Jet although no file was written, so the list does not
            // follow the files on disk.
            const Outcome o = f.rules.chooseStyle(int(styleNames().indexOf(name)));
            QVERIFY(!o.ok);
            QCOMPARE(o.message, styleUnreadable(name + ".Style"));
        }
        // Nothing was emitted and the colours are untouched.
        QCOMPARE(applied.count(), 0);
        QCOMPARE(f.state.TILEFRMCLR, before);
        // OK after two refused choices stores the same name that a fresh AppState on this folder
        // starts with.
        QVERIFY(f.rules.ok(Tab::Styles).ok);
        QCOMPARE(f.state.STYLE_NAME, AppState(f.dir.path()).STYLE_NAME);
    }

    void reopeningShowsTheTabLastUsed() {
        Fixture f;
        // With no tab asked for and none remembered, Options is shown.
        QCOMPARE(f.rules.show(std::nullopt), Tab::Options);
        QCOMPARE(f.rules.show(Tab::Backup), Tab::Backup);
        f.rules.closing(Tab::Colors);
        // After closing on Colors, the remembered tab is shown instead of the one asked for.
        QCOMPARE(f.rules.show(Tab::Options), Tab::Colors);
        // tabNamed turns the text a command carries into a tab.
        QCOMPARE(OptionsRules::tabNamed("Backup"), std::optional<Tab>(Tab::Backup));
    }

    void networkName() {
        Fixture f;
        f.state.LOCAL_USER = "";
        f.rules.show(std::nullopt);
        // Each show builds the name afresh: with no local user it is "Tallybrook:" and a number of
        // one to three digits.
        QVERIFY(QRegularExpression("^Tallybrook:[0-9]{1,3}$").match(f.rules.networkName()).hasMatch());
        f.state.LOCAL_USER = "Kitchen PC";
        f.rules.show(std::nullopt);
        QVERIFY(QRegularExpression("^Tallybrook:Kitchen PC [0-9]{1,3}$").match(f.rules.networkName()).hasMatch());
        // The number ends the name after a space and stays below 150.
        QVERIFY(f.rules.networkName().section(' ', -1).toInt() < 150);
    }

    // Ticking one contact box unticks the other and the state flags follow, but unticking one
    // never ticks the other, so both can end up off.
    void contactBoxesExcludeEachOther() {
        Fixture f;
        f.options.setUseQuillpostContacts(true);
        f.options.setUseInternalContacts(true);
        QVERIFY(!f.options.useQuillpostContacts);
        QVERIFY(f.state.USEINTRNLADDR_FLG);
        f.options.setUseQuillpostContacts(true);
        QVERIFY(!f.options.useInternalContacts);
        QVERIFY(!f.state.USEINTRNLADDR_FLG);
        f.options.setUseQuillpostContacts(false);
        QVERIFY(!f.options.useInternalContacts && !f.options.useQuillpostContacts);
        QVERIFY(!f.state.USEQUILLPOSTCDS_FLG && !f.state.USEINTRNLADDR_FLG);
    }

    void pathsAndTheAddressBook() {
        Fixture f;
        f.rules.show(std::nullopt);
        // Another file is taken but the field keeps what it showed.
        const QString shown = f.options.addressBookPath;
        // A file other than quillpost.MDB is stored in ADDRFILE_PATH, while the returned field
        // text stays as it was.
        QCOMPARE(f.rules.addressBookFileChosen("/books/Other.mdb"), shown);
        QCOMPARE(f.state.ADDRFILE_PATH, QString("/books/Other.mdb"));
        QCOMPARE(f.rules.addressBookFileChosen("/books/quillpost.MDB"), QString("/books/quillpost.MDB"));
        // Only a file named Addresses.cds is taken as the contact file; Contacts.cds gets
        // kSelectAddressesFile.
        const Outcome wrong = f.rules.contactFileChosen("/x/Contacts.cds");
        QCOMPARE(wrong.message, kSelectAddressesFile);
        QVERIFY(f.rules.contactFileChosen("/x/Addresses.cds").ok);
        QCOMPARE(f.state.EXTINFOFILE_PATH, QString("/x/Addresses.cds"));

        // Without the internal contact table: a book must be chosen and the address-book file must exist.
        f.state.USEINTRNLADDR_FLG = false;
        // An index of -1 means no address book is selected.
        f.options.addressBookIndex = -1;
        QCOMPARE(f.rules.ok(Tab::Options).message, kSelectAddressBook);
        f.options.addressBookIndex = 0;
        // The quillpost.MDB path chosen above does not exist on disk, so OK names it as missing.
        QCOMPARE(f.rules.ok(Tab::Options).message, addressBookMissing("/books/quillpost.MDB"));
        // With the path cleared OK passes, and the local user name is stored trimmed: "  Den  "
        // becomes "Den".
        f.options.addressBookPath.clear();
        f.options.localUserName = "  Den  ";
        QVERIFY(f.rules.ok(Tab::Options).ok);
        QCOMPARE(f.state.LOCAL_USER, QString("Den"));
        QCOMPARE(f.state.CURR_ADDRBOOK, f.options.addressBooks.at(0));
    }

    void coloursAndFontSize() {
        Fixture f;
        QSignalSpy repaint(&f.state, &AppState::colorsChanged);
        // Picker 4 sets GRIDFRMCLR and emits colorsChanged once, so the window repaints without
        // waiting for OK.
        f.rules.setColour(4, 0xFF336699);
        QCOMPARE(f.state.GRIDFRMCLR, 0xFF336699u);
        QCOMPARE(repaint.count(), 1);
        f.rules.setColour(9, 0xFF000000);  // no such picker
        // The multiplier is held between 4.0 and 12.0: a size of 40 gives 12.0 and a size of 2
        // gives 4.0.
        f.rules.setFontSize(40);
        QCOMPARE(f.state.MULTPLYFONT, 12.0);
        f.rules.setFontSize(2);
        QCOMPARE(f.state.MULTPLYFONT, 4.0);
        QVERIFY(f.rules.ok(Tab::Colors).ok);
        // Stored and read back.
        f.state.GRIDFRMCLR = 0;
        MainSettings reread(f.state, f.ask, f.options);
        QVERIFY(reread.OpenColorTable());
        QCOMPARE(f.state.GRIDFRMCLR, 0xFF336699u);
    }
};

QTEST_GUILESS_MAIN(TstOptions)
#include "tst_options.moc"
