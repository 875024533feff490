// Income types: the list of income sources, each with the withholdings an income of that type must state,
// shared by every user of the database file.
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

class IncType final : public DataRules {
public:

    IncType(AppState& state, Asker& ask) : m_state(state), m_ask(ask) {}
    ~IncType() override;
    IncType(const IncType&) = delete;
    IncType& operator=(const IncType&) = delete;

    // The form and the grid as the window shows them.
    static const FieldTable& fields();
    static std::vector<GridColumn> gridColumns();

    // Connects and opens every type in stored order; a failed connection follows the sign-on status rule
    // and leaves the table closed.
    Outcome open() override;
    void close() override;
    TableCursor* cursor() override { return m_types.get(); }

    // Insert: a new type with no tax flags; the focus goes to the name. An edit that changed nothing is
    // dropped first, a changed one saved.
    Outcome newRow() override;
    // Refresh reads the types again; an edit not yet posted is dropped.
    Outcome refresh() override;
    // A typed field, "ITTYPE" or "ITDESC", or a tax flag "ITFEDTAX", "ITSTETAX", "ITOTHTAX" ("1"/"0");
    // starts editing.
    Outcome setField(const QString& column, const QString& text) override;
    // Whether the row being edited was changed: a move saves a changed row and drops an unchanged one.
    bool hasPendingEdit() override { return m_types && m_types->isEditing() && m_dirty; }
    // Posts the type: a name is needed and may not be another type's.
    Outcome save() override;
    Outcome cancel() override;
    // The Delete button, the Delete key in the grid and the navigator's delete: refused while an income
    // names the type, otherwise asked, and deleted on Yes.
    Outcome deleteCurrent() override;
    // Whether any income, of any user of the file, names the type.
    bool inUse(const QString& name);

private:
    bool startEditing();

    AppState& m_state;
    Asker& m_ask;
    std::optional<Database> m_db;
    std::unique_ptr<TableCursor> m_types;
    bool m_dirty = false;
};

inline const QString kIncomeTypeInUse = QStringLiteral("      Income Transactions Present - Cannot Delete Income Type.");

}  // namespace tb
