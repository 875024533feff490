// A user ID names the user's folder: refuse the IDs that would reach outside the data folder, and new IDs
// that would land in one of the program's own folders or look the same as another user's.
#pragma once

#include <QString>

namespace tb {

// Empty when the ID can name a folder; otherwise the message to show. Blanks around the ID are allowed
// (an existing user keeps signing on with his ID as typed); a path separator, "." or "..", a NUL or any
// control character is refused.
QString userIdProblem(const QString& userId);

// Empty when a new user may take this ID; otherwise the message to show. On top of userIdProblem:
// - no blank or other space character at either end, and no space but the ordinary blank inside: such
//   IDs look the same as another on the screen yet name another folder and another user;
// - in the desktop profile (`ownFolder`), not the name of a folder or file the program keeps in the data
//   folder `rootPath` (Help, Styles, the template, the settings file...), compared without regard to
//   case, and not another existing entry of that folder in other letter case.
QString newUserIdProblem(const QString& userId, const QString& rootPath, bool ownFolder);

inline const QString kUserIdNotAllowed = QStringLiteral(
    "    User ID cannot contain / or \\, be . or .., or contain control characters.");
inline const QString kUserIdEdgeBlank = QStringLiteral("    User ID cannot begin or end with a blank.");
inline const QString kUserIdOddSpace = QStringLiteral(
    "    User ID can contain ordinary blanks only: no no-break or other special space characters.");

// The message for an ID taken by the program's own folders and files.
QString userIdReservedMessage(const QString& userId);

}  // namespace tb
