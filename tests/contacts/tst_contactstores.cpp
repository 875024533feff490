// The contact stores: the address-book database and the contact files, how they are created, recognised and refused.
#include "ContactFixture.h"
#include "core/contacts/AddressBookDb.h"
#include "core/contacts/ContactFields.h"
#include "core/contacts/ContactFile.h"
#include "core/contacts/StoreLayout.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"

#include <QFile>
#include <QFileInfo>
#include <QTest>

using namespace tb;
using tbtest::Contact;
using tbtest::ContactFixture;

namespace {
QByteArray contentOf(const QString& path) {
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll();
}

// A real database that is not a store of ours.
void writeForeignDb(const QString& path, const QString& createSql) {
    Database db = Database::open(path, CipherKey::none(), Database::Mode::Create);
    db.exec(createSql);
}
}  // namespace

class TstContactStores final : public QObject {
    Q_OBJECT

private slots:
    // A missing address-book database is created unkeyed with both tables and the program's two books.
    void addressBookCreatedWhenMissing() {
        ContactFixture f;
        const QString p = f.path(QStringLiteral("Quillpost.mdb"));
        AddressBookDb store;
        QVERIFY(store.open(p).ok);
        QVERIFY(store.isOpen());
        QCOMPARE(store.bookNames(), (QStringList{QStringLiteral("*Finance"), QStringLiteral("*Default")}));
        QCOMPARE(TableCursor::countRows(store.database(), Schema::table(QStringLiteral("Addresses")), {}), 0);
        store.close();
        // No key: it opens as a plain file.
        Database again = Database::open(p, CipherKey::none(), Database::Mode::ReadOnly);
        QVERIFY(StoreLayout::hasTable(again, Schema::table(QStringLiteral("Addresses"))));
    }

    // Asked not to create, a missing file is refused and nothing appears on disk.
    void addressBookLeftMissing() {
        ContactFixture f;
        const QString p = f.path(QStringLiteral("Quillpost.mdb"));
        AddressBookDb store;
        const Outcome o = store.open(p, AddressBookDb::Missing::Fail);
        QVERIFY(!o.ok);
        QVERIFY(o.message.contains(p));
        QVERIFY(!QFileInfo::exists(p));
    }

