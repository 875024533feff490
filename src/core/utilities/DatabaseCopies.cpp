/*
 * Keeps, checks and swaps in copies of the user's database. snapshotDatabase copies an open
 * database to a temporary file beside its destination, checks that copy with databaseProblem, and
 * only then moves it onto the destination. keepAutomaticBackup runs that on a ProgressRunner into
 * a time-stamped name in the user folder, then deletes the oldest copies beyond
 * kAutomaticBackupsKept. replaceUserDatabase checks, rekeys and migrates a chosen file as a
 * temporary, and swapInUserDatabase then sets the current file aside as a kept copy and moves the
 * checked one in. After a swap attempt, whether or not it worked, the cached key is forgotten so
 * it is derived again.
 */
#include "core/utilities/DatabaseCopies.h"

#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/shell/ProgressRunner.h"
#include "storage/Database.h"
#include "storage/DatabaseLock.h"
#include "storage/DbError.h"
#include "storage/FileReplace.h"
#include "storage/KeyedCopy.h"
#include "storage/Schema.h"
#include "storage/Snapshot.h"
#include "storage/Statement.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

namespace tb {

namespace {

// The digits are fixed width with the most significant first, so sorting names as text also sorts
// them by time.
const QString kStampFormat = QStringLiteral("yyyyMMdd-HHmmss");

// Progress in thousandths, whatever the size of the file.
CopyProgress thousandths(const ThreadJob::Step& step, int from, int to) {
    // Maps bytes done onto the part of a thousand-step bar from `from` to `to`. For example, from
    // 0 to 500 with 3 of 10 done gives 0 + 500*3/10 = 150. An unknown total of 0 reports `to`, and
    // the step's false return cancels the copy.
    return [step, from, to](qint64 done, qint64 total) {
        const int at = total > 0 ? from + int((to - from) * done / total) : to;
        return step(at, 1000);
    };
}

// Both names are one file on disk (the same folder reached two ways, a link).
bool sameFile(const QString& a, const QString& b) {
    struct stat sa {}, sb {};
    // If either name cannot be examined, the two are treated as different files.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 || ::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// The name of a new kept copy: named after now, and always after the newest one there (two copies in one second,
// or a clock set back), so that newest first by name is newest first in fact.
QString nextKeptCopyPath(const AppState& state) {
    QDateTime when = QDateTime::currentDateTime();
    when = when.addMSecs(-when.time().msec());  // names hold whole seconds
    const QList<AutomaticBackup> kept = automaticBackups(state);
    // automaticBackups lists the newest first, so the new name is set one second past that copy
    // whenever it is not older than now.
    if (!kept.isEmpty() && kept.first().made >= when) when = kept.first().made.addSecs(1);
    return automaticBackupPath(state, when);
}

void removeQuietly(const QString& path) {
    // An empty path means no temporary exists yet; the result of the removal is ignored.
    if (!path.isEmpty()) QFile::remove(path);
}

}  // namespace

QString typedFolder(const QString& typed) {
    QString folder = typed.trimmed();
    while (folder.size() > 1 && (folder.endsWith(QLatin1Char('/')) || folder.endsWith(QLatin1Char('\\')))) folder.chop(1);
    return folder;
}

// Compares only the last path component, trimmed, with the user's id.
bool folderIsUsers(const QString& folder, const AppState& state) { return QFileInfo(folder).fileName().trimmed() == state.USER_ID; }

CipherKey passwordKeyOf(const AppState& state) {
    // The password key is used only on the desktop and only with a password; otherwise there is no
    // key.
    if (!state.desktop() || state.PASSWORD.isEmpty()) return CipherKey::none();
    return CipherKey::passphrase(state.PASSWORD);
}

CipherKey userKeyFor(AppState& state, const QString& path) {
    try {
        // The test open is thrown away. If it throws, the user's own key does not fit the file, so
        // the password key is offered instead.
        const CipherKey mine = state.databaseKey();
        Database::open(path, mine, Database::Mode::ReadOnly);
        return mine;
    } catch (const DbError&) {
        return passwordKeyOf(state);
    }
}

// Returns an empty string when the file is sound, or else the rest of a sentence saying why it is
// not. Cheap checks come first: the file must exist and open, its length and pages are checked,
// then its integrity, and last every table the user schema names must be there.
QString databaseProblem(const QString& path, const CipherKey& key) {
    if (!QFileInfo(path).isFile()) return QStringLiteral("is missing");
    try {
        Database db = Database::open(path, key, Database::Mode::ReadOnly);
        db.checkLength();
        db.checkPages();
        Statement check = db.prepare(QStringLiteral("PRAGMA integrity_check"));
        // SQLite's integrity check answers with a single "ok" row when it finds nothing wrong.
        if (!check.step() || check.text(0) != QStringLiteral("ok")) return QStringLiteral("is damaged (its integrity check failed)");
        for (const TableDef& t : Schema::tables(Schema::Store::UserDb)) {
            // An invalid value means the query found no row, so that table is missing.
            const QVariant found = db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {t.name()});
            if (!found.isValid()) return QStringLiteral("is not a Tallybrook database (it has no %1 table)").arg(t.name());
        }
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::NotADatabase)
            return QStringLiteral("does not open with your password (or is no database): it may be another user's database, "
                                  "or one kept under another password");
        // A file too short to be a database reads as one whose pages are damaged.
        if (e.kind() == DbError::Kind::Damaged) return QStringLiteral("is damaged, or is no database");
        return QStringLiteral("cannot be read as a database (%1)").arg(e.message());
    }
    return {};
}

