/*
 * A user-maintenance window: the navigator, the grid and the form all run on the UserMain rules,
 * which own the cursor. A password change starts when a save leaves the rules asking for one, and
 * acted() notices this. changePassword() detaches the cursor and has the rules close the other
 * listed windows through closeOtherWindows(), recording each one closed. It then either reports at
 * once or shows a wait dialog. passwordChangeEnded() runs when the rules call back: it removes the
 * dialog, attaches the cursor again, reopens the windows and reports through act(). While the
 * change runs, settlePendingEdit() returns false, so neither the window nor the program closes.
 */
#include "ui/shell/TUserMain1.h"

#include "core/shell/AppState.h"
#include "storage/Columns.h"
#include "ui/shell/TDataGrid.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QToolBar>
#include <QVBoxLayout>

namespace tb {

namespace U = col::Users;

const WindowLook TUserMain1::kLook{.title = QStringLiteral("User Maintenance"),
                                   .helpPage = QStringLiteral("user_maintenance.htm"),
                                   .size = {640, 560}};

// m_rules is built in the initializer list, so setRules() below receives fully constructed rules.
TUserMain1::TUserMain1(AppState& state, MainWindowHost& host, Launcher& launcher, QWidget* parent)
    : TDataWindow(state, host, nullptr, kLook, parent),
      m_rules(state, asker(), launcher) {
    setRules(m_rules);

    makeNavigator({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Edit, Nav::Post, Nav::Cancel, Nav::Refresh});
    auto* navRow = new QHBoxLayout;
    navRow->addStretch();
    navRow->addWidget(navigator);
    navRow->addStretch();

    makeGrid(UserMain::view().grid);

    const FormWidgets& form = buildForm(UserMain::view().fields);
    userNameEdit = form.lineEdit(U::UserName);
    // The password edit belongs to a field named by the rules, not to a Users column.
    passwordEdit = form.lineEdit(UserMain::kNewPassword);
    passwordEdit->setEchoMode(QLineEdit::Password);
    descriptionEdit = form.lineEdit(U::UserDesc);
    commentsEdit = form.memo(U::UserComments);
    commentsEdit->setMaximumHeight(90);

    addStampRow(form.layout, U::DateCreated, U::LastUpdated);

    auto* top = new QVBoxLayout(this);
    top->addLayout(navRow);
    top->addWidget(grid, 1);
    top->addLayout(form.layout);

    // The rules call this when a password change needs the other windows closed; a false result
    // means at least one window stayed open.
    m_rules.closeOtherWindows = [this] { return closeOtherWindows(); };
}

void TUserMain1::showRow() {
    TDataWindow::showRow();
    // The previous flag is restored rather than false, so a call made during an outer load leaves
    // it set.
    const bool was = m_loading;
    m_loading = true;
    passwordEdit->clear();
    m_loading = was;
}

void TUserMain1::acted() {
    // The change starts only when the rules asked for one and none is running, so a second action
    // during a change does not start another.
    if (m_rules.passwordChangeAsked() && !m_rules.changingPassword()) changePassword();
}

bool TUserMain1::settlePendingEdit() {
    if (!TDataWindow::settlePendingEdit()) return false;
    // While a change runs this stays false, so closing waits for passwordChangeEnded().
    return !m_rules.changingPassword();
}

void TUserMain1::showRowsAgain() {
    // The cursor is attached before the edits are cleared and the row shown, so the grid and
    // fields read live rows.
    attachCursor();
    clearEdits();
    showRow();
}

void TUserMain1::changePassword() {
    // Cleared first so that only windows closed by this change (through closeOtherWindows) come
    // back.
    m_closedForChange.clear();
    // The rules let go of their rows while Lockwright has the file: the grid must not read them meanwhile.
    detachCursor();
    const Outcome o = m_rules.changePassword([this](const Outcome& result) { passwordChangeEnded(result); });
    showRowsAgain();
    // The change is already over (done, refused or failed), so no wait dialog is needed: the
    // windows come back and the outcome shows now.
    if (!m_rules.changingPassword()) {
        reopenClosedWindows();
        report(o);
        return;
    }
    // A 0..0 range gives a busy indicator, and the null cancel text leaves the dialog without a
    // Cancel button.
    m_wait = new QProgressDialog(
        QStringLiteral("Lockwright is open. Enter your old Password and your new Password there, click OK, then "
                       "Cancel.\nTallybrook goes on when Lockwright is closed."),
        QString(), 0, 0, this);
    m_wait->setWindowTitle(windowTitle());
    m_wait->setWindowModality(Qt::ApplicationModal);
    m_wait->setMinimumDuration(0);
    // With auto close and reset off, the dialog stays until passwordChangeEnded() closes it.
    m_wait->setAutoClose(false);
    m_wait->setAutoReset(false);
    m_wait->show();
}

void TUserMain1::passwordChangeEnded(const Outcome& result) {
    if (m_wait) {
        m_wait->close();
        m_wait->deleteLater();
    }
    // Signed on again, with either password: the windows closed for the change come back with their data.
    attachCursor();
    // Windows reopen only when the rules hold a cursor again; otherwise the list is simply
    // dropped.
    if (m_rules.cursor()) reopenClosedWindows();
    m_closedForChange.clear();
    // The rows shown again and the result told as every action's are: a storage error ends there too.
    act([result] { return Outcome{result.ok, result.message, Outcome::Channel::Dialog, {}}; });
}

bool TUserMain1::closeOtherWindows() {
    QWidget* main = parentWidget();
    if (!main) return true;
    bool allClosed = true;
    // Only direct children of the main window are visited, and this window and unlisted ones are
    // skipped.
    for (TSecondaryWindow* w : main->findChildren<TSecondaryWindow*>(Qt::FindDirectChildrenOnly)) {
        if (w == this || !w->isListed()) continue;
        // Each closes as when the user closes it, asking about a pending edit.
        if (w->close())
            m_closedForChange << w;
        else
            allClosed = false;
    }
    // Windows closed before a refusal stay recorded, so they still come back afterwards.
    return allClosed;
}

void TUserMain1::reopenClosedWindows() {
    // The list is copied and cleared before reopening; QPointer entries for windows deleted
    // meanwhile are null and skipped.
    const auto windows = m_closedForChange;
    m_closedForChange.clear();
    for (const QPointer<TSecondaryWindow>& w : windows)
        if (w) w->showAgain();
    raise();
    state().DisplayHelpHTM(helpPage());
}

}  // namespace tb
