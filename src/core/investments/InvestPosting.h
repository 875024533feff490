// Posting of investment transactions: a purchase, sale, dividend, split or transfer is written together
// with the holding's history, the summary row of the investment, the account's balance and its
// money-market balance (and the bank account that mirrors it), all at once or not at all.
#pragma once

#include "core/investments/InvestTransaction.h"
#include "core/shell/Outcome.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <set>

namespace tb {

class AppState;
class Database;
class HistoryNumbers;

struct InvestPostOptions {
    // The bypass button: a transaction without a trading symbol (a bond, a CD) may be posted.
    bool checkSymbol = true;
    // A new "Transfer To" moves the holding's later rows: those of this account (the holding in view when
    // the transfer was started) dated after `moveLaterAfterKey` go to the transfer's account. Empty: none.
    QString moveLaterFromAccount;
    QString moveLaterAfterKey;
};

// Every operation runs in one database transaction (a savepoint inside a caller's): the transaction row,
// its history row and the holding's other history rows it moves, the summary rows of its investment
// names, the balances of the accounts and their money-market balances with the bank accounts that mirror
// them. A refusal or a failure rolls everything back and leaves the caller's row as it was given; a
// failure of the database propagates as DbError after the rollback.
//
// The derived rows follow from the stored transactions only, whatever a window remembers: the history of
// a holding is played again from its transactions (see HoldingHistory), the account balance moves by the
// change of its holdings' latest amounts, so it always equals their sum, and the money-market balance
// moves by what a purchase paid or a sale brought in, taken back when the transaction is changed or
// deleted.

// A price point: what one share of a holding was worth on a day, recorded in its history ("Chart").
struct PricePoint {
    HoldingKey holding;
    QString bookId, type, description, symbol;
    QDate date;
    double price = 0;
    QString fraction;   // "a/b" added to the price, or empty
    QString forTran{};  // the number of the transaction in view when it was recorded (VHPRSLTRAN)
};

// Whether a history row is a trade's (its transaction's): not a price point, and it has a price, a company,
// an account, a name and a quantity. Such a row goes with its transaction, never on its own.
bool isTradeHistoryRow(const QString& reason, double price, const HoldingKey& holding, double quantity);

inline const QString kPricePointDate = QStringLiteral("Enter the Date of the Price.");
inline const QString kDeleteOnlyPricePoints = QStringLiteral(" is not a Chart Entry - Please Delete Investment Transaction.");

class InvestPosting final {
public:
    InvestPosting(Database& db, const AppState& state);

    // Posts a new transaction (id 0) or a changed one (id of the stored row). On success `row` holds what
    // was stored: its number, history number, company of its account, date key, signed price and amount.
    Outcome post(InvestTransaction& row, const InvestPostOptions& options = {});

    // Deletes a stored transaction and takes its effect back. With `withPriceHistory` the price points
    // recorded while it was in view (their VHPRSLTRAN is its number) go as well.
    Outcome remove(qint64 id, bool withPriceHistory = false);

    // Records a price point. Its value is the quantity held at its date times its price; dated on or after
    // the holding's last row it becomes the latest row, and the name's summary row and the account's
    // balance follow, all in one transaction. `historyNumber` receives its number.
    Outcome postPricePoint(const PricePoint& point, QString* historyNumber = nullptr);
    // Deletes a history row that is a price point (or carries no trade); the holding's last row takes
    // the latest mark. A row of a transaction is refused: its type and kDeleteOnlyPricePoints.
    Outcome removeHistoryRow(qint64 historyId);

    // Rebuilds a holding's history from its transactions (the repair button), with the summary and the
    // account balance following. Refused, with nothing changed, when its sales exceed what was held.
    Outcome SynchronizeHolding(const HoldingKey& holding);

    // The refusals a post checks before it writes (fields, account on file and open); done when none.
    Outcome check(const InvestTransaction& row, const InvestPostOptions& options = {});

private:
    struct Effects;
    Outcome apply(Effects& fx);
    // Measures one holding, runs `change` (the write, given the history numbers), then plays the holding
    // again from `fromKey` (empty: whole) with its summary row and account balance following; inside the
    // caller's transaction.
    Outcome changeHolding(const HoldingKey& holding, const QString& fromKey,
                          const std::function<void(HistoryNumbers&)>& change);
    // The holdings on the other side of a transfer are played again with it.
    void addTransferPartners(Effects& fx, const InvestTransaction& t);
    void CreateHistoryRecord(InvestTransaction& row, HistoryNumbers& numbers);
    void UpdateHistoryRecord(const InvestTransaction& before, const InvestTransaction& after);
    void MoveLaterRows(const InvestTransaction& row, const InvestPostOptions& options);
    void UpdateSummary(const QStringList& names);
    Outcome UpdateAccountBalance(const std::map<QString, double>& balanceMoves,
                                 const std::map<QString, double>& moneyMarketMoves);

    Database& m_db;
    const AppState& m_state;
};

}  // namespace tb
