/*
 * Regroups investment holdings: renames one, merges one into another name or account, merges every
 * held holding of an account into another, or changes an account's number, which merges accounts
 * when the new number is on file. Each action opens a Transaction, notes the summary's stored
 * order, reruns its plan check, writes, restores the order and commits last, so a refusal returns
 * before any commit. Renames and merges go through move, which posts a closing Transfer From and
 * an opening row through InvestPosting. changeAccount rewrites account columns directly and
 * replays the affected holdings.
 */
#include "core/investments/InvestRegroup.h"

#include "core/banking/MoneyMarketSync.h"
#include "core/investments/HoldingHistory.h"
#include "core/investments/InvestChecks.h"
#include "core/investments/InvestPosting.h"
#include "core/investments/InvestReason.h"
#include "core/investments/InvestSummaryUpkeep.h"
#include "core/investments/InvestTransactStore.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/Columns.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Statement.h"
#include "storage/Transaction.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <set>

namespace tb {

namespace A = col::InvestAccounts;
namespace T = col::InvestTransact;
namespace H = col::InvestHistory;
namespace S = col::InvestSummary;

namespace {

const TableDef& accounts() { return Schema::table(A::kTable); }
const TableDef& transacts() { return Schema::table(T::kTable); }
const TableDef& history() { return Schema::table(H::kTable); }
// The stamp written into the last-updated columns of every row that changeAccount rewrites.
QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }
// The prefix of every refusal message built in this file.
const QString kThreeBlanks = QStringLiteral("   ");

struct AccountRow {
    qint64 id = 0;
    QString bookId, company, status, moneyMarketAccount;
    double moneyMarket = 0;
    // A blank status, or one that sorts before "C", counts as open. "A" and "B" are open, while
    // "C" and "Closed" are not.
    bool open() const { return status.isEmpty() || status < QLatin1String("C"); }
};

// The user's account with this number (compared trimmed, as posting finds it).
std::optional<AccountRow> findAccount(Database& db, const QString& user, const QString& number) {
    // Both the stored number and the given one are trimmed before they are compared. When several
    // rows match, the one with the lowest ID is taken.
    const TableDef& a = accounts();
    Statement st = db.prepare(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6 FROM \"%7\" WHERE %8 = ? AND trim(%9) = ? "
                                             "ORDER BY %1 LIMIT 1")
                                  .arg(a.quoted(A::ID), a.quoted(A::VABOOKID), a.quoted(A::VACOMPANY), a.quoted(A::VASTATUS),
                                       a.quoted(A::VAMONYMK), a.quoted(A::VAMNYMKBALC), a.name(), a.quoted(A::VAUSER),
                                       a.quoted(A::VAACCOUNT)));
    st.bindAll({user, number.trimmed()});
    if (!st.step()) return std::nullopt;
    return AccountRow{st.int64(0), st.text(1), st.text(2), st.text(3), st.text(4), st.real(5)};
}

// The rows of one account in the working tables: transactions and history.
struct AccountRows {
    const TableDef& table;
    QString user, account, company, bookId, name, updated;
};
const AccountRows& transactRows() {
    static const AccountRows r{transacts(), T::VRUSER, T::VRACCOUNT, T::VRCOMPANY, T::VRBOOKID, T::VRNAME, T::LastUpdated};
    return r;
}
const AccountRows& historyRows() {
    static const AccountRows r{history(), H::VHUSER, H::VHACCOUNT, H::VHCOMPANY, H::VHBOOKID, H::VHNAME, H::LastUpdated};
    return r;
}

// `account` is compared with the trimmed stored number, so callers pass it already trimmed.
int countRows(Database& db, const AccountRows& r, const QString& user, const QString& account) {
    return db
        .scalar(QStringLiteral("SELECT count(*) FROM \"%1\" WHERE %2 = ? AND trim(%3) = ?")
                    .arg(r.table.name(), r.table.quoted(r.user), r.table.quoted(r.account)),
                {user, account})
        .toInt();
}

}  // namespace

QString nameAlreadyHeld(const QString& account, const QString& name) {
    return kThreeBlanks + QStringLiteral("Investment Account ") + account + QStringLiteral(" already holds ") + name +
           QStringLiteral(". Merge the two instead.");
}

