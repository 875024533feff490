#include "core/shell/UserMain.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Launcher.h"
#include "core/shell/PasswordHash.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Transaction.h"

#include <QCoreApplication>
#include <QFileInfo>

#include <utility>

namespace tb {

namespace U = col::Users;

QString passwordToolMissing(const QString& program) {
    return QStringLiteral("    Lockwright could not be started (") + program +
           QStringLiteral("). Your Password is not changed.");
}

UserMain::~UserMain() = default;

const DataView& UserMain::view() {
    using K = FieldSpec::Kind;
    using G = GridColumn;
    static const DataView view{
        // One field a line, each as wide as the window.
        .fields =
            {
                {.column = U::UserName, .caption = QStringLiteral("User Name or ID"), .readOnly = true, .wide = true},
                {.column = kNewPassword, .caption = QStringLiteral("User Password"), .wide = true},
                {.column = U::UserDesc, .caption = QStringLiteral("User Description"), .wide = true},
                {.column = U::UserComments, .caption = QStringLiteral("User Comments"), .kind = K::Memo, .wide = true},
            },
        .grid =
            {
                {QStringLiteral("No."), U::ID, G::Integer, {}, true},
                {QStringLiteral("User Name"), U::UserName},
                {QStringLiteral("Password"), U::UserPassword, G::Masked},
                {.header = QStringLiteral("Description"), .column = U::UserDesc, .chars = 20},
                {.header = QStringLiteral("Comments"), .column = U::UserComments, .chars = 20},
                {QStringLiteral("Date Created"), U::DateCreated, G::DateTime},
                {QStringLiteral("Last Updated"), U::LastUpdated, G::DateTime},
            },
    };
    return view;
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
    if (!openTable(U::kTable, {{U::UserName, FilterOp::Eq, m_state.USER_ID}}, U::UserName,
                   {U::DateCreated, U::LastUpdated})) {
        TableRules::close();
        return Outcome::done();
    }
    TableCursor& c = *cursor();
    if (!c.isEmpty()) return Outcome::done();
    try {
        Transaction tx(*database());
        c.append();
        c.setValue(U::UserName, m_state.USER_ID);
        c.setValue(U::UserPassword, hashPassword(m_state.PASSWORD));
        c.setValue(U::UserDesc, m_state.USER_ID + QStringLiteral(" Description"));
        c.post();
        tx.commit();
    } catch (const DbError&) {
        // A row that cannot be written leaves the window without rows.
        TableRules::close();
    }
    return Outcome::done();
}

void UserMain::close() {
    m_typedPassword.clear();
    TableRules::close();
}

Outcome UserMain::setField(const QString& column, const QString& text) {
    if (column != kNewPassword && column != U::UserDesc && column != U::UserComments) return Outcome::done();
    if (!startEditing()) return Outcome::done();
    if (column == kNewPassword)
        m_typedPassword = text;  // exactly as typed: blanks at either end belong to it
    else
        cursor()->setValue(column, text);
    return Outcome::done();
}

Outcome UserMain::save() {
    const QString typed = std::exchange(m_typedPassword, QString());
    TableCursor* c = cursor();
    if (!c || !c->isEditing()) return Outcome::done();
    m_newPassword.clear();
    const QVariant hashBefore = c->value(U::UserPassword);
    // Asked before anything is written, so that no write waits on the user's answer.
    if (!typed.isEmpty() && m_ask.yes(changeQuestion(typed))) {
        m_newPassword = typed;
        // The shared file opens without a password: the row's hash is the password, stored now. A user's own
        // file must first open with the new password before its hash is stored.
        if (!m_state.desktop()) c->setValue(U::UserPassword, hashPassword(typed));
    }
    const Outcome saved = TableRules::save();
    if (!saved.ok) {
        // No change of password waits on a row that was not written: the row keeps the hash it had, and
        // the password typed is asked about again at the next save.
        m_newPassword.clear();
        if (c->isEditing()) {
            c->setValue(U::UserPassword, hashBefore);
            m_typedPassword = typed;
        }
    }
    return saved;
}

Outcome UserMain::cancel() {
    m_typedPassword.clear();
    return TableRules::cancel();
}

Outcome UserMain::canClose() {
    if (m_changing) return Outcome::refused({});
    return Outcome::done();
}

Outcome UserMain::checkRow(TableCursor& c) {
    // A row still holding a plain password from an earlier version gets its hash now.
    const QString stored = c.text(U::UserPassword);
    if (!stored.isEmpty() && !isPasswordHash(stored)) c.setValue(U::UserPassword, passwordForWrite(stored));
    return Outcome::done();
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
        if (cursor() && !cursor()->isEmpty()) {
            const Outcome stored = postInTransaction([&newPassword](Database&, TableCursor& c) {
                c.edit();
                c.setValue(U::UserPassword, hashPassword(newPassword));
            });
            if (!stored.ok && cursor()->isEditing()) cursor()->cancel();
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
