/*
 * Locates, creates and opens the address-book database and maps book names to the identifiers its
 * contacts carry. open() creates a missing or empty file through create(), which builds a
 * temporary copy and renames it into place. open() then checks that both tables exist before it
 * keeps the connection. Book names are read straight from the book table.
 */
#include "core/contacts/AddressBookDb.h"

#include "core/contacts/StoreLayout.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "core/shell/StorageRefusal.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/FileReplace.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"
#include "storage/Transaction.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tb {

namespace A = col::Addresses;
namespace B = col::Addrbook;

QString AddressBookDb::pathFor(const AppState& state) {
    // ROOTPATH, FILE_DELIM and ADDRBOOK_FILE are joined as they are, for example "/data" + "/" +
    // "book.sdb" gives "/data/book.sdb".
    if (state.USEINTRNLADDR_FLG) return state.ROOTPATH + state.FILE_DELIM + state.ADDRBOOK_FILE;
    return state.ADDRFILE_PATH;
}

QString AddressBookDb::bookId(const QString& bookName) {
    // "*finance" becomes "*FINANCE", but "Family" is returned unchanged, so "family" and "Family"
    // remain two different books.
    if (bookName.compare(kFinanceBookName, Qt::CaseInsensitive) == 0 ||
        bookName.compare(kDefaultBookName, Qt::CaseInsensitive) == 0)
        return bookName.toUpper();
    return bookName;
}

bool AddressBookDb::sameBook(const QString& a, const QString& b) { return bookId(a) == bookId(b); }

Filter AddressBookDb::bookFilter(const QString& book) {
    return {{A::ADBOOKID, FilterOp::Eq, bookId(book)}};
}

QString AddressBookDb::failureMessage(const QString& path, const QString& reason) {
    return QStringLiteral("The address book database could not be opened.\n\nFile: %1\n%2").arg(path, reason);
}

QString AddressBookDb::reasonFor(const DbError& error) { return openFailureReason(error, kNotAddressBook); }

void AddressBookDb::create(const QString& path) {
    // Built beside the target and renamed over it once complete, so a failure never leaves half a file.
    const QString tmp = temporaryBeside(path);
    // The contacts are the user's: only he may read the file, from its first byte on.
    createPrivateFile(tmp);
    try {
        {
            // The inner block ends the transaction and the connection before the temporary file is
            // renamed over the target.
            Database db = Database::open(tmp, CipherKey::none(), Database::Mode::Create);
            Schema::create(db, Schema::Store::AddressBook);
            // The two book rows are inserted in one transaction. A throw before commit keeps them
            // out.
            Transaction tx(db);
            TableCursor books(db, B::kTable);
            books.open();
            const QString now = toStoredDateTime(QDateTime::currentDateTime());
            for (const QString& name : {kFinanceBookName, kDefaultBookName}) {
                books.append();
                books.setValue(B::BOOKNAME, name);
                books.setValue(B::DateCreated, now);
                books.post();
            }
            tx.commit();
        }
        replaceFile(tmp, path);
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
}

Outcome AddressBookDb::open(const QString& path, Missing missing) {
    close();
    m_path = path;
    // A blank path is refused before the disk is touched.
    if (path.trimmed().isEmpty()) return Outcome::refused(failureMessage(path, kNoPath));
    try {
        const QFileInfo info(path);
        if (info.exists() && info.isDir()) return Outcome::refused(failureMessage(path, kNotAddressBook));
        // An empty file holds nothing yet: it is made into an address book like a missing one.
        const bool absent = !info.exists() || info.size() == 0;
        if (absent) {
            if (missing == Missing::Fail)
                return Outcome::refused(
                    failureMessage(path, QStringLiteral("The file does not exist.")));
            // The folder is checked first so the refusal can name the real cause instead of a
            // create failure.
            if (!info.absoluteDir().exists())
                return Outcome::refused(failureMessage(path, QStringLiteral("Its folder does not exist.")));
            create(path);
        }
        // A file created just above is reopened here like any other file.
        Database db = Database::open(path, CipherKey::none(), Database::Mode::ReadWrite);
        if (!StoreLayout::hasTable(db, Schema::table(A::kTable)) || !StoreLayout::hasTable(db, Schema::table(B::kTable)))
            return Outcome::refused(failureMessage(path, kNotAddressBook));
        // The connection is kept only after both table checks pass, so isOpen stays false after
        // every refusal.
        m_db.emplace(std::move(db));
        return Outcome::done();
    } catch (const DbError& e) {
        m_db.reset();
        return Outcome::refused(failureMessage(path, reasonFor(e)));
    }
}

QStringList AddressBookDb::bookNames() {
    QStringList names;
    // A store that is not open gives an empty list, not an error.
    if (!m_db) return names;
    TableCursor books(*m_db, B::kTable);
    books.open();  // no order: first row to last
    const int col = books.table().require(B::BOOKNAME);
    for (int p = 0; p < books.count(); ++p) {
        const QVariant v = books.valueAt(p, col);
        // Rows with a null name are skipped, so the list can be shorter than the row count.
        if (!v.isNull()) names << v.toString();
    }
    return names;
}

}  // namespace tb
