#include "lockwright/PasswordTool.h"

#include "core/shell/Asker.h"
#include "storage/CipherKey.h"
#include "storage/Database.h"
#include "storage/DatabaseLock.h"
#include "storage/DbError.h"
#include "storage/KeyedCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>

#include <array>

namespace tb {

namespace {

const QString kFileMissing = QStringLiteral("Access Database File Does not Exist.");

// What the first page of a file says about it, when the engine has only said that it would not read it.
enum class FileLooks { PlainDatabase, Encrypted, Other };

FileLooks looksOf(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return FileLooks::Other;
    const QByteArray page = f.read(4096);
    if (page.startsWith(QByteArray("SQLite format 3", 16))) return FileLooks::PlainDatabase;
    // An encrypted database reads as random bytes from its very first one: its first page of 4096 holds
    // (all but certainly) every one of the 256 byte values. Text, or a file cut shorter than a page, does not.
    if (page.size() < 4096) return FileLooks::Other;
    std::array<bool, 256> seen{};
    int distinct = 0;
    for (const char c : page) {
        bool& s = seen[static_cast<unsigned char>(c)];
        if (!s) {
            s = true;
            ++distinct;
        }
    }
    return distinct >= 250 ? FileLooks::Encrypted : FileLooks::Other;
}

// The failure of a change in the user's words, with the field to correct. The engine's own description
// ("file is not a database" for a wrong password) says nothing a user can act on.
PasswordTool::Result failureOf(const DbError& e, const QString& path, bool oldGiven) {
    const QString pathField = QStringLiteral("Text1");
    const QString oldField = QStringLiteral("Text3");
    const auto fail = [](const QString& cause, const QString& focus) {
        return PasswordTool::Result{false, PasswordTool::failureText(cause), focus};
    };
    switch (e.kind()) {
    case DbError::Kind::NotADatabase:
    case DbError::Kind::Damaged:
        switch (looksOf(path)) {
        case FileLooks::PlainDatabase:
            if (oldGiven) return fail(kFileHasNoPassword, oldField);
            return fail(e.kind() == DbError::Kind::Damaged ? kDamagedFileCause : kNotADatabaseFile, pathField);
        case FileLooks::Other:
            return fail(kNotADatabaseFile, pathField);
        case FileLooks::Encrypted:
            if (e.kind() == DbError::Kind::Damaged) return fail(kDamagedFileCause, pathField);
            return fail(oldGiven ? kWrongOldPassword : kOldPasswordNeeded, oldField);
        }
        break;
    case DbError::Kind::NotFound:
        return {false, kFileMissing, pathField};
    case DbError::Kind::Busy:
        return fail(kFileBusyCause, {});
    case DbError::Kind::ReadOnly:
        return fail(kFileReadOnlyCause, {});
    default:
        break;
    }
    return fail(kNotChangedCause, {});
}

}  // namespace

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
        return {false, kFileMissing, QStringLiteral("Text1")};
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

QString PasswordTool::removeQuestion(const QString& path) {
    return QStringLiteral("Without a Password anyone who can reach this file can read it. Do You want to Remove the "
                          "Password Security from - ") +
           path + QStringLiteral(" ?");
}

QString PasswordTool::failureText(const QString& cause) {
    return QStringLiteral("Error      -      ") + cause + QStringLiteral(" .");
}

PasswordTool::Result PasswordTool::change(const QString& path, const QString& oldPassword,
                                          const QString& newPassword, const QString& confirmation, Asker& ask) {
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
        const CipherKey oldKey = oldPw.isEmpty() ? CipherKey::none() : CipherKey::deriveForFile(path, oldPw);
        if (newPw.isEmpty()) {
            // Asked only once the old password has proven itself: a wrong one is told first.
            Database::open(path, oldKey, Database::Mode::ReadOnly).close();
            if (!ask.yes(removeQuestion(path))) return {false, {}, QStringLiteral("Text4")};
        }
        changeKey(path, oldKey, newPw.isEmpty() ? CipherKey::none() : CipherKey::forNewFile(newPw));
    } catch (const DbError& e) {
        return failureOf(e, path, !oldPw.isEmpty());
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
