// Who may use a database file: the program shares it while a user is signed on to it; a tool that replaces
// the whole file (the password tool, a restore, an import, a received file) must have it alone.
#pragma once

#include <QString>

namespace tb {

// An advisory lock on a small companion file beside the database ("<file>.lock", never removed, so that
// every holder always locks the same file). The operating system drops it when its holder ends, killed or
// not, so a crash never leaves a file locked.
class DatabaseLock final {
public:
    enum class Result {
        Held,         // this object holds the lock now
        InUse,        // another holder keeps it: shared against alone, or alone against anyone
        Unavailable,  // no lock file can be made there (a read-only folder); nothing is held
    };

    DatabaseLock() = default;
    DatabaseLock(DatabaseLock&& other) noexcept;
    DatabaseLock& operator=(DatabaseLock&& other) noexcept;
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;
    ~DatabaseLock() { release(); }

    // Shared with other users of the file: what the program takes. Never waits.
    Result shareFile(const QString& databasePath);
    // The file alone: what a tool that replaces the file takes. Never waits.
    Result takeFile(const QString& databasePath);
    void release();

    bool isHeld() const { return m_fd >= 0; }
    // The database file this lock is for (empty while nothing is held).
    const QString& databasePath() const { return m_path; }

    static QString lockPathFor(const QString& databasePath);

private:
    Result acquire(const QString& databasePath, bool exclusive);

    int m_fd = -1;
    QString m_path;
};

}  // namespace tb
