#include "ui/incexp/TExpType1.h"

#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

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
    : TDataWindow(state, host, nullptr, QStringLiteral("Expense Type Maintenance"),
                  QStringLiteral("creating_and_maint_incexp_type.htm"), {}, kDefaultTopOffset, parent),
      m_rules(state, asker()) {
    setWindowTitle(QStringLiteral("Define Types of Expense Sources"));
    resize(700, 520);

    BindNavigator1 = makeNavigator({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Insert, Nav::Delete, Nav::Edit,
                                    Nav::Post, Nav::Cancel, Nav::Refresh});
    BindNavigator1->setObjectName(QStringLiteral("BindNavigator1"));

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

    // A new type takes every field, in this order; the first refused stops the save there.
    m_newRowTakesAllFields = true;
    bindField(Edit1, QStringLiteral("ETTYPE"));
    bindField(Edit2, QStringLiteral("ETDESC"));
    bindField(Edit3, QStringLiteral("ETMAXAMT"));
    bindField(CheckBox1, QStringLiteral("ETTOTLFLG"));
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
    if (!gridModel())
        bindGrid(Grid1, new TGridModel(m_rules.types(), cols, this));
    else
        gridModel()->setTableCursor(m_rules.types());
    gridModel()->reload();
    showRow();
}

bool TExpType1::onClosing() {
    m_rules.cancel();
    if (gridModel()) gridModel()->setTableCursor(nullptr);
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
    showStamps(Label20, Label21, QStringLiteral("DateCreated"), QStringLiteral("LastUpdated"));
    if (c && !c->isEmpty() && c->state() != TableCursor::State::Insert) Grid1->showPosition(c->position());
    clearEdits();
    m_loading = false;
}

void TExpType1::insert() {
    if (TableCursor* c = m_rules.types(); c && c->isEditing() && !post()) return;
    const Outcome o = m_rules.newRow();
    showRow();
    report(o);
}

void TExpType1::refresh() {
    if (!m_rules.types()) return;
    m_rules.cancel();
    TDataWindow::refresh();
}

void TExpType1::DeleteBtnClick() {
    report(m_rules.deleteButton(Edit1->text()));
    gridModel()->reload();
    showRow();
}

void TExpType1::gridDeleteKey() {
    report(m_rules.deleteKey(Edit1->text()));
    gridModel()->reload();
    showRow();
}

}  // namespace tb
