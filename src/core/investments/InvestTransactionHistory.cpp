// The history of the holding in view in the investment transaction window (InvestTransactionRules), as the
// history quick view shows it: read only while the view is shown, narrowed to one reason or all.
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
    using G = GridColumn;
    const Qt::Alignment right = Qt::AlignRight | Qt::AlignVCenter;
    static const std::vector<GridColumn> columns{
        {QStringLiteral("ID"), H::ID, G::Integer, {}, true},
        {QStringLiteral("User"), H::VHUSER, G::Text, {}, true},
        {QStringLiteral("Book ID"), H::VHBOOKID},
        {.header = QStringLiteral("Company"), .column = H::VHCOMPANY, .chars = 20},
        {QStringLiteral("Account"), H::VHACCOUNT},
        {QStringLiteral("Transaction"), H::VHTRAN},
        {QStringLiteral("Type"), H::VHTYPE},
        {.header = QStringLiteral("Investment Name"), .column = H::VHNAME, .chars = 20},
        {.header = QStringLiteral("Description"), .column = H::VHDESC, .chars = 20},
        {QStringLiteral("Date Key"), H::VHYRMNTHDY, G::Text, {}, true},
        {QStringLiteral("Purchase Date"), H::VHPRDATE, G::DateTime},
        {QStringLiteral("Quantity"), H::VHPQTY, G::Quantity},
        {QStringLiteral("Price"), H::VHPRICE, G::Price},
        {QStringLiteral("Amount"), H::VHAMOUNT, G::Money},
        {QStringLiteral("Signed Price"), H::VHCLCPRICE, G::Text, {}, true},
        {QStringLiteral("Fraction"), H::VHFRACTION, G::Text, {}, true},
        {QStringLiteral("Transaction Action"), H::VHTRANTYPE},
        {QStringLiteral("Rate"), H::VHRATE, G::Text, {}, false, 0, right},
        {QStringLiteral("Last Action"), H::VHQRYMARK},
        {QStringLiteral("For Transaction"), H::VHPRSLTRAN, G::Text, {}, true},
        {QStringLiteral("Selected"), H::VHSELECT, G::Text, {}, true},
        {QStringLiteral("Symbol"), H::VHSYMBOL},
        {QStringLiteral("Date Created"), H::DateCreated, G::DateTime},
        {QStringLiteral("Last Updated"), H::LastUpdated, G::DateTime},
    };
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