QString nothingHeld(const HoldingKey& holding) {
    return kThreeBlanks + holding.name + QStringLiteral(" holds no shares in Investment Account ") + holding.account +
           QStringLiteral(": there is nothing to move.");
}

QString accountHoldsNothing(const QString& account) {
    return kThreeBlanks + QStringLiteral("Investment Account ") + account + QStringLiteral(" holds no shares to merge.");
}

QString moneyMarketLinked(const QString& from, const QString& bankAccount, const QString& to) {
    return kThreeBlanks + QStringLiteral("The Money Market of Investment Account ") + from +
           QStringLiteral(" is kept in Bank Account ") + bankAccount +
           QStringLiteral(". Bring its Money Market Balance to zero before it is merged into ") + to + QLatin1Char('.');
}

// What a holding holds on its latest row, and what its closing and opening rows are made of.
struct InvestRegroup::Held {
    // Read from the holding's latest marked history row. `type` comes from its last transaction,
    // and `symbol` comes from that transaction when it is not blank.
    double quantity = 0;
    double amount = 0;
    QString lastKey;  // the date key of its last row
    QString symbol, type;
};

InvestRegroup::InvestRegroup(Database& db, const AppState& state)
    : m_db(db), m_state(state), m_today(QDate::currentDate()) {}

// The marked row ('*' in VHQRYMARK) with the highest date key, and then the highest VHTRAN, gives
// quantity, amount and symbol. There is nothing when no such row exists. lastKey is instead the
// highest key over all of the holding's history rows.
std::optional<InvestRegroup::Held> InvestRegroup::held(const HoldingKey& holding) {
    const TableDef& h = history();
    const QString where = QStringLiteral("%1 = ? AND %2 = ? AND %3 = ? AND %4 = ?")
                              .arg(h.quoted(H::VHUSER), h.quoted(H::VHCOMPANY), h.quoted(H::VHACCOUNT), h.quoted(H::VHNAME));
    const QVariantList key{m_state.USER_ID, holding.company, holding.account, holding.name};
    Statement latest = m_db.prepare(QStringLiteral("SELECT %1, %2, %3 FROM \"%4\" WHERE %5 AND %6 = '*' "
                                                   "ORDER BY %7 DESC, %8 DESC LIMIT 1")
                                        .arg(h.quoted(H::VHPQTY), h.quoted(H::VHAMOUNT), h.quoted(H::VHSYMBOL), h.name(), where,
                                             h.quoted(H::VHQRYMARK), h.quoted(H::VHYRMNTHDY), h.quoted(H::VHTRAN)));
    latest.bindAll(key);
    if (!latest.step()) return std::nullopt;
    Held out;
    // Held as a sum of many rows: to the millionth of a share that the holding counts in, so the generated rows
    // read as typed ("762.127", not "762.12700000000001").
    out.quantity = std::round(latest.real(0) * 1e6) / 1e6;
    // Unlike the quantity, the amount is not rounded.
    out.amount = latest.real(1);
    out.symbol = latest.text(2).trimmed();
    out.lastKey = m_db.scalar(QStringLiteral("SELECT max(%1) FROM \"%2\" WHERE %3").arg(h.quoted(H::VHYRMNTHDY), h.name(), where),
                              key)
                      .toString();
    const std::vector<InvestTransaction> trans = InvestTransactStore::ofHolding(m_db, m_state.USER_ID, holding);
    if (!trans.empty()) {
        out.type = trans.back().type;
        if (!trans.back().symbol.trimmed().isEmpty()) out.symbol = trans.back().symbol.trimmed();
        // Date keys are yyyyMMdd strings, the form move parses, so the larger string is the later
        // day.
        out.lastKey = std::max(out.lastKey, trans.back().dateKey);
    }
    return out;
}

// Refuses a holding with no marked row, with quantity not above kQuantityEpsilon, or with no
// positive cost. `out` is written only when the holding passes.
Outcome InvestRegroup::checkHeld(const HoldingKey& holding, Held& out) {
    const std::optional<Held> h = held(holding);
    if (!h || h->quantity <= HoldingHistory::kQuantityEpsilon) return Outcome::refused(nothingHeld(holding));
    // The opening row carries the cost at a price per share, and a price is never zero.
    if (!moneyGreater(h->amount, 0))
        return Outcome::refused(kThreeBlanks + holding.name + QStringLiteral(" in Investment Account ") + holding.account +
                                QStringLiteral(" holds no cost to carry over."));
    out = *h;
    return Outcome::done();
}

