// Moves the transactions and history (price points included) of holdings sold out by the end of a chosen
// month into the archive tables, where the archived-history inquiry and the sold-security report read them.
#pragma once

#include "core/shell/Outcome.h"

#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tb {

class Database;

// What an archive moves (or moved).
struct ArchivePlan {
    int holdings = 0;
    int transactions = 0;
    int historyRows = 0;
};

inline const QString kArchiveYear = QStringLiteral("Enter the Year as four digits, such as 2024.");
inline const QString kArchiveStopped = QStringLiteral("The Archive was stopped: nothing was archived.");
inline const QString kArchiveMonth = QStringLiteral("Select the Month to Archive through.");

// A holding is sold out at the limit when it had a sale or transfer out by then and held one share or
// less after its last transaction up to the limit (a remainder of up to one share counts as sold out).
// Its rows dated up to the limit move; later rows stay. Everything moves in one transaction, copied
// column by column by name, and the counts and totals moved are checked before it is kept; the summary
// rows of the names and the balances of the accounts are then what the rows left behind make them.
class InvestArchive final {
public:
    InvestArchive(Database& db, QString user);

    // The limit: the year (four digits), the month (1 to 12) and "31", so the whole month is in; nothing,
    // with the refusal, for another year or no month.
    static std::optional<QString> limitKey(const QString& yearText, int month, QString* refusal = nullptr);

    ArchivePlan plan(const QString& limit);
    // `step` is told after each holding (done, of how many); when it answers false nothing is archived.
    Outcome archive(const QString& limit, ArchivePlan* moved = nullptr,
                    const std::function<bool(int, int)>& step = {});

private:
    struct Holding {
        QString company, account, name;
    };
    std::vector<Holding> soldOut(const QString& limit);

    Database& m_db;
    QString m_user;
};

}  // namespace tb
