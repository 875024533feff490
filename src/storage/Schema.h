// The one source of every table, column and index the program stores, per kind of file, with its version.
#pragma once

#include "storage/Database.h"
#include "storage/TableDef.h"

#include <functional>
#include <vector>

namespace tb {

class Schema final {
public:
    // The kinds of file the program writes.
    enum class Store {
        UserDb,       // the user's database (desktop: one per user, keyed; shared-file: one for all)
        AddressBook,  // "Quillpost.mdb" / "Quillpost.sdb": company contacts and their books
        WinSizes,     // the per-user window geometry store
        ContactFile,  // the internal contact file "Addresses.cds"
        BookList,     // the book list file "AddrBook.cds" beside a contact file
    };

    // Current version of each store's layout, kept in PRAGMA user_version.
    static int version(Store store);
    static const std::vector<TableDef>& tables(Store store);
    static const std::vector<IndexDef>& indexes(Store store);
    // The definition of a table of any store; throws DbError(Misuse) for an unknown name.
    static const TableDef& table(const QString& name);
    static const TableDef* find(const QString& name);

    // Creates every table and index of the store in an empty database and stamps its version.
    static void create(Database& db, Store store);

    // A numbered step that brings a file from version `from` to `from + 1`.
    struct Migration {
        int from;
        std::function<void(Database&)> apply;
    };
    static const std::vector<Migration>& migrations(Store store);

    // Brings an older file up to `target`. Before the first step a copy of the file is taken beside it
    // (`backupPath`, proven to open with the same key); all steps then run in one transaction. Returns
    // false when nothing had to be done. A file newer than the program is left alone and reported by
    // DbError(Misuse).
    static bool migrate(Database& db, const QString& backupPath, const CipherKey& key, int target,
                        const std::vector<Migration>& steps);
    static bool migrate(Database& db, Store store, const QString& backupPath, const CipherKey& key);

    // Writes the empty template database (unkeyed: it holds no one's data) at `path`, replacing an
    // older template safely.
    static void writeTemplate(const QString& path);
};

// File names the program uses in its data folder.
inline const QString kTemplateFile = QStringLiteral("Tallybrook2.MDB");

}  // namespace tb
