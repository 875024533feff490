#include "core/utilities/ReceivedDatabase.h"

#include "core/shell/AppState.h"
#include "storage/Database.h"
#include "storage/DbError.h"
#include "storage/FileReplace.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <QFileInfo>

namespace tb {

namespace {

QString stays(const QString& received, const QString& why) {
    return QStringLiteral("The file received, %1, %2. Your data are unchanged; the file stays beside your database.")
        .arg(QFileInfo(received).fileName(), why);
}

}  // namespace

QString keptBeforeExchange(const AppState& state) { return state.databasePath() + QStringLiteral(".before-exchange"); }

Outcome checkReceivedDatabase(AppState& state, const QString& received) {
    if (!QFileInfo(received).isFile()) return Outcome::refused(stays(received, QStringLiteral("is missing")));
    try {
        Database db = Database::open(received, state.databaseKey(), Database::Mode::ReadOnly);
        db.checkLength();
        db.checkPages();
        Statement check = db.prepare(QStringLiteral("PRAGMA integrity_check"));
        if (!check.step() || check.text(0) != QStringLiteral("ok"))
            return Outcome::refused(stays(received, QStringLiteral("is damaged (its integrity check failed)")));
        for (const TableDef& t : Schema::tables(Schema::Store::UserDb)) {
            const QVariant found = db.scalar(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ?"), {t.name()});
            if (!found.isValid())
                return Outcome::refused(stays(received, QStringLiteral("is not a Tallybrook database (it has no %1 table)").arg(t.name())));
        }
    } catch (const DbError& e) {
        if (e.kind() == DbError::Kind::NotADatabase)
            return Outcome::refused(stays(received, QStringLiteral("does not open with your password (or is no database): it may be another user's database, or "
                                                                   "the other computer's user has another password")));
        if (e.kind() == DbError::Kind::Damaged)
            return Outcome::refused(stays(received, QStringLiteral("is damaged (%1)").arg(e.message())));
        return Outcome::refused(stays(received, QStringLiteral("cannot be read as a database (%1)").arg(e.message())));
    }
    return Outcome::done();
}

Outcome replaceWithReceived(AppState& state, const QString& received) {
    if (const Outcome o = checkReceivedDatabase(state, received); !o.ok) return o;
    const QString database = state.databasePath();
    try {
        // His database as it is, kept whole before anything replaces it.
        if (QFileInfo(database).isFile()) copyFileReplacing(database, keptBeforeExchange(state));
        replaceFile(received, database);
        keepPrivate(database);
    } catch (const DbError& e) {
        return Outcome::refused(QStringLiteral("Your database could not be replaced (%1). Your data are unchanged.").arg(e.message()));
    }
    return Outcome::doneWithStatus(QStringLiteral("Your data were replaced with the data just sent; your previous database is kept as %1.")
                                       .arg(QFileInfo(keptBeforeExchange(state)).fileName()));
}

}  // namespace tb
