// A cached household of an older file version, copied and upgraded instead of generated again.
#include "Household.h"

#include "core/shell/AppState.h"
#include "storage/DbError.h"
#include "storage/Schema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tb::bench {

namespace {

void copyFolder(const QString& from, const QString& to) {
    if (!QDir().mkpath(to)) throw DbError(DbError::Kind::Generic, 0, QStringLiteral("cannot create %1").arg(to));
    for (const QFileInfo& entry : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden)) {
        const QString target = to + QLatin1Char('/') + entry.fileName();
        if (entry.isDir())
            copyFolder(entry.filePath(), target);
        else if (!QFile::copy(entry.filePath(), target))
            throw DbError(DbError::Kind::Generic, 0, QStringLiteral("cannot copy %1").arg(entry.filePath()));
    }
}

}  // namespace

void upgradeCachedHousehold(const QString& older, int olderVersion, const QString& part) {
    QDir(part).removeRecursively();
    copyFolder(older, part);
    AppState state(part);
    signOnHousehold(state);
    Database db = Database::open(state.databasePath(), state.databaseKey());
    const QString backup = state.databasePath() + QStringLiteral(".v%1.bak").arg(olderVersion);
    Schema::migrate(db, Schema::Store::UserDb, backup, state.databaseKey());
    // The cached folder it came from is the copy as it was.
    QFile::remove(backup);
}

}  // namespace tb::bench
