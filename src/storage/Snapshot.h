// A byte-for-byte copy of an open database file as it stands between two transactions.
#pragma once

#include "storage/FileReplace.h"

namespace tb {

class Database;

// Copies the file under `db` to a new temporary file (0600) beside `destination`, flushed to disk, and returns
// its name. A read transaction is held for the copy, so no writer (of this program or another) can commit while
// the bytes are read, and the copy is the file between two transactions. The bytes are read through the
// connection's own file handle: opening and closing a second handle on the file would drop the locks the
// engine holds on it. An empty name comes back when `progress` answered false (nothing is left behind); a
// failure throws DbError and leaves nothing behind.
QString snapshotBeside(Database& db, const QString& destination, const CopyProgress& progress = {});

}  // namespace tb
