/*
 * Copies the database file byte for byte into a new temporary file beside `destination` and
 * returns that temporary's path, without renaming it. A read transaction holds SQLite's shared
 * lock for the whole copy. The bytes are read through the connection's own file handle in 1 MiB
 * pieces. If the progress callback returns false, the partial file is removed and an empty string
 * is returned. Every failure closes and unlinks the partial file before throwing DbError.
 */
#include "storage/Snapshot.h"

#include "storage/Database.h"
#include "storage/DbError.h"

#include <QFile>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <unistd.h>

namespace tb {

namespace {

// Ends the read transaction however the copy ends.
struct ReadTransaction {
    Database& db;
    // BEGIN alone takes no lock, so the query below is what keeps writers out until COMMIT.
    explicit ReadTransaction(Database& d) : db(d) {
        db.exec(QStringLiteral("BEGIN"));
        // The first read takes the shared lock (and rolls back what a writer killed half-way left).
        db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
    }
    // Swallows DbError so the destructor cannot throw while a failed copy is unwinding.
    ~ReadTransaction() {
        try {
            db.exec(QStringLiteral("COMMIT"));
        } catch (const DbError&) {
        }
    }
};

// Closes and removes the temporary first. EACCES, EROFS and EPERM are reported as ReadOnly; any
// other errno is Generic.
[[noreturn]] void failWriting(int out, const QByteArray& tmpName, const QString& destination, int err) {
    ::close(out);
    ::unlink(tmpName.constData());
    throw DbError(err == EACCES || err == EROFS || err == EPERM ? DbError::Kind::ReadOnly : DbError::Kind::Generic, err, QStringLiteral("cannot write %1: %2").arg(destination, QString::fromLocal8Bit(std::strerror(err))));
}

}  // namespace

QString snapshotBeside(Database& db, const QString& destination, const CopyProgress& progress) {
    ReadTransaction hold(db);
    sqlite3_file* file = nullptr;
    if (sqlite3_file_control(db.handle(), "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
        throw DbError(DbError::Kind::Generic, SQLITE_ERROR, QStringLiteral("the database file cannot be read"));
    sqlite3_int64 total = 0;
    if (const int rc = file->pMethods->xFileSize(file, &total); rc != SQLITE_OK) db.fail(rc);

    const QString tmp = temporaryBeside(destination);
    const QByteArray tmpName = QFile::encodeName(tmp);
    // O_EXCL makes the open fail rather than reuse an existing file of that name; 0600 limits it
    // to the owner.
    const int out = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (out < 0) {
        const int err = errno;
        throw DbError(err == EACCES || err == EROFS || err == EPERM ? DbError::Kind::ReadOnly
                      : err == ENOENT                                ? DbError::Kind::NotFound
                                                                     : DbError::Kind::Generic,
                      err, QStringLiteral("cannot write beside %1: %2").arg(destination, QString::fromLocal8Bit(std::strerror(err))));
    }
    constexpr int kPiece = 1 << 20;
    std::unique_ptr<char[]> buf(new char[kPiece]);
    for (sqlite3_int64 at = 0; at < total;) {
        // For a 2.5 MiB file the pieces are 1 MiB, 1 MiB and 0.5 MiB.
        const int n = int(std::min<sqlite3_int64>(kPiece, total - at));
        if (const int rc = file->pMethods->xRead(file, buf.get(), n, at); rc != SQLITE_OK) {
            ::close(out);
            ::unlink(tmpName.constData());
            db.fail(rc);
        }
        // write may store fewer bytes than asked, so it loops until the piece is done and retries
        // on EINTR.
        for (int done = 0; done < n;) {
            const ssize_t w = ::write(out, buf.get() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                failWriting(out, tmpName, destination, errno);
            }
            done += int(w);
        }
        at += n;
        if (progress && !progress(at, total)) {
            ::close(out);
            ::unlink(tmpName.constData());
            return {};
        }
    }
    // Flushes the data to disk before the path is handed back.
    if (::fsync(out) != 0) failWriting(out, tmpName, destination, errno);
    if (::close(out) != 0) {
        const int err = errno;
        ::unlink(tmpName.constData());
        throw DbError(DbError::Kind::Generic, err, QStringLiteral("cannot write %1: %2").arg(destination, QString::fromLocal8Bit(std::strerror(err))));
    }
    return tmp;
}

}  // namespace tb
