#include "core/shell/Connection.h"

#include "core/shell/AppState.h"
#include "storage/DbError.h"

namespace tb {

std::optional<Database> connectUserDatabase(AppState& state, const QString& failureText) {
    std::shared_ptr<DatabaseLock> lock;
    if (!state.shareDatabaseLock(lock)) {
        state.reportSignOnFailure(kDatabaseBusy);
        return std::nullopt;
    }
    try {
        const CipherKey key = state.databaseKey();
        Database db = Database::open(state.databasePath(), key, Database::Mode::ReadWrite);
        db.holdUntilClosed(std::move(lock));
        return db;
    } catch (const DbError& e) {
        // A key that no longer opens the file must not be reused.
        state.forgetKey();
        // A damaged file is not a wrong password: say which it is.
        state.reportSignOnFailure(e.kind() == DbError::Kind::Damaged ? kDamagedDatabase : failureText);
        return std::nullopt;
    }
}

}  // namespace tb
