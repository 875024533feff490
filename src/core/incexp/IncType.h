// Income types: the list of income sources, each with the withholdings an income of that type must state,
// shared by every user of the database file.
#pragma once

#include "core/shell/Outcome.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <memory>
#include <optional>

namespace tb {

class AppState;
class Asker;

class IncType final {
public:
    enum class Move { First, Prior, Next, Last };

    IncType(AppState& state, Asker& ask) : m_state(state), m_ask(ask) {}
    ~IncType();
    IncType(const IncType&) = delete;
    IncType& operator=(const IncType&) = delete;

    // Connects and opens every type in stored order; a failed connection follows the sign-on status rule
    // and leaves the table closed. Always true.
    bool open();
    void close();
    TableCursor* types() { return m_types.get(); }

    // The navigator.
    Outcome move(Move how);
    Outcome moveTo(int position);
    // Insert: a new type with no tax flags; the focus goes to the name.
    Outcome insert();
    void refresh();
    // A typed field, "ITTYPE" or "ITDESC"; starts editing.
    void setField(const QString& column, const QString& text);
    // "ITFEDTAX", "ITSTETAX", "ITOTHTAX".
    void setFlag(const QString& column, bool on);
    bool isDirty() const { return m_dirty; }
    // Posts the type: a name is needed and may not be another type's.
    Outcome save();
    void cancel();
    // The Delete button, the Delete key in the grid and the navigator's delete: refused while an income
    // names the type, otherwise asked, and deleted on Yes.
    Outcome deleteCurrent();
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
