// Archived Investment Transaction History Inquiry: the history rows of the holdings that were sold out and
// archived, one at a time, with the archived transactions of the same holding beside them. The rows are only
// read (sorted, narrowed to each holding's latest row, searched); the one change is deleting a history row
// after a question, which leaves the archived transactions as they are.
#pragma once

#include "core/investments/InvestTransaction.h"
#include "core/shell/DataView.h"
#include "core/transactions/TransactionRules.h"

#include <memory>
#include <vector>

namespace tb {

inline const QString kDeleteArchivedHistoryQuestion =
    QStringLiteral("Do You want to Delete this Archived Investment Transacton - ");

class ArchivedHistoryRules final : public TransactionRules {
public:
    // The " Sort " radio buttons: "Transaction No.", "Transaction Date", "Transaction Company",
    // "Investment Name" (the order of the investment find window's searches).
    enum class Sort { Number, Date, Company, Name };
    static QString order(Sort s);

    // The read-only form and the history grid; the grid of the archived transactions beside it.
    static const DataView& view();
    static const std::vector<GridColumn>& transactionColumns();

    ArchivedHistoryRules(AppState& state, Asker& ask);
    ~ArchivedHistoryRules() override;
    ArchivedHistoryRules(const ArchivedHistoryRules&) = delete;
    ArchivedHistoryRules& operator=(const ArchivedHistoryRules&) = delete;

    void close() override;
    // Nothing is created or typed here: the archive only keeps what the archiving moved into it.
    Outcome newRow() override { return Outcome::done(); }
    Outcome setField(const QString&, const QString&) override { return Outcome::done(); }
    void rowChanged() override;

    Sort sort() const { return Sort(sortIndex()); }
    Outcome setSort(Sort s) { return setSortIndex(int(s)); }
    // Only each holding's latest row (the latest-rows button), in the order in force, on the first row.
    bool latestOnly() const { return m_latestOnly; }
    Outcome setLatestOnly(bool on);

    // The holding of the row in view, its label (name - description), and its archived transactions in
    // date order.
    const HoldingKey& holding() const { return m_holding; }
    const QString& holdingLabel() const { return m_holdingLabel; }
    TableCursor* holdingTransactions() { return m_transactions.get(); }

protected:
    void opening() override;
    void firstRow() override;
    void fillNewRow() override {}
    Outcome checkRow() override { return Outcome::done(); }
    Outcome writeRow() override { return Outcome::done(); }
    void rowSaved() override {}
    std::optional<Outcome> askDelete(bool newRow) override;
    // The history row alone; when it carried its holding's latest mark, the holding's row that is now the
    // latest takes it, in the same transaction, so that the holding stays in the latest-rows view.
    Outcome removeStored() override;

private:
    static TransactionFamily familyOf(const ArchivedHistoryRules* self);
    Filter shownRows() const;
    void followHolding();

    bool m_latestOnly = false;
    HoldingKey m_holding;
    QString m_holdingLabel;
    std::unique_ptr<TableCursor> m_transactions;
};

}  // namespace tb
