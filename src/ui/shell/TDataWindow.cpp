#include "ui/shell/TDataWindow.h"

#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "core/shell/StorageRefusal.h"
#include "storage/DbError.h"
#include "storage/TableCursor.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QScopeGuard>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tb {

namespace {
enum ActFlag {
    FlushFields = 1,  // what the user typed is written to the row first
    RowsChange = 2,   // the grid reads the rows again afterwards
    KeepShown = 4,    // done, the fields and grid stay as they are (what the user is typing stays in view)
};
}  // namespace

TableCursor* TDataWindow::cursor() const { return m_rules ? m_rules->cursor() : nullptr; }

// ---- fields ----

void TDataWindow::addField(const QString& column, QWidget* widget, std::function<QString()> text) {
    m_widgets.insert(column, widget);
    if (text) m_fieldText.append({column, std::move(text)});
}

void TDataWindow::bindField(QLineEdit* field, const QString& column) {
    addField(column, field, [field] { return field->text(); });
    connect(field, &QLineEdit::textEdited, this, [this, column] { fieldEdited(column); });
}

void TDataWindow::bindField(QDateEdit* field, const QString& column) {
    addField(column, field, [field] { return field->date().toString(Qt::ISODate); });
    connect(field, &QDateEdit::userDateChanged, this, [this, column] { fieldEdited(column); });
}

void TDataWindow::bindField(QPlainTextEdit* field, const QString& column) {
    addField(column, field, [field] { return field->toPlainText(); });
    connect(field, &QPlainTextEdit::textChanged, this, [this, column] { fieldEdited(column); });
}

void TDataWindow::bindField(QCheckBox* field, const QString& column) {
    addField(column, field, [field] { return field->isChecked() ? QStringLiteral("1") : QStringLiteral("0"); });
    connect(field, &QCheckBox::clicked, this, [this, column] { fieldEdited(column); });
}

QWidget* TDataWindow::fieldWidget(const QString& columnOrName) const {
    if (QWidget* w = m_widgets.value(columnOrName)) return w;
    return findChild<QWidget*>(columnOrName);
}

void TDataWindow::showRow() {
    // Back as it was however the row is left: a row that cannot be read ends the showing with an error.
    const QScopedValueRollback<bool> loading(m_loading, true);
    TableCursor* c = cursor();
    const bool has = c && c->isOpen() && (c->isEditing() || !c->isEmpty());
    for (const FieldSpec& f : m_described) {
        QWidget* w = m_widgets.value(f.column);
        const bool column = c && c->table().indexOf(f.column) >= 0;
        if (!w || !column) continue;  // shown by the window itself
        switch (f.kind) {
        case FieldSpec::Kind::Text: {
            auto* e = static_cast<QLineEdit*>(w);
            e->setText(has ? c->text(f.column) : QString());
            // A text wider than a field that is only read shows its beginning, not its end.
            if (e->isReadOnly() && !e->hasFocus()) e->setCursorPosition(0);
            break;
        }
        case FieldSpec::Kind::Money:
            static_cast<QLineEdit*>(w)->setText(has && !c->isNull(f.column) ? moneyText(c->number(f.column)) : QString());
            break;
        case FieldSpec::Kind::Quantity:
            static_cast<QLineEdit*>(w)->setText(has && !c->isNull(f.column) && !c->text(f.column).isEmpty()
                                                    ? quantityText(c->number(f.column))
                                                    : QString());
            break;
        case FieldSpec::Kind::Price:
            static_cast<QLineEdit*>(w)->setText(has && !c->isNull(f.column) && !c->text(f.column).isEmpty()
                                                    ? priceText(c->number(f.column))
                                                    : QString());
            break;
        case FieldSpec::Kind::Date:
            if (has && c->dateTime(f.column).isValid())
                static_cast<QDateEdit*>(w)->setDate(c->dateTime(f.column).date());
            break;
        case FieldSpec::Kind::Check:
            static_cast<QCheckBox*>(w)->setChecked(has && c->boolean(f.column));
            break;
        case FieldSpec::Kind::Memo:
            static_cast<QPlainTextEdit*>(w)->setPlainText(has ? c->text(f.column) : QString());
            break;
        case FieldSpec::Kind::Choice: {
            auto* box = static_cast<QComboBox*>(w);
            box->setCurrentIndex(has ? box->findText(c->text(f.column)) : -1);
            break;
        }
        }
    }
    if (m_showsStamps) {
        const auto stamp = [c, has](const QString& col) {
            const QDateTime dt = has && !col.isEmpty() ? c->dateTime(col) : QDateTime();
            return dt.isValid() ? shortDateLongTime(dt) : QString();
        };
        createdLabel->setText(QStringLiteral("Date Created: ") + stamp(m_createdColumn));
        updatedLabel->setText(QStringLiteral("Last Updated: ") + stamp(m_updatedColumn));
    }
    if (grid && c && c->isOpen() && !c->isEmpty() && c->state() != TableCursor::State::Insert)
        grid->showPosition(c->position());
}

