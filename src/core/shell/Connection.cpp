#include "core/shell/Connection.h"

#include "core/shell/AppState.h"
#include "storage/DbError.h"

namespace tb {

std::optional<Database> connectUserDatabase(AppState& state, const QString& failureText) {
    try {
        const CipherKey key = state.databaseKey();
        return Database::open(state.databasePath(), key, Database::Mode::ReadWrite);
    } catch (const DbError& e) {
        // A key that no longer opens the file must not be reused.
        state.forgetKey();
        // A damaged file is not a wrong password: say which it is.
        state.reportSignOnFailure(e.kind() == DbError::Kind::Damaged ? kDamagedDatabase : failureText);
        return std::nullopt;
    }
}

}  // namespace tb
