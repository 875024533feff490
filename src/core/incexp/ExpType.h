// Expense types: the list of names, shared by every user of the database, that groups expenses, each with
// a maximum amount for the user's information and a mark that leaves its expenses out of totals.
#pragma once

#include "core/shell/DataRules.h"
#include "core/shell/FieldSpec.h"
#include "core/shell/GridColumn.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <memory>
#include <optional>

namespace tb {

class AppState;
class Asker;

inline const QString kExpTypeInUse = QStringLiteral("      Expense Transactions Present - Cannot Delete.");
inline const QString kExpTypeDeleteQuestion = QStringLiteral("Do You want to Delete this Expense Type - ");
inline const QString kExpTypeMaxNotNumber = QStringLiteral("Expense Type Max Amount must be an amount, such as 250.00");

class ExpType final : public DataRules {
public:
    ExpType(AppState& state, Asker& ask) : m_state(state), m_ask(ask) {}
    ~ExpType() override;
    ExpType(const ExpType&) = delete;
    ExpType& operator=(const ExpType&) = delete;

    // The form and the grid as the window shows them.
    static const FieldTable& fields();
    static std::vector<GridColumn> gridColumns();

    // Connects and opens every type in name order; a failed connection follows the sign-on status rule
    // and leaves the table closed, as does a table that cannot be opened.
    Outcome open() override;
    void close() override;
    TableCursor* cursor() override { return m_types.get(); }
    Database* database() { return m_db ? &*m_db : nullptr; }

    // The navigator's insert (after saving a row being edited); the focus goes to the name field "ETTYPE".
    Outcome newRow() override;
    // A field typed by the user: "ETTYPE", "ETDESC" (texts), "ETMAXAMT" (an amount, any sign),
    // "ETTOTLFLG" ("1"/"0"). Starts editing the current row when needed.
    Outcome setField(const QString& column, const QString& text) override;
    // Posts the row with its last-change stamp, in one transaction.
    Outcome save() override;
    // Refresh drops an edit not yet posted rather than saving it.
    Outcome refresh() override;
    // The navigator's delete: the Delete key's rule on the row's name.
    Outcome deleteCurrent() override;
    // The Delete button, with the name field's text (trimmed here), and the Delete key in the grid or the
    // navigator's delete, with the text as it is. Both refuse while any expense of any user names the
    // type, then ask; Yes deletes the row.
    Outcome deleteButton(const QString& nameField);
    Outcome deleteKey(const QString& nameField);
    // Whether an expense of any user of the file names the type (a table that cannot be read: no).
    bool inUse(const QString& name);

private:
    Outcome deleteRow(const QString& name);

    AppState& m_state;
    Asker& m_ask;
    std::optional<Database> m_db;
    std::unique_ptr<TableCursor> m_types;
};

}  // namespace tb