Outcome snapshotDatabase(const QString& database, const CipherKey& key, const QString& destinationFile,
                         const ThreadJob::Step& step) {
    QString tmp;
    // The inner scope closes the source before the copy is checked.
    try {
        {
            Database db = Database::open(database, key, Database::Mode::ReadOnly);
            // The copy takes the first half of the bar, the proof the second.
            tmp = snapshotBeside(db, destinationFile, thousandths(step, 0, 500));
        }
        // An empty temporary name means the step asked to stop while copying.
        if (tmp.isEmpty()) return Outcome::refused(kJobCancelled);
        if (const QString problem = databaseProblem(tmp, key); !problem.isEmpty()) {
            removeQuietly(tmp);
            return Outcome::refused(QStringLiteral("The copy written to %1 %2; it was removed, and nothing was replaced.")
                                        .arg(QDir::toNativeSeparators(QFileInfo(destinationFile).path()), problem));
        }
        // The bar does not move from 500 to 900 while the copy is checked, and a cancel here still
        // leaves the destination untouched.
        if (!step(900, 1000)) {
            removeQuietly(tmp);
            return Outcome::refused(kJobCancelled);
        }
        // The destination is replaced only by a copy that has passed every check.
        replaceFile(tmp, destinationFile);
        keepPrivate(destinationFile);
        step(1000, 1000);
    } catch (const DbError& e) {
        // Any database error removes a half-written temporary and leaves the destination as it
        // was.
        removeQuietly(tmp);
        return Outcome::refused(QStringLiteral("The database could not be copied to %1 (%2). Nothing was replaced.")
                                    .arg(QDir::toNativeSeparators(destinationFile), e.message()));
    }
    return Outcome::done();
}

QString automaticBackupPath(const AppState& state, const QDateTime& when) {
    return state.userFolder() + QStringLiteral("/Tallybrook-%1.MDB").arg(when.toString(kStampFormat));
}

QList<AutomaticBackup> automaticBackups(const AppState& state) {
    // The glob can match more names than the pattern does, so names that fail the pattern or hold
    // an invalid time are skipped.
    static const QRegularExpression name(QStringLiteral("^Tallybrook-(\\d{8}-\\d{6})\\.MDB$"));
    QList<AutomaticBackup> found;
    const QDir folder(state.userFolder());
    // Reversed name order puts the newest copy first.
    for (const QFileInfo& f : folder.entryInfoList({QStringLiteral("Tallybrook-*.MDB")}, QDir::Files, QDir::Name | QDir::Reversed)) {
        const QRegularExpressionMatch m = name.match(f.fileName());
        if (!m.hasMatch()) continue;
        const QDateTime made = QDateTime::fromString(m.captured(1), kStampFormat);
        if (made.isValid()) found.push_back({f.absoluteFilePath(), made});
    }
    return found;
}

Outcome keepAutomaticBackup(AppState& state, ProgressRunner& runner) {
    const QString database = state.databasePath();
    // With no user or no database file there is nothing to keep, and this counts as success rather
    // than a refusal.
    if (state.USER_ID.isEmpty() || !QFileInfo(database).isFile()) return Outcome::done();
    CipherKey key;
    try {
        // The key is fetched before the job starts, so a key failure is reported without any
        // copying.
        key = state.databaseKey();
    } catch (const DbError& e) {
        return Outcome::refused(QStringLiteral("No copy of your database was kept (%1).").arg(e.message()));
    }
    const QString target = nextKeptCopyPath(state);
    const Outcome made = runner.run(QStringLiteral("Keeping a copy of your database..."),
                                    [database, key, target](const ThreadJob::Step& step) {
                                        return snapshotDatabase(database, key, target, step);
                                    });
    if (!made.ok) return made;
    const QList<AutomaticBackup> kept = automaticBackups(state);
    // The list is newest first, so every index from kAutomaticBackupsKept onward is an older copy
    // and is deleted.
    for (qsizetype i = kAutomaticBackupsKept; i < kept.size(); ++i) QFile::remove(kept.at(i).path);
    return Outcome::done();
}

