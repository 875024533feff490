// Investment types: the names ("Stock", "Bond", "Mutual Fund" ...) the transaction window offers for a
// holding, shared by every user of the database. A type a transaction carries cannot be deleted or renamed.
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

inline const QString kInvestTypeInUse = QStringLiteral("      Investment Transactions Present - Cannot Delete.");
inline const QString kInvestTypeDeleteQuestion = QStringLiteral("Do You want to Delete this Investment Type - ");

class InvestTypeRules final : public DataRules {
public:
    InvestTypeRules(AppState& state, Asker& ask) : m_state(state), m_ask(ask) {}
    ~InvestTypeRules() override;
    InvestTypeRules(const InvestTypeRules&) = delete;
    InvestTypeRules& operator=(const InvestTypeRules&) = delete;

    // The form and the grid as the window shows them.
    static const FieldTable& fields();
    static std::vector<GridColumn> gridColumns();

    // Connects and opens every type in name order; a failed connection follows the sign-on status rule
    // and leaves the table closed, as does a table that cannot be opened.
    Outcome open() override;
    void close() override;
    TableCursor* cursor() override { return m_types.get(); }
    Database* database() { return m_db ? &*m_db : nullptr; }

    // The navigator's insert (after saving a row being edited); the focus goes to the name "VTTYPE".
    Outcome newRow() override;
    // A field typed by the user: "VTTYPE" or "VTDESC". Starts editing the current row when needed.
    Outcome setField(const QString& column, const QString& text) override;
    // Posts the row with its last-change stamp, in one transaction. A name must be given and be new; a
    // name transactions carry keeps its spelling.
    Outcome save() override;
    // The navigator's delete: the Delete key's rule on the row's name.
    Outcome deleteCurrent() override;
    // The Delete button, with the name field's text (trimmed here), and the Delete key in the grid, with
    // the text as it is. Both refuse while a transaction of any user carries the type, then ask; Yes
    // deletes the row.
    Outcome deleteButton(const QString& nameField);
    Outcome deleteKey(const QString& nameField);
    // Whether a transaction (kept or archived) of any user of the file carries the type name.
    bool inUse(const QString& name);

private:
    bool beforePost(TableCursor& c);
    QString storedName(qint64 rowId);
    Outcome deleteRow(const QString& name);

    AppState& m_state;
    Asker& m_ask;
    std::optional<Database> m_db;
    std::unique_ptr<TableCursor> m_types;
    Outcome m_refusal;
};

}  // namespace tb
