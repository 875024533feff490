/*
 * The shared frame of a transaction window. buildFrame() is called once by a subclass: it stores
 * the rules, makes the tool row, form, sort group, stamps, grid and status line, and stacks them
 * vertically. showRow() brings the status text and the checked sort button into line with the
 * rules. makeEditMenu() adds a Copy/Cut/Paste menu whose paste target is the field last focused or
 * right-clicked, tracked in eventFilter(). event() turns window activation into activated(), and
 * settlePendingEdit() keeps the window open while a refused save is pending.
 */
#include "ui/transactions/TTransactionWindow.h"

#include "ui/shell/TDataGrid.h"

#include <QAction>
#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

void TTransactionWindow::buildFrame(TransactionRules& rules, const Frame& frame) {
    m_rules = &rules;
    setRules(rules);
    // The status label is made further down; the callback reads the member only when it is called.
    statusLine = [this](const QString& text) { statusLabel->setText(text); };

    // The delete button stands for the navigator's own: one control for one meaning.
    makeNavigator();
    makeDeleteButton(QStringLiteral("Delete current Transaction Record"));
    // The object names of the delete button, sort group and sort buttons are set only when the
    // frame gives them.
    if (!frame.deleteName.isEmpty()) deleteButton->setObjectName(frame.deleteName);
    m_toolRow = new QHBoxLayout;
    m_toolRow->addWidget(deleteButton);
    m_toolRow->addWidget(navigator);
    m_toolRow->addStretch();

    buildForm(frame.fields);

    sortGroup = new QGroupBox(QStringLiteral(" Sort "));
    if (!frame.sortGroupName.isEmpty()) sortGroup->setObjectName(frame.sortGroupName);
    sortGroup->setToolTip(frame.sortHint);
    auto* sorts = new QVBoxLayout(sortGroup);
    auto* sortIds = new QButtonGroup(this);
    // Each button's id is its index in sortCaptions, which chooseSort() receives as the order;
    // sortNames may be shorter, and only the buttons it covers get a name.
    for (int i = 0; i < frame.sortCaptions.size(); ++i) {
        auto* button = new QRadioButton(frame.sortCaptions[i]);
        if (i < frame.sortNames.size()) button->setObjectName(frame.sortNames[i]);
        sorts->addWidget(button);
        sortIds->addButton(button, i);
        sortButtons.push_back(button);
    }
    connect(sortIds, &QButtonGroup::idClicked, this, &TTransactionWindow::chooseSort);

    makeStampLabels(frame.createdColumn, frame.updatedColumn);
    statusLabel = new QLabel;
    statusLabel->setObjectName(QStringLiteral("StatusLabel"));
    statusLabel->setFrameShape(QFrame::StyledPanel);
    statusLabel->setMinimumHeight(statusLabel->fontMetrics().height() + 6);
    makeGrid(frame.columns);
    grid->setToolTip(QStringLiteral("Double Click Grid Column to enlarge"));

    m_side = new QVBoxLayout;
    m_side->addWidget(sortGroup);
    auto* body = new QHBoxLayout;
    // The form takes three parts of the width and the side column one.
    body->addLayout(form().layout, 3);
    body->addSpacing(8);
    body->addLayout(m_side, 1);
    m_stamps = new QHBoxLayout;
    m_stamps->addWidget(createdLabel, 1);
    m_stamps->addWidget(updatedLabel, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(m_toolRow);
    top->addLayout(body);
    top->addLayout(m_stamps);
    // The grid has stretch 1, so it takes the spare height.
    top->addWidget(grid, 1);
    top->addWidget(statusLabel);
}

void TTransactionWindow::makeEditMenu(const QList<QLineEdit*>& fields, const QList<QLineEdit*>& cuttable) {
    m_editFields = fields;
    m_cuttable = cuttable;
    editMenu = new QMenu(this);
    connect(editMenu->addAction(QStringLiteral("Copy")), &QAction::triggered, this, &TTransactionWindow::copy);
    connect(editMenu->addAction(QStringLiteral("Cut")), &QAction::triggered, this, &TTransactionWindow::cut);
    connect(editMenu->addAction(QStringLiteral("Paste")), &QAction::triggered, this, &TTransactionWindow::paste);
    // Each field is filtered to track focus, and its own context menu is replaced by editMenu,
    // with the right-clicked field becoming the paste target.
    for (QLineEdit* e : fields) {
        e->installEventFilter(this);
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QLineEdit::customContextMenuRequested, this, [this, e](const QPoint& at) {
            m_pasteTarget = e;
            editMenu->popup(e->mapToGlobal(at));
        });
    }
}

// ---- the row ----

void TTransactionWindow::showRow() {
    TDataWindow::showRow();
    statusLabel->setText(m_rules->statusLine());
    const int order = m_rules->sortIndex();
    // An order outside the buttons leaves their checked state as it was.
    if (order >= 0 && order < int(sortButtons.size())) sortButtons[size_t(order)]->setChecked(true);
}

bool TTransactionWindow::hasUnsavedChanges() const {
    const TableCursor* c = cursor();
    // There are unsaved changes only while the cursor is editing, and then only with widget edits
    // or a pending edit held by the rules.
    return c && c->isEditing() && (hasEdits() || m_rules->hasPendingEdit());
}

// ---- the user's actions ----

void TTransactionWindow::chooseSort(int order) {
    // A refused change puts the radio button back on the order in force.
    if (!actOnRow([this, order] { return m_rules->setSortIndex(order); }))
        sortButtons[size_t(m_rules->sortIndex())]->setChecked(true);
}

bool TTransactionWindow::findIn(int order, const QString& prefix) {
    bool found = false;
    // `found` is set only if the action runs the search; otherwise the result stays false.
    actOnRow([this, order, prefix, &found] { return m_rules->findIn(order, prefix, &found); });
    return found;
}

void TTransactionWindow::copy() {
    // Every field with a selection, in the menu's order.
    for (QLineEdit* e : m_editFields)
        if (e->hasSelectedText()) e->copy();
}

void TTransactionWindow::cut() {
    // Only fields that are selected, visible and writable are cut.
    for (QLineEdit* e : m_cuttable)
        if (e->hasSelectedText() && !e->isHidden() && !e->isReadOnly()) e->cut();
}

void TTransactionWindow::paste() {
    // Before any field has had focus the paste goes to the first field; an empty list gives null,
    // and nothing is pasted.
    QLineEdit* target = m_pasteTarget ? m_pasteTarget : m_editFields.value(0);
    if (!target || target->isReadOnly() || !target->isEnabled()) return;
    target->paste();
    // The hook runs after the paste, so the field already holds the new text.
    pasted(target);
}

bool TTransactionWindow::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        for (QLineEdit* e : m_editFields)
            if (watched == e) m_pasteTarget = e;
    return TDataWindow::eventFilter(watched, event);
}

bool TTransactionWindow::event(QEvent* event) {
    // Only listed windows whose rules are set (after buildFrame) react to activation.
    if (event->type() == QEvent::WindowActivate && isListed() && m_rules) activated();
    return TDataWindow::event(event);
}

// ---- closing ----

bool TTransactionWindow::settlePendingEdit() {
    // A refused save stays until it is corrected or cancelled: its message shows again.
    if (!m_rules->pendingError().isEmpty()) {
        // canClose() gives the outcome carrying the pending error; false keeps the window open.
        report(m_rules->canClose());
        return false;
    }
    return TDataWindow::settlePendingEdit();
}

}  // namespace tb
