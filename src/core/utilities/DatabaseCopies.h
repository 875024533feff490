// Whole copies of the user's database: a backup taken while he works, the copies kept at signing off, and a file
// put in place of his database (a backup restored, a previous version's file taken over, a database received).
// Every copy is written beside its target under a temporary name, proven (it opens with the key, passes the
// engine's integrity check and holds the program's tables) and only then renamed into place, so that at any
// moment, killed or not, the target is the old file or the whole new one.
#pragma once

#include "core/shell/Outcome.h"
#include "core/shell/ThreadJob.h"
#include "storage/CipherKey.h"

#include <QDateTime>
#include <QList>
#include <QString>

namespace tb {

class AppState;
class ProgressRunner;

// The name a backup of a user's database has in the folder it is saved to.
inline const QString kSavedDatabaseName = QStringLiteral("Tallybrook.MDB");
inline const QString kCautionReplace =
    QStringLiteral("Caution! You are about to replace your Database Files with those chosen at the source location - ");
inline const QString kAnotherUsersDatabase = QStringLiteral("You cannot take the Database from another User.");
inline const QString kSourceNotFound = QStringLiteral("File you are trying to copy is not found in location.");
// How many of the copies kept at signing off stay; older ones are removed.
inline constexpr int kAutomaticBackupsKept = 7;

// A folder as typed, trimmed and without the separators at its end ("/data/bob/" → "/data/bob").
QString typedFolder(const QString& typed);
// Whether the folder is named after the user (a copy of another user's database is never taken).
bool folderIsUsers(const QString& folder, const AppState& state);

// The key another file of this user opens with: his password (a copy of his database may carry another salt
// than the file in use, so the raw key of the sign-on does not serve).
CipherKey passwordKeyOf(const AppState& state);
// The key that opens `path` for this user: the raw key of his sign-on when the file shares his database's salt
// (a copy of it: no slow derivation), else his password.
CipherKey userKeyFor(AppState& state, const QString& path);

// Why the file at `path` is not a whole database of this program opening with `key` ("does not open with your
// password", "is damaged", ...), worded to follow the file's name; empty when it is sound.
QString databaseProblem(const QString& path, const CipherKey& key);

// Copies the database at `database` as it stands to `destinationFile`: a read transaction holds writers off
// while its bytes are copied to a temporary file beside the destination; the copy is proven with `key` and then
// renamed into place. Runs on a worker thread (it opens its own connection). `step` reports progress in
// thousandths and answers false to cancel: nothing is left behind then.
Outcome snapshotDatabase(const QString& database, const CipherKey& key, const QString& destinationFile,
                         const ThreadJob::Step& step);

struct AutomaticBackup {
    QString path;
    QDateTime made;
};
// The copies kept in the user's folder ("Tallybrook-20261216-141500.MDB"), newest first.
QList<AutomaticBackup> automaticBackups(const AppState& state);
// Keeps a copy of the user's database in his folder, made as a backup is, and removes the oldest beyond
// kAutomaticBackupsKept. Done with nothing to say when there is no signed-on user's database.
Outcome keepAutomaticBackup(AppState& state, ProgressRunner& runner);

// Puts the file at `source`, which opens with `sourceKey`, in place of the user's database: copied beside it and
// proven on a worker thread (re-keyed to the user's password unless `sourceKey` is his, brought up to this version's
// tables when older); then, with the file held alone, the current database is kept as a copy in his folder and
// the new one renamed over it. The windows that use the database must have let go of it. A source that is
// missing, is the database itself or fails a check changes nothing and says why. Done tells where the
// previous database was kept.
Outcome replaceUserDatabase(AppState& state, ProgressRunner& runner, const QString& source, const CipherKey& sourceKey,
                            bool sourceKeyIsHis, const QString& label);

// The last step of replaceUserDatabase for a file already proven beside the database (`provenFile`, in the
// same folder): keeps the current database at `keepAs` and renames the file over it. On failure `provenFile`
// stays where it was.
Outcome swapInUserDatabase(AppState& state, const QString& provenFile, const QString& keepAs);

// Where the next copy kept in the user's folder goes, named after `when`.
QString automaticBackupPath(const AppState& state, const QDateTime& when);

}  // namespace tb
