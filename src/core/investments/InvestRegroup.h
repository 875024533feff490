// Rewrites the user's holdings wholesale: an account number changed (or two accounts made one), a holding
// renamed, a holding merged into another account or name, and every holding of an account merged into
// another. Each operation is checked and counted first (a window asks with the counts), then done in one
// database transaction: every row moves or none does.
#pragma once

#include "core/investments/InvestSummaryUpkeep.h"
#include "core/investments/InvestTransaction.h"
#include "core/shell/Outcome.h"
#include "core/shell/ThreadJob.h"

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace tb {

class AppState;
class Database;

// What an operation is about to move (or moved).
struct RegroupPlan {
    int holdings = 0;      // holdings moved, closed or played again
    int transactions = 0;  // working transaction rows renumbered or written
    int historyRows = 0;   // working history rows renumbered
    // An account change into a number already on file: the two accounts become one (ask first).
    bool mergesAccounts = false;
};

// Called as the long operations go on; false cancels the whole operation, leaving nothing changed.
using RegroupProgress = std::function<bool(int done, int count)>;

inline const QString kChangeToBlank = QStringLiteral("Enter the Account Number to Change to.");
inline const QString kChangeToQuote = QStringLiteral("An Account Number cannot contain quotes.");
inline const QString kChangeToSame = QStringLiteral("The Account Number to Change to is the Account's own Number.");
inline const QString kNewNameBlank = QStringLiteral("Enter the New Investment Name.");
inline const QString kNewNameSame = QStringLiteral("The New Investment Name is the Name it has now.");
inline const QString kMergeAccountBlank = QStringLiteral("Select the Investment Account to Merge into.");
inline const QString kMergeNameBlank = QStringLiteral("Enter the Investment Name to Merge into.");
inline const QString kMergeIntoItself = QStringLiteral("A Holding cannot be Merged into itself.");
inline const QString kMergeAccountIntoItself = QStringLiteral("An Investment Account cannot be Merged into itself.");
inline const QString& kRegroupCancelled = kJobCancelled;

// "   Investment Account BR-1 already holds Oak Bond. Merge the two instead."
QString nameAlreadyHeld(const QString& account, const QString& name);
// "   Cedar Fund holds no shares in Investment Account BR-1: there is nothing to move."
QString nothingHeld(const HoldingKey& holding);
// "   Investment Account BR-1 holds no shares to merge."
QString accountHoldsNothing(const QString& account);
// The money market of an account merged away is kept in a bank account: refused rather than counted twice.
QString moneyMarketLinked(const QString& from, const QString& bankAccount, const QString& to);

// Everything goes through the posting engine (InvestPosting) and the holding history (HoldingHistory), so
// the history rows, the summary, the account balances and the money market follow as they do for a post.
class InvestRegroup final {
public:
    InvestRegroup(Database& db, const AppState& state);

    // The day the generated transactions are dated (today unless set): a holding whose last row is later
    // is closed on that later day.
    void setToday(const QDate& day) { m_today = day; }

    // The account number `from` becomes `to` on the account and on every working transaction and history
    // row; archived rows keep the number they were archived under. A number already on file makes the two
    // accounts one: the rows take the company and book of the account kept, the holdings that now share a
    // name are played again, the balance is summed from its holdings and the money market of the account
    // merged away is added to it; the account merged away is removed.
    Outcome planAccountChange(const QString& from, const QString& to, RegroupPlan& plan);
    Outcome changeAccount(const QString& from, const QString& to, const RegroupProgress& progress = {});

    // The shares held are closed out of the holding ("Transfer From") and opened under the new name
    // ("Rename") in the same account, on the same day, with the cost they had.
    Outcome planRename(const HoldingKey& holding, const QString& newName, RegroupPlan& plan);
    Outcome rename(const HoldingKey& holding, const QString& newName);

    // The shares held are closed out of the holding and opened as a "Merger" under `toName` in `toAccount`
    // (a name the account holds already adds to that holding).
    Outcome planMergeHolding(const HoldingKey& holding, const QString& toAccount, const QString& toName,
                             RegroupPlan& plan);
    Outcome mergeHolding(const HoldingKey& holding, const QString& toAccount, const QString& toName);

    // Every holding of `from` that holds shares is merged into `to` under its own name.
    Outcome planMergeAccount(const QString& from, const QString& to, RegroupPlan& plan);
    Outcome mergeAccount(const QString& from, const QString& to, const RegroupProgress& progress = {});

private:
    struct Held;
    // What the holding holds on its latest row, with the symbol and type of its last transaction.
    std::optional<Held> held(const HoldingKey& holding);
    Outcome checkHeld(const HoldingKey& holding, Held& out);
    // Closes the holding and opens its shares as `reason` under (toAccount, toName), inside the caller's
    // transaction; refused when the holding is not left empty.
    Outcome move(const HoldingKey& holding, const Held& h, const QString& reason, const QString& toAccount,
                 const QString& toName, const QString& closeText, const QString& openText, const QString& symbol);
    std::vector<HoldingKey> holdingsOf(const QString& account);
    // The holdings of the account that hold shares.
    std::vector<HoldingKey> heldIn(const QString& account);
    QString symbolKnownFor(const QString& name);
    // The date key of the last row of a name in an account (empty when it has none).
    QString lastKeyOf(const QString& account, const QString& name);
    Outcome checkTargetAccount(const QString& account);
    // Rebuilds the summary in `order` when the operation left it reading as built in another.
    void keepSummaryOrder(InvestSummaryUpkeep::Order order);

    Database& m_db;
    const AppState& m_state;
    QDate m_today;
};

}  // namespace tb
