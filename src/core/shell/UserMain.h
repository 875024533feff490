// User Maintenance: shows the signed-on user's row, keeps his description and comments, and changes his
// password on request.
#pragma once

#include "core/shell/DataView.h"
#include "core/shell/TableRules.h"

#include <functional>
#include <memory>

namespace tb {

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

class UserMain final : public TableRules {
public:
    // The field the new password is typed into. It is no column: the row keeps only the password's hash.
    static inline const QString kNewPassword = QStringLiteral("NewPassword");

    UserMain(AppState& state, Asker& ask, Launcher& launcher) : TableRules(state, ask), m_launcher(launcher) {}
    ~UserMain() override;

    // The form and the grid as the window shows them.
    static const DataView& view();

    // Connects and shows the user's row, creating it when missing. A connection that fails (or Lockwright
    // holding the file) leaves the window without rows.
    Outcome open() override;
    void close() override;

    // A field typed by the user: "UserDesc", "UserComments", or kNewPassword (kept exactly as typed, blanks
    // at either end included, until the save asks about it). The name is the user's and cannot be typed.
    Outcome setField(const QString& column, const QString& text) override;
    // Writes the row. A new password typed is asked about first (changeQuestion); on Yes the change waits
    // for changePassword, on No the row is saved without it. Either way the typed password is forgotten once
    // the row is written; when the file refuses the write, the row and the password typed stay to be saved
    // again, and the question is asked again then.
    Outcome save() override;
    // Drops the pending edit and the password typed.
    Outcome cancel() override;
    // The signed-on user's own row is never deleted here.
    Outcome deleteCurrent() override { return Outcome::done(); }
    // Refused while Lockwright has the file: the window waits for it with the user.
    Outcome canClose() override;

    // A new password typed and not saved yet.
    bool passwordTyped() const { return !m_typedPassword.isEmpty(); }

    // The question asked before a row with a new password is saved.
    static QString changeQuestion(const QString& newPassword);

    // Closes every other window of the program as if the user closed it (a pending edit is asked about);
    // false when one stays open. Unset: there are no other windows.
    std::function<bool()> closeOtherWindows;

    // The last save was answered Yes to a new password, which is not in force yet.
    bool passwordChangeAsked() const { return !m_newPassword.isEmpty(); }

    // Puts the new password asked for at the last save in force. The shared file has no password of its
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
    Outcome checkRow(TableCursor& c) override;
    Outcome passwordToolEnded();
    bool opensWith(const QString& password);

    Launcher& m_launcher;
    QString m_typedPassword;
    QString m_newPassword;
    bool m_changing = false;
    // Tells a Lockwright that ends after this object has gone not to call back.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};

}  // namespace tb
