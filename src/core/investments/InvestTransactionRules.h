// Investment transaction entry: the user's purchases, sales, dividends, splits and transfers in one table
// opened at its newest rows, each post written with the holding's history, the summary and the account's
// balances through InvestPosting, and what the window shows beside the row (average cost, money market).
#pragma once

#include "core/investments/InvestTransaction.h"
#include "core/shell/DataView.h"
#include "core/transactions/TransactionRules.h"

#include <QStringList>
#include <vector>

namespace tb {

class AppState;
class Asker;

// An entry of the account list: the account number with the company and book it belongs to.
struct InvestAccountEntry {
    QString account, company, bookId;
    double moneyMarket = 0;
};

// An entry of the name list: an investment name of the summary with its trading symbol.
struct InvestNameEntry {
    QString name, symbol;
};

inline const QString kInvestDeleteQuestion = QStringLiteral("Do You want to Delete this Investment Transaction - ");
inline const QString kInvestDeleteChartQuestion =
    QStringLiteral("Do You want to Delete All Chart History for this Investment Transaction - ");
inline const QString kInvestLocked = QStringLiteral(
    "This Transaction is posted: Double Click the Quantity to change its Quantity, Price or Fraction.");
inline const QString kInvestNumbersUsedUp = QStringLiteral(
    "Investment Transaction Numbers have reached 10 digits. No new Investment Transaction can be numbered.");
inline const QString kInvestSynchronized = QStringLiteral("History Record Quantities Synchronized with Transactions.");
inline const QString kNoHistoryRecord = QStringLiteral(
    "No History Record for Transaction - Pleaase ReSave current Transaction. Click Edit and Save.");
inline const QString kInvestBypassHint = QStringLiteral("ByPass Blank Symbol Checking");
inline const QString kInvestEnableHint = QStringLiteral("Enable Blank Symbol Checking");

class InvestTransactionRules final : public TransactionRules {
public:
    // The " Sort " radio buttons: "Transaction No.", "Transaction Date", "Transaction Company",
    // "Investment Name".
    enum class Sort { Number, Date, Company, Name };
    static QString order(Sort s);
    static constexpr int kMoveToLastAbove = 24;  // more rows than this: the window opens on the last

    InvestTransactionRules(AppState& state, Asker& ask);

    // The form and the grid as the window shows them.
    static const DataView& view();

    void close() override;

    // A field typed or picked: "VRDESC", "VRSYMBOL", "VRSYMBORG", "VRNAME" (texts), "VRPQTY", "VRPRICE",
    // "VRRATE", "VRCOMMSION" (numbers), "VRFRACTION" ("a/b"), "VRPRDATE" (ISO date), and the lists by
    // their text: "VRTYPE", "VRACCOUNT", "VRTRANTYPE". A name of the name list brings its symbol to a row
    // that has none. Input that cannot be stored is refused with its message and focus, the row keeping
    // what it had. The account and the name are set on a new row only.
    Outcome setField(const QString& column, const QString& text) override;
    void rowChanged() override;

    // ---- lists ----
    const QStringList& typeNames() const { return m_types; }
    const std::vector<InvestAccountEntry>& accounts() const { return m_accounts; }
    const std::vector<InvestNameEntry>& names() const { return m_names; }
    // Reads the lists and the labels again as stored (another window added an account or moved money);
    // the row and its edit stay as they are. A file that cannot be read leaves them empty.
    void reloadLists();

    // ---- window state ----
    Sort sort() const { return Sort(sortIndex()); }
    Outcome setSort(Sort s) { return setSortIndex(int(s)); }
    // A posted purchase, sale or transfer out: quantity, price, fraction and total are locked.
    bool locked() const { return m_locked; }
    // The double click on the quantity.
    void unlock() { m_locked = false; }
    // The account and the name may be chosen: only while a new row is set up.
    bool holdingEditable() const { return isNewRow(); }
    // The bypass button: the next post lets a blank symbol through (a bond, a CD); the post clears it.
    bool bypass() const { return m_bypass; }
    void toggleBypass() { m_bypass = !m_bypass; }
    QString bypassHint() const { return m_bypass ? kInvestEnableHint : kInvestBypassHint; }
    // The holding in view: that of the row shown (or the one a new row was started from).
    const HoldingKey& holding() const { return m_holding; }
    double oldQuantity() const { return m_oldQuantity; }
    // The labels beside "Average Cost" and "Money Market"; empty when there is nothing to show.
    const QString& averageCostText() const { return m_averageCost; }
    const QString& moneyMarketText() const { return m_moneyMarket; }

    // ---- the holding's history (the history quick view) ----
    // While on, the history rows of the holding in view are read as it changes (and only then).
    void followHistory(bool on);
    TableCursor* holdingHistory() { return m_history.get(); }
    // The history rows of one reason, or of all for "All" (historyReasons()).
    Outcome setHistoryReason(const QString& entry);
    const QString& historyReason() const { return m_historyReason; }
    static const QStringList& historyReasons();
    // kNoHistoryRecord when the holding in view has no history row; empty otherwise.
    QString historyStatus() const;
    // The grid of the quick view.
    static const std::vector<GridColumn>& historyColumns();

    // The synchronise button: the holding's history is played again from its transactions, the summary
    // and the account balance following. A pending edit is saved first.
    Outcome synchronize();

protected:
    void opening() override;
    void loadLists() override;
    // The first row when there are few, else the newest.
    void firstRow() override;
    void prepareNewRow() override;
    // A new row takes the holding in view, the quantity of the row shown and today's date.
    void fillNewRow() override;
    QString newRowField() const override;
    // A price left blank is refused before the post.
    Outcome checkRow() override;
    // Posts the row with every derived row (history, summary, the account's balances) through
    // InvestPosting.
    Outcome writeRow() override;
    void rowSaved() override;
    std::optional<Outcome> askDelete(bool newRow) override;
    // Asks whether the chart history goes too, then takes the transaction and its effect back.
    Outcome removeStored() override;

private:
    InvestTransaction rowFromBuffer() const;
    // Reads the history of the holding in view again (a row moved to, posted or synchronised).
    void readHistory();
    // Signed price and total follow the quantity, price, fraction and reason as they stand.
    void recomputeTotal();
    void showLabels(const QString& account);

    QStringList m_types;
    std::vector<InvestAccountEntry> m_accounts;
    std::vector<InvestNameEntry> m_names;
    HoldingKey m_holding;
    QString m_holdingBook, m_holdingDesc, m_holdingSymbol, m_holdingDateKey, m_holdingType;
    // Where a new row was started: a "Transfer To" moves that holding's later rows.
    QString m_startedFromAccount, m_startedFromDateKey;
    double m_oldQuantity = 0;
    double m_previousQuantity = 0;  // the quantity a new row starts with
    InvestTransaction m_posted;     // the row the last post wrote
    bool m_locked = false;
    bool m_bypass = false;
    QString m_averageCost, m_moneyMarket;
    bool m_followHistory = false;
    std::unique_ptr<TableCursor> m_history;
    HoldingKey m_historyHolding;
    QString m_historyReason = QStringLiteral("All");
};

}  // namespace tb
