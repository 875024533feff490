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

// Writes the whole content of `src` into a new file at `tmp` under `key`, with the same version stamp.
void exportTo(Database& src, const QString& tmp, const CipherKey& key) {
    QFile::remove(tmp);
    const QByteArray k = key.isNone() ? QByteArray() : key.engineKey();
    Statement attach = src.prepare(QStringLiteral("ATTACH DATABASE ?1 AS tb_target KEY ?2"));
    attach.bind(1, tmp);
    // The key goes in as bytes, never as SQL text.
    attach.bind(2, QVariant(k));
    attach.exec();
    try {
        src.scalar(QStringLiteral("SELECT sqlcipher_export('tb_target')"));
        const int version = src.userVersion();
        src.exec(QStringLiteral("PRAGMA tb_target.user_version = %1").arg(version));
        src.exec(QStringLiteral("DETACH DATABASE tb_target"));
    } catch (...) {
        try {
            src.exec(QStringLiteral("DETACH DATABASE tb_target"));
        } catch (...) {
        }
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
    {
        Database tpl = Database::open(templatePath, CipherKey::none(), Database::Mode::ReadOnly);
        exportTo(tpl, tmp, key);
    }
    try {
        Database check = Database::open(tmp, key, Database::Mode::ReadOnly);
        if (check.userVersion() == 0) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("the new database is empty"));
    } catch (...) {
        QFile::remove(tmp);
        throw;
    }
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
    // Hold the file: no other connection may write while the copy is taken.
    src.exec(QStringLiteral("BEGIN EXCLUSIVE"));
    const QString tmp = temporaryBeside(path);
    try {
        exportTo(src, tmp, newKey);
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
