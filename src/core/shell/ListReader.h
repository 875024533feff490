// Reads a pick list from a table: every row of the filter in the order asked, one entry each. A table
// that cannot be read gives an empty list, so a window still opens with what it can show.
#pragma once

#include "storage/DbError.h"
#include "storage/TableCursor.h"

#include <vector>

namespace tb {

template <typename Entry, typename Fill>
std::vector<Entry> readList(Database& db, const QString& table, const Filter& filter, const QString& order, Fill fill) {
    std::vector<Entry> out;
    try {
        TableCursor c(db, table);
        c.open(filter, order);
        for (int i = 0; i < c.count(); ++i) {
            c.moveTo(i);
            out.push_back(fill(c));
        }
    } catch (const DbError&) {
        out.clear();
    }
    return out;
}

// Position of the entry whose `key` member is exactly `value`; -1 when none is (and for an empty value).
template <typename Entry>
int findEntry(const std::vector<Entry>& list, QString Entry::*key, const QString& value) {
    if (value.isEmpty()) return -1;
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].*key == value) return int(i);
    return -1;
}

}  // namespace tb
