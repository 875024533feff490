#include "storage/Database.h"

#include "storage/DbError.h"

#include <QFile>
#include <QFileInfo>
#include <sqlite3.h>

#include <mutex>

namespace tb {

namespace {

// The cipher engine prints each failed page check on the terminal. Its log level is one setting for
// the whole process, but the engine's own start-up, run by the first key ever given, resets it; so
// the engine is started once on a private connection and silenced right after, before any file is
// opened.
void silenceCipherLog() {
    static std::once_flag once;
    std::call_once(once, [] {
        sqlite3* raw = nullptr;
        if (sqlite3_open_v2(":memory:", &raw, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK) {
            sqlite3_key(raw, "x", 1);
            sqlite3_exec(raw, "PRAGMA cipher_log_level = NONE", nullptr, nullptr, nullptr);
        }
        sqlite3_close(raw);
    });
}

// Rows of the engine's page check: one per page whose authentication code fails, or whose size is wrong.
int failedPages(sqlite3* db) {
    Statement check(db, QStringLiteral("PRAGMA cipher_integrity_check"));
    int failed = 0;
    while (check.step()) ++failed;
    return failed;
}

int cipherPageSize(sqlite3* db) {
    Statement st(db, QStringLiteral("PRAGMA cipher_page_size"));
    const int size = st.step() ? int(st.int64(0)) : 0;
    return size > 0 ? size : 4096;
}

bool isPlainDatabase(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

// The first read of an encrypted file failed as a wrong key does. It is the key when no page of the file
// passes its check; when some page passes, the key is right and the file is damaged. A file that is no
// whole number of pages long (shorter than one page included) is damaged whatever the key: every
// encrypted database is written page by page.
bool damagedRatherThanWrongKey(sqlite3* db, const QString& path) {
    if (isPlainDatabase(path)) return false;  // an unencrypted database: the key is what does not fit
    const qint64 size = QFileInfo(path).size();
    const int pageSize = cipherPageSize(db);
    if (size % pageSize != 0) return true;
    try {
        return failedPages(db) < size / pageSize;
    } catch (const DbError&) {
        return false;
    }
}

}  // namespace

void Database::Closer::operator()(sqlite3* db) const { sqlite3_close_v2(db); }

void Database::fail(int rc) const {
    const QString msg = m_db ? QString::fromUtf8(sqlite3_errmsg(m_db.get())) : QString::fromUtf8(sqlite3_errstr(rc));
    throw DbError(DbError::kindOf(rc), rc, msg);
}

Database Database::open(const QString& path, const CipherKey& key, Mode mode) {
    if (mode != Mode::Create && !QFileInfo::exists(path))
        throw DbError(DbError::Kind::NotFound, SQLITE_CANTOPEN, QStringLiteral("unable to open database file"));
    // An empty file would open as a new, empty database under any key: an encrypted database is never
    // empty, so this one lost its content.
    if (mode != Mode::Create && !key.isNone() && QFileInfo(path).size() == 0)
        throw DbError(DbError::Kind::Damaged, SQLITE_NOTADB, kDamagedFile);
    silenceCipherLog();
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
    if (!key.isNone()) {
        const QByteArray k = key.engineKey();
        const int krc = sqlite3_key(raw, k.constData(), int(k.size()));
        if (krc != SQLITE_OK) db.fail(krc);
    }
    sqlite3_busy_timeout(raw, 5000);
    // Reading the schema proves the key: a wrong key or a foreign file fails here, before any write.
    try {
        // Pages are decrypted as they are read; a larger cache keeps a user's index and rows decrypted
        // between the cursors a window opens.
        Statement cache(raw, QStringLiteral("PRAGMA cache_size = -8192"));
        cache.step();
        Statement probe(raw, QStringLiteral("SELECT count(*) FROM sqlite_master"));
        probe.step();
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::NotADatabase && !key.isNone() &&
            damagedRatherThanWrongKey(raw, path))
            throw DbError(DbError::Kind::Damaged, e.code(), kDamagedFile);
        throw;
    }
    return db;
}

void Database::checkPages() {
    if (!m_db) throw DbError(DbError::Kind::Misuse, SQLITE_MISUSE, QStringLiteral("database is not open"));
    if (failedPages(m_db.get()) > 0) throw DbError(DbError::Kind::Damaged, SQLITE_CORRUPT, kDamagedFile);
}

void Database::checkLength() {
    if (!m_db) throw DbError(DbError::Kind::Misuse, SQLITE_MISUSE, QStringLiteral("database is not open"));
    const qint64 pageSize = scalar(QStringLiteral("PRAGMA page_size")).toLongLong();
    const qint64 pages = scalar(QStringLiteral("PRAGMA page_count")).toLongLong();
    const qint64 size = QFileInfo(m_path).size();
    if (pageSize <= 0 || size % pageSize != 0 || size / pageSize < pages)
        throw DbError(DbError::Kind::Damaged, SQLITE_CORRUPT, kDamagedFile);
}

void Database::interrupt() {
    if (m_db) sqlite3_interrupt(m_db.get());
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

qint64 Database::changes() const { return sqlite3_changes64(m_db.get()); }

bool Database::inTransaction() const { return m_db && sqlite3_get_autocommit(m_db.get()) == 0; }

}  // namespace tb
