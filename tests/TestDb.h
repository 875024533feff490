// Test fixture: a temporary folder holding a fresh keyed user database built from the real schema.
//
//   TestDb t;                                   // nothing on disk yet
//   tb::Database& db = t.db();                  // <folder>/Tallybrook.mdb, keyed, every table created
//   t.insert("BankAccounts", {{"BKUSER", "alice"}, {"BKACCNT", "123"}});
//
// The default key is a fixed raw key, so a test pays no password derivation; pass
// tb::CipherKey::passphrase(...) to createUserDb where the password path itself is under test.
#pragma once

#include "storage/CipherKey.h"
#include "storage/Database.h"
#include "storage/Schema.h"

#include <QStringList>
#include <QTemporaryDir>
#include <QVariantMap>

#include <optional>

namespace tbtest {

class TestDb {
public:
    TestDb() = default;
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    bool isValid() const { return m_dir.isValid(); }
    QString folder() const { return m_dir.path(); }
    QString path(const QString& fileName = QStringLiteral("Tallybrook.mdb")) const { return m_dir.filePath(fileName); }

    // A fixed 32-byte raw key: keyed like a real user file, opened without the slow derivation.
    static tb::CipherKey key() { return tb::CipherKey::raw(QByteArray(32, '\x5a')); }

    // Creates `path` (which must not exist yet) with every table and index of the user database.
    static tb::Database createUserDb(const QString& path, const tb::CipherKey& key = TestDb::key()) {
        tb::Database db = tb::Database::open(path, key, tb::Database::Mode::Create);
        tb::Schema::create(db, tb::Schema::Store::UserDb);
        return db;
    }

    // The fixture's own user database, created on first use.
    tb::Database& db() {
        if (!m_db) m_db.emplace(createUserDb(path()));
        return *m_db;
    }

    // Inserts one row; column names are checked against the table's definition. Returns the row number.
    static qint64 insert(tb::Database& db, const QString& table, const QVariantMap& values) {
        const tb::TableDef& def = tb::Schema::table(table);
        QStringList cols, marks;
        QVariantList params;
        for (auto it = values.cbegin(); it != values.cend(); ++it) {
            cols << def.quoted(it.key());
            marks << QStringLiteral("?");
            params << it.value();
        }
        const QString sql = cols.isEmpty()
                                ? QStringLiteral("INSERT INTO \"%1\" DEFAULT VALUES").arg(def.name())
                                : QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                                      .arg(def.name(), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
        db.run(sql, params);
        return db.lastInsertRowId();
    }
    qint64 insert(const QString& table, const QVariantMap& values) { return insert(db(), table, values); }

private:
    QTemporaryDir m_dir;
    std::optional<tb::Database> m_db;  // declared after the folder: closed before the folder is removed
};

}  // namespace tbtest
