#include "ui/incexp/TExpType1.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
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

TExpType1::TExpType1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, QStringLiteral("Expense Type Maintenance"),
                       QStringLiteral("creating_and_maint_incexp_type.htm"), {}, kDefaultTopOffset, parent),
      m_rules(state, asker()) {
    setWindowTitle(QStringLiteral("Define Types of Expense Sources"));
    resize(700, 520);

    BindNavigator1 = new QToolBar;
    BindNavigator1->setObjectName(QStringLiteral("BindNavigator1"));
    const auto nav = [this](const QString& text, const QString& tip, std::function<void()> f) {
        QAction* a = BindNavigator1->addAction(text);
        a->setToolTip(tip);
        a->setObjectName(tip);
        connect(a, &QAction::triggered, this, std::move(f));
    };
    nav(QStringLiteral("|<"), QStringLiteral("First record"), [this] { navigate(0); });
    nav(QStringLiteral("<"), QStringLiteral("Prior record"), [this] { navigate(1); });
    nav(QStringLiteral(">"), QStringLiteral("Next record"), [this] { navigate(2); });
    nav(QStringLiteral(">|"), QStringLiteral("Last record"), [this] { navigate(3); });
    nav(QStringLiteral("+"), QStringLiteral("Insert record"), [this] { insert(); });
    nav(QStringLiteral("-"), QStringLiteral("Delete record"), [this] { gridDeleteKey(); });
    nav(QStringLiteral("Edit"), QStringLiteral("Edit record"), [this] {
        TableCursor* c = m_rules.types();
        if (c && !c->isEditing() && !c->isEmpty()) c->edit();
    });
    nav(QStringLiteral("Post"), QStringLiteral("Post edit"), [this] { post(); });
    nav(QStringLiteral("Cancel"), QStringLiteral("Cancel edit"), [this] { cancel(); });
    nav(QStringLiteral("Refresh"), QStringLiteral("Refresh data"), [this] { refresh(); });

    DeleteBtn = new QToolButton;
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    DeleteBtn->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    DeleteBtn->setToolTip(QStringLiteral("Delete Expense Type"));
    DeleteBtn->setAutoRaise(true);
    connect(DeleteBtn, &QToolButton::clicked, this, &TExpType1::DeleteBtnClick);

    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(DeleteBtn);
    toolRow->addStretch();
    toolRow->addWidget(BindNavigator1);
    toolRow->addStretch();
    toolRow->addSpacing(DeleteBtn->sizeHint().width());

    const auto field = [](const QString& name, const QString& hint) {
        auto* e = new QLineEdit;
        e->setObjectName(name);
        e->setToolTip(hint);
        return e;
    };
    Edit1 = field(QStringLiteral("ETTYPE"), QStringLiteral("Enter Expense Type Name"));
    Edit2 = field(QStringLiteral("ETDESC"), QStringLiteral("Enter Expense Type Description"));
    Edit3 = field(QStringLiteral("ETMAXAMT"), QStringLiteral("Enter Expense Type Max Amount"));
    Edit3->setAlignment(Qt::AlignRight);
    Edit3->setMaximumWidth(140);
    CheckBox1 = new QCheckBox(QStringLiteral("Exclude Expense Type in Transaction Totals"));
    CheckBox1->setObjectName(QStringLiteral("ETTOTLFLG"));
    CheckBox1->setToolTip(QStringLiteral("Do Not include this Expense Type in Calculating Totals"));

    Label20 = new QLabel;
    Label21 = new QLabel;
    registerDateLabel(Label20);
    registerDateLabel(Label21);

    Grid1 = new TDataGrid;
    Grid1->setObjectName(QStringLiteral("Grid1"));
    registerGrid(Grid1);
    Grid1->installEventFilter(this);
    connect(Grid1, &TDataGrid::rowChosen, this, [this](int pos) {
        TableCursor* c = m_rules.types();
        if (!c) return;
        if (c->isEditing() && !post()) {
            showRow();
            return;
        }
        c->moveTo(pos);
        showRow();
    });

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Expense Type Name")), 0, 0);
    form->addWidget(Edit1, 1, 0);
    form->addWidget(new QLabel(QStringLiteral("Expense Type Description")), 2, 0);
    form->addWidget(Edit2, 3, 0);
    auto* maxRow = new QHBoxLayout;
    maxRow->addWidget(new QLabel(QStringLiteral("Expense Type Max Amount:")));
    maxRow->addWidget(Edit3);
    maxRow->addStretch();
    form->addLayout(maxRow, 4, 0);
    form->addWidget(CheckBox1, 5, 0);

    auto* dates = new QHBoxLayout;
    dates->addWidget(Label20);
    dates->addStretch();
    dates->addWidget(Label21);

    auto* top = new QVBoxLayout(this);
    top->addLayout(toolRow);
    top->addLayout(form);
    top->addLayout(dates);
    top->addWidget(Grid1, 1);

    const std::pair<QLineEdit*, QString> edits[] = {
        {Edit1, QStringLiteral("ETTYPE")}, {Edit2, QStringLiteral("ETDESC")}, {Edit3, QStringLiteral("ETMAXAMT")}};
    for (const auto& [edit, column] : edits) {
        const QString col = column;
        connect(edit, &QLineEdit::textEdited, this, [this, col] { fieldEdited(col); });
    }
    connect(CheckBox1, &QCheckBox::clicked, this, [this] { fieldEdited(QStringLiteral("ETTOTLFLG")); });
}

