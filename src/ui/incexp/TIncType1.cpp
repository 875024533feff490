#include "ui/incexp/TIncType1.h"

#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "ui/shell/NavigatorButtons.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QAction>
#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

TIncType1::TIncType1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, QStringLiteral("Income Type Maintenance"),
                       QStringLiteral("creating_and_maint_incexp_type.htm"), {}, kDefaultTopOffset, parent),
      m_rules(state, asker()) {
    setWindowTitle(QStringLiteral("Define Types of Income Sources"));
    resize(720, 520);

    BindNavigator1 = new QToolBar;
    BindNavigator1->setObjectName(QStringLiteral("BindNavigator1"));
    const auto nav = [this](NavButton b, std::function<void()> f) { addNavButton(BindNavigator1, b, this, std::move(f)); };
    nav(NavButton::First, [this] { navigate(IncType::Move::First); });
    nav(NavButton::Prior, [this] { navigate(IncType::Move::Prior); });
    nav(NavButton::Next, [this] { navigate(IncType::Move::Next); });
    nav(NavButton::Last, [this] { navigate(IncType::Move::Last); });
    nav(NavButton::Insert, [this] { insert(); });
    nav(NavButton::Delete, [this] { DeleteBtnClick(); });
    nav(NavButton::Edit, [this] {
        if (TableCursor* c = m_rules.types(); c && !c->isEditing() && !c->isEmpty()) c->edit();
    });
    nav(NavButton::Post, [this] { post(); });
    nav(NavButton::Cancel, [this] { cancel(); });
    nav(NavButton::Refresh, [this] { refresh(); });

    DeleteBtn = new QToolButton;
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    DeleteBtn->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    DeleteBtn->setToolTip(QStringLiteral("Delete Income Type"));
    DeleteBtn->setAutoRaise(true);
    connect(DeleteBtn, &QToolButton::clicked, this, &TIncType1::DeleteBtnClick);

    Edit1 = new QLineEdit;
    Edit1->setObjectName(QStringLiteral("ITTYPE"));
    Edit1->setToolTip(QStringLiteral("Enter Income Type Name"));
    Edit2 = new QLineEdit;
    Edit2->setObjectName(QStringLiteral("ITDESC"));
    Edit2->setToolTip(QStringLiteral("Enter income Type Description"));
    CHKFEDTAX = new QCheckBox(QStringLiteral("Federal Income Tax"));
    CHKSTETAX = new QCheckBox(QStringLiteral("State Income Tax"));
    CHKOTHTAX = new QCheckBox(QStringLiteral("Other Income Tax"));
    Label20 = new QLabel(QStringLiteral("Date Created:"));
    Label21 = new QLabel(QStringLiteral("Last Updated:"));
    registerDateLabel(Label20);
    registerDateLabel(Label21);

    Grid1 = new TDataGrid;
    registerGrid(Grid1);
    Grid1->installEventFilter(this);
    connect(Grid1, &TDataGrid::rowChosen, this, [this](int pos) {
        TableCursor* c = m_rules.types();
        if (!c) return;
        if (!commitTyping()) {
            Grid1->showPosition(c->position());
            return;
        }
        const Outcome o = m_rules.moveTo(pos);
        if (!o.ok) {
            report(o);
            Grid1->showPosition(c->position());
            return;
        }
        refreshView();
    });

    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(DeleteBtn);
    toolRow->addStretch();
    toolRow->addWidget(BindNavigator1);
    toolRow->addStretch();
    toolRow->addSpacing(DeleteBtn->sizeHint().width());

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Income Type Name")), 0, 0);
    form->addWidget(new QLabel(QStringLiteral("Income Type Description")), 0, 1);
    form->addWidget(Edit1, 1, 0);
    form->addWidget(Edit2, 1, 1);
    form->setColumnStretch(1, 2);
    form->setColumnStretch(0, 1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(CHKFEDTAX);
    checks->addWidget(CHKSTETAX);
    checks->addWidget(CHKOTHTAX);
    checks->addStretch();
    auto* dates = new QHBoxLayout;
    dates->addWidget(Label20);
    dates->addStretch();
    dates->addWidget(Label21);

    auto* top = new QVBoxLayout(this);
    top->addLayout(toolRow);
    top->addLayout(form);
    top->addLayout(checks);
    top->addLayout(dates);
    top->addWidget(Grid1, 1);

    for (QLineEdit* e : {Edit1, Edit2}) {
        const QString col = e->objectName();
        connect(e, &QLineEdit::textEdited, this, [this, col] {
            if (!m_loading) m_edited.insert(col);
        });
    }
    const std::pair<QCheckBox*, const char*> flags[] = {
        {CHKFEDTAX, "ITFEDTAX"}, {CHKSTETAX, "ITSTETAX"}, {CHKOTHTAX, "ITOTHTAX"}};
    for (const auto& [box, column] : flags) {
        const QString col = QString::fromLatin1(column);
        connect(box, &QCheckBox::clicked, this, [this, col](bool on) {
            if (!m_loading) m_rules.setFlag(col, on);
        });
    }
}

void TIncType1::onShown() {
    m_rules.open();
    const std::vector<GridColumn> cols = {
        {{}, QStringLiteral("ID"), GridColumn::Integer, {}, true, 0},
        {QStringLiteral("Type"), QStringLiteral("ITTYPE"), GridColumn::Text, {}, false, 100},
        {QStringLiteral("Description"), QStringLiteral("ITDESC"), GridColumn::Text, {}, false, 150},
        {QStringLiteral("Fed Tax"), QStringLiteral("ITFEDTAX"), GridColumn::Bool},
        {QStringLiteral("State Tax"), QStringLiteral("ITSTETAX"), GridColumn::Bool},
        {QStringLiteral("Other"), QStringLiteral("ITOTHTAX"), GridColumn::Bool},
        {QStringLiteral("Date Created"), QStringLiteral("DateCreated"), GridColumn::DateTime, {}, false, 100},
        {QStringLiteral("Last Updated"), QStringLiteral("LastUpdated"), GridColumn::DateTime, {}, false, 100},
    };
    if (!m_model) {
        m_model = new TGridModel(m_rules.types(), cols, this);
        Grid1->setGridModel(m_model);
    } else {
        m_model->setTableCursor(m_rules.types());
    }
    refreshView();
}

bool TIncType1::settlePendingEdit() {
    TableCursor* c = m_rules.types();
    if (m_edited.isEmpty() && !(c && c->isEditing() && m_rules.isDirty())) return true;
    switch (askAboutPendingEdit()) {
    case Asker::PendingEdit::Save:
        return post();
    case Asker::PendingEdit::Discard:
        m_edited.clear();
        cancel();
        return true;
    case Asker::PendingEdit::Stay:
        break;
    }
    return false;
}

bool TIncType1::onClosing() {
    if (!commitTyping()) return false;
    if (TableCursor* c = m_rules.types(); c && c->isEditing()) {
        if (m_rules.isDirty()) {
            const Outcome o = m_rules.save();
            if (!o.ok) {
                report(o);
                return false;
            }
        } else {
            m_rules.cancel();
        }
    }
    if (m_model) m_model->setTableCursor(nullptr);
    m_rules.close();
    return true;
}

bool TIncType1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        DeleteBtnClick();
        return true;
    }
    return TSecondaryWindow::eventFilter(watched, event);
}

