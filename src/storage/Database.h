// One open connection to a database file: opens it with its key, runs statements, owns the handle.
#pragma once

#include "storage/CipherKey.h"
#include "storage/Statement.h"

#include <QString>
#include <memory>

struct sqlite3;

namespace tb {

class Database final {
public:
    enum class Mode {
        ReadWrite,  // the file must exist
        Create,     // created when missing
        ReadOnly,
    };

    Database() = default;
    // Opens the file and proves the key by reading the schema. Throws DbError: NotFound when the file is
    // missing (ReadWrite/ReadOnly), NotADatabase for a wrong key or a file that is not a database,
    // Damaged when the file proves the key right (some page of it opens) but cannot be read, or is cut
    // short.
    static Database open(const QString& path, const CipherKey& key, Mode mode = Mode::ReadWrite);
    // A private in-memory database (work tables of inquiries, tests).
    static Database openMemory();

    Database(Database&&) noexcept = default;
    // The old handle is closed before its guard is let go of.
    Database& operator=(Database&& other) noexcept {
        if (this != &other) {
            m_db = std::move(other.m_db);
            m_guard = std::move(other.m_guard);
            m_path = std::move(other.m_path);
        }
        return *this;
    }
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;
    ~Database() = default;

    bool isOpen() const { return m_db != nullptr; }
    void close() {
        m_db.reset();
        m_guard.reset();
    }
    // Keeps `guard` (such as a share of the file's lock) alive until this connection is closed.
    void holdUntilClosed(std::shared_ptr<void> guard) { m_guard = std::move(guard); }
    const QString& path() const { return m_path; }

    Statement prepare(const QString& sql);
    // Runs statements that take no parameters (schema text, pragmas).
    void exec(const QString& sql);
    // Runs one statement with positional parameters and returns the number of changed rows.
    int run(const QString& sql, const QVariantList& params = {});
    // First column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const QVariantList& params = {});

    // Checks every page of an encrypted file against its authentication code, without reading the
    // tables: a few tenths of a second for a large household, seconds for decades of a busy one, so it runs
    // beside the program rather than in the user's way. Throws DbError(Damaged) when a page fails, and
    // a DbError of another kind when interrupt() stopped it. An unencrypted file passes.
    void checkPages();
    // The file holds every page its header counts: a file cut short (a copy that stopped half-way) is
    // damaged. Reads no page beyond the first; throws DbError(Damaged).
    void checkLength();
    // Stops the statement running on this connection at its next step; the one call that may come from
    // another thread.
    void interrupt();

    int userVersion();
    void setUserVersion(int version);
    qint64 lastInsertRowId() const;
    // How many rows the last INSERT, UPDATE or DELETE of this connection wrote.
    qint64 changes() const;
    bool inTransaction() const;

    sqlite3* handle() const { return m_db.get(); }

    // Throws the DbError for the connection's last failure.
    [[noreturn]] void fail(int rc) const;

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::shared_ptr<void> m_guard;  // before the handle: let go of only after the handle is closed
    std::unique_ptr<sqlite3, Closer> m_db;
    QString m_path;
};

}  // namespace tb
