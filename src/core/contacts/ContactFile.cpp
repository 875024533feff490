/*
 * Opens, creates and encrypts contact files, and reads the book list beside them. open decides by
 * the file's state: an absent or empty file is either created or left missing, and a plain file is
 * encrypted when a key is given. Then the contact table is checked and the book column detected,
 * which selects bookFilter and layout. create builds the new file beside the target and renames it
 * over the target, and storage errors become refusals carrying failureMessage.
 */
#include "core/contacts/ContactFile.h"

#include "core/contacts/StoreLayout.h"
#include "core/shell/StorageRefusal.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/FileReplace.h"
#include "storage/KeyedCopy.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tb {

namespace C = col::Contacts;
namespace L = col::AddrBook;

namespace {
// Opens an existing file of ours read-write; throws DbError for a file that is not a database at all.
Database openExisting(const QString& path) { return Database::open(path, CipherKey::none(), Database::Mode::ReadWrite); }
}  // namespace

const TableDef& ContactFile::table() { return Schema::table(C::kTable); }

const TableDef& ContactFile::bookedTable() {
    static const TableDef booked = [] {
        // Copies the contact columns and appends the book column last, so the shared fields keep
        // their order.
        std::vector<ColumnDef> cols = table().columns();
        cols.push_back({kBookColumn, ColType::Text});
        return TableDef(C::kTable, std::move(cols));
    }();
    return booked;
}

QString ContactFile::failureMessage(const QString& path, const QString& reason) {
    return QStringLiteral("The contact file could not be opened.\n\nFile: %1\n%2").arg(path, reason);
}

QString ContactFile::reasonFor(const DbError& error) { return openFailureReason(error, kNotContactFile); }

void ContactFile::create(const QString& path, const CipherKey& key) {
    // A folder made for the contact file is its owner's alone, as the file is.
    makePrivateFolder(QFileInfo(path).absolutePath());
    // Built beside the target and renamed over it once complete, so a failure never leaves half a file.
    const QString tmp = temporaryBeside(path);
    createPrivateFile(tmp);
    try {
        {
            // Scoped so that the database is closed before replaceFile renames the temporary file.
            Database db = Database::open(tmp, key, Database::Mode::Create);
            Schema::create(db, Schema::Store::ContactFile);
        }
        replaceFile(tmp, path);
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
}

bool ContactFile::isPlain(const QString& path) {
    QFile f(path);
    // False when the file cannot be read or when its first 16 bytes differ from the engine's plain
    // header, as an encrypted file's do.
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

void ContactFile::encrypt(const QString& path, const CipherKey& key) {
    {
        Database plain = openExisting(path);
        // Checked before changeKey, so a plain database that is not a contact file is refused and
        // left unencrypted.
        if (!StoreLayout::hasTable(plain, table()))
            throw DbError(DbError::Kind::NotADatabase, 0, QStringLiteral("not a contact file"));
    }
    changeKey(path, CipherKey::none(), key);
}

Outcome ContactFile::open(const QString& path, Missing missing, const CipherKey& key) {
    // Closes any earlier file first; m_path is set even when nothing opens, so path() names what
    // was tried.
    close();
    m_path = path;
    // A blank path is treated as missing and is never created, whatever `missing` says.
    if (path.trimmed().isEmpty()) {
        m_status = Status::Missing;
        return Outcome::done();
    }
    try {
        const QFileInfo info(path);
        if (info.isDir()) return Outcome::refused(failureMessage(path, kNotContactFile));
        // An empty file holds no contacts yet: it counts as missing.
        const bool absent = !info.exists() || info.size() == 0;
        if (absent) {
            if (missing == Missing::Leave) {
                m_status = Status::Missing;
                return Outcome::done();
            }
            create(path, key);
        } else if (!key.isNone() && isPlain(path)) {
            encrypt(path, key);
        }
        Database db = Database::open(path, key, Database::Mode::ReadWrite);
        if (!StoreLayout::hasTable(db, table())) return Outcome::refused(failureMessage(path, kNotContactFile));
        // The book column is matched without regard to case, and its presence marks the other
        // product's file.
        m_booked = StoreLayout::columnsIn(db, C::kTable).contains(kBookColumn, Qt::CaseInsensitive);
        m_db.emplace(std::move(db));
        m_status = absent ? Status::Created : Status::Opened;
        return Outcome::done();
    } catch (const DbError& e) {
        // close resets the status, so m_path is set again afterwards for path().
        close();
        m_path = path;
        return Outcome::refused(failureMessage(path, reasonFor(e)));
    }
}

void ContactFile::close() {
    m_db.reset();
    m_status = Status::Closed;
    m_booked = false;
}

Filter ContactFile::bookFilter(const QString& book) const {
    if (!m_booked) return {};
    return {{kBookColumn, FilterOp::Eq, book}};
}

QString ContactFile::bookListPath(const QString& contactFilePath) {
    // With no separator, lastIndexOf gives -1, so cut + 1 is 0 and only the bare list name is
    // returned. For example, "/d/Addresses.cds" gives "/d/AddrBook.cds".
    const qsizetype cut = contactFilePath.lastIndexOf(QLatin1Char('/'));
    return contactFilePath.left(cut + 1) + kBookListFile;
}

QStringList ContactFile::readBookList(const QString& contactFilePath) {
    const QString path = bookListPath(contactFilePath);
    QStringList names;
    const QFileInfo info(path);
    if (!info.isFile() || info.size() == 0) return names;
    try {
        Database db = Database::open(path, CipherKey::none(), Database::Mode::ReadOnly);
        const TableDef& def = Schema::table(L::kTable);
        if (!StoreLayout::hasTable(db, def)) return names;
        TableCursor books(db, def);
        books.open({}, L::AddrBookName);
        const int col = def.require(L::AddrBookName);
        for (int p = 0; p < books.count(); ++p) {
            const QVariant v = books.valueAt(p, col);
            // Null names are skipped. The cursor was opened in order of name, so the list comes
            // out in that order.
            if (!v.isNull()) names << v.toString();
        }
    } catch (const DbError&) {
        // A storage error discards any names gathered so far, so the result is empty rather than
        // partial.
        names.clear();
    }
    return names;
}

QStringList ContactFile::externalBooks(const QString& contactFilePath) {
    ContactFile file;
    // Opened with Missing::Leave so that the check never creates a file; the file is closed before
    // the book list is read.
    if (!file.open(contactFilePath, Missing::Leave).ok || !file.isOpen() || !file.hasBookColumn()) return {};
    file.close();
    return readBookList(contactFilePath);
}

}  // namespace tb
