#include "core/shell/UserMain.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/Launcher.h"
#include "core/shell/PasswordHash.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Transaction.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>

#include <utility>

namespace tb {

namespace U = col::Users;

namespace {
QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }
}  // namespace

QString passwordToolMissing(const QString& program) {
    return QStringLiteral("    Lockwright could not be started (") + program +
           QStringLiteral("). Your Password is not changed.");
}

UserMain::~UserMain() = default;

const FieldTable& UserMain::fields() {
    using K = FieldSpec::Kind;
    // One field a line, each as wide as the window.
    static const FieldTable table = {
        {.column = U::UserName, .caption = QStringLiteral("User Name or ID"), .readOnly = true, .wide = true,
         .objectName = QStringLiteral("Edit1")},
        {.column = kNewPassword, .caption = QStringLiteral("User Password"), .wide = true,
         .objectName = QStringLiteral("Edit2")},
        {.column = U::UserDesc, .caption = QStringLiteral("User Description"), .wide = true,
         .objectName = QStringLiteral("Edit3")},
        {.column = U::UserComments, .caption = QStringLiteral("User Comments"), .kind = K::Memo, .wide = true,
         .objectName = QStringLiteral("Memo1")},
    };
    return table;
}

std::vector<GridColumn> UserMain::gridColumns() {
    using G = GridColumn;
    return {
        {QStringLiteral("No."), U::ID, G::Integer, {}, true},
        {QStringLiteral("User Name"), U::UserName},
        {QStringLiteral("Password"), U::UserPassword, G::Masked},
        {.header = QStringLiteral("Description"), .column = U::UserDesc, .chars = 20},
        {.header = QStringLiteral("Comments"), .column = U::UserComments, .chars = 20},
        {QStringLiteral("Date Created"), U::DateCreated, G::DateTime},
        {QStringLiteral("Last Updated"), U::LastUpdated, G::DateTime},
    };
}

QString UserMain::changeQuestion(const QString& newPassword) {
    return QStringLiteral("Do You want to Change your Password to - ") + QString(newPassword.size(), QLatin1Char('*')) +
           QStringLiteral(" . Be sure to close this and other windows, except Main Window, before entering old and "
                          "new passwords on Blue Window that pops up.") +
           QStringLiteral(" ?");
}

Outcome UserMain::open() {
    close();
    if (m_changing) return Outcome::done();  // Lockwright has the file
    m_db = connectUserDatabase(m_state);
    if (!m_db) return Outcome::done();
    try {
        m_users = std::make_unique<TableCursor>(*m_db, U::kTable);
        m_users->onNewRecord = [](TableCursor& c) { c.setValue(U::DateCreated, now()); };
        m_users->beforePost = [this](TableCursor& c) { return beforePost(c); };
        m_users->open({{U::UserName, FilterOp::Eq, m_state.USER_ID}}, U::UserName);
        if (m_users->isEmpty()) {
            Transaction tx(*m_db);
            m_users->append();
            m_users->setValue(U::UserName, m_state.USER_ID);
            m_users->setValue(U::UserPassword, hashPassword(m_state.PASSWORD));
            m_users->setValue(U::UserDesc, m_state.USER_ID + QStringLiteral(" Description"));
            m_users->post();
            tx.commit();
        }
    } catch (const DbError&) {
        // A table that cannot be opened leaves the window without rows.
        m_users.reset();
        m_db.reset();
    }
    return Outcome::done();
}

void UserMain::close() {
    m_typedPassword.clear();
    m_users.reset();
    m_db.reset();
}

Outcome UserMain::setField(const QString& column, const QString& text) {
    if (!m_users || (m_users->isEmpty() && !m_users->isEditing())) return Outcome::done();
    if (column != kNewPassword && column != U::UserDesc && column != U::UserComments) return Outcome::done();
    if (!m_users->isEditing()) m_users->edit();
    if (column == kNewPassword)
        m_typedPassword = text;  // exactly as typed: blanks at either end belong to it
    else
        m_users->setValue(column, text);
    return Outcome::done();
}

Outcome UserMain::save() {
    const QString typed = std::exchange(m_typedPassword, QString());
    if (!m_users || !m_users->isEditing()) return Outcome::done();
    m_newPassword.clear();
    // Asked before anything is written, so that no write waits on the user's answer.
    if (!typed.isEmpty() && m_ask.yes(changeQuestion(typed))) {
        m_newPassword = typed;
        // The shared file opens without a password: the row's hash is the password, stored now. A user's own
        // file must first open with the new password before its hash is stored.
        if (!m_state.desktop()) m_users->setValue(U::UserPassword, hashPassword(typed));
    }
    try {
        Transaction tx(*m_db);
        if (!m_users->post()) {
            m_newPassword.clear();
            return Outcome::refused({});
        }
        tx.commit();
    } catch (const DbError& e) {
        // Nothing was kept: show the row as stored.
        m_newPassword.clear();
        if (m_users->isEditing()) m_users->cancel();
        m_users->refresh();
        return Outcome::refused(e.message());
    }
    return Outcome::done();
}

Outcome UserMain::cancel() {
    m_typedPassword.clear();
    return DataRules::cancel();
}

Outcome UserMain::canClose() {
    if (m_changing) return Outcome::refused({});
    return Outcome::done();
}

bool UserMain::beforePost(TableCursor& c) {
    // A row still holding a plain password from an earlier version gets its hash now.
    const QString stored = c.text(U::UserPassword);
    if (!stored.isEmpty() && !isPasswordHash(stored)) c.setValue(U::UserPassword, passwordForWrite(stored));
    c.setValue(U::LastUpdated, now());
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
        open();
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
        open();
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
    const QString newPassword = std::exchange(m_newPassword, QString());
    const QString oldPassword = m_state.PASSWORD;
    if (opensWith(newPassword)) {
        // Signed on again with the new password; the row now says so too.
        open();
        if (m_users && !m_users->isEmpty()) {
            try {
                Transaction tx(*m_db);
                m_users->edit();
                m_users->setValue(U::UserPassword, hashPassword(newPassword));
                m_users->post();
                tx.commit();
            } catch (const DbError&) {
                if (m_users->isEditing()) m_users->cancel();
            }
        }
        return {true, kPasswordChanged, Outcome::Channel::Dialog, {}};
    }
    if (opensWith(oldPassword)) {
        open();
        return Outcome::refused(kPasswordUnchanged);
    }
    return Outcome::refused(kPasswordLost);
}

}  // namespace tb
