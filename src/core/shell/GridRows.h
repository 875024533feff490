// Rows a window's rules read as data, not through a table cursor (a list of the window's own, newest
// first, say), with the columns a grid shows them in.
#pragma once

#include "core/shell/GridColumn.h"

#include <QVariant>
#include <vector>

namespace tb {

// Each row holds one stored value per column, in the order of `columns`; a column's `column` names the
// value it shows (the table column it was read from). The grid formats the values as it does a table's.
struct GridRows {
    std::vector<GridColumn> columns{};
    std::vector<std::vector<QVariant>> rows{};
};

}  // namespace tb
