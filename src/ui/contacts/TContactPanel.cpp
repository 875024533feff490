/*
 * Lays out one caption and editor per contact field in a two-column grid, each editor keyed by its
 * column name in the chosen store, and fills them from a table cursor's current row. Fields come
 * from ContactFields::all(); the maintenance-only one becomes the comments box only when comments
 * are wanted. The static helpers derive grid columns and the last-name column from the store's
 * table definition, so the grid and the panel agree on column names. The panel never writes to the
 * store; edited only tells the window the user typed.
 */
#include "ui/contacts/TContactPanel.h"

#include "core/contacts/ContactFields.h"
#include "core/contacts/ContactFile.h"
#include "storage/Columns.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace tb {

namespace A = col::Addresses;
namespace C = col::Contacts;

TContactPanel::TContactPanel(Store store, bool withComments, QWidget* parent) : QWidget(parent), m_store(store) {
    auto* grid = new QGridLayout(this);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setColumnStretch(1, 1);
    int row = 0;
    QHBoxLayout* stateZip = nullptr;
    for (const ContactField& f : ContactFields::all()) {
        // The chosen name is both the editor's object name and its key in m_fields, and showRow
        // reads the cursor by that key.
        const QString column = store == Store::Database ? f.dbColumn : f.fileColumn;
        if (f.maintenanceOnly) {
            // The selection windows pass false, so their panel has no comments box and comments()
            // stays null.
            if (!withComments) continue;
            m_comments = new QPlainTextEdit;
            m_comments->setObjectName(column);
            m_comments->setTabChangesFocus(true);
            m_comments->setMaximumHeight(80);
            m_commentsColumn = column;
            grid->addWidget(new QLabel(f.caption), row, 0, Qt::AlignTop);
            grid->addWidget(m_comments, row++, 1);
            connect(m_comments, &QPlainTextEdit::textChanged, this, &TContactPanel::edited);
            continue;
        }
        auto* edit = new QLineEdit;
        edit->setObjectName(column);
        // A contact file keeps each text at a fixed width; the address-book database has no such limit.
        if (store == Store::ContactFile && f.fileWidth > 0) edit->setMaxLength(f.fileWidth);
        m_fields.insert(column, edit);
        connect(edit, &QLineEdit::textEdited, this, &TContactPanel::edited);
        // State and Zip share one caption and one line.
        if (f.caption == ContactFields::kStateZipCaption) {
            if (!stateZip) {
                stateZip = new QHBoxLayout;
                grid->addWidget(new QLabel(f.caption), row, 0);
                grid->addLayout(stateZip, row++, 1);
                edit->setMaximumWidth(160);
            } else {
                edit->setMaximumWidth(110);
            }
            stateZip->addWidget(edit);
            continue;
        }
        grid->addWidget(new QLabel(f.caption), row, 0);
        grid->addWidget(edit, row++, 1);
    }
    // The stretch keeps the State and Zip edits at their widths at the left of the row.
    if (stateZip) stateZip->addStretch();
}

QLineEdit* TContactPanel::lastName() const {
    return field(m_store == Store::Database ? A::LASTNAME : C::LastName);
}

void TContactPanel::showRow(const TableCursor* c) {
    // A row is shown when the cursor is open and either editing, which covers a new row that may
    // have no position, or on a row at position 0 or later; otherwise every field is emptied.
    const bool has = c && c->isOpen() && (c->isEditing() || c->position() >= 0);
    for (auto it = m_fields.cbegin(); it != m_fields.cend(); ++it) {
        it.value()->setText(has ? c->text(it.key()) : QString());
        // Each text is shown from its start even when longer than the edit.
        it.value()->setCursorPosition(0);
    }
    if (m_comments) m_comments->setPlainText(has ? c->text(m_commentsColumn) : QString());
}

std::vector<GridColumn> TContactPanel::gridColumns(Store store) {
    const TableDef& table =
        store == Store::Database ? Schema::table(A::kTable) : ContactFile::table();
    std::vector<GridColumn> cols;
    for (const ColumnDef& c : table.columns()) {
        GridColumn g{ContactFields::gridHeader(c.name), c.name};
        switch (c.type) {
        case ColType::Boolean:
            g.format = GridColumn::Bool;
            break;
        case ColType::DateTime:
            g.format = GridColumn::DateTime;
            break;
        case ColType::Id:
        case ColType::Blob:
            // Row numbers and stored pictures stay in the model but are not shown.
            g.hidden = true;
            break;
        default:
            break;
        }
        // The book column is hidden whatever its type.
        if (c.name == A::ADBOOKID) g.hidden = true;
        // The last name of either store (LASTNAME of the database, LastName of a contact file).
        if (c.name.compare(C::LastName, Qt::CaseInsensitive) == 0) g.width = 170;
        cols.push_back(g);
    }
    return cols;
}

int TContactPanel::lastNameColumn(Store store) {
    const TableDef& table =
        store == Store::Database ? Schema::table(A::kTable) : ContactFile::table();
    // The table's column index is the grid column too, because gridColumns keeps every column in
    // table order, hidden ones included.
    return table.indexOf(store == Store::Database ? A::LASTNAME : C::LastName);
}

void TContactPanel::setReadOnly(bool readOnly) {
    for (QLineEdit* e : std::as_const(m_fields)) e->setReadOnly(readOnly);
    if (m_comments) m_comments->setReadOnly(readOnly);
}

}  // namespace tb
