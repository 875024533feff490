// Keeps one holding's history in step with its transactions: each transaction's history row carries the
// quantity held and the cost of those shares after it, price points carry the value at their price, and
// the last row of the holding alone carries the latest mark.
#pragma once

#include "core/investments/InvestTransaction.h"

#include <QString>

#include <optional>

namespace tb {

class Database;
class HistoryNumbers;

// The holding is played from its first event to its last, in date order (events of one day in the order
// they were recorded). A purchase, dividend, spin-off, rename, merger or transfer in adds its shares and
// its amount (a purchase its commission too; a transfer in from another of the user's accounts the cost the
// shares had there, see InvestTransactStore::transferPartners); a sale or transfer out takes its shares away at the average cost of the shares held, so the
// cost left is never negative and no money is dropped; a split states the new number of shares and keeps
// what the holding cost (the price it was entered at is recorded, not counted). A sale of more shares than are held at its date cannot be played:
// the holding is refused and nothing is written.
class HoldingHistory final {
public:
    struct Result {
        QString refusal;     // not empty: the holding cannot be played; nothing was written
        double quantity = 0;  // held after the last event
        double amount = 0;    // on the latest row
        int rowsWritten = 0;  // rows added, changed or removed
    };

    HoldingHistory(Database& db, QString user, HistoryNumbers& numbers);

    // Rebuilds the history rows of the holding from its transactions: a transaction without its row gets
    // one (and the transaction its number), a row whose transaction is gone is removed, every row's
    // values are set and only the last row is marked. Only rows that change are written.
    // With `fromKey` only the rows dated on or after it are played again, from the quantity and cost of
    // the holding's last transaction row before it: what a post needs when the rows before its date are
    // in step already (which posting keeps them). A transaction in that part whose row is not found there
    // makes it play the whole holding.
    Result SynchronizeHolding(const HoldingKey& holding, const QString& fromKey = {});

    // Sum of the amounts on the holding's marked rows as stored (one row when the marks are in order).
    double latestAmount(const HoldingKey& holding);

    // Quantities closer to zero than this are none: what is left of a sale of all shares in parts.
    static constexpr double kQuantityEpsilon = 1e-6;

private:
    // One transaction played on a holding's quantity and cost, `broughtIn` being what it adds to the cost
    // when it brings shares in. False for a sale or transfer out of more than is held.
    static bool play(double& q, double& cost, const InvestTransaction& tx, double broughtIn);
    // What a transaction that brings shares in adds to the holding's cost. A transfer's other side is
    // followed `depth` transfers back at most (a chain of transfers between accounts).
    double broughtIn(const InvestTransaction& tx, int depth);
    // What the shares of a transfer out cost in the holding they left; nothing when that holding cannot be
    // played up to it.
    std::optional<double> costTransferredOut(const InvestTransaction& from, int depth);
    static constexpr int kTransferDepth = 8;

    Database& m_db;
    QString m_user;
    HistoryNumbers& m_numbers;
};

}  // namespace tb
