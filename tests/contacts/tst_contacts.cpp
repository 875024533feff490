// The rules of the contact windows: company selection hand-over, contact maintenance by book, and the address book choice.
#include "ContactFixture.h"
#include "ScriptedAsker.h"
#include "core/contacts/AddrSlct.h"
#include "core/contacts/AddrSlctM2.h"
#include "core/contacts/AddressBookDb.h"
#include "core/contacts/AddressM.h"
#include "core/contacts/AddressM2.h"
#include "core/contacts/ContactEdits.h"
#include "core/contacts/SelAdBk.h"
#include "core/shell/Format.h"
#include "core/utilities/SetOptions.h"
#include "storage/TableCursor.h"

#include <QDateTime>
#include <QFileInfo>
#include <QTest>

using namespace tb;
using tbtest::Contact;
using tbtest::ContactFixture;

namespace {

// Last names of the listed contacts, in list order.
QStringList lastNames(TableCursor* c, const QString& column) {
    QStringList out;
    if (!c || !c->isOpen()) return out;
    const int col = c->table().require(column);
    for (int p = 0; p < c->count(); ++p) out << c->valueAt(p, col).toString();
    return out;
}

// Everything the contact windows of one sign-on share.
struct Rules {
    explicit Rules(ContactFixture& f) : options(*f.state), addressM(*f.state, ask, options), addressM2(*f.state, ask, options) {
        addressM.installBookLoaders();
    }
    ScriptedAsker ask;
    SetOptions options;
    AddressM addressM;
    AddressM2 addressM2;
};

const std::vector<Contact> kBooks = {
    {"*FINANCE", "Second Bank", "22-2"}, {"*FINANCE", "First Bank", "11-1"}, {"*FINANCE", "Card Co", "Gold"},
    {"Family", "Uncle Bob", "Robert"},   {"Family", "Aunt May", "May"},      {"Bob's \"Book\"", "O'Neil", "Pat"},
};

}  // namespace

class TstContacts final : public QObject {
    Q_OBJECT

private slots:
    // ---- company selection ----

    // Select makes the current contact the choice; a value the contact lacks is empty, never what an
    // earlier choice held.
    void selectionHandOver_data() {
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<QVariant>("last");
        QTest::addColumn<QVariant>("first");
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("company");
        QTest::addColumn<QString>("company2");
        const QVariant none;
        QTest::newRow("database: bank") << false << QVariant("First Bank") << QVariant("11-1") << "Work" << "First Bank" << "11-1";
        QTest::newRow("database: quotes") << false << QVariant("O'Brien & \"Sons\"") << QVariant("it's") << "Work"
                                          << "O'Brien & \"Sons\"" << "it's";
        QTest::newRow("database: no first name") << false << QVariant("Card Co") << none << "Work" << "Card Co" << "";
        QTest::newRow("database: empty first name") << false << QVariant("Card Co") << QVariant("") << "Work" << "Card Co" << "";
        QTest::newRow("file: always the finance book") << true << QVariant("First Bank") << QVariant("11-1") << "*FINANCE"
                                                       << "First Bank" << "11-1";
        QTest::newRow("file: quotes") << true << QVariant("Smith's; DROP") << QVariant("\"x\"") << "*FINANCE"
                                      << "Smith's; DROP" << "\"x\"";
        QTest::newRow("file: no names") << true << none << none << "*FINANCE" << "" << "";
    }
    void selectionHandOver() {
        QFETCH(bool, fromFile);
        QFETCH(QVariant, last);
        QFETCH(QVariant, first);
        QFETCH(QString, book);
        QFETCH(QString, company);
        QFETCH(QString, company2);
        ContactFixture f;
        AppState& s = *f.state;
        s.CURR_ADDRBOOK = QStringLiteral("Work");
        std::optional<CompanyChoice> chosen;
        // Each selection is shown twice: a choice of the first showing is forgotten when it is shown again.
        if (fromFile) {
            f.useQuillpostFile(f.quillpostFile({{"Work", last, first}, {"Home", "Zed", "z"}}, {"Home", "Work"}));
            AddrSlctM2 w(s);
            QVERIFY(w.open().ok);
            QVERIFY(w.select());
            QVERIFY(w.open().ok);
            QVERIFY(!w.chosen());
            QCOMPARE(w.contacts()->count(), 1);
            QVERIFY(w.select());
            chosen = w.chosen();
        } else {
            f.addressBook({{"Work", last, first}, {"Home", "Zed", "z"}});
            AddrSlct w(s);
            QVERIFY(w.open().ok);
            QVERIFY(w.select());
            QVERIFY(w.open().ok);
            QVERIFY(!w.chosen());
            QCOMPARE(w.contacts()->count(), 1);
            QVERIFY(w.select());
            chosen = w.chosen();
        }
        QVERIFY(chosen);
        QCOMPARE(chosen->bookId, book);
        QCOMPARE(chosen->company, company);
        QCOMPARE(chosen->company2, company2);
    }

