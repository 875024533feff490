// What a data window shows of its rows, described once beside its rules: the form's fields in the order they
// are laid out and written, and the grid's columns.
#pragma once

#include "core/shell/FieldSpec.h"
#include "core/shell/GridColumn.h"

#include <vector>

namespace tb {

struct DataView {
    FieldTable fields{};
    std::vector<GridColumn> grid{};
};

}  // namespace tb
