// The address-book database ("Quillpost.mdb" / "Quillpost.sdb"): company contacts kept in address books, opened without a key.
#pragma once

#include "core/shell/Outcome.h"
#include "storage/Database.h"
#include "storage/Filter.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace tb {

class AppState;
class DbError;

// The file holds two tables: `Addresses` (one row per contact, each in one book through ADBOOKID) and
// `Addrbook` (one row per book). It is not the user's database and carries no password. When the program
// has to create it, it starts with the program's own two books.
class AddressBookDb final {
public:
    // The identifier of the program's own finance book, the address book a new user starts on.
    static inline const QString kFinanceBook = QStringLiteral("*FINANCE");
    // Names of the program's own books as a new file lists them, in this order.
    static inline const QString kFinanceBookName = QStringLiteral("*Finance");
    static inline const QString kDefaultBookName = QStringLiteral("*Default");

    enum class Missing { Create, Fail };

    // ROOTPATH/ADDRBOOK_FILE while the internal contact table is chosen, else ADDRFILE_PATH.
    static QString pathFor(const AppState& state);

    // Opens the file. A missing (or empty) file is created when `missing` says so and its folder exists.
    // Refused, with the message to show, when the path is empty, the file cannot be opened or created, or
    // it is not an address-book database (its tables or columns are not the ones this program reads).
    Outcome open(const QString& path, Missing missing = Missing::Create);
    void close() { m_db.reset(); }
    bool isOpen() const { return m_db.has_value(); }
    Database& database() { return *m_db; }
    const QString& path() const { return m_path; }

    // Book names from the book table's name column, first row to last.
    QStringList bookNames();

    // The book identifier a book name stands for in ADBOOKID: the program's own books "*Finance" and
    // "*Default" are kept in capitals ("*FINANCE", "*DEFAULT"), as the start-up book list shows them;
    // every other book is its own name.
    static QString bookId(const QString& bookName);
    // Whether two book names or identifiers name the same book.
    static bool sameBook(const QString& a, const QString& b);
    // "[ADBOOKID] = " book.
    static Filter bookFilter(const QString& book);

    // Writes a new, empty address-book database at `path` with the two own books. Throws DbError.
    static void create(const QString& path);

    // The message shown when the file at `path` cannot be used, for each way that can happen.
    static QString failureMessage(const QString& path, const QString& reason);
    static QString reasonFor(const DbError& error);
    static inline const QString kNoPath = QStringLiteral(
        "No address book file is chosen. Enter it under \"Path to Address Book File\" in the Options window.");
    static inline const QString kNotAddressBook =
        QStringLiteral("The file is not an address book database this program can read.");

private:
    std::optional<Database> m_db;
    QString m_path;
};

}  // namespace tb
