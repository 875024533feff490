// A user ID names the user's folder: refuse the IDs that would reach outside the data folder.
#pragma once

#include <QString>

namespace tb {

// Empty when the ID can name a folder; otherwise the message to show. Blanks around the ID are allowed
// (the ID is kept as typed); a path separator, "." or "..", a NUL or any control character is refused.
QString userIdProblem(const QString& userId);

inline const QString kUserIdNotAllowed = QStringLiteral(
    "    User ID cannot contain / or \\, be . or .., or contain control characters.");

}  // namespace tb
