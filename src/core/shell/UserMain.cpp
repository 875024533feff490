#include "core/shell/UserMain.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/Launcher.h"
#include "core/shell/PasswordHash.h"
#include "storage/DbError.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

namespace tb {

QString passwordToolMissing(const QString& program) {
    return QStringLiteral("    Lockwright could not be started (") + program +
           QStringLiteral("). Your Password is not changed.");
}

QString UserMain::changeQuestion(const QString& newPassword) {
    return QStringLiteral("Do You want to Change your Password to - ") + QString(newPassword.size(), QLatin1Char('*')) +
           QStringLiteral(" . Be sure to close this and other windows, except Main Window, before entering old and "
                          "new passwords on Blue Window that pops up.") +
           QStringLiteral(" ?");
}

bool UserMain::OpenUserTable() {
    close();
    if (m_changing) return false;  // Lockwright has the file
    m_db = connectUserDatabase(m_state);
    if (!m_db) return false;
    try {
        m_users = std::make_unique<TableCursor>(*m_db, QStringLiteral("Users"));
        m_users->onNewRecord = [](TableCursor& c) {
            c.setValue(QStringLiteral("DateCreated"), toStoredDateTime(QDateTime::currentDateTime()));
        };
        m_users->beforePost = [this](TableCursor& c) { return beforePost(c); };
        m_users->open({{QStringLiteral("UserName"), FilterOp::Eq, m_state.USER_ID}}, QStringLiteral("UserName"));
        if (m_users->isEmpty()) {
            m_users->append();
            m_users->setValue(QStringLiteral("UserName"), m_state.USER_ID);
            m_users->setValue(QStringLiteral("UserPassword"), hashPassword(m_state.PASSWORD));
            m_users->setValue(QStringLiteral("UserDesc"), m_state.USER_ID + QStringLiteral(" Description"));
            m_users->post();
        }
    } catch (const DbError&) {
        m_users.reset();
        m_db.reset();
        return false;
    }
    passwordField.clear();
    return true;
}

void UserMain::close() {
    m_users.reset();
    m_db.reset();
}

bool UserMain::beforePost(TableCursor& c) {
    if (!passwordField.isEmpty()) {
        // The password exactly as typed: blanks at either end belong to it.
        const QString typed = passwordField;
        passwordField.clear();
        if (m_ask.yes(changeQuestion(typed))) {
            m_newPassword = typed;
            // The shared file opens without a password: the row's hash is the password, stored now. A
            // user's own file must first open with the new password before its hash is stored.
            if (!m_state.desktop()) c.setValue(QStringLiteral("UserPassword"), hashPassword(typed));
        }
    }
    // A row still holding a plain password from an earlier version gets its hash now.
    const QString stored = c.text(QStringLiteral("UserPassword"));
    if (!stored.isEmpty() && !isPasswordHash(stored)) c.setValue(QStringLiteral("UserPassword"), passwordForWrite(stored));
    c.setValue(QStringLiteral("LastUpdated"), toStoredDateTime(QDateTime::currentDateTime()));
    return true;
}

QString UserMain::lockwrightProgram() const {
    const QString inDataFolder = m_state.ROOTPATH + m_state.FILE_DELIM + QStringLiteral("lockwright");
    if (QFileInfo(inDataFolder).isExecutable()) return inDataFolder;
    if (QCoreApplication::instance()) {
        const QString beside = QCoreApplication::applicationDirPath() + QStringLiteral("/lockwright");
        if (QFileInfo(beside).isExecutable()) return beside;
    }
    return inDataFolder;
}

Outcome UserMain::changePassword(std::function<void(const Outcome&)> ended) {
    if (m_newPassword.isEmpty() || m_changing) return Outcome::done();
    if (!m_state.desktop()) {
        m_state.PASSWORD = m_newPassword;
        m_newPassword.clear();
        return Outcome::done();
    }
    // Lockwright replaces the file by a new one: a connection left open would go on writing to the old
    // file, and every later one would fail with the old password.
    if (closeOtherWindows && !closeOtherWindows()) {
        m_newPassword.clear();
        return Outcome::refused(kPasswordWindowsOpen);
    }
    close();
    m_state.releaseDatabaseLock();
    m_state.forgetKey();
    if (m_state.databaseStillOpen()) {
        // Something still holds a connection: Lockwright would refuse the file anyway.
        m_newPassword.clear();
        OpenUserTable();
        return Outcome::refused(kPasswordWindowsOpen);
    }
    const QString program = lockwrightProgram();
    m_changing = true;
    const std::weak_ptr<bool> alive = m_alive;
    const bool started = m_launcher.start(program, {m_state.databasePath()}, [this, alive, ended] {
        if (alive.expired()) return;
        const Outcome result = passwordToolEnded();
        if (ended) ended(result);
    });
    if (!started) {
        m_changing = false;
        m_newPassword.clear();
        OpenUserTable();
        return Outcome::refused(passwordToolMissing(program));
    }
    return Outcome::done();
}

bool UserMain::opensWith(const QString& password) {
    const QString before = m_state.PASSWORD;
    m_state.PASSWORD = password;
    m_state.forgetKey();
    try {
        Database::open(m_state.databasePath(), m_state.databaseKey(), Database::Mode::ReadOnly);
        return true;
    } catch (const DbError&) {
        m_state.PASSWORD = before;
        m_state.forgetKey();
        return false;
    }
}

Outcome UserMain::passwordToolEnded() {
    m_changing = false;
    const QString newPassword = m_newPassword;
    m_newPassword.clear();
    const QString oldPassword = m_state.PASSWORD;
    if (opensWith(newPassword)) {
        // Signed on again with the new password; the row now says so too.
        if (OpenUserTable()) {
            try {
                m_users->edit();
                m_users->setValue(QStringLiteral("UserPassword"), hashPassword(newPassword));
                m_users->post();
            } catch (const DbError&) {
                m_users->cancel();
            }
        }
        return {true, kPasswordChanged, Outcome::Channel::Dialog, {}};
    }
    if (opensWith(oldPassword)) {
        OpenUserTable();
        return Outcome::refused(kPasswordUnchanged);
    }
    return Outcome::refused(kPasswordLost);
}

}  // namespace tb