void TDataWindow::fieldEdited(const QString& column) {
    if (m_loading) return;
    m_edited.insert(column);
    startEditing();
}

// ---- grid ----

void TDataWindow::bindGrid(TDataGrid* shown, const std::vector<GridColumn>& columns) {
    grid = shown;
    m_model = new TGridModel(nullptr, columns, this);
    m_model->followCursor();
    grid->setGridModel(m_model);
    registerGrid(grid);
    connect(grid, &TDataGrid::rowChosen, this, [this](int pos) {
        if (!act([this, pos] { return rules().moveTo(pos); }, FlushFields)) choiceRefused();
    });
    connect(m_model, &TGridModel::readFailed, this, &TDataWindow::gridReadFailed);
}

void TDataWindow::gridReadFailed(const QString& message) {
    // The action that met the same failure has told it already: one failure, one message.
    if (message == m_storageFailureTold) return;
    act([message] { return Outcome::refused(message); }, KeepShown);
    m_storageFailureTold = message;
}

TDataGrid* TDataWindow::makeSideGrid(const std::vector<GridColumn>& columns, const QString& objectName) {
    auto* side = new TDataGrid;
    side->setObjectName(objectName);
    auto* model = new TGridModel(nullptr, columns, this);
    side->setGridModel(model);
    registerGrid(side);
    m_sideModels.push_back(model);
    connect(model, &TGridModel::readFailed, this, &TDataWindow::gridReadFailed);
    return side;
}

void TDataWindow::showSideGrid(TDataGrid* side, TableCursor* rows) {
    TGridModel* model = side ? side->gridModel() : nullptr;
    if (!model) return;
    model->setTableCursor(rows);
    model->reload();
}

void TDataWindow::makeGrid(const std::vector<GridColumn>& columns, std::function<void()> onDeleteKey) {
    auto* made = new TDataGrid;
    made->setObjectName(QStringLiteral("Grid1"));
    bindGrid(made, columns);
    m_gridDeleteKey = std::move(onDeleteKey);
    if (m_gridDeleteKey) grid->installEventFilter(this);
}

bool TDataWindow::eventFilter(QObject* watched, QEvent* event) {
    if (m_gridDeleteKey && watched == grid && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        m_gridDeleteKey();
        return true;
    }
    return TSecondaryWindow::eventFilter(watched, event);
}

void TDataWindow::attachCursor() {
    if (!m_model) return;
    TableCursor* c = cursor();
    m_model->setTableCursor(c);
    m_model->reload();
}

void TDataWindow::detachCursor() {
    if (m_model) m_model->setTableCursor(nullptr);
    for (TGridModel* side : m_sideModels) side->setTableCursor(nullptr);
}

void TDataWindow::choiceRefused() {
    TableCursor* c = cursor();
    if (grid && c && c->state() == TableCursor::State::Edit && c->position() >= 0)
        grid->showPosition(c->position());
}

// ---- the actions ----

Outcome TDataWindow::flushFields() {
    TableCursor* c = cursor();
    if (!c || !c->isEditing()) return Outcome::done();
    const bool all = m_newRowTakesAllFields && c->state() == TableCursor::State::Insert;
    for (const auto& [column, text] : m_fieldText) {
        if (!all && !m_edited.contains(column)) continue;
        const Outcome o = rules().setField(column, text());
        if (!o.ok) return o;
    }
    return Outcome::done();
}

bool TDataWindow::act(const std::function<Outcome()>& rule) {
    return act(rule, RowsChange);
}

bool TDataWindow::actOnRow(const std::function<Outcome()>& rule) { return act(rule, FlushFields | RowsChange); }

bool TDataWindow::actInPlace(const std::function<Outcome()>& rule) { return act(rule, KeepShown); }

void TDataWindow::showRowsAsActed() {
    // The grid is not reloaded: its model may be the one telling of the move.
    act([] { return Outcome::done(); }, 0);
}