    // Every way of not being usable gives the message naming the file and the reason, and leaves the
    // file as it was.
    void addressBookUnopenable_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("reason");
        QTest::newRow("no path") << "empty" << AddressBookDb::kNoPath;
        QTest::newRow("folder missing") << "nofolder" << QStringLiteral("Its folder does not exist.");
        QTest::newRow("text file") << "text" << AddressBookDb::kNotAddressBook;
        QTest::newRow("a folder") << "dir" << AddressBookDb::kNotAddressBook;
        QTest::newRow("other database") << "foreign" << AddressBookDb::kNotAddressBook;
        QTest::newRow("column missing") << "nocolumn" << AddressBookDb::kNotAddressBook;
        QTest::newRow("keyed file") << "keyed" << AddressBookDb::kNotAddressBook;
    }
    void addressBookUnopenable() {
        QFETCH(QString, kind);
        QFETCH(QString, reason);
        ContactFixture f;
        QString p = f.path(QStringLiteral("Quillpost.mdb"));
        if (kind == QLatin1String("empty")) p.clear();
        if (kind == QLatin1String("nofolder")) p = f.path(QStringLiteral("gone/Quillpost.mdb"));
        if (kind == QLatin1String("text")) f.writeText(QStringLiteral("Quillpost.mdb"));
        if (kind == QLatin1String("dir")) QDir(f.root()).mkdir(QStringLiteral("Quillpost.mdb"));
        if (kind == QLatin1String("foreign")) writeForeignDb(p, QStringLiteral("CREATE TABLE notes (body TEXT)"));
        if (kind == QLatin1String("nocolumn")) {
            // Both tables, but the contacts lack their phone columns.
            writeForeignDb(p, QStringLiteral("CREATE TABLE Addresses (ID INTEGER PRIMARY KEY, ADBOOKID TEXT, LASTNAME TEXT)"));
            writeForeignDb(p, QStringLiteral("CREATE TABLE Addrbook (ID INTEGER PRIMARY KEY, BOOKNAME TEXT, DateCreated TEXT)"));
        }
        if (kind == QLatin1String("keyed")) {
            Database db = Database::open(p, CipherKey::raw(QByteArray(32, 'k')), Database::Mode::Create);
            Schema::create(db, Schema::Store::AddressBook);
        }
        const QByteArray before = QFileInfo(p).isFile() ? contentOf(p) : QByteArray();

        AddressBookDb store;
        const Outcome o = store.open(p);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, AddressBookDb::failureMessage(p, reason));
        QVERIFY(!store.isOpen());
        QCOMPARE(store.bookNames(), QStringList());
        if (QFileInfo(p).isFile()) QCOMPARE(contentOf(p), before);
    }

    // The program's own books are one book whatever the case of their name; other books are their names.
    void bookIds_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("id");
        QTest::newRow("finance") << "*Finance" << "*FINANCE";
        QTest::newRow("default") << "*Default" << "*DEFAULT";
        QTest::newRow("already capitals") << "*FINANCE" << "*FINANCE";
        QTest::newRow("lower case") << "*finance" << "*FINANCE";
        QTest::newRow("other book") << "Family" << "Family";
        QTest::newRow("other starred book") << "*Work" << "*Work";
        QTest::newRow("quote") << "Bob's \"Book\"" << "Bob's \"Book\"";
    }
    void bookIds() {
        QFETCH(QString, name);
        QFETCH(QString, id);
        QCOMPARE(AddressBookDb::bookId(name), id);
        QVERIFY(AddressBookDb::sameBook(name, id));
    }

    // Which file the address-book database is: the one in the data folder while the internal contact
    // table is chosen, the chosen path otherwise.
    void addressBookPath_data() {
        QTest::addColumn<bool>("internal");
        QTest::addColumn<bool>("mac");
        QTest::addColumn<QString>("expected");
        QTest::newRow("chosen path") << false << false << "/elsewhere/Quillpost.mdb";
        QTest::newRow("internal, desktop") << true << false << "ROOT/Quillpost.mdb";
        QTest::newRow("internal, shared file") << true << true << "ROOT/Quillpost.sdb";
    }
    void addressBookPath() {
        QFETCH(bool, internal);
        QFETCH(bool, mac);
        QFETCH(QString, expected);
        ContactFixture f;
        AppState state(f.root(), mac ? Profile::SharedFile : Profile::Desktop);
        state.ADDRFILE_PATH = QStringLiteral("/elsewhere/Quillpost.mdb");
        state.USEINTRNLADDR_FLG = internal;
        QCOMPARE(AddressBookDb::pathFor(state), expected.replace(QStringLiteral("ROOT"), state.ROOTPATH));
    }

    // The internal contact file is created on first use, folder and all, with exactly the contact fields.
    void internalFileCreatedEmpty() {
        ContactFixture f;
        const QString p = f.path(QStringLiteral("alice/Addresses.cds"));
        ContactFile file;
        QVERIFY(file.open(p, ContactFile::Missing::Create).ok);
        QCOMPARE(file.status(), ContactFile::Status::Created);
        QVERIFY(!file.hasBookColumn());
        QVERIFY(file.bookFilter(QStringLiteral("*FINANCE")).empty());
        const QStringList expected = {
            "ID",       "LastName", "FirstName", "MiddleName", "Salutation", "Address", "Address2", "City", "StateProv",
            "ZipCode",  "Phone1",   "Phone2",    "Email1",     "Email2",     "Comments", "Picture",  "LastUpdated"};
        QCOMPARE(StoreLayout::columnsIn(file.database(), QStringLiteral("Contacts")), expected);
        QCOMPARE(TableCursor::countRows(file.database(), file.layout(), {}), 0);
        file.close();
        // Opened again it is an existing file of ours.
        QVERIFY(file.open(p, ContactFile::Missing::Create).ok);
        QCOMPARE(file.status(), ContactFile::Status::Opened);
    }

    void missingFileLeftAlone() {
        ContactFixture f;
        const QString p = f.path(QStringLiteral("Addresses.cds"));
        ContactFile file;
        const Outcome o = file.open(p, ContactFile::Missing::Leave);
        QVERIFY(o.ok);
        QCOMPARE(file.status(), ContactFile::Status::Missing);
        QVERIFY(!file.isOpen());
        QVERIFY(!QFileInfo::exists(p));
    }

    // A file that is not a contact file of ours is reported, never read and never replaced.
    void contactFileNotOurs_data() {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("binary bytes") << "binary";
        QTest::newRow("other database") << "foreign";
        QTest::newRow("field missing") << "nofield";
        QTest::newRow("keyed file") << "keyed";
        QTest::newRow("a folder") << "dir";
    }
    void contactFileNotOurs() {
        QFETCH(QString, kind);
        ContactFixture f;
        const QString p = f.path(QStringLiteral("Addresses.cds"));
        if (kind == QLatin1String("text")) f.writeText(QStringLiteral("Addresses.cds"));
        if (kind == QLatin1String("binary")) f.writeText(QStringLiteral("Addresses.cds"), QByteArray("\x96\x19\xe0\xbd\x01\x00\x00\x00", 8).repeated(64));
        if (kind == QLatin1String("foreign")) writeForeignDb(p, QStringLiteral("CREATE TABLE Contacts (Name TEXT, Phone TEXT)"));
        if (kind == QLatin1String("nofield")) {
            QStringList cols = ContactFile::table().names();
            cols.removeOne(QStringLiteral("Email2"));
            writeForeignDb(p, QStringLiteral("CREATE TABLE Contacts (%1)").arg(cols.join(QStringLiteral(", "))));
        }
        if (kind == QLatin1String("keyed")) {
            Database db = Database::open(p, CipherKey::raw(QByteArray(32, 'k')), Database::Mode::Create);
            Schema::create(db, Schema::Store::ContactFile);
        }
        if (kind == QLatin1String("dir")) QDir(f.root()).mkdir(QStringLiteral("Addresses.cds"));
        const QByteArray before = QFileInfo(p).isFile() ? contentOf(p) : QByteArray();

        for (ContactFile::Missing missing : {ContactFile::Missing::Create, ContactFile::Missing::Leave}) {
            ContactFile file;
            const Outcome o = file.open(p, missing);
            QVERIFY(!o.ok);
            QCOMPARE(o.message, ContactFile::failureMessage(p, ContactFile::kNotContactFile));
            QVERIFY(!file.isOpen());
        }
        if (QFileInfo(p).isFile()) QCOMPARE(contentOf(p), before);
    }

    // Which kind a contact file is, is told by whether its contacts carry the book column ADBookID. The
    // platform those files came from told it by the byte width of a record (516 bytes or more meant the
    // column was there); our files have no fixed record width, and the column is what the width stood for.
    // A file with the column is read one book at a time; one without lists every contact.
    void bookColumnDecidesFiltering_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("booked");
        QTest::addColumn<QStringList>("listedForWork");
        QTest::newRow("internal file") << "internal" << false << QStringList{"Acme", "Aunt May"};
        QTest::newRow("Quillpost file") << "booked" << true << QStringList{"Acme"};
        QTest::newRow("column in other case") << "lowercase" << true << QStringList{"Acme"};
    }
    void bookColumnDecidesFiltering() {
        QFETCH(QString, kind);
        QFETCH(bool, booked);
        QFETCH(QStringList, listedForWork);
        ContactFixture f;
        QString p;
        if (kind == QLatin1String("internal")) p = f.internalFile({{"Home", "Aunt May", "x"}, {"Work", "Acme", "y"}});
        if (kind == QLatin1String("booked")) p = f.quillpostFile({{"Home", "Aunt May", "x"}, {"Work", "Acme", "y"}}, {});
        if (kind == QLatin1String("lowercase")) {
            p = f.path(QStringLiteral("Addresses.cds"));
            Database db = Database::open(p, CipherKey::none(), Database::Mode::Create);
            db.exec(QStringLiteral("CREATE TABLE Contacts (%1, adbookid TEXT)")
                        .arg(ContactFile::table().names().join(QStringLiteral(", "))));
            ContactFixture::add(db, ContactFile::bookedTable(), {{"ADBookID", "Home"}, {"LastName", "Aunt May"}});
            ContactFixture::add(db, ContactFile::bookedTable(), {{"ADBookID", "Work"}, {"LastName", "Acme"}});
        }
        ContactFile file;
        QVERIFY(file.open(p, ContactFile::Missing::Leave).ok);
        QCOMPARE(file.hasBookColumn(), booked);
        TableCursor c(file.database(), file.layout());
        c.open(file.bookFilter(QStringLiteral("Work")), QStringLiteral("LastName"));
        QStringList listed;
        for (int i = 0; i < c.count(); ++i) listed << c.valueAt(i, c.table().require(QStringLiteral("LastName"))).toString();
        QCOMPARE(listed, listedForWork);
    }

    void bookListPath_data() {
        QTest::addColumn<QString>("contactFile");
        QTest::addColumn<QString>("bookList");
        QTest::newRow("folder") << "/data/Quillpost/Addresses.cds" << "/data/Quillpost/AddrBook.cds";
        QTest::newRow("no folder") << "Addresses.cds" << "AddrBook.cds";
        QTest::newRow("blank in folder") << "/my data/x/Addresses.cds" << "/my data/x/AddrBook.cds";
    }
    void bookListPath() {
        QFETCH(QString, contactFile);
        QFETCH(QString, bookList);
        QCOMPARE(ContactFile::bookListPath(contactFile), bookList);
    }

    // The other product's books come from its book list, in order of name, and only for its own files.
    void externalBooks_data() {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("booked file with list") << "booked" << QStringList{"Family", "Work", "Zoo's"};
        QTest::newRow("list missing") << "nolist" << QStringList{};
        QTest::newRow("list not ours") << "badlist" << QStringList{};
        QTest::newRow("internal file") << "internal" << QStringList{};
        QTest::newRow("file missing") << "nofile" << QStringList{};
    }
    void externalBooks() {
        QFETCH(QString, kind);
        QFETCH(QStringList, expected);
        ContactFixture f;
        const QStringList books{"Work", "Zoo's", "Family"};
        QString p;
        if (kind == QLatin1String("booked")) p = f.quillpostFile({}, books);
        if (kind == QLatin1String("nolist")) p = f.quillpostFile({}, {});
        if (kind == QLatin1String("badlist")) {
            p = f.quillpostFile({}, {});
            f.writeText(QStringLiteral("Quillpost/AddrBook.cds"));
        }
        if (kind == QLatin1String("internal")) {
            p = f.internalFile({});
            Database list = Database::open(ContactFile::bookListPath(p), CipherKey::none(), Database::Mode::Create);
            Schema::create(list, Schema::Store::BookList);
            ContactFixture::add(list, Schema::table(QStringLiteral("AddrBook")), {{QStringLiteral("AddrBookName"), "Work"}});
        }
        if (kind == QLatin1String("nofile")) p = f.path(QStringLiteral("Quillpost/Addresses.cds"));
        QCOMPARE(ContactFile::externalBooks(p), expected);
    }

    // Every contact field names a real column of both stores, so no window binds to a column that is not there.
    void fieldsNameRealColumns() {
        for (const ContactField& field : ContactFields::all()) {
            QVERIFY2(Schema::table(QStringLiteral("Addresses")).has(field.dbColumn), qPrintable(field.dbColumn));
            QVERIFY2(ContactFile::table().has(field.fileColumn), qPrintable(field.fileColumn));
        }
    }

    // A contact file keeps its texts at the widths of its fields: longer texts are cut on save.
    void fileWidths_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<int>("width");
        QTest::newRow("last name") << "LastName" << 50;
        QTest::newRow("middle name") << "MiddleName" << 30;
        QTest::newRow("salutation") << "Salutation" << 5;
        QTest::newRow("state") << "StateProv" << 20;
        QTest::newRow("zip") << "ZipCode" << 10;
        QTest::newRow("phone") << "Phone2" << 20;
        QTest::newRow("email") << "Email1" << 40;
        QTest::newRow("comments, no limit") << "Comments" << 0;
    }
    void fileWidths() {
        QFETCH(QString, column);
        QFETCH(int, width);
        ContactFixture f;
        ContactFile file;
        QVERIFY(file.open(f.path(QStringLiteral("Addresses.cds")), ContactFile::Missing::Create).ok);
        TableCursor c(file.database(), file.layout());
        c.open();
        c.append();
        const QString longText = QString(300, QLatin1Char('x'));
        c.setValue(column, longText);
        ContactFields::fitToFileWidths(c);
        QCOMPARE(c.text(column).size(), width == 0 ? 300 : width);
    }
};

QTEST_GUILESS_MAIN(TstContactStores)
#include "tst_contactstores.moc"
