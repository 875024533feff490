// Lockwright's rules: read the file path it was started with, check the fields, change the file's password.
#pragma once

#include <QString>
#include <QStringList>

namespace tb {

class Asker;

class PasswordTool final {
public:
    // The path from the program's arguments: the words of the command line (split at blanks and tabs,
    // at most ten kept) of which the first six are joined with single blanks and trimmed; a path in
    // double quotes loses them.
    static QString pathFromArguments(const QStringList& arguments);

    struct Result {
        bool ok;
        QString message;  // empty when there is nothing to tell (the user said No)
        // "Text1" path, "Text3" old password, "Text4" new password, "Text5" confirmation; empty for none
        QString focus;
    };
    static Result validate(const QString& path, const QString& oldPassword, const QString& newPassword,
                           const QString& confirmation);
    // Validates, then adds, changes or removes the password (an empty new password removes it). The
    // passwords are used exactly as typed. Refused while another program shares the file. Removing the
    // password leaves the file readable by anyone who can reach it: once the old password is proven, `ask`
    // gets removeQuestion(path), and No changes nothing (not ok, no message, the focus on the new password).
    static Result change(const QString& path, const QString& oldPassword, const QString& newPassword,
                         const QString& confirmation, Asker& ask);

    static QString removeQuestion(const QString& path);
    // What the user reads when the file could not be changed: the cause in words, framed like every
    // failure of this window, never the engine's own text.
    static QString failureText(const QString& cause);

    static const QStringList& helpLines();
};

inline const QString kLockwrightTitle = QStringLiteral("Access File Password Maintenance");
// The program has a user signed on to the file.
inline const QString kDatabaseInUse = QStringLiteral("The database is in use by Tallybrook. Sign off first.");

// The causes of a failed change, shown through PasswordTool::failureText.
inline const QString kWrongOldPassword = QStringLiteral("The Old Password is not right for this file");
inline const QString kOldPasswordNeeded =
    QStringLiteral("This file is protected by a Password: enter it as the Old Password");
inline const QString kFileHasNoPassword =
    QStringLiteral("This file has no Password: leave the Old Password blank");
inline const QString kNotADatabaseFile = QStringLiteral("This file is not a Tallybrook database");
inline const QString kDamagedFileCause = QStringLiteral("This file is damaged: restore it from a backup");
inline const QString kFileBusyCause =
    QStringLiteral("Another program is writing to this file: close it there and try again");
inline const QString kFileReadOnlyCause =
    QStringLiteral("This file or its folder cannot be written, so the Password was not changed");
inline const QString kNotChangedCause =
    QStringLiteral("The Password could not be changed and the file is as it was. Check that the disk has room "
                   "and try again");

}  // namespace tb
