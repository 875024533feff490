#include "core/shell/Connection.h"

#include "core/shell/AppState.h"
#include "storage/DbError.h"

namespace tb {

std::optional<Database> connectUserDatabase(AppState& state, const QString& failureText) {
    try {
        const CipherKey key = state.databaseKey();
        return Database::open(state.databasePath(), key, Database::Mode::ReadWrite);
    } catch (const DbError&) {
        // A key that no longer opens the file must not be reused.
        state.forgetKey();
        state.reportSignOnFailure(failureText);
        return std::nullopt;
    }
}

}  // namespace tb
