#include "core/shell/SignOn.h"

#include "core/contacts/ContactFileKey.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/PasswordHash.h"
#include "core/shell/StartupTrace.h"
#include "core/shell/UserIdRules.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"

#include <QFileInfo>

namespace tb {

namespace U = col::Users;

bool SignOn::SignOnUser(SignOnWindows& windows) {
    emit m_state.signOnStatus(QString(), false);
    windows.EnableMenus();
    for (;;) {
        windows.showSignOnDialog();
        if (m_state.CANCEL_FLG) {
            windows.showNewUserModal();
            if (m_state.CANCEL_FLG) {
                // Signed out: the last file tried is free for the tools again.
                windows.DisableMenus();
                m_state.releaseDatabaseLock();
            }
            return false;
        }
        if (tryConnect(windows) == Attempt::Connected) break;
    }
    // A contact file an earlier version left in plain text is encrypted like the database.
    ContactFileKey::secureInternalFile(m_state);
    return hasUsersRow();
}

SignOn::Attempt SignOn::tryConnect(SignOnWindows& windows) {
    // The ID names a folder: one that would lead outside the data folder never becomes a path.
    const QString problem = userIdProblem(m_state.USER_ID);
    if (!problem.isEmpty()) {
        m_ask.ok(problem);
        windows.focusUserIdField();
        return Attempt::AskAgain;
    }
    m_state.forgetKey();
    if (!QFileInfo::exists(m_state.databasePath())) {
        m_ask.ok(kUserInvalid);
        windows.focusUserIdField();
        return Attempt::AskAgain;
    }
    std::optional<Database> db = connectUserDatabase(m_state, kInvalidPasswordOrUser);
    if (!db) return Attempt::AskAgain;
    startup::mark("database opened");
    // A file cut short is refused here; a page damaged elsewhere is found by the whole-file check that
    // runs once the user is signed on (PageCheck), which on a large file takes longer than all the rest.
    try {
        db->checkLength();
    } catch (const DbError&) {
        m_state.reportSignOnFailure(kDamagedDatabase);
        return Attempt::AskAgain;
    }
    // A file written by an earlier version is brought up to date once, before any window uses it; a
    // copy of it as it was stays beside it.
    try {
        const int version = db->userVersion();
        if (version != Schema::version(Schema::Store::UserDb)) {
            const QString backup = m_state.databasePath() + QStringLiteral(".v%1.bak").arg(version);
            Schema::migrate(*db, Schema::Store::UserDb, backup, m_state.databaseKey());
        }
    } catch (const DbError& e) {
        m_ask.ok(QStringLiteral("    The database could not be brought up to date: ") + e.message());
        return Attempt::AskAgain;
    }
    // The shared file opens without a password: there the user's row proves it.
    if (!m_state.desktop() && !passwordMatchesRow(*db)) {
        m_state.reportSignOnFailure(kInvalidPasswordOrUser);
        return Attempt::AskAgain;
    }
    return Attempt::Connected;
}

bool SignOn::passwordMatchesRow(Database& db) {
    try {
        TableCursor users(db, U::kTable);
        users.open({{U::UserName, FilterOp::Eq, m_state.USER_ID}}, U::UserName);
        // An ID without a row is nobody's yet. Signed on, it would work in the shared file under that ID,
        // and whoever creates the user later would find those rows his: it is refused like a wrong ID, and
        // Create New User is the way in.
        if (users.isEmpty()) return false;
        const QString stored = users.text(U::UserPassword);
        if (!verifyPassword(stored, m_state.PASSWORD)) return false;
        if (!isPasswordHash(stored)) {
            // A row from an earlier version with the password itself keeps its hash from now on.
            users.edit();
            users.setValue(U::UserPassword, hashPassword(m_state.PASSWORD));
            users.post();
        }
        return true;
    } catch (const DbError&) {
        return false;
    }
}

bool SignOn::hasUsersRow() {
    std::optional<Database> db = connectUserDatabase(m_state, kInvalidPasswordOrUser);
    if (!db) return false;
    try {
        return TableCursor::countRows(*db, Schema::table(U::kTable),
                                      {{U::UserName, FilterOp::Eq, m_state.USER_ID}}) > 0;
    } catch (const DbError&) {
        return false;
    }
}

}  // namespace tb