    // Closing without Select, or pressing it with nothing listed, hands nothing over.
    void selectionCancelledOrEmpty_data() {
        QTest::addColumn<QString>("source");
        QTest::addColumn<bool>("pressSelect");
        QTest::newRow("database, closed") << "db" << false;
        QTest::newRow("database, empty book") << "emptydb" << true;
        QTest::newRow("file, closed") << "file" << false;
        QTest::newRow("file missing") << "nofile" << true;
        QTest::newRow("address book unopenable") << "baddb" << true;
        QTest::newRow("file not ours") << "badfile" << true;
    }
    void selectionCancelledOrEmpty() {
        QFETCH(QString, source);
        QFETCH(bool, pressSelect);
        ContactFixture f;
        AppState& s = *f.state;
        const bool file = source.contains(QLatin1String("file"));
        if (source == QLatin1String("db")) f.addressBook(kBooks);
        if (source == QLatin1String("emptydb")) f.addressBook({{"Family", "Aunt May", "May"}});
        if (source == QLatin1String("file")) f.useQuillpostFile(f.quillpostFile({{"*FINANCE", "Acme", "1"}}, {}));
        if (source == QLatin1String("nofile")) f.useQuillpostFile(f.path(QStringLiteral("Quillpost/Addresses.cds")));
        if (source == QLatin1String("baddb")) f.writeText(QStringLiteral("Quillpost.mdb"));
        if (source == QLatin1String("badfile")) f.useQuillpostFile(f.writeText(QStringLiteral("Addresses.cds")));

        bool selected = false;
        std::optional<CompanyChoice> chosen;
        Outcome opened;
        if (file) {
            AddrSlctM2 w(s);
            opened = w.open();
            if (pressSelect) selected = w.select();
            w.close();
            chosen = w.chosen();
        } else {
            AddrSlct w(s);
            opened = w.open();
            if (pressSelect) selected = w.select();
            w.close();
            chosen = w.chosen();
        }
        QCOMPARE(opened.ok, source != QLatin1String("baddb") && source != QLatin1String("badfile"));
        QVERIFY(!selected);
        QVERIFY(!chosen);
        if (source == QLatin1String("nofile")) QVERIFY(!QFileInfo::exists(s.INFOFILE_PATH));
    }

    // The database selection lists the current book's companies in order of name.
    void selectionListsCurrentBook() {
        ContactFixture f;
        f.addressBook(kBooks);
        AddrSlct w(*f.state);
        QVERIFY(w.open().ok);
        QCOMPARE(lastNames(w.contacts(), QStringLiteral("LASTNAME")),
                 (QStringList{"Card Co", "First Bank", "Second Bank"}));
        QVERIFY(w.contacts()->locate({{QStringLiteral("LASTNAME"), QStringLiteral("Second Bank")}}));
        QVERIFY(w.select());
        QCOMPARE(w.chosen()->bookId, QStringLiteral("*FINANCE"));
        QCOMPARE(w.chosen()->company2, QStringLiteral("22-2"));
    }

    // ---- contact maintenance, database ----

