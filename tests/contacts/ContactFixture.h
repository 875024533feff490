// Test fixture for the contact stores: a data folder with an address-book database, contact files and book lists.
//
//   ContactFixture f;                                  // AppState on a temporary data folder
//   f.addressBook({{"*FINANCE", "First Bank", "12-345"}});   // ROOTPATH/Quillpost.mdb with these contacts
//   f.quillpostFile({{"Work", "Acme", "x"}}, {"Home", "Work"});  // booked Addresses.cds + AddrBook.cds
#pragma once

#include "core/contacts/AddressBookDb.h"
#include "core/contacts/ContactFile.h"
#include "core/contacts/ContactFileKey.h"
#include "core/shell/AppState.h"
#include "storage/CipherKey.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QVariantMap>

#include <memory>
#include <vector>

namespace tbtest {

// One contact: its book, last name (the company) and first name (its second name). A null QVariant
// leaves the column empty (null).
struct Contact {
    QVariant book;
    QVariant last;
    QVariant first;
};

class ContactFixture {
public:
    ContactFixture() : state(std::make_unique<tb::AppState>(dir.path())) { state->USER_ID = QStringLiteral("alice"); }

    QString root() const { return dir.path(); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Appends one row through a cursor, so the values are stored as the program stores them.
    static void add(tb::Database& db, const tb::TableDef& table, const QVariantMap& values) {
        tb::TableCursor c(db, table);
        c.open();
        c.append();
        for (auto it = values.cbegin(); it != values.cend(); ++it) c.setValue(it.key(), it.value());
        c.post();
    }

    // The address-book database at ADDRFILE_PATH (created by the program's own routine) with contacts.
    QString addressBook(const std::vector<Contact>& contacts, const QStringList& extraBooks = {}) {
        const QString p = state->ADDRFILE_PATH;
        tb::AddressBookDb::create(p);
        tb::Database db = tb::Database::open(p, tb::CipherKey::none());
        for (const QString& b : extraBooks) add(db, tb::Schema::table(QStringLiteral("Addrbook")), {{QStringLiteral("BOOKNAME"), b}});
        for (const Contact& c : contacts)
            add(db, tb::Schema::table(QStringLiteral("Addresses")),
                {{QStringLiteral("ADBOOKID"), c.book}, {QStringLiteral("LASTNAME"), c.last}, {QStringLiteral("FIRSTNAME"), c.first}});
        return p;
    }

    // The other product's address file (contacts with a book each) and its book list beside it.
    QString quillpostFile(const std::vector<Contact>& contacts, const QStringList& books,
                          const QString& folder = QStringLiteral("Quillpost")) {
        QDir(root()).mkpath(folder);
        const QString p = dir.filePath(folder + QStringLiteral("/Addresses.cds"));
        {
            tb::Database db = tb::Database::open(p, tb::CipherKey::none(), tb::Database::Mode::Create);
            db.exec(tb::ContactFile::bookedTable().createSql());
            for (const Contact& c : contacts)
                add(db, tb::ContactFile::bookedTable(),
                    {{QStringLiteral("ADBookID"), c.book}, {QStringLiteral("LastName"), c.last}, {QStringLiteral("FirstName"), c.first}});
        }
        if (!books.isEmpty()) {
            tb::Database list = tb::Database::open(tb::ContactFile::bookListPath(p), tb::CipherKey::none(),
                                                   tb::Database::Mode::Create);
            tb::Schema::create(list, tb::Schema::Store::BookList);
            for (const QString& b : books) add(list, tb::Schema::table(QStringLiteral("AddrBook")), {{QStringLiteral("AddrBookName"), b}});
        }
        return p;
    }

    // The signed-on user's own database (no password: unkeyed), which keeps the key of his contact file.
    void userDatabase() {
        const QString p = state->databasePath();
        if (QFileInfo::exists(p)) return;
        QDir().mkpath(state->userFolder());
        tb::Database db = tb::Database::open(p, tb::CipherKey::none(), tb::Database::Mode::Create);
        tb::Schema::create(db, tb::Schema::Store::UserDb);
    }

    // A contact file of the internal kind with these contacts (their books are ignored: it keeps none),
    // in plain text as an earlier version wrote it.
    QString internalFile(const std::vector<Contact>& contacts) {
        userDatabase();
        const QString p = state->internalContactFilePath();
        tb::ContactFile::create(p);
        tb::Database db = tb::Database::open(p, tb::CipherKey::none());
        for (const Contact& c : contacts)
            add(db, tb::ContactFile::table(), {{QStringLiteral("LastName"), c.last}, {QStringLiteral("FirstName"), c.first}});
        return p;
    }

    // Uses the other product's file: the flags and path the Options window sets for it.
    void useQuillpostFile(const QString& p) {
        state->USEQUILLPOSTCDS_FLG = true;
        state->USEINTRNLADDR_FLG = false;
        state->INFOFILE_PATH = p;
    }
    void useInternalFile() {
        userDatabase();
        state->USEQUILLPOSTCDS_FLG = true;
        state->USEINTRNLADDR_FLG = true;
        state->INFOFILE_PATH = state->internalContactFilePath();
    }

    // A file that is no database at all.
    QString writeText(const QString& name, const QByteArray& bytes = "not a database, just some text\n") {
        const QString p = path(name);
        QFile f(p);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        return p;
    }

    // Opens a store as the program does: the user's own contact file with its key once it is encrypted.
    tb::Database openStore(const QString& file) {
        const tb::CipherKey key =
            tb::ContactFile::isPlain(file) ? tb::CipherKey::none() : tb::ContactFileKey::forFile(*state, file);
        return tb::Database::open(file, key);
    }

    // Makes every delete of a table's rows fail, as a write-protected or locked store would.
    void refuseDeletes(const QString& file, const QString& table) {
        tb::Database db = openStore(file);
        db.exec(QStringLiteral("CREATE TRIGGER no_delete BEFORE DELETE ON \"%1\" BEGIN SELECT RAISE(ABORT, "
                               "'deleting is not allowed'); END")
                    .arg(table));
    }

    int rows(const QString& file, const QString& table) {
        tb::Database db = openStore(file);
        return tb::TableCursor::countRows(db, tb::Schema::table(table), {});
    }

    QTemporaryDir dir;
    std::unique_ptr<tb::AppState> state;
};

}  // namespace tbtest
