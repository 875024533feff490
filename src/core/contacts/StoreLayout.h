// Tells whether a file the user pointed the program at has the tables and columns this program reads.
#pragma once

#include "storage/Database.h"
#include "storage/TableDef.h"

#include <QStringList>

namespace tb {

// A contact store is a file the user may choose himself, so before any cursor reads it the program
// checks that it is one of its own kind; a foreign file is then reported instead of failing on a read.
class StoreLayout final {
public:
    // The columns the table has in the file, in order; empty when the table does not exist.
    static QStringList columnsIn(Database& db, const QString& table);
    // True when the file has the table with at least every column of its definition (names compared
    // as the engine compares them, without regard to case).
    static bool hasTable(Database& db, const TableDef& table);
};

}  // namespace tb
