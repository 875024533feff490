#include "storage/DatabaseLock.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

namespace tb {

DatabaseLock::DatabaseLock(DatabaseLock&& other) noexcept : m_fd(other.m_fd), m_path(std::move(other.m_path)) {
    other.m_fd = -1;
    other.m_path.clear();
}

DatabaseLock& DatabaseLock::operator=(DatabaseLock&& other) noexcept {
    if (this != &other) {
        release();
        m_fd = other.m_fd;
        m_path = std::move(other.m_path);
        other.m_fd = -1;
        other.m_path.clear();
    }
    return *this;
}

QString DatabaseLock::lockPathFor(const QString& databasePath) {
    // The same file however the database was named (a link, a relative path).
    const QFileInfo info(databasePath);
    const QString canonical = info.canonicalFilePath();
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical) + QStringLiteral(".lock");
}

DatabaseLock::Result DatabaseLock::shareFile(const QString& databasePath) { return acquire(databasePath, false); }

DatabaseLock::Result DatabaseLock::takeFile(const QString& databasePath) { return acquire(databasePath, true); }

DatabaseLock::Result DatabaseLock::acquire(const QString& databasePath, bool exclusive) {
    release();
    const QByteArray name = QFile::encodeName(lockPathFor(databasePath));
    // Not inherited by programs started from here: a calculator left running must not keep the file.
    const int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0) return Result::Unavailable;
    int rc;
    do {
        rc = ::flock(fd, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        const int err = errno;
        ::close(fd);
        return err == EWOULDBLOCK ? Result::InUse : Result::Unavailable;
    }
    m_fd = fd;
    m_path = databasePath;
    return Result::Held;
}

void DatabaseLock::release() {
    if (m_fd >= 0) ::close(m_fd);  // closing the file drops the lock
    m_fd = -1;
    m_path.clear();
}

}  // namespace tb