    // Choosing a book lists its contacts and makes it the current book, quotes and all.
    void bookFiltering_data() {
        QTest::addColumn<QString>("book");
        QTest::addColumn<QString>("current");
        QTest::addColumn<QStringList>("listed");
        QTest::newRow("finance") << "*Finance" << "*FINANCE" << QStringList{"Card Co", "First Bank", "Second Bank"};
        QTest::newRow("default, empty") << "*Default" << "*DEFAULT" << QStringList{};
        QTest::newRow("family") << "Family" << "Family" << QStringList{"Aunt May", "Uncle Bob"};
        QTest::newRow("quoted book") << "Bob's \"Book\"" << "Bob's \"Book\"" << QStringList{"O'Neil"};
    }
    void bookFiltering() {
        QFETCH(QString, book);
        QFETCH(QString, current);
        QFETCH(QStringList, listed);
        ContactFixture f;
        f.addressBook(kBooks, {"Family", "Bob's \"Book\""});
        Rules r(f);
        int changed = 0;
        r.addressM.bookChanged = [&changed] { ++changed; };
        QVERIFY(r.addressM.open().ok);
        const int index = int(r.addressM.books().indexOf(book));
        QVERIFY(index >= 0);
        r.addressM.chooseBook(index);
        QCOMPARE(f.state->CURR_ADDRBOOK, current);
        QCOMPARE(r.addressM.currentBookIndex(), index);
        QCOMPARE(lastNames(r.addressM.cursor(), QStringLiteral("LASTNAME")), listed);
        QCOMPARE(changed, 1);
    }

    // Loading the books fills the window's list as stored and the Options list with the program's own
    // books in capitals; loading again replaces both lists.
    void getAddrBooks() {
        ContactFixture f;
        f.addressBook({}, {"Family"});
        Rules r(f);
        r.options.addressBooks = {"stale"};
        QVERIFY(r.addressM.open().ok);
        QVERIFY(r.addressM.GetAddrBooks().ok);
        QCOMPARE(r.addressM.books(), (QStringList{"*Finance", "*Default", "Family"}));
        QCOMPARE(r.options.addressBooks, (QStringList{"*FINANCE", "*DEFAULT", "Family"}));
        QCOMPARE(r.options.addressBookIndex, 0);  // CURR_ADDRBOOK "*FINANCE"
        QCOMPARE(r.addressM.currentBookIndex(), 0);
        // The Options window's loader reads the same books (and the sign-on uses it).
        QCOMPARE(r.options.loadDatabaseBooks(), (QStringList{"*FINANCE", "*DEFAULT", "Family"}));
    }

    // A new contact gets the current book, the greeting flags off, type "Friend", "Mr." and its stamps.
    void newContactDefaults_data() {
        QTest::addColumn<QString>("current");
        QTest::addColumn<QString>("storedBook");
        QTest::newRow("finance") << "*FINANCE" << "*FINANCE";
        QTest::newRow("finance as named") << "*Finance" << "*FINANCE";
        QTest::newRow("other book") << "Family" << "Family";
        QTest::newRow("quoted book") << "Bob's \"Book\"" << "Bob's \"Book\"";
    }
    void newContactDefaults() {
        QFETCH(QString, current);
        QFETCH(QString, storedBook);
        ContactFixture f;
        const QString p = f.addressBook({});
        f.state->CURR_ADDRBOOK = current;
        Rules r(f);
        QVERIFY(r.addressM.open().ok);
        const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
        r.addressM.newRow();
        TableCursor* c = r.addressM.cursor();
        QCOMPARE(c->state(), TableCursor::State::Insert);
        QCOMPARE(c->text(QStringLiteral("ADBOOKID")), storedBook);
        for (const char* flag : {"BRTHCD", "BRTHGF", "XMASCD", "XMASGF"}) {
            QVERIFY2(!c->isNull(QString::fromLatin1(flag)), flag);
            QCOMPARE(c->boolean(QString::fromLatin1(flag)), false);
        }
        QCOMPARE(c->text(QStringLiteral("ADTYPE")), QStringLiteral("Friend"));
        QCOMPARE(c->text(QStringLiteral("SALUTATION")), QStringLiteral("Mr."));
        QVERIFY(c->dateTime(QStringLiteral("DateCreated")) >= before);
        QVERIFY(c->isNull(QStringLiteral("DateUpdated")));
        c->setValue(QStringLiteral("LASTNAME"), QStringLiteral("O'Hara \"Holdings\""));
        QVERIFY(r.addressM.save().ok);
        QVERIFY(c->dateTime(QStringLiteral("DateUpdated")) >= before);
        // Still listed: it went into the book shown.
        QCOMPARE(lastNames(c, QStringLiteral("LASTNAME")), QStringList{"O'Hara \"Holdings\""});
        r.addressM.close();
        QCOMPARE(f.rows(p, QStringLiteral("Addresses")), 1);
    }

