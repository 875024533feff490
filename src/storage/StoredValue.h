// How the engine sees a value: the order it sorts values in, and what a typed value becomes when stored.
#pragma once

#include "storage/TableDef.h"

#include <QVariant>

namespace tb {

// Compares two stored values the way the engine orders them: null, then numbers, then text (binary order),
// then blobs. Returns -1, 0 or 1.
int compareStored(const QVariant& a, const QVariant& b);

// What a value becomes when stored in a column of the given type, so that an edited row reads like a
// stored one (typed text "12.50" in a number column becomes 12.5).
QVariant storedForm(ColType type, const QVariant& value);

}  // namespace tb