void TIncType1::refreshView() {
    if (m_model) m_model->reload();
    showRow();
}

void TIncType1::showRow() {
    m_loading = true;
    TableCursor* c = m_rules.types();
    const bool has = c && (c->isEditing() || !c->isEmpty());
    Edit1->setText(has ? c->text(QStringLiteral("ITTYPE")) : QString());
    Edit2->setText(has ? c->text(QStringLiteral("ITDESC")) : QString());
    CHKFEDTAX->setChecked(has && c->boolean(QStringLiteral("ITFEDTAX")));
    CHKSTETAX->setChecked(has && c->boolean(QStringLiteral("ITSTETAX")));
    CHKOTHTAX->setChecked(has && c->boolean(QStringLiteral("ITOTHTAX")));
    const auto stamp = [c, has](const char* col) {
        const QDateTime dt = has ? c->dateTime(QString::fromLatin1(col)) : QDateTime();
        return dt.isValid() ? shortDateLongTime(dt) : QString();
    };
    Label20->setText(QStringLiteral("Date Created: ") + stamp("DateCreated"));
    Label21->setText(QStringLiteral("Last Updated: ") + stamp("LastUpdated"));
    if (c && !c->isEmpty() && c->state() != TableCursor::State::Insert) Grid1->showPosition(c->position());
    m_edited.clear();
    m_loading = false;
}

bool TIncType1::commitTyping() {
    for (QLineEdit* e : {Edit1, Edit2})
        if (m_edited.contains(e->objectName())) m_rules.setField(e->objectName(), e->text());
    m_edited.clear();
    return true;
}

void TIncType1::report(const Outcome& o) {
    if (!o.message.isEmpty()) asker().ok(o.message);
    if (!o.focus.isEmpty())
        if (QWidget* w = findChild<QWidget*>(o.focus)) w->setFocus();
}

void TIncType1::insert() {
    commitTyping();
    const Outcome o = m_rules.insert();
    report(o);
    refreshView();
}

bool TIncType1::post() {
    commitTyping();
    const Outcome o = m_rules.save();
    if (!o.ok) {
        report(o);
        return false;
    }
    refreshView();
    return true;
}

void TIncType1::cancel() {
    m_rules.cancel();
    refreshView();
}

void TIncType1::refresh() {
    m_rules.refresh();
    refreshView();
}

void TIncType1::navigate(IncType::Move how) {
    commitTyping();
    const Outcome o = m_rules.move(how);
    if (!o.ok) {
        report(o);
        return;
    }
    refreshView();
}

void TIncType1::DeleteBtnClick() {
    m_edited.clear();
    report(m_rules.deleteCurrent());
    refreshView();
}

}  // namespace tb