Outcome InvestRegroup::checkTargetAccount(const QString& account) {
    // An empty account gets the blank message. T::VRACCOUNT names the field that the refusal
    // points at.
    if (account.isEmpty()) return Outcome::refused(kMergeAccountBlank, T::VRACCOUNT);
    const std::optional<AccountRow> acc = findAccount(m_db, m_state.USER_ID, account);
    if (!acc) return Outcome::refused(accountNotOnFile(account), T::VRACCOUNT);
    if (!acc->open()) return Outcome::refused(accountClosed(account), T::VRACCOUNT);
    return Outcome::done();
}

// UNION drops duplicate company and name pairs found in both tables, and the result is sorted by
// name, then company. Each key carries `account` as it was passed, not the stored text.
std::vector<HoldingKey> InvestRegroup::holdingsOf(const QString& account) {
    const AccountRows& t = transactRows();
    const AccountRows& h = historyRows();
    Statement st = m_db.prepare(QStringLiteral("SELECT %1, %2 FROM \"%3\" WHERE %4 = ? AND trim(%5) = ? UNION "
                                               "SELECT %6, %7 FROM \"%8\" WHERE %9 = ? AND trim(%10) = ? ORDER BY 2, 1")
                                    .arg(t.table.quoted(t.company), t.table.quoted(t.name), t.table.name(),
                                         t.table.quoted(t.user), t.table.quoted(t.account), h.table.quoted(h.company),
                                         h.table.quoted(h.name), h.table.name(), h.table.quoted(h.user))
                                    .arg(h.table.quoted(h.account)));
    st.bindAll({m_state.USER_ID, account, m_state.USER_ID, account});
    std::vector<HoldingKey> out;
    while (st.step()) out.push_back({st.text(0), account, st.text(1)});
    return out;
}

// Names that are sold out, or whose history has no marked row, are left out.
std::vector<HoldingKey> InvestRegroup::heldIn(const QString& account) {
    std::vector<HoldingKey> out;
    for (const HoldingKey& h : holdingsOf(account)) {
        const std::optional<Held> held = this->held(h);
        if (held && held->quantity > HoldingHistory::kQuantityEpsilon) out.push_back(h);
    }
    return out;
}

// The latest date key of a name in an account, over transactions and history and under any
// company. SQL max over no rows is NULL, so a name not yet held adds no later day in move.
QString InvestRegroup::lastKeyOf(const QString& account, const QString& name) {
    const AccountRows& t = transactRows();
    const AccountRows& h = historyRows();
    const QString d = t.table.quoted(T::VRYRMNTHDY), e = h.table.quoted(H::VHYRMNTHDY);
    return m_db
        .scalar(QStringLiteral("SELECT max(k) FROM (SELECT max(%1) AS k FROM \"%2\" WHERE %3 = ? AND %4 = ? AND %5 = ? "
                               "UNION ALL SELECT max(%6) FROM \"%7\" WHERE %8 = ? AND %9 = ? AND %10 = ?)")
                    .arg(d, t.table.name(), t.table.quoted(t.user), t.table.quoted(t.account), t.table.quoted(t.name), e,
                         h.table.name(), h.table.quoted(h.user), h.table.quoted(h.account))
                    .arg(h.table.quoted(h.name)),
                {m_state.USER_ID, account, name, m_state.USER_ID, account, name})
        .toString();
}

// The lookup goes by name alone, across all of the user's accounts. It tries the summary first,
// then the latest marked history row with a symbol, and gives empty text when neither has one.
QString InvestRegroup::symbolKnownFor(const QString& name) {
    const TableDef& s = Schema::table(S::kTable);
    const QString fromSummary = m_db.scalar(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ? AND %4 = ? AND trim(%1) <> '' LIMIT 1")
                                                .arg(s.quoted(S::VSSYMBOL), s.name(), s.quoted(S::VSUSER), s.quoted(S::VSNAME)),
                                            {m_state.USER_ID, name})
                                    .toString()
                                    .trimmed();
    if (!fromSummary.isEmpty()) return fromSummary;
    // A summary built by holding lists only what is held: a name sold out is still known by its history.
    const TableDef& h = history();
    return m_db
        .scalar(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ? AND %4 = ? AND %5 = '*' AND trim(%1) <> '' "
                               "ORDER BY %6 DESC, %7 DESC LIMIT 1")
                    .arg(h.quoted(H::VHSYMBOL), h.name(), h.quoted(H::VHUSER), h.quoted(H::VHNAME), h.quoted(H::VHQRYMARK),
                         h.quoted(H::VHYRMNTHDY), h.quoted(H::VHTRAN)),
                {m_state.USER_ID, name})
        .toString()
        .trimmed();
}

