// Investment History: the user's history rows (what each holding held and was worth after each event),
// with the transactions of the holding in view beside them. Price points are recorded here, by hand or
// from the quote server for the holding in view or for every holding held, corrected and deleted; every
// other history row follows from its transaction and is only shown.
#pragma once

#include "core/investments/InvestTransaction.h"
#include "core/shell/DataView.h"
#include "core/transactions/TransactionRules.h"

#include <QDate>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace tb {

class AppState;
class Asker;
class LongJob;
class QuoteClient;
class QuoteRun;
struct QuoteRunRow;

inline const QString kHistoryFollowsTransactions = QStringLiteral(
    "This History Record follows from its Investment Transaction: change the Transaction, or create a Chart Record.");
inline const QString kNoHoldingInView = QStringLiteral("Select an Investment History Record to create a Chart Record for.");
inline const QString kAllQuotesQuestion = QStringLiteral(
    "Do You want to Get Stock and Mutual Fund Price Quotes from the Internet ? This may take a few minutes.");
inline const QString kDeleteHistoryQuestion = QStringLiteral("Do You want to Delete this Investment Transacton History - ");
inline const QString kQuoteRunning = QStringLiteral("Price Quotes are being read: wait for them or Cancel them first.");
inline const QString kNoQuoteForHolding = QStringLiteral("No price quote arrived for %1: its history is unchanged.");
inline const QString kInvestNumbersUsedUpHistory = QStringLiteral(
    "Investment History Numbers have reached 10 digits. No new Chart Record can be numbered.");
inline const QString kNoHoldingToQuote = QStringLiteral("No Investment held has a Trading Symbol to ask a Price Quote for.");

// A holding a quote is asked for: its latest row's symbol and what the price point copies from it.
struct HeldSymbol {
    HoldingKey holding;
    QString symbol, bookId, type, description, forTran;
    double quantity = 0;
    double amount = 0;
};

class InvestHistoryRules final : public TransactionRules {
public:
    // The " Sort " radio buttons: "Transaction No.", "Transaction Date", "Transaction Company",
    // "Investment Name".
    enum class Sort { Number, Date, Company, Name };
    static QString order(Sort s);
    static constexpr int kMoveToLastAbove = 24;  // more rows than this: the window opens on the last

    // The form and the history grid; the grid of the holding's transactions beside it.
    static const DataView& view();
    static const std::vector<GridColumn>& transactionColumns();
    // The entries of the reason filter: "Chart", the nine reasons, "All".
    static const QStringList& reasonFilters();

    InvestHistoryRules(AppState& state, Asker& ask);
    ~InvestHistoryRules() override;
    InvestHistoryRules(const InvestHistoryRules&) = delete;
    InvestHistoryRules& operator=(const InvestHistoryRules&) = delete;

    // The quote server asked; the installation's when none is given. It must outlive the rules.
    void useQuoteClient(QuoteClient& client);

    void close() override;
    // A price point of the holding in view (the chart button); nothing without a holding in view.
    Outcome newRow() override;
    // Only a price point's description, price, fraction, symbol and date are typed ("VHDESC", "VHPRICE",
    // "VHFRACTION", "VHSYMBOL", "VHPRDATE" as ISO date); any other row is refused with
    // kHistoryFollowsTransactions. The fraction is checked on every change, a blank symbol refused.
    Outcome setField(const QString& column, const QString& text) override;
    void rowChanged() override;

    // ---- what is shown ----
    Sort sort() const { return Sort(sortIndex()); }
    Outcome setSort(Sort s) { return setSortIndex(int(s)); }
    // Only each holding's latest row (the latest-rows button), in the order in force.
    bool latestOnly() const { return m_latestOnly; }
    Outcome setLatestOnly(bool on);
    // The rows of one reason ("Chart", a transaction reason), or every row for "All".
    const QString& reasonFilter() const { return m_reason; }
    Outcome setReasonFilter(const QString& entry);
    // Stands on the latest row of the holding (every row shown again when the filters hide it); false when
    // the holding has no history.
    Outcome showHolding(const HoldingKey& holding, bool* found = nullptr);

    // The holding of the row in view and its transactions, in date order.
    const HoldingKey& holding() const { return m_holding; }
    TableCursor* holdingTransactions() { return m_transactions.get(); }
    // Whether the row in view may be typed into: a price point being created or a stored one.
    bool pricePointInView() const;
    // The date a new price point takes: today at first, then the date of the last one recorded.
    const QDate& nextPointDate() const { return m_nextDate; }

    // ---- price quotes ----
    // The price of the holding in view from the quote server, recorded as a price point of today when one
    // arrives. Nothing happens for a row without a symbol or a holding that holds nothing.
    Outcome quoteHolding();
    // Asks first; then a price point of today for every holding held that has a symbol, each recorded in
    // its own transaction as its price arrives. The view shows the latest rows by name meanwhile.
    Outcome quoteAll();
    void cancelQuotes();
    bool isQuoting() const;
    LongJob* quoteJob() const;
    // Whether the last run asked every holding and went to its end: the window shows the summary then.
    bool allQuotesCompleted() const { return m_allCompleted; }
    // The holding priced last (": price x quantity = value"), then what the run came to (the summary's
    // whole value after it, as the summary shows it).
    const QString& quoteText() const { return m_quoteText; }
    std::function<void()> quotesChanged;

protected:
    void opening() override;
    void firstRow() override;
    void prepareNewRow() override;
    // A price point of the holding in view: its type, book, description, symbol and price copied, dated
    // nextPointDate().
    void fillNewRow() override;
    QString newRowField() const override;
    Outcome checkRow() override;
    // Records the price point (a stored one is replaced by the one typed) through the posting engine.
    Outcome writeRow() override;
    void rowSaved() override;
    std::optional<Outcome> askDelete(bool newRow) override;
    // Price points and rows without a trade only; the holding's last row takes the latest mark.
    Outcome removeStored() override;

private:
    static TransactionFamily familyOf(const InvestHistoryRules* self);
    Filter shownRows() const;
    // Opens the rows again with the filters in force, on the first row.
    Outcome reopenRows();
    void followHolding();
    void recomputeAmount();
    Outcome startRun(std::vector<HeldSymbol> held, bool all);
    void quoteArrived(int row, const QuoteRunRow& result);
    void runFinished(bool completed);
    double summaryValue();
    QuoteClient& quoteClient();

    bool m_latestOnly = false;
    QString m_reason;
    HoldingKey m_holding;
    std::unique_ptr<TableCursor> m_transactions;
    QDate m_nextDate;
    QDate m_savedDate;
    HeldSymbol m_template;  // the row in view when a price point was started
    double m_templatePrice = 0;
    QString m_templateFraction;
    qint64 m_savedId = 0;  // the row the last post recorded

    std::unique_ptr<QuoteClient> m_ownClient;
    QuoteClient* m_client = nullptr;
    std::unique_ptr<QuoteRun> m_run;
    std::vector<HeldSymbol> m_runHeld;
    // The holdings held with a symbol (one, or every one), read from their latest rows.
    std::vector<HeldSymbol> heldSymbols(const HoldingKey* only);
    bool m_runIsAll = false;
    bool m_allCompleted = false;
    int m_recorded = 0;
    QString m_quoteText;
};

}  // namespace tb
