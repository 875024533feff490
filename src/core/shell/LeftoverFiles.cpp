#include "core/shell/LeftoverFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <fcntl.h>
#include <unistd.h>

namespace tb {

namespace {

// Another process holds a lock on some part of the file (the engine locks a database it reads or writes).
bool lockedByAnotherProgram(const QString& path) {
    const QByteArray name = QFile::encodeName(path);
    const int fd = ::open(name.constData(), O_RDONLY);
    if (fd < 0) return true;  // cannot tell: leave it
    struct flock lock {};
    lock.l_type = F_WRLCK;
    lock.l_whence = SEEK_SET;
    lock.l_start = 0;
    lock.l_len = 0;  // the whole file, the engine's lock bytes past its end included
    const bool locked = ::fcntl(fd, F_GETLK, &lock) != 0 || lock.l_type != F_UNLCK;
    ::close(fd);
    return locked;
}

}  // namespace

bool LeftoverFiles::isLeftover(const QString& fileName) {
    // The program's own files, a temporary name made beside one of them, and an optional engine journal.
    static const QRegularExpression pattern(
        QStringLiteral("^(Tallybrook\\.mdb|Tallybrook\\.sdb|Addresses\\.cds|AddrBook\\.cds|WinSizes\\.cds|"
                       "Quillpost\\.mdb|Quillpost\\.sdb|Tallybrook-\\d{8}-\\d{6}\\.MDB)(\\.tmp\\d{1,6}){1,2}(-journal|-wal|-shm|\\.lock)?$"
                       "|^Tallybrook2\\.MDB\\.new(-journal|-wal|-shm)?$"),
        QRegularExpression::CaseInsensitiveOption);
    return pattern.match(fileName).hasMatch();
}

QStringList LeftoverFiles::remove(const QString& rootPath, int quietSeconds) {
    QStringList removed;
    const QDir root(rootPath);
    if (!root.exists()) return removed;
    QStringList folders{root.absolutePath()};
    for (const QString& sub : root.entryList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden))
        folders << root.absoluteFilePath(sub);
    const QDateTime quietSince = QDateTime::currentDateTime().addSecs(-quietSeconds);
    for (const QString& folder : folders) {
        const QFileInfoList files = QDir(folder).entryInfoList(QDir::Files | QDir::Hidden);
        for (const QFileInfo& file : files) {
            if (!isLeftover(file.fileName()) || file.isSymLink()) continue;
            if (file.lastModified() > quietSince) continue;
            if (lockedByAnotherProgram(file.absoluteFilePath())) continue;
            if (QFile::remove(file.absoluteFilePath())) removed << file.absoluteFilePath();
        }
    }
    return removed;
}

}  // namespace tb
