// Row filters and sort orders as the windows state them, turned into SQL with every value bound.
#pragma once

#include "storage/TableDef.h"

#include <QVariant>
#include <vector>

namespace tb {

enum class FilterOp { Eq, Ne, Lt, Le, Gt, Ge };

// One comparison of a column with a value, e.g. {"BKUSER", Eq, userId}.
struct FilterTerm {
    QString column;
    FilterOp op = FilterOp::Eq;
    QVariant value;
};

// Comparisons joined with AND.
using Filter = std::vector<FilterTerm>;

// "col1" = ? AND "col2" <> ? ... (empty text for an empty filter); values are appended to `params`.
// Column names are checked against the table's definition.
QString whereClause(const TableDef& table, const Filter& filter, QVariantList& params);

// Parses an order such as "EXUSER;EXTRAN" into column indexes of the table (checked).
std::vector<int> parseOrder(const TableDef& table, const QString& order);
// An order as a cursor takes it: the columns, most significant first, joined with ';'.
QString orderOf(std::initializer_list<QString> columns);
// "col1", "col2", rowid — the row number last so that equal keys keep a fixed order. With `descending`
// every part runs the other way, for reading a view from its end.
QString orderClause(const TableDef& table, const std::vector<int>& columns, bool descending = false);

}  // namespace tb
