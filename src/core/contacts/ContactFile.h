// A contact file ("Addresses.cds"): the user's internal contacts, or the other product's address file whose contacts each belong to a book.
#pragma once

#include "core/shell/Outcome.h"
#include "storage/Database.h"
#include "storage/Filter.h"
#include "storage/TableDef.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tb {

class DbError;

// Both kinds are small files of our own format with one table of contacts. The internal one has exactly
// the contact fields; the other product's file has in addition the book column ADBookID, and beside it a
// book list file "AddrBook.cds" naming its books.
//
// Which kind a file is, is told by whether its contacts carry the book column. (The platform these files
// come from told the two apart by the byte width of a record: 516 bytes or more meant the book column
// was there. Our files have no fixed record width, and the column itself is what the width stood for.)
class ContactFile final {
public:
    static inline const QString kBookColumn = QStringLiteral("ADBookID");
    static inline const QString kBookListFile = QStringLiteral("AddrBook.cds");

    // The contact table with exactly the contact fields, as the internal file is created.
    static const TableDef& table();
    // The same table with the book column after the contact fields: how the other product's file is read.
    static const TableDef& bookedTable();

    enum class Status {
        Closed,
        Opened,   // an existing file of ours
        Created,  // it did not exist and was created empty
        Missing,  // it does not exist and was not to be created
    };
    enum class Missing { Create, Leave };

    // Opens the file at `path` with `key`. A missing file is created empty (folder included) when
    // `missing` says so, else the result is ok with status Missing and nothing open. A key is given for
    // the user's own contact file only: a plain contact file of ours found there is first encrypted in
    // place (a verified copy renamed over it). Refused, with the message to show, when the file is not a
    // contact file of ours or cannot be opened or created.
    Outcome open(const QString& path, Missing missing, const CipherKey& key = CipherKey::none());
    void close();
    bool isOpen() const { return m_db.has_value(); }
    Status status() const { return m_status; }
    const QString& path() const { return m_path; }
    Database& database() { return *m_db; }
    // Whether the open file's contacts carry the book column (and so are read one book at a time).
    bool hasBookColumn() const { return m_booked; }
    // The definition to read the open file with.
    const TableDef& layout() const { return m_booked ? bookedTable() : table(); }
    // "[ADBookID] = " book for a file with the book column; no filter for one without.
    Filter bookFilter(const QString& book) const;

    // Writes a new, empty contact file with exactly the contact fields, readable by its owner only and
    // encrypted from its first byte when a key is given. Throws DbError.
    static void create(const QString& path, const CipherKey& key = CipherKey::none());
    // Whether the file at `path` is an unencrypted database (the engine's plain header).
    static bool isPlain(const QString& path);
    // Encrypts the plain contact file at `path` with `key`: the encrypted copy is written beside it,
    // proven to open with the key and to hold the same tables, then renamed over it. On any failure the
    // file stays as it was and DbError is thrown; one that is not a contact file of ours is refused.
    static void encrypt(const QString& path, const CipherKey& key);

    // "AddrBook.cds" in the folder of a contact file (the path up to and including its last separator).
    static QString bookListPath(const QString& contactFilePath);
    // The book names of the book list beside a contact file, in order of name; empty when the list is
    // missing or not of our format.
    static QStringList readBookList(const QString& contactFilePath);
    // The books of the other product's address file at `contactFilePath`: its book list when the file opens
    // and carries the book column; empty otherwise (missing, foreign, or an internal contact file).
    static QStringList externalBooks(const QString& contactFilePath);

    static QString failureMessage(const QString& path, const QString& reason);
    static QString reasonFor(const DbError& error);
    static inline const QString kNotContactFile = QStringLiteral(
        "The file is not a contact file this program can read. Choose an Addresses.cds file written by "
        "Tallybrook or by the Quillpost address book.");

private:
    std::optional<Database> m_db;
    QString m_path;
    Status m_status = Status::Closed;
    bool m_booked = false;
};

}  // namespace tb
