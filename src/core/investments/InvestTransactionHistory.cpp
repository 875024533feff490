// The history of the holding in view in the investment transaction window (InvestTransactionRules), as the
// history quick view shows it: read only while the view is shown, narrowed to one reason or all.
#include "core/investments/InvestHistoryRules.h"
#include "core/investments/InvestReason.h"
#include "core/investments/InvestTransactionRules.h"
#include "core/shell/AppState.h"
#include "storage/Columns.h"
#include "storage/DbError.h"

namespace tb {

namespace H = col::InvestHistory;

const QStringList& InvestTransactionRules::historyReasons() {
    static const QStringList entries = investReasonTexts() + QStringList{QStringLiteral("All")};
    return entries;
}

const std::vector<GridColumn>& InvestTransactionRules::historyColumns() {
    // The history window's grid, with the book shown and the time of day of each row.
    static const std::vector<GridColumn> columns = [] {
        std::vector<GridColumn> c = InvestHistoryRules::view().grid;
        for (GridColumn& g : c) {
            if (g.column == H::VHBOOKID) g.hidden = false;
            if (g.column == H::VHPRDATE) g.format = GridColumn::DateTime;
        }
        return c;
    }();
    return columns;
}

void InvestTransactionRules::followHistory(bool on) {
    m_followHistory = on;
    if (on) readHistory();
}

Outcome InvestTransactionRules::setHistoryReason(const QString& entry) {
    if (!historyReasons().contains(entry)) return Outcome::done();
    m_historyReason = entry;
    readHistory();
    return Outcome::done();
}

QString InvestTransactionRules::historyStatus() const {
    return m_history && m_history->isOpen() && m_history->isEmpty() && !m_historyHolding.name.isEmpty() ? kNoHistoryRecord
                                                                                                        : QString();
}

void InvestTransactionRules::readHistory() {
    if (!m_db) return;
    m_historyHolding = m_holding;
    // One cursor while the window is open: the quick view's grid keeps it.
    if (!m_history) m_history = std::make_unique<TableCursor>(*m_db, H::kTable);
    Filter f{{H::VHUSER, FilterOp::Eq, m_state.USER_ID},
             {H::VHCOMPANY, FilterOp::Eq, m_holding.company},
             {H::VHACCOUNT, FilterOp::Eq, m_holding.account},
             {H::VHNAME, FilterOp::Eq, m_holding.name}};
    if (m_historyReason != historyReasons().back()) f.push_back({H::VHTRANTYPE, FilterOp::Eq, m_historyReason});
    try {
        m_history->open(f, orderOf({H::VHUSER, H::VHCOMPANY, H::VHACCOUNT, H::VHYRMNTHDY, H::VHTRAN}));
    } catch (const DbError&) {
        // Shown empty; the transactions stay in use.
        m_history->close();
    }
}

}  // namespace tb
