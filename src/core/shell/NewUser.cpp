#include "core/shell/NewUser.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "core/shell/PasswordHash.h"
#include "core/shell/UserIdRules.h"
#include "core/utilities/SetOptions.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/FileReplace.h"
#include "storage/KeyedCopy.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

namespace tb {

namespace U = col::Users;

void NewUser::onShow() { m_state.CANCEL_FLG = true; }

void NewUser::cancel() { m_state.CANCEL_FLG = true; }

QString NewUser::explanation() const {
    if (!m_state.desktop())
        return QStringLiteral(
            "Your User Name or ID gives you access to the program. Your data are kept in one SQLite database "
            "shared by the users of this computer. Enter a User Name or ID, assign a Password and confirm it, "
            "then click OK. You are signed on as the new user right away.");
    return QStringLiteral(
        "Your User Name or ID gives you access to the program. Your data are kept in a database file of "
        "your own, in a folder named after your ID, so that it is easy to move and back up. Assign a "
        "Password and confirm it: the database file is created already protected with this Password, and "
        "the same ID and Password sign you on. After OK you are signed on as the new user.");
}

Outcome NewUser::validate(const QString& id, const QString& password, const QString& confirmation) const {
    const QString focusId = QStringLiteral("UserId");
    if (id.trimmed().isEmpty()) return Outcome::refused(QStringLiteral("    User ID cannot be blank."), focusId);
    // The ID becomes a folder of its own, and must not look like another user's.
    const QString problem = newUserIdProblem(id, m_state.ROOTPATH, m_state.desktop());
    if (!problem.isEmpty()) return Outcome::refused(problem, focusId);
    const QString folder = m_state.ROOTPATH + m_state.FILE_DELIM + id;
    if (!findFileIgnoringCase(folder, m_state.DATABASE_FILE).isEmpty() && id != m_state.USER_ID)
        return Outcome::refused(QStringLiteral("       User ID - ") + id + QStringLiteral(" already present."), focusId);
    const QString differ = QStringLiteral("    Confirm Password must be equal to Password.");
    // The shared file has no password of its own; the one typed (blank or not) signs the user on.
    if (!m_state.desktop())
        return password == confirmation ? Outcome::done() : Outcome::refused(differ, QStringLiteral("ConfPassword"));
    const bool pwBlank = password.trimmed().isEmpty();
    const bool confBlank = confirmation.trimmed().isEmpty();
    if (pwBlank && !confBlank)
        return Outcome::refused(QStringLiteral("    Password cannot be Blank and Confirm Password not Blank."),
                                QStringLiteral("Password"));
    if (!pwBlank && confBlank)
        return Outcome::refused(QStringLiteral("    Confirm Password cannot be Blank while Password is not Blank."),
                                QStringLiteral("ConfPassword"));
    if (pwBlank && confBlank)
        return Outcome::refused(QStringLiteral("    Password cannot be Blank and Confirm Password cannot Blank."),
                                QStringLiteral("Password"));
    if (password != confirmation) return Outcome::refused(differ, QStringLiteral("ConfPassword"));
    return Outcome::done();
}

Outcome NewUser::ok(const QString& id, const QString& password, const QString& confirmation) {
    const Outcome v = validate(id, password, confirmation);
    if (!v.ok) {
        m_ask.ok(v.message);
        return v;
    }
    CURRENTPATH.clear();
    return CreateNewUser(id, confirmation);
}

Outcome NewUser::CreateNewUser(const QString& id, const QString& password) {
    const bool desktop = m_state.desktop();
    if (desktop) m_ask.ok(kNewUserNotice);
    CURRENTPATH = desktop ? m_state.ROOTPATH + m_state.FILE_DELIM + id : m_state.ROOTPATH;
    const QString dbPath = (CURRENTPATH + m_state.FILE_DELIM + m_state.DATABASE_FILE).trimmed();
    const QString cannotCreate = QStringLiteral("    The database for User ID - ") + id +
                                 QStringLiteral(" could not be created in ") + m_state.ROOTPATH +
                                 QStringLiteral(". Check that the folder can be written.");
    try {
        // The user's folder is his alone from the moment it is made.
        if (!makePrivateFolder(CURRENTPATH)) {
            m_ask.ok(cannotCreate);
            return Outcome::refused(cannotCreate, QStringLiteral("UserId"));
        }
        // The template comes with the installation; when it is missing the program makes it anew.
        const QString tpl = m_state.templatePath();
        if (!QFileInfo::exists(tpl)) Schema::writeTemplate(tpl);
        // An existing database, such as the signed-on user's own, is never replaced.
        const QString existing = findFileIgnoringCase(CURRENTPATH, m_state.DATABASE_FILE);
        if (existing.isEmpty()) {
            // The user's folder is his alone (the database inside is written for its owner only too).
            if (desktop)
                QFile::setPermissions(CURRENTPATH, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
            createFromTemplate(tpl, dbPath, desktop ? CipherKey::passphrase(password) : CipherKey::none());
        }
    } catch (const DbError&) {
        m_ask.ok(cannotCreate);
        return Outcome::refused(cannotCreate, QStringLiteral("UserId"));
    }

    // Sign on as the new user only once his row is in; a failure leaves the signed-on user as he was.
    const CipherKey key = desktop ? CipherKey::passphrase(password) : CipherKey::none();
    try {
        Database db = Database::open(dbPath, key, Database::Mode::ReadWrite);
        TableCursor users(db, U::kTable);
        users.open({{U::UserName, FilterOp::Eq, id}}, U::UserName);
        if (!users.isEmpty()) {
            const QString msg = QStringLiteral(" User Name or ID already Exists. Please Try Another User Name");
            m_ask.ok(msg);
            return Outcome::refused(msg, QStringLiteral("UserId"));
        }
        const QString now = toStoredDateTime(QDateTime::currentDateTime());
        users.append();
        users.setValue(U::UserName, id);
        users.setValue(U::UserPassword, hashPassword(password));
        users.setValue(U::UserDesc, id + QStringLiteral(" Description"));
        users.setValue(U::UserComments, id + QStringLiteral(" Comments"));
        users.setValue(U::DateCreated, now);
        users.setValue(U::LastUpdated, now);
        users.post();
    } catch (const DbError&) {
        // The file exists but does not open with this password (an earlier user's file): stay open.
        return Outcome::refusedOnStatus(QString());
    }
    m_state.USER_ID = id;
    m_state.PASSWORD = password;
    m_state.forgetKey();
    if (!desktop) m_options.setUseInternalContacts(true);
    m_state.CANCEL_FLG = false;
    return Outcome::done();
}

}  // namespace tb
