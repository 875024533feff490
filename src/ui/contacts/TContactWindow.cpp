#include "ui/contacts/TContactWindow.h"

#include "core/contacts/ContactMaintenance.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "storage/TableCursor.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace tb {

TContactWindow::TContactWindow(AppState& state, MainWindowHost& host, Asker& ask,
                               std::unique_ptr<ContactMaintenance> rules, TContactPanel::Store store,
                               const WindowLook& look, const QString& dateCreatedColumn,
                               const QString& lastUpdatedColumn, bool updatedIsText, QWidget* parent)
    : TDataWindow(state, host, nullptr, look, parent),
      m_rules(std::move(rules)),
      m_createdColumn(dateCreatedColumn),
      m_updatedColumn(lastUpdatedColumn),
      m_updatedIsText(updatedIsText) {
    setAsker(&ask);

    using N = Nav;
    makeNavigator({N::First, N::Prior, N::Next, N::Last, N::Insert, N::Delete, N::Edit, N::Post, N::Cancel,
                   N::Refresh});

    bookLabel = new QLabel(QStringLiteral("Select Address Book:"));
    bookCombo = new QComboBox;
    bookCombo->setObjectName(QStringLiteral("CMBADBOOK"));
    bookCombo->setMinimumWidth(220);
    bookLabel->setBuddy(bookCombo);

    setRules(*m_rules);
    bindGrid(new TDataGrid, TContactPanel::gridColumns(store));

    contactPanel = new TContactPanel(store, true);
    // Typing into a book with no contacts begins a new one (the bound fields then only edit a listed one);
    // connected before the fields are bound, so the new contact exists when their edit is marked.
    connect(contactPanel, &TContactPanel::edited, this, [this] {
        if (TableCursor* c = cursor(); c && !m_loading && !c->isEditing()) actInPlace([this] { return m_rules->beginEdit(); });
    });
    for (auto it = contactPanel->fields().cbegin(); it != contactPanel->fields().cend(); ++it)
        bindField(it.value(), it.key());
    if (contactPanel->comments()) bindField(contactPanel->comments(), contactPanel->comments()->objectName());

    createdLabel = new QLabel(QStringLiteral("Date Created:"));
    updatedLabel = new QLabel(QStringLiteral("Last Updated:"));
    registerDateLabel(createdLabel);
    registerDateLabel(updatedLabel);
    createdLabel->setVisible(!m_createdColumn.isEmpty());

    auto* bookRow = new QHBoxLayout;
    bookRow->addWidget(bookLabel);
    bookRow->addWidget(bookCombo);
    bookRow->addStretch();
    auto* top = new QVBoxLayout(this);
    top->addWidget(navigator);
    top->addLayout(bookRow);
    top->addWidget(grid, 1);
    top->addWidget(contactPanel);
    top->addLayout(stampLine());

    // The book may be chosen in another window (Select Address Book): its slot must not meet a storage error.
    m_rules->bookChanged = [this] {
        gridModel()->reload();
        showBooks();
        showRowsAsActed();
    };
    connect(bookCombo, &QComboBox::activated, this, &TContactWindow::chooseBook);
    connect(gridModel(), &TGridModel::currentRowChanged, this, [this] {
        TableCursor* c = cursor();
        if (c && !c->isEditing()) showRowsAsActed();
    });
}

TContactWindow::~TContactWindow() {
    // The rules' hook points at this window: it must not outlive it.
    m_rules->bookChanged = nullptr;
}

void TContactWindow::opened() {
    contactPanel->setReadOnly(cursor() == nullptr);
    showBooks();
    TableCursor* c = cursor();
    if (c && c->state() == TableCursor::State::Insert)
        contactPanel->lastName()->setFocus();  // a new contact file starts with a contact being entered
    else
        grid->setFocus();
}

void TContactWindow::showBooks() {
    const QSignalBlocker block(bookCombo);
    bookCombo->clear();
    bookCombo->addItems(m_rules->books());
    bookCombo->setCurrentIndex(m_rules->currentBookIndex());
}

void TContactWindow::showRow() {
    // Back as it was however the row is left: a row that cannot be read ends the showing with an error.
    const QScopedValueRollback<bool> loading(m_loading, true);
    TableCursor* c = cursor();
    contactPanel->showRow(c);
    const bool has = c && c->isOpen() && (c->isEditing() || c->position() >= 0);
    const auto stamp = [&](const QString& column) -> QString {
        if (!has || column.isEmpty()) return {};
        if (m_updatedIsText && column == m_updatedColumn) return c->text(column);
        const QDateTime dt = fromStoredDateTime(c->text(column));
        return dt.isValid() ? shortDateLongTime(dt) : QString();
    };
    createdLabel->setText(QStringLiteral("Date Created: ") + stamp(m_createdColumn));
    updatedLabel->setText(QStringLiteral("Last Updated: ") + stamp(m_updatedColumn));
    if (c && c->isOpen() && !c->isEditing()) grid->showPosition(c->position());
    contactPanel->setReadOnly(c == nullptr);
}

void TContactWindow::insert() {
    TableCursor* c = cursor();
    if (!c) return;
    if (c->state() == TableCursor::State::Insert && !hasEdits()) {
        m_rules->cancel();
        clearEdits();
    }
    TDataWindow::insert();
    if (c->state() == TableCursor::State::Insert) contactPanel->lastName()->setFocus();
}

void TContactWindow::chooseBook(int index) {
    // Changes made to a listed contact are saved before the list changes; a new contact being begun is
    // left to the rules.
    TableCursor* c = cursor();
    if (c && c->state() == TableCursor::State::Edit && !post()) {
        showBooks();
        return;
    }
    act([this, index] {
        m_rules->chooseBook(index);
        return Outcome::done();
    });
    // A choice the rules ignored (a new contact is being begun) puts the list back on the current book.
    showBooks();
}

}  // namespace tb
