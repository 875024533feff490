#include "lockwright/PasswordTool.h"

#include "storage/CipherKey.h"
#include "storage/DatabaseLock.h"
#include "storage/DbError.h"
#include "storage/KeyedCopy.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace tb {

QString PasswordTool::pathFromArguments(const QStringList& arguments) {
    const QString line = arguments.join(QLatin1Char(' '));
    QStringList words = line.split(QRegularExpression(QStringLiteral("[ \t]+")), Qt::SkipEmptyParts);
    if (words.size() > 10) words = words.mid(0, 10);
    if (words.isEmpty() || words.first().isEmpty()) return {};
    QString path = words.mid(0, 6).join(QLatin1Char(' ')).trimmed();
    if (path.size() > 2 && path.startsWith(QLatin1Char('"'))) path = path.mid(1, path.size() - 2);
    return path;
}

PasswordTool::Result PasswordTool::validate(const QString& path, const QString& oldPassword,
                                            const QString& newPassword, const QString& confirmation) {
    if (path.trimmed().isEmpty())
        return {false, QStringLiteral("You must Select a Valid Access File to Add, Change or Delete Password Security"),
                QStringLiteral("Text1")};
    if (!QFileInfo(path).isFile())
        return {false, QStringLiteral("Access Database File Does not Exist."), QStringLiteral("Text1")};
    // A field of blanks only counts as blank here, as at user creation; past this check the passwords are
    // taken exactly as typed, a blank at either end being part of the password.
    if (oldPassword.trimmed().isEmpty() && newPassword.trimmed().isEmpty())
        return {false,
                QStringLiteral("You must Enter New Password to Add Security when there is No Old Password Or Blank "
                               "the New Password to Remove Password Security. "),
                QStringLiteral("Text4")};
    if (newPassword != confirmation)
        return {false, QStringLiteral("Both the New Password and Confirm New Password must be the same."),
                QStringLiteral("Text5")};
    return {true, {}, {}};
}

PasswordTool::Result PasswordTool::change(const QString& path, const QString& oldPassword,
                                          const QString& newPassword, const QString& confirmation) {
    const Result v = validate(path, oldPassword, newPassword, confirmation);
    if (!v.ok) return v;
    const QString& oldPw = oldPassword;
    const QString& newPw = confirmation;
    // The file is replaced by a new one: nobody may have it open meanwhile, and the program keeps its share
    // of the lock for as long as a user is signed on to it.
    DatabaseLock alone;
    if (alone.takeFile(path) == DatabaseLock::Result::InUse) return {false, kDatabaseInUse, {}};
    try {
        // Each password is turned into its key once: the old one with the file's salt, the new one with the
        // new file's. A password handed to the engine would be derived again at every open of the copy.
        changeKey(path, oldPw.isEmpty() ? CipherKey::none() : CipherKey::deriveForFile(path, oldPw),
                  newPw.isEmpty() ? CipherKey::none() : CipherKey::forNewFile(newPw));
    } catch (const DbError& e) {
        return {false, QStringLiteral("Error      -      ") + e.message() + QStringLiteral(" ."), {}};
    }
    return {true, QStringLiteral("Password Security Changed for - ") + path + QStringLiteral(" ."), {}};
}

const QStringList& PasswordTool::helpLines() {
    static const QStringList lines = {
        QStringLiteral("This Program allows you to Add, Delete or Change Passwords for a MS Access File."),
        QStringLiteral("First, Select the Access File by Double Clicking on the Select Access File Field."),
        QStringLiteral("Enter the Access Database File User ID, Administrator used, but may be Left Blank."),
        QStringLiteral("Enter the Old Password for the MS Access Database File or Leave Blank if none."),
        QStringLiteral("Enter the New Password for the MS Access Database File or Leave Blank if none."),
        QStringLiteral("Click the OK Button to Perform the Change Password Operation."),
    };
    return lines;
}

}  // namespace tb
