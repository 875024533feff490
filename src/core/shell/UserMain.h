// User Maintenance: shows the signed-on user's row and changes his password on request.
#pragma once

#include "core/shell/Outcome.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <functional>
#include <memory>
#include <optional>

namespace tb {

class AppState;
class Asker;
class Launcher;

inline const QString kPasswordWindowsOpen =
    QStringLiteral("    Your Password is not changed. Close the other windows, then change your Password again.");
inline const QString kPasswordChanged =
    QStringLiteral("    Your Password is changed. You are signed on with your new Password.");
inline const QString kPasswordUnchanged =
    QStringLiteral("    The Password of your database is not changed. You are still signed on with your old Password.");
inline const QString kPasswordLost = QStringLiteral(
    "    Your database opens with neither your old nor your new Password. Use Select Another User to sign on "
    "with the Password you gave Lockwright.");
// Lockwright could not be started from `program`.
QString passwordToolMissing(const QString& program);

class UserMain final {
public:
    UserMain(AppState& state, Asker& ask, Launcher& launcher) : m_state(state), m_ask(ask), m_launcher(launcher) {}

    // Connects and shows the user's row, creating it when missing. False leaves the window empty.
    bool OpenUserTable();
    void close();
    TableCursor* users() { return m_users.get(); }

    // The unbound password field: what the user typed as his new password.
    QString passwordField;

    // The question asked before a row with a new password is saved.
    static QString changeQuestion(const QString& newPassword);

    // Closes every other window of the program as if the user closed it (a pending edit is asked about);
    // false when one stays open. Unset: there are no other windows.
    std::function<bool()> closeOtherWindows;

    // The last post was answered Yes to a new password, which is not in force yet.
    bool passwordChangeAsked() const { return !m_newPassword.isEmpty(); }
    // The post did not go through: the new password is forgotten.
    void dropPasswordChange() { m_newPassword.clear(); }

    // Puts the new password asked for at the last post in force. The shared file has no password of its
    // own: the new one counts at once. A user's own database changes its password in Lockwright, which
    // replaces the file: every window is closed, every connection of the program and its hold on the
    // file let go of, and Lockwright started on the file; this returns at once and `ended` gets the
    // result when Lockwright has ended. Only then is the user signed on again with the password the file
    // now opens with, and only a file that opens with the new password gets its hash stored. Refused
    // (nothing changed, the user still signed on) when a window stays open or Lockwright cannot start.
    Outcome changePassword(std::function<void(const Outcome&)> ended);
    // Lockwright is running: nothing of the program may open the file meanwhile.
    bool changingPassword() const { return m_changing; }
    // Lockwright in the data folder, else beside the program.
    QString lockwrightProgram() const;

private:
    bool beforePost(TableCursor& c);
    Outcome passwordToolEnded();
    bool opensWith(const QString& password);

    AppState& m_state;
    Asker& m_ask;
    Launcher& m_launcher;
    std::optional<Database> m_db;
    std::unique_ptr<TableCursor> m_users;
    QString m_newPassword;
    bool m_changing = false;
    // Tells a Lockwright that ends after this object has gone not to call back.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tb
