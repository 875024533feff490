#include "core/contacts/StoreLayout.h"

namespace tb {

QStringList StoreLayout::columnsIn(Database& db, const QString& table) {
    // The table-valued form of the pragma takes the name as a bound value.
    Statement st = db.prepare(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    st.bind(1, table);
    QStringList names;
    while (st.step()) names << st.text(0);
    return names;
}

bool StoreLayout::hasTable(Database& db, const TableDef& table) {
    const QStringList present = columnsIn(db, table.name());
    if (present.isEmpty()) return false;
    for (const ColumnDef& c : table.columns())
        if (!present.contains(c.name, Qt::CaseInsensitive)) return false;
    return true;
}

}  // namespace tb