Outcome InvestRegroup::move(const HoldingKey& holding, const Held& h, const QString& reason, const QString& toAccount,
                            const QString& toName, const QString& closeText, const QString& openText,
                            const QString& symbol) {
    // Closed after everything the holding has, so the close takes exactly what it holds at the end, and
    // opened after everything the holding it goes to has, so it adds to what that holds at the end.
    const QString dateKey = std::max({yearMonthDayKey(m_today), h.lastKey, lastKeyOf(toAccount, toName)});
    const QDateTime day(QDate::fromString(dateKey, QStringLiteral("yyyyMMdd")), QTime(0, 0));
    InvestTransaction close;
    close.reason = investReasonText(InvestReason::TransferFrom);
    close.company = holding.company;
    close.account = holding.account;
    close.name = holding.name;
    close.type = h.type;
    close.desc = closeText;
    close.date = day;
    close.quantity = h.quantity;
    // Price is amount divided by quantity, so quantity times price gives back the cost: 100 shares
    // with an amount of 2500 close at 25. checkHeld keeps quantity above epsilon and amount above
    // zero, so the price is positive.
    close.price = h.amount / h.quantity;
    close.symbol = h.symbol;
    close.symbolOrg = h.symbol;
    // A bond or a CD without a trading symbol moves as well as a stock.
    InvestPostOptions options;
    options.checkSymbol = false;
    InvestPosting posting(m_db, m_state);
    // The company is left unset, and the post fills in the account's company.
    const Outcome closed = posting.post(close, options);
    if (!closed.ok) return closed;
    // The post books the row under the account's company: a holding kept under another company would not
    // be the one closed.
    const std::optional<Held> left = held(holding);
    // The close must leave nothing held, and the posted row must still name this holding.
    // Otherwise the refusal returns before the caller's commit.
    if (!left || left->quantity > HoldingHistory::kQuantityEpsilon || close.holding() != holding)
        return Outcome::refused(kThreeBlanks + holding.name + QStringLiteral(" in Investment Account ") + holding.account +
                                QStringLiteral(" could not be closed: nothing was changed."));

    InvestTransaction open;
    // Same quantity and price as the close, so the target gains exactly the shares and cost
    // removed. Its company again comes from the target account through the post.
    open.reason = reason;
    open.account = toAccount;
    open.name = toName;
    open.type = h.type;
    open.desc = openText;
    open.date = day;
    open.quantity = h.quantity;
    open.price = close.price;
    open.symbol = symbol;
    open.symbolOrg = h.symbol;
    // If this post is refused, the close already posted sits in the uncommitted transaction of the
    // caller.
    return posting.post(open, options);
}

void InvestRegroup::keepSummaryOrder(InvestSummaryUpkeep::Order order) {
    // The order a summary was built in is read from its rows: one built by holding whose rows a close took
    // away reads as built by name, and the opening row is then written by name.
    InvestSummaryUpkeep upkeep(m_db, m_state.USER_ID);
    // Rebuilt only when the order now read differs from the one noted before any change.
    if (upkeep.storedOrder() != order) upkeep.rebuild(order);
}

Outcome InvestRegroup::planRename(const HoldingKey& holding, const QString& newName, RegroupPlan& plan) {
    plan = {};
    const QString name = newName.trimmed();
    if (name.isEmpty()) return Outcome::refused(kNewNameBlank, T::VRNAME);
    if (name == holding.name) return Outcome::refused(kNewNameSame, T::VRNAME);
    // A new name already used in the same account, under any company, is refused rather than
    // silently merged.
    for (const HoldingKey& other : holdingsOf(holding.account))
        if (other.name == name) return Outcome::refused(nameAlreadyHeld(holding.account, name), T::VRNAME);
    Held h;
    if (const Outcome o = checkHeld(holding, h); !o.ok) return o;
    // One holding, with two transactions: the close and the opening Rename.
    plan.holdings = 1;
    plan.transactions = 2;
    return Outcome::done();
}

