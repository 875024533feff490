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
#include <QToolBar>
#include <QVBoxLayout>

#include <utility>

namespace tb {

TContactWindow::TContactWindow(AppState& state, MainWindowHost& host, Asker& ask,
                               std::unique_ptr<ContactMaintenance> rules, TContactPanel::Store store,
                               const QString& windowsEntry, const QString& dateCreatedColumn,
                               const QString& lastUpdatedColumn, bool updatedIsText, QWidget* parent)
    : TDataWindow(state, host, nullptr, windowsEntry, kHelpPage, {}, kTopOffset, parent),
      m_rules(std::move(rules)),
      m_createdColumn(dateCreatedColumn),
      m_updatedColumn(lastUpdatedColumn),
      m_updatedIsText(updatedIsText) {
    // Listed under "Windows" by its entry text; its caption is the same for both stores.
    setWindowTitle(kCaption);
    setAsker(&ask);
    resize(760, 720);

    using N = Nav;
    BindNavigator1 = makeNavigator({N::First, N::Prior, N::Next, N::Last, N::Insert, N::Delete, N::Edit, N::Post,
                                    N::Cancel, N::Refresh});
    BindNavigator1->setObjectName(QStringLiteral("BindNavigator1"));

    Label1 = new QLabel(QStringLiteral("Select Address Book:"));
    CMBADBOOK = new QComboBox;
    CMBADBOOK->setObjectName(QStringLiteral("CMBADBOOK"));
    CMBADBOOK->setMinimumWidth(220);
    Label1->setBuddy(CMBADBOOK);

    setRules(*m_rules);
    Grid1 = new TDataGrid;
    bindGrid(Grid1, TContactPanel::gridColumns(store));

    Fields = new TContactPanel(store, true);
    // Typing into a book with no contacts begins a new one (the bound fields then only edit a listed one);
    // connected before the fields are bound, so the new contact exists when their edit is marked.
    connect(Fields, &TContactPanel::edited, this, [this] {
        if (TableCursor* c = cursor(); c && !m_loading && !c->isEditing()) m_rules->beginEdit();
    });
    for (auto it = Fields->fields().cbegin(); it != Fields->fields().cend(); ++it) bindField(it.value(), it.key());
    if (Fields->comments()) bindField(Fields->comments(), Fields->comments()->objectName());

    Label20 = new QLabel(QStringLiteral("Date Created:"));
    Label21 = new QLabel(QStringLiteral("Last Updated:"));
    registerDateLabel(Label20);
    registerDateLabel(Label21);
    Label20->setVisible(!m_createdColumn.isEmpty());

    auto* bookRow = new QHBoxLayout;
    bookRow->addWidget(Label1);
    bookRow->addWidget(CMBADBOOK);
    bookRow->addStretch();
    auto* dates = new QHBoxLayout;
    dates->addWidget(Label20);
    dates->addStretch();
    dates->addWidget(Label21);
    auto* top = new QVBoxLayout(this);
    top->addWidget(BindNavigator1);
    top->addLayout(bookRow);
    top->addWidget(Grid1, 1);
    top->addWidget(Fields);
    top->addLayout(dates);

    m_rules->bookChanged = [this] {
        gridModel()->reload();
        showBooks();
        clearEdits();
        showRow();
    };
    connect(CMBADBOOK, &QComboBox::activated, this, &TContactWindow::chooseBook);
    connect(gridModel(), &TGridModel::currentRowChanged, this, [this] {
        TableCursor* c = cursor();
        if (c && !c->isEditing()) showRow();
    });
}

TContactWindow::~TContactWindow() {
    // The rules' hook points at this window: it must not outlive it.
    m_rules->bookChanged = nullptr;
}

void TContactWindow::opened() {
    Fields->setReadOnly(cursor() == nullptr);
    showBooks();
    TableCursor* c = cursor();
    if (c && c->state() == TableCursor::State::Insert)
        Fields->lastName()->setFocus();  // a new contact file starts with a contact being entered
    else
        Grid1->setFocus();
}

void TContactWindow::showBooks() {
    const QSignalBlocker block(CMBADBOOK);
    CMBADBOOK->clear();
    CMBADBOOK->addItems(m_rules->books());
    CMBADBOOK->setCurrentIndex(m_rules->currentBookIndex());
}

void TContactWindow::showRow() {
    m_loading = true;
    TableCursor* c = cursor();
    Fields->showRow(c);
    const bool has = c && c->isOpen() && (c->isEditing() || c->position() >= 0);
    const auto stamp = [&](const QString& column) -> QString {
        if (!has || column.isEmpty()) return {};
        if (m_updatedIsText && column == m_updatedColumn) return c->text(column);
        const QDateTime dt = fromStoredDateTime(c->text(column));
        return dt.isValid() ? shortDateLongTime(dt) : QString();
    };
    Label20->setText(QStringLiteral("Date Created: ") + stamp(m_createdColumn));
    Label21->setText(QStringLiteral("Last Updated: ") + stamp(m_updatedColumn));
    if (c && c->isOpen() && !c->isEditing()) Grid1->showPosition(c->position());
    m_loading = false;
    Fields->setReadOnly(c == nullptr);
}

void TContactWindow::insert() {
    TableCursor* c = cursor();
    if (!c) return;
    if (c->state() == TableCursor::State::Insert && !hasEdits()) {
        m_rules->cancel();
        clearEdits();
    }
    TDataWindow::insert();
    if (c->state() == TableCursor::State::Insert) Fields->lastName()->setFocus();
}

void TContactWindow::chooseBook(int index) {
    // Changes made to a listed contact are saved before the list changes; a new contact being begun is
    // left to the rules.
    TableCursor* c = cursor();
    if (c && c->state() == TableCursor::State::Edit && !post()) {
        showBooks();
        return;
    }
    m_rules->chooseBook(index);
    // A choice the rules ignored (a new contact is being begun) puts the list back on the current book.
    showBooks();
}

}  // namespace tb