    // Every save stamps "Last Updated"; an edit keeps the creation stamp.
    void editStampsLastUpdated() {
        ContactFixture f;
        f.addressBook({{"*FINANCE", "First Bank", "11-1"}});
        Rules r(f);
        QVERIFY(r.addressM.open().ok);
        TableCursor* c = r.addressM.cursor();
        QVERIFY(c->isNull(QStringLiteral("DateUpdated")));
        r.addressM.beginEdit();
        c->setValue(QStringLiteral("CITY"), QStringLiteral("Springfield"));
        QVERIFY(r.addressM.save().ok);
        QVERIFY(!c->isNull(QStringLiteral("DateUpdated")));
        QCOMPARE(c->text(QStringLiteral("CITY")), QStringLiteral("Springfield"));
    }

    // Typing into an empty book starts a new contact with its defaults.
    void editingAnEmptyBookStartsAContact() {
        ContactFixture f;
        f.addressBook({});
        f.state->CURR_ADDRBOOK = QStringLiteral("*DEFAULT");
        Rules r(f);
        QVERIFY(r.addressM.open().ok);
        r.addressM.beginEdit();
        QCOMPARE(r.addressM.cursor()->state(), TableCursor::State::Insert);
        QCOMPARE(r.addressM.cursor()->text(QStringLiteral("ADBOOKID")), QStringLiteral("*DEFAULT"));
    }

    // With a contact-file source the database window opens nothing: its contacts are shown elsewhere.
    void databaseWindowIdleForFileSource() {
        ContactFixture f;
        f.useInternalFile();
        Rules r(f);
        QVERIFY(r.addressM.open().ok);
        QVERIFY(!r.addressM.isOpen());
        r.addressM.newRow();
        QVERIFY(r.addressM.save().ok);
        QVERIFY(!QFileInfo::exists(f.state->ADDRFILE_PATH));
    }