Outcome InvestRegroup::rename(const HoldingKey& holding, const QString& newName) {
    Transaction tx(m_db);
    // Read before the close, which can change how the stored order reads.
    const InvestSummaryUpkeep::Order order = InvestSummaryUpkeep(m_db, m_state.USER_ID).storedOrder();
    RegroupPlan plan;
    if (const Outcome o = planRename(holding, newName, plan); !o.ok) return o;
    Held h;
    // The result is ignored because planRename has just passed the same check inside this
    // transaction.
    checkHeld(holding, h);
    const QString name = newName.trimmed();
    const Outcome moved =
        move(holding, h, investReasonText(InvestReason::Rename), holding.account, name,
             QStringLiteral("Sell Renamed From ") + holding.name + QStringLiteral(" To: = ") + holding.name,
             QStringLiteral("Renamed From ") + holding.name + QStringLiteral(" To: = ") + name, h.symbol);
    if (!moved.ok) return moved;
    keepSummaryOrder(order);
    tx.commit();
    return Outcome::done();
}

Outcome InvestRegroup::planMergeHolding(const HoldingKey& holding, const QString& toAccount, const QString& toName,
                                        RegroupPlan& plan) {
    plan = {};
    // The target name need not be held yet, so merging into a new name is allowed.
    const QString account = toAccount.trimmed(), name = toName.trimmed();
    if (const Outcome o = checkTargetAccount(account); !o.ok) return o;
    if (name.isEmpty()) return Outcome::refused(kMergeNameBlank, T::VRNAME);
    // Refused only when both the account and the name are the same, so the same name in another
    // account is allowed.
    if (account == holding.account && name == holding.name) return Outcome::refused(kMergeIntoItself, T::VRNAME);
    Held h;
    if (const Outcome o = checkHeld(holding, h); !o.ok) return o;
    plan.holdings = 1;
    plan.transactions = 2;
    return Outcome::done();
}

Outcome InvestRegroup::mergeHolding(const HoldingKey& holding, const QString& toAccount, const QString& toName) {
    Transaction tx(m_db);
    const InvestSummaryUpkeep::Order order = InvestSummaryUpkeep(m_db, m_state.USER_ID).storedOrder();
    RegroupPlan plan;
    if (const Outcome o = planMergeHolding(holding, toAccount, toName, plan); !o.ok) return o;
    Held h;
    checkHeld(holding, h);
    const QString account = toAccount.trimmed(), name = toName.trimmed();
    // The name merged into keeps the symbol it is known by.
    const QString known = symbolKnownFor(name);
    const Outcome moved =
        move(holding, h, investReasonText(InvestReason::Merger), account, name,
             QStringLiteral("Sell Merged From ") + holding.name + QStringLiteral(" To: = ") + holding.name,
             QStringLiteral("Merged From ") + holding.name + QStringLiteral(" To: = ") + name,
             known.isEmpty() ? h.symbol : known);
    if (!moved.ok) return moved;
    keepSummaryOrder(order);
    tx.commit();
    return Outcome::done();
}

// The source account must exist but need not be open. The target must exist and be open.
Outcome InvestRegroup::planMergeAccount(const QString& from, const QString& to, RegroupPlan& plan) {
    plan = {};
    const QString f = from.trimmed(), t = to.trimmed();
    if (t.isEmpty()) return Outcome::refused(kMergeAccountBlank, T::VRACCOUNT);
    if (f == t) return Outcome::refused(kMergeAccountIntoItself, T::VRACCOUNT);
    if (!findAccount(m_db, m_state.USER_ID, f)) return Outcome::refused(accountNotOnFile(f), T::VRACCOUNT);
    if (const Outcome o = checkTargetAccount(t); !o.ok) return o;
    const std::vector<HoldingKey> holdings = heldIn(f);
    if (holdings.empty()) return Outcome::refused(accountHoldsNothing(f), T::VRACCOUNT);
    // One holding with no cost to carry over refuses the whole merge before anything is written.
    for (const HoldingKey& holding : holdings) {
        Held h;
        if (const Outcome o = checkHeld(holding, h); !o.ok) return o;
    }
    plan.holdings = int(holdings.size());
    // Two posts per holding: a close and an opening Merger.
    plan.transactions = 2 * plan.holdings;
    return Outcome::done();
}

