// User Maintenance: the signed-on user's description, comments and password.
#pragma once

#include "core/shell/UserMain.h"
#include "ui/shell/TSecondaryWindow.h"

#include <QList>
#include <QPointer>
#include <QProgressDialog>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;

namespace tb {

class Launcher;
class TGridModel;

class TUserMain1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    TUserMain1(AppState& state, MainWindowHost& host, Asker& ask, Launcher& launcher, QWidget* parent = nullptr);

    QToolBar* BindNavigator1;
    TDataGrid* Grid1;
    QLineEdit* Edit1;
    QLineEdit* Edit2;
    QLineEdit* Edit3;
    QPlainTextEdit* Memo1;
    QLabel* Label20;
    QLabel* Label21;
    QLabel* StatusLine;

    UserMain& rules() { return m_rules; }

    // Navigator buttons.
    void first();
    void prior();
    void next();
    void last();
    void editRow();
    bool postRow();
    void cancelRow();
    void refresh();

    // Shown while Lockwright changes the file's password; the program waits for it without freezing.
    QProgressDialog* passwordWait() const { return m_wait; }

protected:
    void onShown() override;
    bool onClosing() override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void showRow();
    void fieldEdited();
    void reloadRows();
    // The password change asked for at the last post, and its end.
    void changePassword();
    void passwordChangeEnded(const Outcome& result);
    // The other windows of the main window, closed as if by the user; those closed come back afterwards.
    bool closeOtherWindows();
    void reopenClosedWindows();

    UserMain m_rules;
    TGridModel* m_model = nullptr;
    bool m_loading = false;
    QList<QLabel*> m_captions;
    QList<QPointer<TSecondaryWindow>> m_closedForChange;
    QPointer<QProgressDialog> m_wait;
};

}  // namespace tb
