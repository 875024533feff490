#include "ui/shell/TUserMain1.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "storage/DbError.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProgressDialog>
#include <QResizeEvent>
#include <QToolBar>
#include <QVBoxLayout>

namespace tb {

TUserMain1::TUserMain1(AppState& state, MainWindowHost& host, Asker& ask, Launcher& launcher, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, QStringLiteral("User Maintenance"),
                       QStringLiteral("user_maintenance.htm"), {}, kDefaultTopOffset, parent),
      m_rules(state, ask, launcher) {
    resize(640, 560);
    BindNavigator1 = new QToolBar;
    auto add = [this](const QString& text, const QString& tip, auto slot) {
        QAction* a = BindNavigator1->addAction(text);
        a->setToolTip(tip);
        connect(a, &QAction::triggered, this, slot);
    };
    auto* navRow = new QHBoxLayout;
    navRow->addStretch();
    navRow->addWidget(BindNavigator1);
    navRow->addStretch();
    add(QStringLiteral("|<"), QStringLiteral("First record"), &TUserMain1::first);
    add(QStringLiteral("<"), QStringLiteral("Prior record"), &TUserMain1::prior);
    add(QStringLiteral(">"), QStringLiteral("Next record"), &TUserMain1::next);
    add(QStringLiteral(">|"), QStringLiteral("Last record"), &TUserMain1::last);
    add(QStringLiteral("Edit"), QStringLiteral("Edit record"), &TUserMain1::editRow);
    add(QStringLiteral("Post"), QStringLiteral("Post edit"), [this] { postRow(); });
    add(QStringLiteral("Cancel"), QStringLiteral("Cancel edit"), &TUserMain1::cancelRow);
    add(QStringLiteral("Refresh"), QStringLiteral("Refresh data"), &TUserMain1::refresh);

    Grid1 = new TDataGrid;
    registerGrid(Grid1);
    Edit1 = new QLineEdit;
    Edit1->setReadOnly(true);
    Edit2 = new QLineEdit;
    Edit2->setEchoMode(QLineEdit::Password);
    Edit3 = new QLineEdit;
    Memo1 = new QPlainTextEdit;
    Memo1->setMaximumHeight(90);
    Label20 = new QLabel;
    Label21 = new QLabel;
    registerDateLabel(Label20);
    registerDateLabel(Label21);
    StatusLine = new QLabel;

    auto* top = new QVBoxLayout(this);
    top->addLayout(navRow);
    top->addWidget(Grid1, 1);
    auto caption = [this, top](const QString& text, QWidget* field) {
        auto* l = new QLabel(text);
        m_captions << l;
        top->addWidget(l);
        top->addWidget(field);
    };
    caption(QStringLiteral("User Name or ID"), Edit1);
    caption(QStringLiteral("User Password"), Edit2);
    caption(QStringLiteral("User Description"), Edit3);
    caption(QStringLiteral("User Comments"), Memo1);
    auto* dates = new QHBoxLayout;
    dates->addWidget(Label20);
    dates->addStretch();
    dates->addWidget(Label21);
    top->addLayout(dates);
    top->addWidget(StatusLine);

    connect(Edit2, &QLineEdit::textEdited, this, [this](const QString& t) {
        m_rules.passwordField = t;
        fieldEdited();
    });
    connect(Edit3, &QLineEdit::textEdited, this, &TUserMain1::fieldEdited);
    connect(Memo1, &QPlainTextEdit::textChanged, this, &TUserMain1::fieldEdited);
    m_rules.closeOtherWindows = [this] { return closeOtherWindows(); };
    connect(Grid1, &TDataGrid::rowChosen, this, [this](int pos) {
        if (TableCursor* c = m_rules.users()) {
            if (c->isEditing() && !postRow()) return;
            c->moveTo(pos);
            showRow();
        }
    });
}

void TUserMain1::onShown() {
    m_rules.OpenUserTable();
    TableCursor* c = m_rules.users();
    using G = GridColumn;
    std::vector<GridColumn> cols = {
        {QStringLiteral("ID"), QStringLiteral("ID"), G::Integer, {}, false, 0},
        {QStringLiteral("UserName"), QStringLiteral("UserName")},
        {QStringLiteral("UserPassword"), QStringLiteral("UserPassword"), G::Masked},
        {QStringLiteral("UserDesc"), QStringLiteral("UserDesc")},
        {QStringLiteral("UserComments"), QStringLiteral("UserComments")},
        {QStringLiteral("DateCreated"), QStringLiteral("DateCreated"), G::DateTime},
        {QStringLiteral("LastUpdated"), QStringLiteral("LastUpdated"), G::DateTime},
    };
    if (!m_model) {
        m_model = new TGridModel(c, cols, this);
        Grid1->setGridModel(m_model);
        Grid1->setColumnWidth(0, 0);
        Grid1->setColumnHidden(0, true);
    } else {
        m_model->setTableCursor(c);
    }
    m_model->reload();
    Edit2->clear();
    showRow();
}

bool TUserMain1::onClosing() {
    if (TableCursor* c = m_rules.users(); c && c->isEditing()) c->cancel();
    m_rules.close();
    if (m_model) m_model->setTableCursor(nullptr);
    return true;
}

void TUserMain1::resizeEvent(QResizeEvent* event) {
    TSecondaryWindow::resizeEvent(event);
    const int w = qMax(100, event->size().width() - 90);
    for (QWidget* f : {static_cast<QWidget*>(Edit1), static_cast<QWidget*>(Edit2), static_cast<QWidget*>(Edit3),
                       static_cast<QWidget*>(Memo1)})
        f->setMaximumWidth(w);
    for (QLabel* l : m_captions) l->setMaximumWidth(w);
}

void TUserMain1::showRow() {
    m_loading = true;
    TableCursor* c = m_rules.users();
    const bool has = c && !c->isEmpty();
    Edit1->setText(has ? c->text(QStringLiteral("UserName")) : QString());
    Edit3->setText(has ? c->text(QStringLiteral("UserDesc")) : QString());
    Memo1->setPlainText(has ? c->text(QStringLiteral("UserComments")) : QString());
    const auto date = [c, has](const char* col) {
        if (!has) return QString();
        const QDateTime dt = c->dateTime(QString::fromLatin1(col));
        return dt.isValid() ? shortDateLongTime(dt) : QString();
    };
    Label20->setText(QStringLiteral("Date Created: ") + date("DateCreated"));
    Label21->setText(QStringLiteral("Last Updated: ") + date("LastUpdated"));
    if (has) Grid1->showPosition(c->position());
    m_loading = false;
}

void TUserMain1::fieldEdited() {
    if (m_loading) return;
    TableCursor* c = m_rules.users();
    if (!c || c->isEmpty()) return;
    if (!c->isEditing()) c->edit();
}

void TUserMain1::first() {
    if (auto* c = m_rules.users(); c && !c->isEditing()) c->first(), showRow();
}
void TUserMain1::prior() {
    if (auto* c = m_rules.users(); c && !c->isEditing()) c->prior(), showRow();
}
void TUserMain1::next() {
    if (auto* c = m_rules.users(); c && !c->isEditing()) c->next(), showRow();
}
void TUserMain1::last() {
    if (auto* c = m_rules.users(); c && !c->isEditing()) c->last(), showRow();
}
void TUserMain1::editRow() {
    if (auto* c = m_rules.users(); c && !c->isEmpty()) c->edit();
}

bool TUserMain1::postRow() {
    TableCursor* c = m_rules.users();
    if (!c || !c->isEditing()) return true;
    c->setValue(QStringLiteral("UserDesc"), Edit3->text());
    c->setValue(QStringLiteral("UserComments"), Memo1->toPlainText());
    m_rules.passwordField = Edit2->text();
    bool ok = false;
    try {
        ok = c->post();
    } catch (const DbError& e) {
        m_rules.dropPasswordChange();
        StatusLine->setText(e.message());
        return false;
    }
    Edit2->clear();
    m_model->reload();
    showRow();
    if (ok && m_rules.passwordChangeAsked()) changePassword();
    return ok;
}

void TUserMain1::reloadRows() {
    if (!m_model) return;
    m_model->setTableCursor(m_rules.users());
    m_model->reload();
    Edit2->clear();
    showRow();
}

void TUserMain1::changePassword() {
    m_closedForChange.clear();
    // The rules let go of their rows while Lockwright has the file: the grid must not read them meanwhile.
    if (m_model) m_model->setTableCursor(nullptr);
    const Outcome o = m_rules.changePassword([this](const Outcome& result) { passwordChangeEnded(result); });
    if (!m_rules.changingPassword()) {
        reloadRows();
        reopenClosedWindows();
        if (!o.message.isEmpty()) asker().ok(o.message);
        return;
    }
    reloadRows();
    m_wait = new QProgressDialog(
        QStringLiteral("Lockwright is open. Enter your old Password and your new Password there, click OK, then "
                       "Cancel.\nTallybrook goes on when Lockwright is closed."),
        QString(), 0, 0, this);
    m_wait->setWindowTitle(windowTitle());
    m_wait->setWindowModality(Qt::ApplicationModal);
    m_wait->setMinimumDuration(0);
    m_wait->setAutoClose(false);
    m_wait->setAutoReset(false);
    m_wait->show();
}

void TUserMain1::passwordChangeEnded(const Outcome& result) {
    if (m_wait) {
        m_wait->close();
        m_wait->deleteLater();
    }
    reloadRows();
    // Signed on again, with either password: the windows closed for the change come back with their data.
    if (m_rules.users()) reopenClosedWindows();
    m_closedForChange.clear();
    asker().ok(result.message);
}

bool TUserMain1::closeOtherWindows() {
    QWidget* main = parentWidget();
    if (!main) return true;
    bool allClosed = true;
    for (TSecondaryWindow* w : main->findChildren<TSecondaryWindow*>(Qt::FindDirectChildrenOnly)) {
        if (w == this || !w->isListed()) continue;
        // Each closes as when the user closes it, asking about a pending edit.
        if (w->close())
            m_closedForChange << w;
        else
            allClosed = false;
    }
    return allClosed;
}

void TUserMain1::reopenClosedWindows() {
    const auto windows = m_closedForChange;
    m_closedForChange.clear();
    for (const QPointer<TSecondaryWindow>& w : windows)
        if (w) w->showAgain();
    raise();
    state().DisplayHelpHTM(helpPage());
}

void TUserMain1::cancelRow() {
    if (auto* c = m_rules.users()) c->cancel();
    Edit2->clear();
    m_rules.passwordField.clear();
    showRow();
}

void TUserMain1::refresh() {
    if (auto* c = m_rules.users()) {
        c->refresh();
        m_model->reload();
        showRow();
    }
}

}  // namespace tb
