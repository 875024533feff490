// Hands out a user's next history numbers (one more than the highest stored), read once per event.
#pragma once

#include "core/shell/TransactionNumber.h"
#include "core/shell/TextHelpers.h"
#include "storage/Columns.h"

#include <QString>

namespace tb {

class Database;

class HistoryNumbers final {
public:
    HistoryNumbers(Database& db, QString user) : m_db(db), m_user(std::move(user)) {}
    // The next free number, right-aligned in ten characters; each call gives a new one.
    QString next() {
        if (m_next == 0)
            m_next = nextTransactionNumber(m_db, col::InvestHistory::kTable, col::InvestHistory::VHUSER,
                                           col::InvestHistory::VHTRAN, m_user, col::InvestHistArch::kTable)
                         .trimmed()
                         .toLongLong();
        return RPad(QString::number(m_next++));
    }

private:
    Database& m_db;
    QString m_user;
    qint64 m_next = 0;
};

}  // namespace tb
