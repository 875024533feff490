// User Maintenance: the signed-on user's description, comments and password.
#pragma once

#include "core/shell/UserMain.h"
#include "ui/shell/TDataWindow.h"

#include <QList>
#include <QPointer>
#include <QProgressDialog>

class QLineEdit;
class QPlainTextEdit;

namespace tb {

class Launcher;

class TUserMain1 final : public TDataWindow {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TUserMain1(AppState& state, MainWindowHost& host, Launcher& launcher, QWidget* parent = nullptr);

    UserMain& rules() { return m_rules; }

    QLineEdit* userNameEdit;  // the signed-on user's, never typed
    QLineEdit* passwordEdit;  // a new password; shows nothing of the stored one
    QLineEdit* descriptionEdit;
    QPlainTextEdit* commentsEdit;

    // Shown while Lockwright changes the file's password; the program waits for it without freezing.
    QProgressDialog* passwordWait() const { return m_wait; }

    // A new password saved on closing, or with the program ending, is changed at once: the window and the
    // program stay while Lockwright runs.
    bool settlePendingEdit() override;

protected:
    // The password field is empty with every row shown.
    void showRow() override;
    // A save answered Yes to a new password starts the change.
    void acted() override;

private:
    // The password change asked for at the last save, and its end.
    void changePassword();
    void passwordChangeEnded(const Outcome& result);
    void showRowsAgain();
    // The other windows of the main window, closed as if by the user; those closed come back afterwards.
    bool closeOtherWindows();
    void reopenClosedWindows();

    UserMain m_rules;
    QList<QPointer<TSecondaryWindow>> m_closedForChange;
    QPointer<QProgressDialog> m_wait;
};

}  // namespace tb
