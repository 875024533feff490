// One event's writes: everything done inside commits together, or is rolled back when the scope is left early.
#pragma once

#include "storage/Database.h"

namespace tb {

// Opened inside another transaction it becomes a savepoint, so a routine that brackets its own writes can
// also run as part of a larger save.
class Transaction final {
public:
    explicit Transaction(Database& db);
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    ~Transaction();
    void commit();
    void rollback();

private:
    Database* m_db;
    bool m_nested = false;
    bool m_done = false;
};

}  // namespace tb
