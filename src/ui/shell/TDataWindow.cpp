#include "ui/shell/TDataWindow.h"

#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "storage/TableCursor.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QAction>
#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolBar>

namespace tb {

QToolBar* TDataWindow::makeNavigator(std::initializer_list<Nav> buttons) {
    auto* bar = new QToolBar;
    for (Nav b : buttons) {
        m_navActions.insert(int(b), addNavButton(bar, b, this, [this, b] {
                                switch (b) {
                                case Nav::Insert: insertRow(); break;
                                case Nav::Delete: deleteRow(); break;
                                case Nav::Edit: startEditing(); break;
                                case Nav::Post: post(); break;
                                case Nav::Cancel: cancel(); break;
                                case Nav::Refresh: refresh(); break;
                                default: navigate(b); break;
                                }
                            }));
    }
    return bar;
}

void TDataWindow::bindField(QLineEdit* field, const QString& column) {
    m_fieldText.append({column, [field] { return field->text(); }});
    connect(field, &QLineEdit::textEdited, this, [this, column] { fieldEdited(column); });
}

void TDataWindow::bindField(QDateEdit* field, const QString& column) {
    m_fieldText.append({column, [field] { return field->date().toString(Qt::ISODate); }});
    connect(field, &QDateEdit::userDateChanged, this, [this, column] { fieldEdited(column); });
}

void TDataWindow::bindField(QPlainTextEdit* field, const QString& column) {
    m_fieldText.append({column, [field] { return field->toPlainText(); }});
    connect(field, &QPlainTextEdit::textChanged, this, [this, column] { fieldEdited(column); });
}

void TDataWindow::bindField(QCheckBox* field, const QString& column) {
    m_fieldText.append({column, [field] { return field->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); }});
    connect(field, &QCheckBox::clicked, this, [this, column] { fieldEdited(column); });
}

void TDataWindow::bindGrid(TDataGrid* grid, TGridModel* model) {
    m_grid = grid;
    m_model = model;
    grid->setGridModel(model);
    connect(grid, &TDataGrid::rowChosen, this, [this](int pos) {
        TableCursor* c = cursor();
        if (!c) return;
        if (c->isEditing() && !post()) {
            choiceRefused();
            return;
        }
        c->moveTo(pos);
        rowMoved();
        clearEdits();
        showRow();
    });
}

void TDataWindow::showStamps(QLabel* created, QLabel* updated, const QString& createdColumn,
                             const QString& updatedColumn) {
    TableCursor* c = cursor();
    const bool has = c && (c->isEditing() || !c->isEmpty());
    const auto stamp = [c, has](const QString& column) {
        const QDateTime dt = has ? c->dateTime(column) : QDateTime();
        return dt.isValid() ? shortDateLongTime(dt) : QString();
    };
    created->setText(QStringLiteral("Date Created: ") + stamp(createdColumn));
    updated->setText(QStringLiteral("Last Updated: ") + stamp(updatedColumn));
}

void TDataWindow::choiceRefused() {
    TableCursor* c = cursor();
    if (c && c->position() >= 0) m_grid->showPosition(c->position());
}

void TDataWindow::fieldEdited(const QString& column) {
    if (m_loading) return;
    m_edited.insert(column);
    startEditing();
}

void TDataWindow::startEditing() {
    if (m_loading) return;
    TableCursor* c = cursor();
    if (c && !c->isEditing() && !c->isEmpty()) c->edit();
}

void TDataWindow::report(const Outcome& o) {
    // A done action may still name the field to go on in (a new row's first field).
    if (!o.message.isEmpty()) {
        if (o.channel == Outcome::Channel::StatusLine && statusLine)
            statusLine(o.message);
        else if (o.channel != Outcome::Channel::None)
            asker().ok(o.message);
    }
    if (!o.focus.isEmpty())
        if (auto* w = findChild<QWidget*>(o.focus)) w->setFocus();
}

bool TDataWindow::post() {
    TableCursor* c = cursor();
    if (!c || !c->isEditing()) return true;
    const bool all = m_newRowTakesAllFields && c->state() == TableCursor::State::Insert;
    for (const auto& [column, text] : m_fieldText) {
        if (!all && !m_edited.contains(column)) continue;
        const Outcome o = writeField(column, text());
        if (!o.ok) {
            report(o);
            return false;
        }
    }
    const Outcome o = saveRow();
    if (!o.ok) {
        report(o);
        if (!c->isEditing()) {
            // The save failed in the file: show the rows as they are stored.
            if (m_model) m_model->reload();
            clearEdits();
            showRow();
        }
        return false;
    }
    if (m_model) m_model->reload();
    clearEdits();
    showRow();
    return true;
}

bool TDataWindow::hasUnsavedChanges() const {
    const TableCursor* c = cursor();
    if (!c || !c->isEditing()) return false;
    if (hasEdits()) return true;
    // A new row's defaults are not the user's changes; a stored row's changed columns are.
    if (c->state() != TableCursor::State::Edit) return false;
    for (const ColumnDef& column : c->table().columns())
        if (c->isModified(column.name)) return true;
    return false;
}

bool TDataWindow::settlePendingEdit() {
    if (!hasUnsavedChanges()) return true;
    switch (askAboutPendingEdit()) {
    case Asker::PendingEdit::Save:
        return post();
    case Asker::PendingEdit::Discard:
        cancel();
        return true;
    case Asker::PendingEdit::Stay:
        break;
    }
    return false;
}

void TDataWindow::cancel() {
    cancelRow();
    clearEdits();
    showRow();
}

void TDataWindow::refresh() {
    TableCursor* c = cursor();
    if (!c) return;
    if (c->isEditing() && !post()) return;
    c->refresh();
    if (m_model) m_model->reload();
    rowMoved();
    clearEdits();
    showRow();
}

void TDataWindow::navigate(Nav how) {
    TableCursor* c = cursor();
    if (!c) return;
    if (c->isEditing() && !post()) return;
    switch (how) {
    case Nav::First: c->first(); break;
    case Nav::Prior: c->prior(); break;
    case Nav::Next: c->next(); break;
    case Nav::Last: c->last(); break;
    default: return;
    }
    rowMoved();
    clearEdits();
    showRow();
}

}  // namespace tb