bool TDataWindow::act(const std::function<Outcome()>& rule, int flags) {
    if (!m_rules) return false;
    // An action may run another (the grid's model telling of a move while the rows are shown again).
    ++m_actDepth;
    const auto left = qScopeGuard([this] { --m_actDepth; });
    if (m_actDepth == 1) m_toldInAction.clear();
    TableCursor* c = cursor();
    const bool wasEditing = c && c->isEditing();
    std::optional<DbError::Kind> failure;
    Outcome o = guardStorage(
        [&] {
            Outcome done;
            if (flags & FlushFields) done = flushFields();
            if (done.ok) done = rule();
            return done;
        },
        &failure);
    const bool storageFailed = failure.has_value();
    QString storageText = storageFailed ? o.message : QString();
    if (storageFailed) {
        // Storage refused: the rules' transaction took everything back. The edit is given up and the rows
        // are read again as stored, unless the file is locked: reading it again would only wait once more.
        const bool busy = failure == DbError::Kind::Busy;
        guardStorage([&] {
            if (TableCursor* now = cursor()) {
                if (now->isEditing()) now->cancel();
                if (!busy) now->refresh();
            }
            return Outcome::done();
        });
    }
    c = cursor();
    const bool stillEditing = c && c->isEditing();
    if ((storageFailed || !(flags & KeepShown)) && (o.ok || !stillEditing)) {
        // A save may have added or moved a row, a delete removed one: the grid shows them at once.
        std::optional<DbError::Kind> showFailure;
        const Outcome shown = guardStorage(
            [&] {
                if (m_model && (wasEditing || storageFailed || (flags & RowsChange))) m_model->reload();
                clearEdits();
                showRow();
                return Outcome::done();
            },
            &showFailure);
        if (showFailure) {
            if (o.ok) o = shown;
            if (storageText.isEmpty()) storageText = shown.message;
        }
    }
    if (!storageText.isEmpty())
        m_storageFailureTold = storageText;
    else if (o.ok)
        m_storageFailureTold.clear();
    // One user event, one message for one refusal. An action can run inside another: a warning box opening
    // takes the focus from a field, whose editingFinished runs its action while the box is still up, and
    // that action meets the very refusal the box shows. It is noted before the box opens, and not told again.
    const bool toldAlready = !o.ok && !o.message.isEmpty() && m_toldInAction.contains(o.message);
    if (!o.ok && !o.message.isEmpty()) m_toldInAction.insert(o.message);
    if (!toldAlready) report(o);
    // Follow-up work reads and writes too: its storage errors end here as well.
    const Outcome after = guardStorage([this] {
        acted();
        return Outcome::done();
    });
    if (!after.ok) report(after);
    return o.ok;
}

bool TDataWindow::post() {
    TableCursor* c = cursor();
    if (!c || !c->isEditing()) return true;
    return act([this] { return rules().save(); }, FlushFields | RowsChange);
}

void TDataWindow::cancel() { act([this] { return rules().cancel(); }, RowsChange); }

void TDataWindow::refresh() { act([this] { return rules().refresh(); }, FlushFields | RowsChange); }

void TDataWindow::insert() { act([this] { return rules().newRow(); }, FlushFields | RowsChange); }

void TDataWindow::deleteCurrent() { act([this] { return rules().deleteCurrent(); }, RowsChange); }

void TDataWindow::navigate(Nav how) {
    DataRules::Move m;
    switch (how) {
    case Nav::First: m = DataRules::Move::First; break;
    case Nav::Prior: m = DataRules::Move::Prior; break;
    case Nav::Next: m = DataRules::Move::Next; break;
    case Nav::Last: m = DataRules::Move::Last; break;
    default: return;
    }
    act([this, m] { return rules().navigate(m); }, FlushFields);
}

void TDataWindow::startEditing() {
    if (m_loading) return;
    TableCursor* c = cursor();
    if (!c || c->isEditing() || c->isEmpty()) return;
    // What the user is typing stays in the field; only a refusal shows the row as stored again.
    actInPlace([this] { return rules().beginEdit(); });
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
        if (QWidget* w = fieldWidget(o.focus)) w->setFocus();
}

// ---- show and close ----

void TDataWindow::onShown() {
    Outcome o = guardStorage([this] { return m_rules ? m_rules->open() : Outcome::done(); });
    const Outcome shown = guardStorage([this] {
        attachCursor();
        opened();
        clearEdits();
        showRow();
        return Outcome::done();
    });
    if (o.ok) o = shown;
    report(o);
}

bool TDataWindow::onClosing() {
    if (!m_rules) return true;
    const Outcome o = m_rules->canClose();
    if (!o.ok) {
        report(o);
        return false;
    }
    // A row that cannot be read back once the edit is dropped does not keep the window open.
    guardStorage([this] {
        if (TableCursor* c = cursor(); c && c->isEditing()) m_rules->cancel();
        return Outcome::done();
    });
    detachCursor();
    m_rules->close();
    clearEdits();
    showRow();  // nothing is shown of a closed table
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

}  // namespace tb