    // An address-book database that cannot be opened gives its message; every command then does nothing.
    void unopenableDatabaseInMaintenance() {
        ContactFixture f;
        const QString p = f.writeText(QStringLiteral("Quillpost.mdb"));
        Rules r(f);
        const Outcome o = r.addressM.open();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, AddressBookDb::failureMessage(p, AddressBookDb::kNotAddressBook));
        QVERIFY(r.addressM.cursor() == nullptr);
        QVERIFY(r.addressM.books().isEmpty());
        r.addressM.newRow();
        r.addressM.beginEdit();
        r.addressM.chooseBook(0);
        QVERIFY(r.addressM.save().ok);
        QVERIFY(r.addressM.deleteCurrent().ok);
        QCOMPARE(r.options.loadDatabaseBooks(), QStringList());
        QVERIFY(r.ask.shown.isEmpty());
    }

    // ---- deleting ----

    // Delete asks first; a No, or a delete the store refuses, changes nothing.
    void refusedDeleteChangesNothing_data() {
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("storeRefuses");
        QTest::addColumn<int>("left");
        QTest::newRow("database, No") << false << false << false << 2;
        QTest::newRow("database, Yes but refused") << false << true << true << 2;
        QTest::newRow("database, Yes") << false << true << false << 1;
        QTest::newRow("file, No") << true << false << false << 2;
        QTest::newRow("file, Yes but refused") << true << true << true << 2;
        QTest::newRow("file, Yes") << true << true << false << 1;
    }
    void refusedDeleteChangesNothing() {
        QFETCH(bool, fromFile);
        QFETCH(bool, answer);
        QFETCH(bool, storeRefuses);
        QFETCH(int, left);
        ContactFixture f;
        QString p;
        const QString table = fromFile ? QStringLiteral("Contacts") : QStringLiteral("Addresses");
        if (fromFile) {
            p = f.internalFile({{{}, "Acme", "1"}, {{}, "Zenith", "2"}});
            f.useInternalFile();
        } else {
            p = f.addressBook({{"*FINANCE", "Acme", "1"}, {"*FINANCE", "Zenith", "2"}});
        }
        if (storeRefuses) f.refuseDeletes(p, table);
        Rules r(f);
        r.ask.answers = {answer};
        Outcome o;
        TableCursor* c = nullptr;
        if (fromFile) {
            QVERIFY(r.addressM2.open().ok);
            c = r.addressM2.cursor();
            o = r.addressM2.deleteCurrent();
        } else {
            QVERIFY(r.addressM.open().ok);
            c = r.addressM.cursor();
            o = r.addressM.deleteCurrent();
        }
        QCOMPARE(r.ask.shown, QStringList{ContactEdits::kDeleteQuestion});
        QCOMPARE(o.ok, !storeRefuses);
        if (storeRefuses) QVERIFY(o.message.startsWith(ContactEdits::deleteFailure(QString())));
        QCOMPARE(c->count(), left);
        QCOMPARE(c->text(fromFile ? QStringLiteral("LastName") : QStringLiteral("LASTNAME")),
                 left == 2 ? QStringLiteral("Acme") : QStringLiteral("Zenith"));
        QCOMPARE(f.rows(p, table), left);
    }

    // Deleting a contact that was never saved only drops it, without asking.
    void deletingUnsavedContactOnlyDropsIt() {
        ContactFixture f;
        const QString p = f.addressBook({{"*FINANCE", "Acme", "1"}});
        Rules r(f);
        QVERIFY(r.addressM.open().ok);
        r.addressM.newRow();
        QVERIFY(r.addressM.deleteCurrent().ok);
        QVERIFY(r.ask.shown.isEmpty());
        QCOMPARE(r.addressM.cursor()->state(), TableCursor::State::Browse);
        QCOMPARE(f.rows(p, QStringLiteral("Addresses")), 1);
    }

    // ---- contact maintenance, contact file ----

    // First use of the internal contact file: created empty, never filtered by book, and a new contact is
    // begun; closing without saving keeps the file empty.
    void internalFileFirstUse() {
        ContactFixture f;
        f.useInternalFile();
        f.state->CURR_ADDRBOOK = QStringLiteral("Family");
        Rules r(f);
        QVERIFY(!QFileInfo::exists(f.state->INFOFILE_PATH));
        QVERIFY(r.addressM2.open().ok);
        QVERIFY(QFileInfo::exists(f.state->INFOFILE_PATH));
        QCOMPARE(r.addressM2.file().status(), ContactFile::Status::Created);
        QVERIFY(!r.addressM2.file().hasBookColumn());
        QCOMPARE(r.addressM2.cursor()->state(), TableCursor::State::Insert);
        r.addressM2.close();
        QCOMPARE(f.rows(f.state->INFOFILE_PATH, QStringLiteral("Contacts")), 0);

        // Later uses find it; contacts of any book are all listed.
        QVERIFY(r.addressM2.open().ok);
        QCOMPARE(r.addressM2.cursor()->state(), TableCursor::State::Browse);
        r.addressM2.newRow();
        r.addressM2.cursor()->setValue(QStringLiteral("LastName"), QStringLiteral("D'Arcy"));
        QVERIFY(r.addressM2.save().ok);
        f.state->CURR_ADDRBOOK = QStringLiteral("*FINANCE");
        QVERIFY(r.addressM2.open().ok);
        QCOMPARE(lastNames(r.addressM2.cursor(), QStringLiteral("LastName")), QStringList{"D'Arcy"});
    }

    // Without the internal table a missing contact file is not created and lists nothing.
    void missingExternalFileListsNothing() {
        ContactFixture f;
        f.useQuillpostFile(f.path(QStringLiteral("Quillpost/Addresses.cds")));
        Rules r(f);
        QVERIFY(r.addressM2.open().ok);
        QVERIFY(r.addressM2.cursor() == nullptr);
        QVERIFY(!QFileInfo::exists(f.state->INFOFILE_PATH));
        r.addressM2.newRow();
        QVERIFY(r.addressM2.save().ok);
    }

    // A contact file that is not ours: a clear message, nothing listed, the file untouched.
    void foreignContactFileInMaintenance() {
        ContactFixture f;
        const QString p = f.writeText(QStringLiteral("Addresses.cds"));
        f.useQuillpostFile(p);
        Rules r(f);
        const Outcome o = r.addressM2.open();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, ContactFile::failureMessage(p, ContactFile::kNotContactFile));
        QVERIFY(r.addressM2.cursor() == nullptr);
        QCOMPARE(ContactFile::externalBooks(p), QStringList());
    }

    // The other product's file: its books become the book list; choosing one lists its contacts; a new
    // contact goes into it and is stamped; nothing changes books while a new contact is begun.
    void quillpostFileByBook() {
        ContactFixture f;
        f.useQuillpostFile(f.quillpostFile({{"Work", "Acme", "1"}, {"Work", "Beta", "2"}, {"Home", "Aunt May", "3"}},
                                           {"Work", "Home"}));
        f.state->CURR_ADDRBOOK = QStringLiteral("Work");
        Rules r(f);
        QVERIFY(r.addressM2.open().ok);
        QCOMPARE(r.addressM2.books(), (QStringList{"Home", "Work"}));
        QCOMPARE(r.options.addressBooks, (QStringList{"Home", "Work"}));
        QCOMPARE(r.addressM2.currentBookIndex(), 1);
        QCOMPARE(lastNames(r.addressM2.cursor(), QStringLiteral("LastName")), (QStringList{"Acme", "Beta"}));

        r.addressM2.chooseBook(0);
        QCOMPARE(f.state->CURR_ADDRBOOK, QStringLiteral("Home"));
        QCOMPARE(lastNames(r.addressM2.cursor(), QStringLiteral("LastName")), QStringList{"Aunt May"});

        r.addressM2.newRow();
        r.addressM2.chooseBook(1);  // ignored while the new contact is begun
        QCOMPARE(f.state->CURR_ADDRBOOK, QStringLiteral("Home"));
        TableCursor* c = r.addressM2.cursor();
        c->setValue(QStringLiteral("LastName"), QString(60, QLatin1Char('N')));
        c->setValue(QStringLiteral("ZipCode"), QStringLiteral("12345-67890-X"));
        QVERIFY(r.addressM2.save().ok);
        QCOMPARE(c->count(), 2);  // still listed in its book
        QCOMPARE(c->text(QStringLiteral("ADBookID")), QStringLiteral("Home"));
        QCOMPARE(c->text(QStringLiteral("LastName")).size(), 50);
        QCOMPARE(c->text(QStringLiteral("ZipCode")), QStringLiteral("12345-6789"));
        const QString stamp = c->text(QStringLiteral("LastUpdated"));
        QVERIFY(!stamp.isEmpty());
        QVERIFY(stamp.size() <= 25);
        QVERIFY(stamp.startsWith(shortDate(QDate::currentDate())));
        // Date and time only: no time zone after the seconds.
        QVERIFY2(stamp.back().isDigit() || stamp.endsWith(QLatin1String("M")), qPrintable(stamp));
    }

    // Opening the contact-file window again does not list any book twice.
    void reopeningDoesNotRepeatBooks() {
        ContactFixture f;
        f.useQuillpostFile(f.quillpostFile({}, {"Work", "Home"}));
        Rules r(f);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(r.addressM2.open().ok);
            r.addressM2.close();
        }
        QCOMPARE(r.addressM2.books(), (QStringList{"Home", "Work"}));
    }

    // ---- address book selection ----

    // Database source: the current book is preselected (whatever the case of its name), and selecting
    // another switches CURR_ADDRBOOK and the contacts the maintenance window lists.
    void selectAddressBookFromDatabase() {
        ContactFixture f;
        f.addressBook(kBooks, {"Family"});
        Rules r(f);
        QVERIFY(r.addressM.open().ok);
        int changed = 0;
        r.addressM.bookChanged = [&changed] { ++changed; };
        SelAdBk sel(*f.state, r.options, r.addressM, r.addressM2);
        QVERIFY(sel.open().ok);
        QCOMPARE(sel.source(), SelAdBk::Source::Database);
        QCOMPARE(sel.books(), (QStringList{"*Finance", "*Default", "Family"}));
        QCOMPARE(sel.selected(), 0);
        QCOMPARE(sel.iconPath(), f.state->ROOTPATH + QStringLiteral("/Bmps/Investment3.ICO"));
        QVERIFY(sel.select(2));
        QCOMPARE(f.state->CURR_ADDRBOOK, QStringLiteral("Family"));
        QCOMPARE(lastNames(r.addressM.cursor(), QStringLiteral("LASTNAME")), (QStringList{"Aunt May", "Uncle Bob"}));
        QCOMPARE(changed, 1);
        QVERIFY(!sel.select(3));
        QVERIFY(!sel.select(-1));
        // Shown again, the new current book is the one selected.
        QVERIFY(sel.open().ok);
        QCOMPARE(sel.selected(), 2);
    }

    // The window reads the books itself when the maintenance window never loaded them, and its choice
    // counts even while that window is closed.
    void selectAddressBookBeforeContactsWindow() {
        ContactFixture f;
        f.addressBook(kBooks, {"Family"});
        f.state->CURR_ADDRBOOK = QStringLiteral("Nowhere");
        Rules r(f);
        SelAdBk sel(*f.state, r.options, r.addressM, r.addressM2);
        QVERIFY(sel.open().ok);
        QCOMPARE(sel.books().size(), 3);
        QCOMPARE(sel.selected(), 0);  // none equal: the first
        QVERIFY(sel.select(1));
        QCOMPARE(f.state->CURR_ADDRBOOK, QStringLiteral("*DEFAULT"));
        QVERIFY(!r.addressM.isOpen());
    }

    // A new installation has no address-book database: reading the books at sign-on creates nothing, the
    // Select Address Book window creates it with the program's two books.
    void selectAddressBookOnNewInstallation() {
        ContactFixture f;
        Rules r(f);
        QCOMPARE(r.options.loadDatabaseBooks(), QStringList());
        QVERIFY(!QFileInfo::exists(f.state->ADDRFILE_PATH));
        SelAdBk sel(*f.state, r.options, r.addressM, r.addressM2);
        QVERIFY(sel.open().ok);
        QCOMPARE(sel.books(), (QStringList{"*Finance", "*Default"}));
        QCOMPARE(sel.selected(), 0);
        QCOMPARE(r.options.addressBooks, (QStringList{"*FINANCE", "*DEFAULT"}));
    }

    void selectAddressBookUnopenable() {
        ContactFixture f;
        const QString p = f.writeText(QStringLiteral("Quillpost.mdb"));
        Rules r(f);
        SelAdBk sel(*f.state, r.options, r.addressM, r.addressM2);
        const Outcome o = sel.open();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, AddressBookDb::failureMessage(p, AddressBookDb::kNotAddressBook));
        QVERIFY(sel.books().isEmpty());
        QCOMPARE(sel.selected(), -1);
        QVERIFY(!sel.select(0));
    }

    // Contact-file source: the other product's books, the icon beside its file, and the switch goes
    // through the contact-file window.
    void selectAddressBookFromContactFile() {
        ContactFixture f;
        const QString p = f.quillpostFile({{"Work", "Acme", "1"}, {"Home", "Aunt May", "3"}}, {"Work", "Home"});
        f.useQuillpostFile(p);
        f.state->CURR_ADDRBOOK = QStringLiteral("Work");
        Rules r(f);
        QVERIFY(r.addressM2.open().ok);
        SelAdBk sel(*f.state, r.options, r.addressM, r.addressM2);
        QVERIFY(sel.open().ok);
        QCOMPARE(sel.source(), SelAdBk::Source::ContactFile);
        QCOMPARE(sel.books(), (QStringList{"Home", "Work"}));
        QCOMPARE(sel.selected(), 1);
        QCOMPARE(sel.iconPath(), f.root() + QStringLiteral("/Quillpost/Books.ICO"));
        QVERIFY(sel.select(0));
        QCOMPARE(f.state->CURR_ADDRBOOK, QStringLiteral("Home"));
        QCOMPARE(lastNames(r.addressM2.cursor(), QStringLiteral("LastName")), QStringList{"Aunt May"});
    }

    // The Options window's loader for a contact file gives the other product's books only.
    void contactFileLoader() {
        ContactFixture f;
        Rules r(f);
        QVERIFY(r.options.loadContactFileBooks);
        const QString booked = f.quillpostFile({}, {"Work", "Home"});
        QCOMPARE(r.options.loadContactFileBooks(booked), (QStringList{"Home", "Work"}));
        QCOMPARE(r.options.loadContactFileBooks(f.internalFile({})), QStringList());
        QCOMPARE(r.options.loadContactFileBooks(f.writeText(QStringLiteral("x.cds"))), QStringList());
        // Ticking "Use Quillpost Contacts" in the Options window takes them as its start-up books.
        f.state->EXTINFOFILE_PATH = booked;
        r.options.setUseQuillpostContacts(true);
        QCOMPARE(r.options.addressBooks, (QStringList{"Home", "Work"}));
    }
};

QTEST_GUILESS_MAIN(TstContacts)
#include "tst_contacts.moc"
