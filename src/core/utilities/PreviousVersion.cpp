/*
 * Takes over a user's database from an earlier installation. proposedFolder searches beside the
 * data root for the newest earlier installation that has a folder for this user, and
 * folderOfChosenFile turns a picked file into the folder shown in the field. ok checks the typed
 * folder, asks the user to confirm, chooses the key and replaces the database through
 * replaceUserDatabase. Only after that does it reload the control data and colour table through
 * MainSettings.
 */
#include "core/utilities/PreviousVersion.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/MainSettings.h"
#include "core/utilities/DatabaseCopies.h"
#include "core/utilities/ReceivedDatabase.h"
#include "core/utilities/SetOptions.h"

#include <QDir>
#include <QFileInfo>

namespace tb {

QString PreviousVersion::proposedFolder() const {
    // cleanPath drops any trailing separator, so the last '/' is the one before the root's own
    // name. For example, "C:/Data/Books/" becomes "C:/Data/Books", cut is 7 and the parent is
    // "C:/Data/". With no separator, the root itself is taken as the parent.
    QString root = QDir::cleanPath(m_state.ROOTPATH);
    const qsizetype cut = root.lastIndexOf(QLatin1Char('/'));
    const QString parent = cut >= 0 ? root.left(cut + 1) : root + QLatin1Char('/');
    // The versions are tried newest first, so the first folder that exists wins.
    for (const char* version : {"Tallybrook3.2", "Tallybrook3.1", "Tallybrook3.0"}) {
        const QString folder = parent + QLatin1String(version) + QLatin1Char('/') + m_state.USER_ID;
        if (QFileInfo(folder).isDir()) return folder + QLatin1Char('/');
    }
    return {};
}

QString PreviousVersion::folderOfChosenFile(const QString& file) {
    // Either separator counts, and max keeps whichever comes later. For "D:\Old\file.mdb", at is 6
    // and the result is "D:\Old\". A bare name with no separator gives an empty string.
    const qsizetype at = std::max(file.lastIndexOf(QLatin1Char('/')), file.lastIndexOf(QLatin1Char('\\')));
    return at < 0 ? QString() : file.left(at + 1);
}

Outcome PreviousVersion::ok(const QString& folder, const QString& oldPassword, int openWindows, ProgressRunner& runner) {
    if (openWindows > 1) return Outcome::refused(kCloseOtherWindows);
    const QString typed = typedFolder(folder);
    // The earlier versions wrote the name in either case.
    const QString file = typed.isEmpty() ? QString() : findFileIgnoringCase(typed, QStringLiteral("Tallybrook.mdb"));
    if (file.isEmpty()) return Outcome::refused(kSourceNotFound, QStringLiteral("Edit1"));
    if (!folderIsUsers(typed, m_state)) return Outcome::refused(kAnotherUsersDatabase, QStringLiteral("Edit1"));
    // Declining is a finished outcome, not a refusal: nothing has been touched.
    if (!m_ask.yes(kCautionReplace + typed + QStringLiteral(" ?"))) return Outcome::done();
    // A blank password or the current password means the file is the user's own, so its key is
    // derived for that file. Any other password is used as a plain passphrase.
    const bool his = oldPassword.isEmpty() || oldPassword == m_state.PASSWORD;
    const CipherKey key = his ? userKeyFor(m_state, file) : CipherKey::passphrase(oldPassword);
    const Outcome replaced = replaceUserDatabase(m_state, runner, file, key, his, QStringLiteral("Copying the previous version's data..."));
    // When the replacement fails, its outcome is returned as it is and the settings are not
    // reloaded.
    if (!replaced.ok) return replaced;
    // The options and colours are those of the data now in place.
    MainSettings settings(m_state, m_ask, m_options);
    settings.OpenControlDataBase();
    settings.OpenColorTable();
    m_ask.ok(QStringLiteral(" User - ") + m_state.USER_ID + QStringLiteral(" Data Copied Successfully from previous version !"));
    return Outcome::done();
}

}  // namespace tb
