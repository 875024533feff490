// A user's database received from another copy of the program, put in place of his own only when it is
// sound: it must open with his key, pass the page check and the engine's integrity check, and hold the
// program's tables. His database is kept as a copy first; then the received file is renamed over it.
// Anything short of that changes nothing: the received file stays beside his database under its name.
#pragma once

#include "core/shell/Outcome.h"

#include <QString>

namespace tb {

class AppState;

inline const QString kReplaceQuestion = QStringLiteral("Do You want to Repace all Data with Data just Sent ?");
inline const QString kCloseOtherWindows = QStringLiteral("Please Close all Windows except this Window.");

// The copy of the user's database kept before it is replaced: "Tallybrook.mdb.before-exchange".
QString keptBeforeExchange(const AppState& state);

// Refused, saying why, when the file at `received` is not a database of this user that is whole.
Outcome checkReceivedDatabase(AppState& state, const QString& received);
// Checks, keeps the current database as a copy, and renames the received file over it. The user's windows
// must have let go of the database. Done says what happened.
Outcome replaceWithReceived(AppState& state, const QString& received);

}  // namespace tb
