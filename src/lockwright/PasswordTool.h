// Lockwright's rules: read the file path it was started with, check the fields, change the file's password.
#pragma once

#include <QString>
#include <QStringList>

namespace tb {

class PasswordTool final {
public:
    // The path from the program's arguments: the words of the command line (split at blanks and tabs,
    // at most ten kept) of which the first six are joined with single blanks and trimmed; a path in
    // double quotes loses them.
    static QString pathFromArguments(const QStringList& arguments);

    struct Result {
        bool ok;
        QString message;
        QString focus;  // "Text1" path, "Text4" new password, "Text5" confirmation; empty for none
    };
    static Result validate(const QString& path, const QString& oldPassword, const QString& newPassword,
                           const QString& confirmation);
    // Validates, then adds, changes or removes the password (an empty new password removes it). The
    // passwords are used exactly as typed. Refused while another program shares the file.
    static Result change(const QString& path, const QString& oldPassword, const QString& newPassword,
                         const QString& confirmation);

    static const QStringList& helpLines();
};

inline const QString kLockwrightTitle = QStringLiteral("Access File Password Maintenance");
// The program has a user signed on to the file.
inline const QString kDatabaseInUse = QStringLiteral("The database is in use by Tallybrook. Sign off first.");

}  // namespace tb
