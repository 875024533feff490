/*
 * Turns an engine result code into the kind of failure the storage layer reports; any code not
 * listed here becomes Generic.
 */
#include "storage/DbError.h"

#include <sqlite3.h>

namespace tb {

DbError::Kind DbError::kindOf(int sqliteCode) {
    // Extended result codes keep their primary code in the low byte, so each variant maps like its
    // plain code.
    switch (sqliteCode & 0xff) {
    case SQLITE_NOTADB:
        return Kind::NotADatabase;
    case SQLITE_CORRUPT:
        return Kind::Damaged;
    case SQLITE_CANTOPEN:
        return Kind::NotFound;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Kind::Busy;
    case SQLITE_READONLY:
    case SQLITE_PERM:
        return Kind::ReadOnly;
    case SQLITE_CONSTRAINT:
        return Kind::Constraint;
    case SQLITE_MISUSE:
    case SQLITE_RANGE:
        return Kind::Misuse;
    default:
        return Kind::Generic;
    }
}

}  // namespace tb
