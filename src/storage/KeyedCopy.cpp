#include "storage/KeyedCopy.h"

#include "storage/Database.h"
#include "storage/DbError.h"
#include "storage/FileReplace.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <unistd.h>

namespace tb {

namespace {

// Writes the whole content of the file at `srcPath` into a new file at `tmp` under `newKey`, with the same
// version stamp. Both files are attached to a private in-memory connection, so the source is only read.
void exportTo(const QString& srcPath, const CipherKey& srcKey, const QString& tmp, const CipherKey& newKey) {
    QFile::remove(tmp);
    Database work = Database::openMemory();
    auto attach = [&work](const QString& path, const char* name, const CipherKey& key) {
        // Paths and keys are bound values, never SQL text.
        Statement st = work.prepare(QStringLiteral("ATTACH DATABASE ?1 AS %1 KEY ?2").arg(QLatin1String(name)));
        st.bind(1, path);
        st.bind(2, key.isNone() ? QString() : QString::fromUtf8(key.engineKey()));
        st.exec();
    };
    // A database file holds a user's data: only its owner may read it, from its first byte on.
    createPrivateFile(tmp);
    try {
        attach(srcPath, "tb_source", srcKey);
        // Reading the source's schema proves its key before anything is written.
        const int version = int(work.scalar(QStringLiteral("PRAGMA tb_source.user_version")).toLongLong());
        work.scalar(QStringLiteral("SELECT count(*) FROM tb_source.sqlite_master"));
        attach(tmp, "tb_target", newKey);
        // The target is a private temporary file, synced and proven as a whole before it is used, so
        // its writes need no journal of their own.
        work.exec(QStringLiteral("PRAGMA tb_target.journal_mode = OFF"));
        work.exec(QStringLiteral("PRAGMA tb_target.synchronous = OFF"));
        work.scalar(QStringLiteral("SELECT sqlcipher_export('tb_target', 'tb_source')"));
        work.exec(QStringLiteral("PRAGMA tb_target.user_version = %1").arg(version));
    } catch (...) {
        work.close();
        QFile::remove(tmp);
        throw;
    }
}

QStringList tablesOf(Database& db) {
    QStringList names;
    Statement st = db.prepare(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    while (st.step()) names << st.text(0);
    return names;
}

}  // namespace

void createFromTemplate(const QString& templatePath, const QString& destination, const CipherKey& key) {
    if (QFileInfo::exists(destination))
        throw DbError(DbError::Kind::Constraint, 0, QStringLiteral("the database already exists"));
    const QString tmp = temporaryBeside(destination);
    if (!QFileInfo::exists(templatePath))
        throw DbError(DbError::Kind::NotFound, 0, QStringLiteral("the template database is missing"));
    exportTo(templatePath, CipherKey::none(), tmp, key);
    try {
        Database check = Database::open(tmp, key, Database::Mode::ReadOnly);
        if (check.userVersion() == 0) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("the new database is empty"));
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
    syncFile(tmp);
    // link() refuses an existing destination, so a file that appeared meanwhile is never replaced.
    const QByteArray t = QFile::encodeName(tmp), d = QFile::encodeName(destination);
    if (::link(t.constData(), d.constData()) != 0) {
        const int err = errno;
        ::unlink(t.constData());
        throw DbError(err == EEXIST ? DbError::Kind::Constraint : DbError::Kind::Generic, err,
                      QStringLiteral("cannot create %1").arg(destination));
    }
    ::unlink(t.constData());
}

void changeKey(const QString& path, const CipherKey& oldKey, const CipherKey& newKey) {
    Database src = Database::open(path, oldKey, Database::Mode::ReadWrite);
    // A file cut short would be copied as far as it goes and the copy put in its place: it is refused
    // instead, and stays as it is for a backup to replace.
    src.checkLength();
    // Hold the file for the whole change: others may still read, nobody may write. A file another
    // program is writing gives the engine's "database is locked".
    src.exec(QStringLiteral("BEGIN IMMEDIATE"));
    const QString tmp = temporaryBeside(path);
    try {
        exportTo(path, oldKey, tmp, newKey);
        const QStringList before = tablesOf(src);
        {
            Database check = Database::open(tmp, newKey, Database::Mode::ReadOnly);
            if (tablesOf(check) != before)
                throw DbError(DbError::Kind::Generic, 0, QStringLiteral("the re-encrypted copy does not match"));
        }
        replaceFile(tmp, path);
    } catch (...) {
        QFile::remove(tmp);
        try {
            src.exec(QStringLiteral("ROLLBACK"));
        } catch (...) {
        }
        throw;
    }
    try {
        src.exec(QStringLiteral("ROLLBACK"));
    } catch (...) {
    }
}

}  // namespace tb
