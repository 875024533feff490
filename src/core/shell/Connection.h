// How every window opens the signed-on user's database, and what it does when the file will not open.
#pragma once

#include "storage/Database.h"

#include <optional>

namespace tb {

class AppState;

inline const QString kInvalidPassword = QStringLiteral("InValid Password!");
inline const QString kInvalidPasswordOrUser = QStringLiteral("InValid Password or User Name!");
// The key is right but the file cannot be read: the password is not the problem, a backup is the cure.
inline const QString kDamagedDatabase = QStringLiteral("The database file is damaged. Restore it from a backup.");
// A tool (the password tool, a restore) has the file to itself for a moment.
inline const QString kDatabaseBusy =
    QStringLiteral("The database is being changed by another program. Try again when it has finished.");
inline const QString kUserInvalid =
    QStringLiteral(" User Name or ID Invalid. Please Try Another User Name or Create a New User.");

// Opens the user's database with the connection parameters of the state (driver, trimmed path, and the
// password in the desktop profile, through the key derived once per sign-on). When it fails, the
// sign-on dialog's status line gets `failureText` (kDamagedDatabase when the key is right but the file is
// damaged, kDatabaseBusy while a tool has the file to itself) and its password field the focus, nothing else
// is shown, and nullopt comes back: the window goes on without data. The connection keeps a share of the
// file's lock until it is closed.
std::optional<Database> connectUserDatabase(AppState& state, const QString& failureText = kInvalidPassword);

}  // namespace tb
