#include "storage/Database.h"

#include "storage/DbError.h"

#include <QFileInfo>
#include <sqlite3.h>

namespace tb {

void Database::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void Database::fail(int rc) const {
    const QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db.get())) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(DbError::kindOf(rc), rc, msg);
}

Database Database::open(const QString& path, const CipherKey& key, Mode mode) {
    if (mode != Mode::Create && !QFileInfo::exists(path))
        throw DbError(DbError::Kind::NotFound, SQLITE_CANTOPEN, QStringLiteral("unable to open database file"));
    // An empty file would open as a new, empty database under any key: it is not the user's database.
    if (mode != Mode::Create && !key.isNone() && QFileInfo(path).size() == 0)
        throw DbError(DbError::Kind::NotADatabase, SQLITE_NOTADB, QStringLiteral("file is not a database"));
    // Every connection lives on one thread, so the engine's own locking of the handle is not needed.
    int flags = SQLITE_OPEN_NOMUTEX;
    switch (mode) {
    case Mode::ReadWrite:
        flags |= SQLITE_OPEN_READWRITE;
        break;
    case Mode::Create:
        flags |= SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        break;
    case Mode::ReadOnly:
        flags |= SQLITE_OPEN_READONLY;
        break;
    }
    Database db;
    db.m_path = path;
    sqlite3* raw = nullptr;
    const QByteArray p = path.toUtf8();
    const int rc = sqlite3_open_v2(p.constData(), &raw, flags, nullptr);
    db.m_db.reset(raw);
    if (rc != SQLITE_OK) db.fail(rc);
    sqlite3_extended_result_codes(raw, 0);
    {
        // A wrong key is an expected answer, not something to print on the terminal.
        Statement quiet(raw, QStringLiteral("PRAGMA cipher_log_level = NONE"));
        while (quiet.step()) {
        }
    }
    if (!key.isNone()) {
        const QByteArray k = key.engineKey();
        const int krc = sqlite3_key(raw, k.constData(), int(k.size()));
        if (krc != SQLITE_OK) db.fail(krc);
    }
    sqlite3_busy_timeout(raw, 5000);
    // Pages are decrypted as they are read; a larger cache keeps a user's index and rows decrypted
    // between the cursors a window opens.
    {
        Statement cache(raw, QStringLiteral("PRAGMA cache_size = -8192"));
        cache.step();
    }
    // Reading the schema proves the key: a wrong key or a foreign file fails here, before any write.
    Statement probe(raw, QStringLiteral("SELECT count(*) FROM sqlite_master"));
    probe.step();
    return db;
}

Database Database::openMemory() { return open(QStringLiteral(":memory:"), CipherKey::none(), Mode::Create); }

Statement Database::prepare(const QString& sql) { return Statement(m_db.get(), sql); }

void Database::exec(const QString& sql) {
    if (!m_db) throw DbError(DbError::Kind::Misuse, SQLITE_MISUSE, QStringLiteral("database is not open"));
    const QByteArray utf8 = sql.toUtf8();
    char* err = nullptr;
    const int rc = sqlite3_exec(m_db.get(), utf8.constData(), nullptr, nullptr, &err);
    if (rc != SQLITE_OK) {
        const QString msg = err ? QString::fromUtf8(err) : QString::fromUtf8(sqlite3_errstr(rc));
        sqlite3_free(err);
        throw DbError(DbError::kindOf(rc), rc, msg);
    }
}

int Database::run(const QString& sql, const QVariantList& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    st.exec();
    return sqlite3_changes(m_db.get());
}

QVariant Database::scalar(const QString& sql, const QVariantList& params) {
    Statement st = prepare(sql);
    st.bindAll(params);
    if (!st.step()) return {};
    return st.value(0);
}

int Database::userVersion() { return int(scalar(QStringLiteral("PRAGMA user_version")).toLongLong()); }

void Database::setUserVersion(int version) {
    // A pragma takes no bound parameter; the value is a plain integer of ours.
    exec(QStringLiteral("PRAGMA user_version = %1").arg(version));
}

qint64 Database::lastInsertRowId() const { return sqlite3_last_insert_rowid(m_db.get()); }

bool Database::inTransaction() const { return m_db && sqlite3_get_autocommit(m_db.get()) == 0; }

}  // namespace tb
