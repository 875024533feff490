/*
 * Copies and replaces whole files with plain system calls. copyToTemporaryBeside writes a 0600
 * temporary file in the destination's folder and syncs it; replaceFile or copyFileReplacing then
 * renames it over the target and syncs the folder, so the rename itself reaches the disk. Every
 * failure goes through fail, which turns the system error number into a DbError kind and message.
 * The other functions make private files and folders, narrow a file's permissions, or flush one
 * file.
 */
#include "storage/FileReplace.h"

#include "storage/DbError.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace tb {

namespace {

// EACCES, EROFS and EPERM become ReadOnly, ENOENT becomes NotFound, anything else Generic; e.g. a
// missing source gives NotFound with "cannot read <path>: " and the system's text for ENOENT.
[[noreturn]] void fail(const QString& what, int err) {
    const DbError::Kind kind = (err == EACCES || err == EROFS || err == EPERM) ? DbError::Kind::ReadOnly
                               : (err == ENOENT)                               ? DbError::Kind::NotFound
                                                                               : DbError::Kind::Generic;
    throw DbError(kind, err, what + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(err)));
}

// A copy that fails halfway closes both files and leaves no temporary file behind; the error is the one that
// stopped it, read before the clean-up can change it.
[[noreturn]] void abandonCopy(int in, int out, const QByteArray& tmpName, const QString& what, const QString& path) {
    // errno is read first because close and unlink may overwrite it.
    const int err = errno;
    ::close(in);
    ::close(out);
    ::unlink(tmpName.constData());
    fail(what + path, err);
}

// Syncing the folder makes a rename in it durable; a folder that cannot be opened is passed over
// without error.
void syncFolderOf(const QString& path) {
    const QByteArray dir = QFile::encodeName(QFileInfo(path).absolutePath());
    const int fd = ::open(dir.constData(), O_RDONLY | O_DIRECTORY);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
}

}  // namespace

// The name stays in the destination's folder so rename never crosses file systems; e.g.
// "/d/user.db" becomes "/d/user.db.tmp" plus a number below 1000000.
QString temporaryBeside(const QString& destination) {
    return destination + QStringLiteral(".tmp%1").arg(QRandomGenerator::global()->generate() % 1000000);
}

QString copyToTemporaryBeside(const QString& source, const QString& destination, const CopyProgress& progress) {
    const QByteArray src = QFile::encodeName(source);
    const int in = ::open(src.constData(), O_RDONLY);
    if (in < 0) fail(QStringLiteral("cannot read ") + source, errno);
    struct stat st {};
    // A failed fstat leaves the total at 0, and the progress call then reports the bytes copied as
    // the total.
    const qint64 total = ::fstat(in, &st) == 0 ? qint64(st.st_size) : 0;
    const QString tmp = temporaryBeside(destination);
    const QByteArray tmpName = QFile::encodeName(tmp);
    // O_EXCL makes the open fail rather than write into a file that already has this name.
    const int out = ::open(tmpName.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (out < 0) {
        const int err = errno;
        ::close(in);
        fail(QStringLiteral("cannot write beside ") + destination, err);
    }
    // Large pieces: a database of decades copies about as fast as the system's own copy program.
    constexpr size_t kPiece = size_t(1) << 20;
    std::unique_ptr<char[]> buf(new char[kPiece]);
    qint64 copied = 0;
    for (;;) {
        // Zero bytes means end of file; an interrupted read is retried.
        const ssize_t n = ::read(in, buf.get(), kPiece);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            abandonCopy(in, out, tmpName, QStringLiteral("cannot read "), source);
        }
        ssize_t done = 0;
        // write may take only part of a piece, so the remainder is written until the whole piece
        // is out.
        while (done < n) {
            const ssize_t w = ::write(out, buf.get() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                abandonCopy(in, out, tmpName, QStringLiteral("cannot write "), destination);
            }
            done += w;
        }
        copied += n;
        // std::max keeps done at or below total, e.g. for a file that grew past its fstat size; a
        // false answer removes the temporary file and returns an empty name.
        if (progress && !progress(copied, std::max(total, copied))) {
            ::close(in);
            ::close(out);
            ::unlink(tmpName.constData());
            return {};
        }
    }
    ::close(in);
    // The copy is finished only when both the sync and the close succeed; otherwise the temporary
    // file is removed.
    if (::fsync(out) != 0 || ::close(out) != 0) {
        const int err = errno;
        ::unlink(tmpName.constData());
        fail(QStringLiteral("cannot write ") + destination, err);
    }
    return tmp;
}

void copyFileReplacing(const QString& source, const QString& destination) {
    const QString tmp = copyToTemporaryBeside(source, destination);
    const QByteArray tmpName = QFile::encodeName(tmp);
    const QByteArray dst = QFile::encodeName(destination);
    // rename replaces the destination in one step, so readers see either the old file or the new
    // one.
    if (::rename(tmpName.constData(), dst.constData()) != 0) {
        const int err = errno;
        ::unlink(tmpName.constData());
        fail(QStringLiteral("cannot replace ") + destination, err);
    }
    syncFolderOf(destination);
}

void createPrivateFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    // With O_EXCL an existing file fails with EEXIST, which fail reports as Generic.
    const int fd = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL, 0600);
    if (fd < 0) fail(QStringLiteral("cannot create ") + path, errno);
    ::close(fd);
}

bool makePrivateFolder(const QString& path) {
    // Recursion runs on the cleaned absolute path; the root is its own parent, which ends it.
    const QString clean = QDir::cleanPath(QFileInfo(path).absoluteFilePath());
    if (QFileInfo(clean).isDir()) return true;
    const QString parent = QFileInfo(clean).path();
    if (parent != clean && !makePrivateFolder(parent)) return false;
    const QByteArray name = QFile::encodeName(clean);
    // EEXIST is accepted because the folder may appear meanwhile; the closing isDir check still
    // refuses a plain file of that name.
    if (::mkdir(name.constData(), 0700) != 0 && errno != EEXIST) return false;
    return QFileInfo(clean).isDir();
}

bool keepPrivate(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    struct stat st {};
    if (::stat(name.constData(), &st) != 0) return false;
    if ((st.st_mode & 077) == 0) return true;
    // Owner bits are kept and all others cleared, e.g. 0644 becomes 0600.
    return ::chmod(name.constData(), st.st_mode & 0700) == 0;
}

void syncFile(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0) fail(QStringLiteral("cannot read ") + path, errno);
    const int rc = ::fsync(fd);
    // Taken before close so the sync's own error is the one reported.
    const int err = errno;
    ::close(fd);
    if (rc != 0) fail(QStringLiteral("cannot write ") + path, err);
}

void replaceFile(const QString& finishedTemp, const QString& destination) {
    const QByteArray tmpName = QFile::encodeName(finishedTemp);
    // The temporary file is opened only to flush it before it takes the destination's name.
    const int fd = ::open(tmpName.constData(), O_RDONLY);
    if (fd < 0) fail(QStringLiteral("cannot read ") + finishedTemp, errno);
    ::fsync(fd);
    ::close(fd);
    const QByteArray dst = QFile::encodeName(destination);
    if (::rename(tmpName.constData(), dst.constData()) != 0) fail(QStringLiteral("cannot replace ") + destination, errno);
    syncFolderOf(destination);
}

}  // namespace tb