Outcome InvestRegroup::mergeAccount(const QString& from, const QString& to, const RegroupProgress& progress) {
    Transaction tx(m_db);
    const InvestSummaryUpkeep::Order order = InvestSummaryUpkeep(m_db, m_state.USER_ID).storedOrder();
    RegroupPlan plan;
    if (const Outcome o = planMergeAccount(from, to, plan); !o.ok) return o;
    const QString t = to.trimmed();
    // Only holdings with shares move. Sold-out holdings' rows and the source account row stay
    // where they are.
    const std::vector<HoldingKey> holdings = heldIn(from.trimmed());
    for (size_t i = 0; i < holdings.size(); ++i) {
        const HoldingKey& holding = holdings[i];
        Held h;
        checkHeld(holding, h);
        // The target's own name for it, when it holds it under the same name, keeps its symbol.
        const QString known = symbolKnownFor(holding.name);
        const Outcome moved =
            move(holding, h, investReasonText(InvestReason::Merger), t, holding.name,
                 QStringLiteral("Sell Merged From ") + holding.name + QStringLiteral(" To: = ") + holding.name,
                 QStringLiteral("Merged From ") + holding.name + QStringLiteral(" To: = ") + holding.name,
                 known.isEmpty() ? h.symbol : known);
        if (!moved.ok) return moved;
        // After each moved holding the callback gets (done, total). Returning false refuses before
        // the commit.
        if (progress && !progress(int(i) + 1, int(holdings.size()))) return Outcome::refused(kRegroupCancelled);
    }
    keepSummaryOrder(order);
    tx.commit();
    return Outcome::done();
}

Outcome InvestRegroup::planAccountChange(const QString& from, const QString& to, RegroupPlan& plan) {
    plan = {};
    const QString f = from.trimmed(), t = to.trimmed();
    if (t.isEmpty()) return Outcome::refused(kChangeToBlank, A::VAACCOUNT);
    // A new number containing a quote mark is refused.
    if (t.contains(QLatin1Char('\'')) || t.contains(QLatin1Char('"'))) return Outcome::refused(kChangeToQuote, A::VAACCOUNT);
    if (f == t) return Outcome::refused(kChangeToSame, A::VAACCOUNT);
    const std::optional<AccountRow> fromAccount = findAccount(m_db, m_state.USER_ID, f);
    if (!fromAccount) return Outcome::refused(accountNotOnFile(f), A::VAACCOUNT);
    // When the new number is already on file, the change becomes a merge into that account.
    if (const std::optional<AccountRow> toAccount = findAccount(m_db, m_state.USER_ID, t)) {
        plan.mergesAccounts = true;
        if (!toAccount->open()) return Outcome::refused(accountClosed(t), A::VAACCOUNT);
        // Its money market would go on being counted in its bank account as well as in the account kept.
        const QString bank = fromAccount->moneyMarketAccount.trimmed();
        // The source must have a zero money-market balance whenever it has a linked bank account.
        if (!bank.isEmpty() && !moneyIsZero(fromAccount->moneyMarket))
            return Outcome::refused(moneyMarketLinked(f, bank, t), A::VAMNYMKBALC);
    }
    // Counts for the rows that would be rewritten, taken from the source's transaction and history
    // tables.
    plan.transactions = countRows(m_db, transactRows(), m_state.USER_ID, f);
    plan.historyRows = countRows(m_db, historyRows(), m_state.USER_ID, f);
    plan.holdings = int(holdingsOf(f).size());
    return Outcome::done();
}