void TExpType1::onShown() {
    m_rules.onShow();
    using G = GridColumn;
    std::vector<GridColumn> cols = {
        {QStringLiteral("Type"), QStringLiteral("ETTYPE"), G::Text, {}, false, 100},
        {QStringLiteral("Decription"), QStringLiteral("ETDESC"), G::Text, {}, false, 150},
        {QStringLiteral("Max Amt"), QStringLiteral("ETMAXAMT"), G::Money, QStringLiteral("###,###,##0.00"), false, 80},
        {QStringLiteral("Date Created"), QStringLiteral("DateCreated"), G::DateTime, {}, false, 80},
        {QStringLiteral("Last Updated"), QStringLiteral("LastUpdated"), G::DateTime},
    };
    if (!m_model) {
        m_model = new TGridModel(m_rules.types(), cols, this);
        Grid1->setGridModel(m_model);
    } else {
        m_model->setTableCursor(m_rules.types());
    }
    m_model->reload();
    showRow();
}

bool TExpType1::onClosing() {
    m_rules.cancel();
    if (m_model) m_model->setTableCursor(nullptr);
    m_rules.onClose();
    return true;
}

bool TExpType1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        gridDeleteKey();
        return true;
    }
    return TSecondaryWindow::eventFilter(watched, event);
}

void TExpType1::showRow() {
    m_loading = true;
    TableCursor* c = m_rules.types();
    const bool has = c && (c->isEditing() || !c->isEmpty());
    Edit1->setText(has ? c->text(QStringLiteral("ETTYPE")) : QString());
    Edit2->setText(has ? c->text(QStringLiteral("ETDESC")) : QString());
    Edit3->setText(has ? formatPicture(c->number(QStringLiteral("ETMAXAMT")), QStringLiteral("0.00")) : QString());
    CheckBox1->setChecked(has && c->boolean(QStringLiteral("ETTOTLFLG")));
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

void TExpType1::fieldEdited(const QString& column) {
    if (m_loading) return;
    TableCursor* c = m_rules.types();
    if (!c || (c->isEmpty() && !c->isEditing())) return;
    m_edited.insert(column);
    if (!c->isEditing()) c->edit();
}

void TExpType1::report(const Outcome& o) {
    if (!o.ok && !o.message.isEmpty() && o.channel == Outcome::Channel::Dialog) asker().ok(o.message);
    if (!o.focus.isEmpty())
        if (auto* w = findChild<QWidget*>(o.focus)) w->setFocus();
}

void TExpType1::insert() {
    if (TableCursor* c = m_rules.types(); c && c->isEditing() && !post()) return;
    const Outcome o = m_rules.newRow();
    showRow();
    report(o);
}

bool TExpType1::post() {
    TableCursor* c = m_rules.types();
    if (!c || !c->isEditing()) return true;
    const std::pair<QString, QString> fields[] = {
        {QStringLiteral("ETTYPE"), Edit1->text()},
        {QStringLiteral("ETDESC"), Edit2->text()},
        {QStringLiteral("ETMAXAMT"), Edit3->text()},
        {QStringLiteral("ETTOTLFLG"), CheckBox1->isChecked() ? QStringLiteral("1") : QStringLiteral("0")},
    };
    const bool inserting = c->state() == TableCursor::State::Insert;
    for (const auto& [column, text] : fields) {
        if (!inserting && !m_edited.contains(column)) continue;
        const Outcome o = m_rules.setField(column, text);
        if (!o.ok) {
            report(o);
            return false;
        }
    }
    const Outcome o = m_rules.save();
    if (!o.ok) {
        report(o);
        return false;
    }
    m_model->reload();
    showRow();
    return true;
}

void TExpType1::cancel() {
    m_rules.cancel();
    showRow();
}

void TExpType1::refresh() {
    TableCursor* c = m_rules.types();
    if (!c) return;
    m_rules.cancel();
    c->refresh();
    m_model->reload();
    showRow();
}

void TExpType1::navigate(int how) {
    TableCursor* c = m_rules.types();
    if (!c) return;
    if (c->isEditing() && !post()) return;
    switch (how) {
    case 0:
        c->first();
        break;
    case 1:
        c->prior();
        break;
    case 2:
        c->next();
        break;
    default:
        c->last();
        break;
    }
    showRow();
}

void TExpType1::DeleteBtnClick() {
    report(m_rules.deleteButton(Edit1->text()));
    m_model->reload();
    showRow();
}

void TExpType1::gridDeleteKey() {
    report(m_rules.deleteKey(Edit1->text()));
    m_model->reload();
    showRow();
}

}  // namespace tb
