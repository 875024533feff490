// A list of names shared by every user of the file (expense, income, investment types): the rows, their
// editing and stamps, and a delete refused while another table's rows carry the name. Each list says what
// it is in a NameList and adds only the rules that are its own.
#pragma once

#include "core/shell/FieldSpec.h"
#include "core/shell/GridColumn.h"
#include "core/shell/TableRules.h"
#include "core/shell/WindowLook.h"

#include <QStringList>
#include <utility>
#include <vector>

namespace tb {

// What a list of names is. Column and table names come from the table definitions.
struct NameList {
    QString table{};
    QString nameColumn{};
    QString descriptionColumn{};
    QString createdColumn{};
    QString updatedColumn{};
    // Empty: the rows in the order they were stored.
    QString order{};
    // Check boxes, stored as true or false; a new row starts with them clear.
    QStringList flagColumns{};
    // Further defaults of a new row.
    std::vector<std::pair<QString, QVariant>> defaults{};
    // The tables and columns whose rows carry a name from the list.
    std::vector<std::pair<QString, QString>> namedBy{};
    // Whether a table of namedBy that cannot be read keeps the name (otherwise it does not stand in the way).
    bool unreadableKeepsName = false;
    // Shown when a delete is refused because the name is in use.
    QString inUseMessage{};
    // Asked before a delete, followed by the name and " ?".
    QString deleteQuestion{};
    // Put before a storage error's text when a save or a delete fails.
    QString saveFailed{};
    QString deleteFailed{};

    // The list's window: its look, the form (name and description first) and the grid.
    WindowLook look{};
    FieldTable fields{};
    std::vector<GridColumn> grid{};
    // The hint of the window's delete button ("Delete Expense Type").
    QString deleteHint{};
    // A new row's save sees every field, typed into or not, so that an empty name is checked too.
    bool newRowTakesAllFields = false;
    // A move refused because the row being edited could not be saved keeps showing what was typed
    // (otherwise the grid goes back to the row and the fields show it as the rules hold it).
    bool refusedMoveKeepsTyping = false;
};

class NameListRules : public TableRules {
public:
    NameListRules(AppState& state, Asker& ask, const NameList& list) : TableRules(state, ask), m_list(list) {}

    const NameList& list() const { return m_list; }

    // Connects and opens every row of the list, for every user of the file; a failed connection follows the
    // sign-on status rule and leaves the table closed, as does a table that cannot be opened.
    Outcome open() override;
    void close() override;

    // The navigator's insert, after saving a pending edit; the focus goes to the name.
    Outcome newRow() override;
    // A typed name or description (stored as typed) or a check box ("1" when ticked); starts editing the
    // current row. Other columns are left to the list's own rules.
    Outcome setField(const QString& column, const QString& text) override;
    // Checks the row (checkRow), stamps it and posts it, in one transaction.
    Outcome save() override;
    Outcome cancel() override;
    // Reads the rows again; an edit not yet posted is dropped.
    Outcome refresh() override;
    // The navigator's delete: the Delete key's rule on the row's name.
    Outcome deleteCurrent() override;
    // The Delete button, with the name field's text (trimmed here), and the Delete key in the grid, with the
    // text as it is. Both refuse while a row of namedBy carries the name the row is stored under or the one
    // given, then ask; Yes deletes the row.
    virtual Outcome deleteButton(const QString& nameField) { return deleteNamed(nameField.trimmed()); }
    virtual Outcome deleteKey(const QString& nameField) { return deleteNamed(nameField); }
    // Whether a row of namedBy, of any user of the file, carries the name.
    bool inUse(const QString& name);

protected:
    // Writes a column of the row being edited and marks the row changed.
    void store(const QString& column, const QVariant& value);
    // Whether a field was typed into since the row was shown or saved.
    bool changed() const { return m_changed; }
    // The current row's name as stored, whatever its field shows after an unsaved change.
    QString storedName();
    // Whether another row than the current one has the name (compared without surrounding blanks when asked).
    bool nameTaken(const QString& name, bool ignoringBlanks);
    Outcome deleteNamed(const QString& name);

private:
    void newRecord(TableCursor& c) override;
    QString saveFailedPrefix() const override { return m_list.saveFailed; }
    QString deleteFailedPrefix() const override { return m_list.deleteFailed; }

    const NameList m_list;
    bool m_changed = false;
};

}  // namespace tb
