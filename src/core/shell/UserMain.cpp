#include "core/shell/UserMain.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/Launcher.h"
#include "core/shell/PasswordHash.h"
#include "storage/DbError.h"

#include <QDateTime>

namespace tb {

QString UserMain::changeQuestion(const QString& newPassword) {
    return QStringLiteral("Do You want to Change your Password to - ") + QString(newPassword.size(), QLatin1Char('*')) +
           QStringLiteral(" . Be sure to close this and other windows, except Main Window, before entering old and "
                          "new passwords on Blue Window that pops up.") +
           QStringLiteral(" ?");
}

bool UserMain::OpenUserTable() {
    close();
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
        const QString typed = passwordField;
        passwordField.clear();
        if (m_ask.yes(changeQuestion(typed))) {
            c.setValue(QStringLiteral("UserPassword"), hashPassword(typed));
            // The password tool changes the file's own key; the new password counts from the next sign-on.
            if (m_state.desktop())
                m_launcher.startDetached(m_state.ROOTPATH + m_state.FILE_DELIM + QStringLiteral("lockwright"),
                                     {m_state.databasePath()});
        }
    }
    // A row still holding a plain password from an earlier version gets its hash now.
    const QString stored = c.text(QStringLiteral("UserPassword"));
    if (!stored.isEmpty() && !isPasswordHash(stored)) c.setValue(QStringLiteral("UserPassword"), passwordForWrite(stored));
    c.setValue(QStringLiteral("LastUpdated"), toStoredDateTime(QDateTime::currentDateTime()));
    return true;
}

}  // namespace tb
