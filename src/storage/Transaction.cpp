/*
 * Begins an immediate transaction, or a savepoint inside one already open; commit or rollback ends
 * it, and the destructor rolls back one left unended.
 */
#include "storage/Transaction.h"

namespace tb {

Transaction::Transaction(Database& db) : m_db(&db) {
    m_nested = m_db->inTransaction();
    m_db->exec(m_nested ? QStringLiteral("SAVEPOINT tb_nested") : QStringLiteral("BEGIN IMMEDIATE"));
}

Transaction::~Transaction() {
    if (m_done) return;
    try {
        rollback();
    } catch (...) {
        // The engine rolls back by itself when the connection closes.
    }
}

void Transaction::commit() {
    m_db->exec(m_nested ? QStringLiteral("RELEASE tb_nested") : QStringLiteral("COMMIT"));
    m_done = true;
}

void Transaction::rollback() {
    // Marked done first, so a throwing rollback is not tried again by the destructor.
    m_done = true;
    if (m_nested)
        m_db->exec(QStringLiteral("ROLLBACK TO tb_nested; RELEASE tb_nested"));
    else if (m_db->inTransaction())
        m_db->exec(QStringLiteral("ROLLBACK"));
}

}  // namespace tb
