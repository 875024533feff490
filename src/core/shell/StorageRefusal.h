// How a storage error reaches the user: the refusal a window shows when the file would not do what was asked.
#pragma once

#include "core/shell/Outcome.h"
#include "storage/DbError.h"

#include <functional>
#include <optional>

namespace tb {

// The row another copy of the program deleted, and the file another copy holds locked, are told in words a
// user can act on; any other failure keeps the engine's own description.
inline const QString kRowGoneMessage =
    QStringLiteral("This record was deleted in another window or program. The records are shown as they are stored now.");
inline const QString kFileBusyMessage =
    QStringLiteral("The file is in use by another window or program just now, so nothing was changed. Please try again.");

QString storageFailureText(const DbError& error);

// Why a file the user named (an address book, a contact file) could not be opened, in words he can act on;
// `notOurs` is told of a file that is not of the kind expected.
QString openFailureReason(const DbError& error, const QString& notOurs);

// Runs `rule`; a storage error it throws becomes a refusal with the text above. `failure` (when given) gets
// the kind of that error, and stays empty when there was none, so the caller can show the rows as stored.
Outcome guardStorage(const std::function<Outcome()>& rule, std::optional<DbError::Kind>* failure = nullptr);

}  // namespace tb