Outcome InvestRegroup::changeAccount(const QString& from, const QString& to, const RegroupProgress& progress) {
    Transaction tx(m_db);
    const InvestSummaryUpkeep::Order order = InvestSummaryUpkeep(m_db, m_state.USER_ID).storedOrder();
    RegroupPlan plan;
    if (const Outcome o = planAccountChange(from, to, plan); !o.ok) return o;
    const QString f = from.trimmed(), t = to.trimmed();
    // The dereference holds because the plan just found this account.
    const AccountRow fromAccount = *findAccount(m_db, m_state.USER_ID, f);
    const std::optional<AccountRow> toAccount = findAccount(m_db, m_state.USER_ID, t);
    QStringList names;
    // The source's distinct names, collected before its rows move, select later which of the
    // target's holdings to replay.
    for (const HoldingKey& h : holdingsOf(f))
        if (!names.contains(h.name)) names << h.name;

    const QString stamp = now();
    for (const AccountRows* r : {&transactRows(), &historyRows()}) {
        const TableDef& d = r->table;
        const QString updated = d.quoted(r->updated);
        if (toAccount) {
            // The rows join the account kept, under its company and book.
            m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 = ?, %3 = ?, %4 = ?, %5 = ? WHERE %6 = ? AND trim(%2) = ?")
                         .arg(d.name(), d.quoted(r->account), d.quoted(r->company), d.quoted(r->bookId), updated,
                              d.quoted(r->user)),
                     {t, toAccount->company, toAccount->bookId, stamp, m_state.USER_ID, f});
        } else {
            m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 = ?, %3 = ? WHERE %4 = ? AND trim(%2) = ?")
                         .arg(d.name(), d.quoted(r->account), updated, d.quoted(r->user)),
                     {t, stamp, m_state.USER_ID, f});
        }
    }
    const TableDef& a = accounts();
    if (toAccount) {
        // One account remains: it takes the money market of the one merged away (whose bank link, if any,
        // holds nothing, see the plan), and the bank account that mirrors it follows.
        m_db.run(QStringLiteral("DELETE FROM \"%1\" WHERE %2 = ?").arg(a.name(), a.quoted(A::ID)), {fromAccount.id});
        // The source's money market adds to the target's: 1000 plus 250 gives 1250. The bank
        // mirror is resynced only when the source brought a nonzero amount and the target has a
        // bank link.
        const double moneyMarket = toAccount->moneyMarket + fromAccount.moneyMarket;
        m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 = ?, %3 = ? WHERE %4 = ?")
                     .arg(a.name(), a.quoted(A::VAMNYMKBALC), a.quoted(A::LastUpdate), a.quoted(A::ID)),
                 {moneyMarket, stamp, toAccount->id});
        if (!moneyIsZero(fromAccount.moneyMarket) && !toAccount->moneyMarketAccount.isEmpty())
            SynchBankAccnttoInvstMM(m_db, m_state, toAccount->moneyMarketAccount, moneyMarket);
    } else {
        // The number the account was opened under stays its original number.
        m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 = ?, %3 = CASE WHEN trim(coalesce(%3, '')) = '' THEN ? ELSE %3 END, "
                                "%4 = ? WHERE %5 = ?")
                     .arg(a.name(), a.quoted(A::VAACCOUNT), a.quoted(A::VAFRACCNT), a.quoted(A::LastUpdate), a.quoted(A::ID)),
                 {t, f, stamp, fromAccount.id});
    }
    // The table rewrite counts as the first of the reported steps.
    int done = 1;
    // The holdings that now carry the rows are played again: two of one name made one, and a transfer's
    // other side takes the cost its partner has now. Each play brings the summary and the balance along.
    std::vector<HoldingKey> play;
    // These include the target's own holdings of the same names, so two holdings merged into one
    // are replayed.
    for (const HoldingKey& h : holdingsOf(t))
        if (names.contains(h.name)) play.push_back(h);
    std::set<HoldingKey> seen(play.begin(), play.end());
    // play grows while it is walked by index, so partners of partners are reached too. `seen`
    // keeps each holding to a single replay.
    for (size_t i = 0; i < play.size(); ++i) {
        for (const InvestTransaction& tr : InvestTransactStore::ofHolding(m_db, m_state.USER_ID, play[i]))
            for (const InvestTransaction& other : InvestTransactStore::transferPartners(m_db, tr))
                if (seen.insert(other.holding()).second) play.push_back(other.holding());
    }
    const int count = int(play.size()) + 1;
    if (progress && !progress(done, count)) return Outcome::refused(kRegroupCancelled);
    InvestPosting posting(m_db, m_state);
    for (const HoldingKey& h : play) {
        // A holding whose sales exceed what it held refuses the whole change before the commit.
        const Outcome played = posting.SynchronizeHolding(h);
        if (!played.ok) return played;
        if (progress && !progress(++done, count)) return Outcome::refused(kRegroupCancelled);
    }
    keepSummaryOrder(order);
    tx.commit();
    return Outcome::done();
}

}  // namespace tb