Outcome swapInUserDatabase(AppState& state, const QString& provenFile, const QString& keepAs) {
    const QString database = state.databasePath();
    // Every connection of the program lets go; a window still holding one would go on writing to the old file.
    state.releaseDatabaseLock();
    if (state.databaseStillOpen())
        return Outcome::refused(QStringLiteral("Your database is still in use by an open window: close every other window and try again. "
                                               "Your data are unchanged."));
    DatabaseLock alone;
    // Holding the file lock keeps any other user of the file out while it is replaced.
    if (alone.takeFile(database) == DatabaseLock::Result::InUse) return Outcome::refused(kDatabaseBusy);
    try {
        if (QFileInfo(database).isFile()) {
            // What a writer killed half-way left in the journal goes back into the file first, so that the copy
            // kept is whole and no journal is left to be played into the new file.
            try {
                // Opening read-write and reading once lets SQLite roll a leftover journal back
                // into the file.
                Database settle = Database::open(database, state.databaseKey(), Database::Mode::ReadWrite);
                settle.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            } catch (const DbError&) {
                // A file that does not open (the reason for a restore, often) is kept as it is.
            }
            // The current file is copied, not moved, so it is still in place if the replace below
            // throws.
            copyFileReplacing(database, keepAs);
            keepPrivate(keepAs);
            const QString journal = database + QStringLiteral("-journal");
            // The journal goes with the kept copy so it can never be played into the new file.
            if (QFileInfo::exists(journal)) QFile::rename(journal, keepAs + QStringLiteral("-journal"));
        }
        replaceFile(provenFile, database);
        keepPrivate(database);
    } catch (const DbError& e) {
        // The key is forgotten on failure too.
        state.forgetKey();
        return Outcome::refused(QStringLiteral("Your database could not be replaced (%1). Your data are unchanged.").arg(e.message()));
    }
    // The new file may carry another salt: the key is derived again for it.
    state.forgetKey();
    return Outcome::done();
}

Outcome replaceUserDatabase(AppState& state, ProgressRunner& runner, const QString& source, const CipherKey& sourceKey,
                            bool sourceKeyIsHis, const QString& label) {
    const QString database = state.databasePath();
    if (!QFileInfo(source).isFile()) return Outcome::refused(kSourceNotFound);
    // Copying the database onto itself is refused before any work is done.
    if (sameFile(source, database))
        return Outcome::refused(QStringLiteral("The file chosen is your current database itself: there is nothing to copy. Your data are unchanged."));
    // A file under another password is rekeyed to the password key, while the user's own file
    // keeps the key it already opens with.
    const CipherKey userKey = sourceKeyIsHis ? sourceKey : passwordKeyOf(state);
    const int version = Schema::version(Schema::Store::UserDb);
    QString proven;
    // The job hands the checked temporary back through `proven`. Copying fills 0 to 400, the
    // checks reach 700, and the rest covers rekeying and migration.
    const Outcome copied = runner.run(label, [&proven, source, sourceKey, sourceKeyIsHis, userKey, database, version](const ThreadJob::Step& step) {
        const QString tmp = copyToTemporaryBeside(source, database, thousandths(step, 0, 400));
        if (tmp.isEmpty()) return Outcome::refused(kJobCancelled);
        const QString shown = QDir::toNativeSeparators(source);
        try {
            if (const QString problem = databaseProblem(tmp, sourceKey); !problem.isEmpty()) {
                removeQuietly(tmp);
                return Outcome::refused(QStringLiteral("The file %1 %2. Your data are unchanged.").arg(shown, problem));
            }
            if (!step(700, 1000)) {
                removeQuietly(tmp);
                return Outcome::refused(kJobCancelled);
            }
            // Kept under another password: it opens with the user's from now on, as his database must.
            if (!sourceKeyIsHis) {
                changeKey(tmp, sourceKey, userKey);
                // The lock file made for the temporary while rekeying is deleted, so none is left
                // beside the database.
                QFile::remove(DatabaseLock::lockPathFor(tmp));
            }
            Database db = Database::open(tmp, userKey, Database::Mode::ReadWrite);
            const int found = db.userVersion();
            // Files from a newer schema are refused, and only older ones are migrated.
            if (found > version) {
                removeQuietly(tmp);
                return Outcome::refused(QStringLiteral("The file %1 was written by a newer version of Tallybrook. Your data are unchanged.").arg(shown));
            }
            // An older version's tables are brought up to date here, before any window sees them.
            if (found != version) Schema::migrate(db, Schema::Store::UserDb, database + QStringLiteral(".v%1.bak").arg(found), userKey);
        } catch (const DbError& e) {
            removeQuietly(tmp);
            return Outcome::refused(QStringLiteral("The file %1 could not be taken over (%2). Your data are unchanged.").arg(shown, e.message()));
        }
        proven = tmp;
        step(1000, 1000);
        return Outcome::done();
    });
    if (!copied.ok) return copied;
    const QString keepAs = nextKeptCopyPath(state);
    const Outcome swapped = swapInUserDatabase(state, proven, keepAs);
    // If the swap is refused, the checked temporary is deleted and the database stays as it was.
    if (!swapped.ok) removeQuietly(proven);
    return swapped;
}

}  // namespace tb
