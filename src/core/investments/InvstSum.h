// Investment Summary: what the user holds per investment, with the total of his bank, money-market and
// investment balances; the summary rebuilt from the latest history rows by name or by holding, the latest
// marks repaired, and the prices brought up to date from quotes while the window stays in use.
#pragma once

#include "core/investments/InvestSummaryUpkeep.h"
#include "core/shell/DataRules.h"
#include "core/shell/GridColumn.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace tb {

class AppState;
class Asker;
class QuoteClient;
class LongJob;
class QuoteRun;
struct QuoteRunRow;

class InvstSum final : public DataRules {
public:
    using Order = InvestSummaryUpkeep::Order;

    // `quotes` asks the quote server; it must outlive these rules.
    InvstSum(AppState& state, Asker& ask, QuoteClient& quotes);
    ~InvstSum() override;
    InvstSum(const InvstSum&) = delete;
    InvstSum& operator=(const InvstSum&) = delete;

    static std::vector<GridColumn> gridColumns();

    // Connects and opens the user's summary on its first row; the status line shows the totals. The order
    // shown is the one the stored rows were built in (by name/company when there are none yet).
    Outcome open() override;
    // Drops a quote run without a report (the rows already priced keep their prices) and lets everything go.
    void close() override;
    TableCursor* cursor() override { return m_summary.get(); }

    // The rows are made by the rebuild and the quotes, never typed.
    Outcome setField(const QString& column, const QString& text) override;
    Outcome save() override { return Outcome::done(); }
    // Asks, then removes the current row; the totals follow.
    Outcome deleteCurrent() override;
    // The status line shows the row the user is on: name, value and symbol, when it holds a value.
    void rowChanged() override;

    Order order() const { return m_order; }
    // Choosing the other order rebuilds the summary in it.
    Outcome chooseOrder(Order order);
    // Replaces the summary with one built from the latest history rows, in one transaction.
    Outcome rebuild();
    // Gives each holding's last history row the latest mark (and only it), recalculates every account's
    // balance and rebuilds the summary, all in one transaction.
    Outcome resetHistory();
    // The status line shows "Bank + Money Market + Investments: ..." (and the note to reset the history
    // while a holding carries more than one latest mark).
    Outcome recalculateTotals();

    // Asks the latest price of every row's symbol in the background. Each price is written, in a transaction
    // of its own, as soon as it arrives, to the row of that name and account as it is then, its value
    // computed from the quantity stored at that moment; a row without a price keeps what it holds, and so
    // does one whose value the money arithmetic cannot hold. The status line follows the rows; at the end
    // the totals are recalculated, and a run that brought no price says so.
    Outcome startQuotes();
    // Stops the run: no further row changes; the rows already priced keep their prices.
    void cancelQuotes();
    bool isQuoting() const;
    // The quote run as a long job, for the window's progress; none before the first run.
    LongJob* quoteJob() const;
    int quotesDone() const;
    int quotesCount() const;
    // "Total: ..." of the last completed run (the summary's value after it), what a cancelled run came to,
    // or that no price arrived; empty before any run.
    const QString& quoteResultText() const { return m_quoteResult; }
    // Told whenever a quote run reports: a row priced (or not), its progress, its end.
    std::function<void()> quotesChanged;

    const QString& statusText() const { return m_status; }
    // Whether the last totals found a holding with more than one latest mark.
    bool duplicatesMarked() const { return m_duplicates; }

private:
    void quoteRowDone(int row, const QuoteRunRow& result);
    void quotesFinished(bool completed);
    // The summary's whole value as stored now.
    double summaryValue();
    void tell() {
        if (quotesChanged) quotesChanged();
    }
    QString rowText() const;
    // Rebuild and reset: one rewrite of the summary in its own transaction, then the first row and the totals.
    Outcome rewrite(const std::function<void(InvestSummaryUpkeep&)>& work);

    AppState& m_state;
    Asker& m_ask;
    QuoteClient& m_quotes;
    std::optional<Database> m_db;
    std::unique_ptr<TableCursor> m_summary;
    std::unique_ptr<QuoteRun> m_run;
    // The name and account of each row of the run: a post during the run may rewrite the rows under new
    // numbers and quantities, so a price is written to the row of that name and account as it is then.
    std::vector<std::pair<QString, QString>> m_quotedKeys;
    int m_quotesReported = 0;  // rows of the run reported (and written when priced) so far
    int m_quotesWritten = 0;   // rows given a new price by the run
    Order m_order = Order::ByNameCompany;
    QString m_status;
    QString m_quoteResult;
    bool m_duplicates = false;
};

// The result of a quote run in which no price arrived (every market failed or timed out).
inline const QString kNoQuoteArrived =
    QStringLiteral("No price quote arrived: the investments keep the values they had.");

// Asked before a summary row is removed.
inline const QString kDeleteSummaryRowQuestion =
    QStringLiteral("Delete the Summary Row of %1 ? A Rebuild from the Investment History brings it back while it is held.");

}  // namespace tb
