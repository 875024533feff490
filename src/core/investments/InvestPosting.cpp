/*
 * Records investment transactions, price points and deletions, each inside one database
 * transaction, and keeps the derived data in step: the history rows of every holding touched, the
 * accounts' balances and money-market balances, the linked bank account and the summary by name.
 * Each public entry point builds an Effects record of the holdings an event touches and, before
 * writing anything, their latest amounts; it then writes the change and calls apply(). apply()
 * replays each holding's history from its earliest touched date, adds the change in each holding's
 * amount to its account, and refreshes the summary. One HistoryNumbers, made per call, numbers
 * both the rows created and the rows the replay makes. Commit is reached only when every step
 * succeeded.
 */
#include "core/investments/InvestPosting.h"

#include "core/shell/TransactionNumber.h"
#include "core/investments/HistoryNumbers.h"
#include "core/investments/InvestTransactStore.h"
#include "core/investments/HoldingHistory.h"
#include "core/investments/InvestChecks.h"
#include "core/investments/InvestPrice.h"
#include "core/investments/InvestReason.h"
#include "core/investments/InvestSummaryUpkeep.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "core/banking/MoneyMarketSync.h"
#include "core/shell/TextHelpers.h"
#include "storage/Columns.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Statement.h"
#include "storage/Transaction.h"

#include <optional>

namespace tb {

namespace A = col::InvestAccounts;
namespace T = col::InvestTransact;
namespace H = col::InvestHistory;

namespace {

// Quotes a column through its table definition so it can be spliced into SQL built with arg().
QString q(const TableDef& t, const QString& column) { return t.quoted(column); }
const TableDef& accountsTable() { return Schema::table(A::kTable); }
const TableDef& transactTable() { return Schema::table(T::kTable); }
const TableDef& historyTable() { return Schema::table(H::kTable); }
// Each call reads the clock, so two calls within one post may give different stamps.
QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }

// The account fields posting needs; balance and moneyMarket are moved by adding the differences
// apply() gathers.
struct AccountRow {
    qint64 id = 0;
    QString bookId, company, status, moneyMarketAccount;
    double balance = 0, moneyMarket = 0;
    // A blank status, or any status that sorts before "C", counts as open; "C" or anything after
    // it counts as closed.
    bool open() const { return status.isEmpty() || status < QLatin1String("C"); }
};

// The lowest-id row of the user with this account number, or nullopt when none matches.
std::optional<AccountRow> findAccount(Database& db, const QString& user, const QString& account) {
    const TableDef& a = accountsTable();
    // Compared without blanks around it, as the number is typed: a file written before numbers were trimmed
    // may hold one with a blank after it.
    Statement st = db.prepare(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM \"%8\" WHERE %9 = ? AND trim(%10) = ? "
                                             "ORDER BY %1 LIMIT 1")
                                  .arg(q(a, A::ID), q(a, A::VABOOKID), q(a, A::VACOMPANY), q(a, A::VASTATUS), q(a, A::VAMONYMK),
                                       q(a, A::VABALNCE), q(a, A::VAMNYMKBALC), a.name(), q(a, A::VAUSER))
                                  .arg(q(a, A::VAACCOUNT)));
    st.bindAll({user, account.trimmed()});
    if (!st.step()) return std::nullopt;
    AccountRow r;
    r.id = st.int64(0);
    r.bookId = st.text(1);
    r.company = st.text(2);
    r.status = st.text(3);
    r.moneyMarketAccount = st.text(4);
    r.balance = st.real(5);
    r.moneyMarket = st.real(6);
    return r;
}

// What a transaction paid out of (negative) or brought into (positive) its account's money-market fund: a
// purchase pays its amount and the commission, a sale brings in its amount less the commission.
double moneyMarketEffect(const InvestTransaction& t) {
    // An unknown reason text, or one that does not move the money market, gives 0. Traced: amount
    // 1000 with commission 10 gives -1010; amount -1000 with commission 10 gives 990.
    const auto reason = investReasonFrom(t.reason);
    return reason && movesMoneyMarket(*reason) ? -t.amount - t.commission : 0.0;
}

// Only a new row (id 0) of the TransferTo reason, with a from-account given that differs from the
// row's own account, moves the later rows over.
bool isNewTransferTo(const InvestTransaction& row, const InvestPostOptions& o) {
    return row.id == 0 && row.reason == investReasonText(InvestReason::TransferTo) &&
           !o.moveLaterFromAccount.trimmed().isEmpty() && o.moveLaterFromAccount.trimmed() != row.account;
}

}  // namespace

// What one event touches: the holdings to play again with their latest amounts before, and the
// money-market moves by account.
struct InvestPosting::Effects {
    // An ordered set, so each holding is replayed once, in HoldingKey order.
    std::set<HoldingKey> holdings;
    // Where each holding is played again from: its rows before this date key stay as they are (empty: all).
    std::map<HoldingKey, QString> from;
    std::map<HoldingKey, double> latestBefore;
    std::map<QString, double> moneyMarket;
    // Points to the caller's HistoryNumbers on its stack; it must be set before apply(), which
    // dereferences it.
    HistoryNumbers* numbers = nullptr;

    // Keeps the smaller key by string comparison when a holding is added twice; an empty key means
    // the whole history and, once given, stays empty whatever is added after it.
    void add(const HoldingKey& h, const QString& fromKey) {
        holdings.insert(h);
        const auto it = from.find(h);
        if (it == from.end())
            from.emplace(h, fromKey);
        else if (fromKey.isEmpty() || it->second.isEmpty())
            it->second.clear();
        else
            it->second = std::min(it->second, fromKey);
    }
};

InvestPosting::InvestPosting(Database& db, const AppState& state) : m_db(db), m_state(state) {}

// The transfer rows linked to t; each partner's holding is replayed from that row's own date key.
void InvestPosting::addTransferPartners(Effects& fx, const InvestTransaction& t) {
    for (const InvestTransaction& other : InvestTransactStore::transferPartners(m_db, t))
        fx.add(other.holding(), other.dateKey);
}

// Field checks come first; then the account must exist, and a closed account accepts only a stored
// row that is already booked in that same account.
Outcome InvestPosting::check(const InvestTransaction& row, const InvestPostOptions& options) {
    const Outcome fields = InvestChecks::fields(row, options.checkSymbol);
    if (!fields.ok) return fields;
    const QString account = row.account.trimmed();
    const std::optional<AccountRow> acc = findAccount(m_db, m_state.USER_ID, account);
    if (!acc) return Outcome::refused(accountNotOnFile(account), T::VRACCOUNT);
    if (!acc->open()) {
        // A transaction already in a closed account may still be corrected; nothing new goes into one.
        std::optional<InvestTransaction> stored;
        // A new row (id 0) leaves stored empty, so it is always refused in a closed account.
        if (row.id != 0) stored = InvestTransactStore::load(m_db, row.id);
        if (!stored || stored->account != account)
            return Outcome::refused(accountClosed(account), T::VRACCOUNT);
    }
    return Outcome::done();
}

Outcome InvestPosting::post(InvestTransaction& given, const InvestPostOptions& options) {
    InvestTransaction row = given;  // the caller's row changes only when the post succeeds
    // The user always comes from the session, never from the row given.
    row.user = m_state.USER_ID;
    row.name = row.name.trimmed();
    row.account = row.account.trimmed();
    row.symbol = row.symbol.trimmed();
    row.symbolOrg = row.symbolOrg.trimmed();

    // Opened before check() so the reads and writes share it; every early return below never
    // reaches commit().
    Transaction tx(m_db);
    const Outcome checked = check(row, options);
    if (!checked.ok) return checked;

    std::optional<InvestTransaction> before;
    if (row.id != 0) {
        before = InvestTransactStore::load(m_db, row.id);
        // A row that has vanished, or that belongs to another user, is refused as gone.
        if (!before || before->user != row.user) return Outcome::refused(kInvestTranGone);
    }
    // check() has just found this account under the same user and trimmed number, so the optional
    // holds a value here.
    const AccountRow account = *findAccount(m_db, row.user, row.account);
    const InvestReason reason = *investReasonFrom(row.reason);
    // Company and book are always taken from the account, never from the row as typed.
    row.company = account.company;
    row.bookId = account.bookId;
    row.signedPrice = InvestPrice::SignedPrice(reason, row.price, row.fraction).value;
    // Traced: quantity 10 at a signed price of 25.5 gives an amount of 255.
    row.amount = row.quantity * row.signedPrice;
    row.dateKey = yearMonthDayKey(row.date.date());
    if (row.type.trimmed().isEmpty()) row.type = QStringLiteral("Stock");
    if (row.symbolOrg.isEmpty()) row.symbolOrg = row.symbol;
    row.lastUpdated = now();
    // A stored row keeps its transaction number, its history number and its creation stamp.
    if (before) {
        row.tran = before->tran;
        row.histTran = before->histTran;
        row.created = before->created;
    } else {
        row.created = row.lastUpdated;
        // A number another session took meanwhile is not given twice.
        const QString wanted = row.tran.trimmed();
        // A typed number is kept, padded, unless it is blank or the user already has it; either
        // case draws the next free number, which also looks at the archive table.
        if (wanted.isEmpty() || InvestTransactStore::byNumber(m_db, row.user, RPad(wanted)))
            row.tran = nextTransactionNumber(m_db, T::kTable, T::VRUSER, T::VRTRAN, row.user,
                                             col::InvestTranArch::kTable);
        else
            row.tran = RPad(wanted);
    }

    // The same numbering is handed to CreateHistoryRecord and, through fx.numbers, to the replay
    // in apply().
    HistoryNumbers numbers(m_db, row.user);
    HoldingHistory history(m_db, row.user, numbers);
    Effects fx;
    fx.numbers = &numbers;
    const bool transfer = isNewTransferTo(row, options);
    // A transfer moves rows of any date: its holdings are played whole.
    fx.add(row.holding(), transfer ? QString() : row.dateKey);
    // The old holding is replayed from the old date too, so a transaction moved to another holding
    // or date is undone where it stood.
    if (before) fx.add(before->holding(), before->dateKey);
    // A transfer out gives its cost to the transfer in on the other side: that holding is played again too.
    addTransferPartners(fx, row);
    if (before) addTransferPartners(fx, *before);
    // The UNION gathers each company under which the from-account held this name after the
    // cut-off, in transactions or in history, with no repeats; each of those holdings is replayed
    // whole.
    if (transfer) {
        // The holdings the later rows leave: every company they were booked under in that account.
        const TableDef& t = transactTable();
        const TableDef& h = historyTable();
        const QString from = options.moveLaterFromAccount.trimmed();
        Statement st = m_db.prepare(
            QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ? AND %4 = ? AND %5 = ? AND %6 > ? UNION "
                           "SELECT %7 FROM \"%8\" WHERE %9 = ? AND %10 = ? AND %11 = ? AND %12 > ?")
                .arg(q(t, T::VRCOMPANY), t.name(), q(t, T::VRUSER), q(t, T::VRACCOUNT), q(t, T::VRNAME), q(t, T::VRYRMNTHDY),
                     q(h, H::VHCOMPANY), h.name(), q(h, H::VHUSER))
                .arg(q(h, H::VHACCOUNT), q(h, H::VHNAME), q(h, H::VHYRMNTHDY)));
        st.bindAll({row.user, from, row.name, options.moveLaterAfterKey, row.user, from, row.name, options.moveLaterAfterKey});
        while (st.step()) fx.add({st.text(0), from, row.name}, QString());
        // What the moved purchases paid and sales brought in moves to the new account's money market.
        if (m_state.USEINVSTACCNTMM_FLG) {
            // Each later transaction's effect leaves the old account and reaches the new one; a
            // purchase with effect -1010 gives +1010 to the old account and -1010 to the new.
            Statement moved = m_db.prepare(QStringLiteral("SELECT %1, %2, %8 FROM \"%3\" WHERE %4 = ? AND %5 = ? AND %6 = ? AND %7 > ?")
                                               .arg(q(t, T::VRTRANTYPE), q(t, T::VRAMOUNT), t.name(), q(t, T::VRUSER),
                                                    q(t, T::VRACCOUNT), q(t, T::VRNAME), q(t, T::VRYRMNTHDY),
                                                    q(t, T::VRCOMMSION)));
            moved.bindAll({row.user, from, row.name, options.moveLaterAfterKey});
            while (moved.step()) {
                InvestTransaction m;
                m.reason = moved.text(0);
                m.amount = moved.real(1);
                m.commission = moved.real(2);
                fx.moneyMarket[from] -= moneyMarketEffect(m);
                fx.moneyMarket[row.account] += moneyMarketEffect(m);
            }
        }
    }
    // Must run before any write below: apply() adds to each account the replayed amount less this
    // one.
    for (const HoldingKey& h : fx.holdings) fx.latestBefore[h] = history.latestAmount(h);
    if (m_state.USEINVSTACCNTMM_FLG) {
        // The old effect is reversed and the new one applied; for a stored row whose effect stays
        // -1010 in the same account, the two moves cancel to 0.
        if (before) fx.moneyMarket[before->account] -= moneyMarketEffect(*before);
        fx.moneyMarket[row.account] += moneyMarketEffect(row);
    }

    // CreateHistoryRecord sets row.histTran before the insert, so the stored transaction carries
    // its history number.
    if (before) {
        UpdateHistoryRecord(*before, row);
        InvestTransactStore::update(m_db, row);
    } else {
        CreateHistoryRecord(row, numbers);
        InvestTransactStore::insert(m_db, row);
    }
    if (transfer) MoveLaterRows(row, options);

    // A refusal from the replay or from the balances returns before commit, and given stays as it
    // was.
    const Outcome applied = apply(fx);
    if (!applied.ok) return applied;
    // The history number may have been given by the rebuild (a row that had lost its history row).
    if (const auto stored = InvestTransactStore::load(m_db, row.id)) row.histTran = stored->histTran;
    tx.commit();
    // The caller gets the row as stored: trimmed, numbered, priced and stamped.
    given = row;
    return Outcome::done();
}

// Reverses the transaction's money-market effect, optionally drops its price points, deletes it
// and replays its holding and its transfer partners.
Outcome InvestPosting::remove(qint64 id, bool withPriceHistory) {
    Transaction tx(m_db);
    const std::optional<InvestTransaction> before = InvestTransactStore::load(m_db, id);
    if (!before || before->user != m_state.USER_ID) return Outcome::refused(kInvestTranGone);
    HistoryNumbers numbers(m_db, before->user);
    HoldingHistory history(m_db, before->user, numbers);
    Effects fx;
    fx.numbers = &numbers;
    fx.add(before->holding(), before->dateKey);
    addTransferPartners(fx, *before);
    for (const HoldingKey& h : fx.holdings) fx.latestBefore[h] = history.latestAmount(h);
    if (m_state.USEINVSTACCNTMM_FLG) fx.moneyMarket[before->account] -= moneyMarketEffect(*before);

    // Drops the chart rows of the same holding whose for-transaction field holds this
    // transaction's number.
    if (withPriceHistory) {
        const TableDef& h = historyTable();
        m_db.run(QStringLiteral("DELETE FROM \"%1\" WHERE %2 = ? AND %3 = ? AND %4 = ? AND %5 = ? AND %6 = ? AND %7 = ?")
                     .arg(h.name(), q(h, H::VHUSER), q(h, H::VHNAME), q(h, H::VHCOMPANY), q(h, H::VHACCOUNT),
                          q(h, H::VHTRANTYPE), q(h, H::VHPRSLTRAN)),
                 {before->user, before->name, before->company, before->account, kChartReason, before->tran});
    }
    // Its history row goes as a row whose transaction is gone, when the holding is played again.
    InvestTransactStore::remove(m_db, id);
    const Outcome applied = apply(fx);
    if (!applied.ok) return applied;
    tx.commit();
    return Outcome::done();
}

// Opens no database transaction of its own; each caller opens one and commits it. The latest
// amount is read before change runs, so the balance move apply() makes is the change's own effect;
// change may be empty.
Outcome InvestPosting::changeHolding(const HoldingKey& holding, const QString& fromKey,
                                     const std::function<void(HistoryNumbers&)>& change) {
    HistoryNumbers numbers(m_db, m_state.USER_ID);
    HoldingHistory history(m_db, m_state.USER_ID, numbers);
    Effects fx;
    fx.numbers = &numbers;
    fx.add(holding, fromKey);
    fx.latestBefore[holding] = history.latestAmount(holding);
    if (change) change(numbers);
    return apply(fx);
}

// Checks run in order price, fraction, symbol and date, and each refusal names its field. The
// fraction is checked by computing the price as a purchase, which is also the value stored as the
// computed price.
Outcome InvestPosting::postPricePoint(const PricePoint& point, QString* historyNumber) {
    const QString priceProblem = InvestPrice::priceProblem(point.price);
    if (!priceProblem.isEmpty()) return Outcome::refused(priceProblem, H::VHPRICE);
    const InvestNumber signedPrice = InvestPrice::SignedPrice(InvestReason::Purchase, point.price, point.fraction);
    if (!signedPrice.ok) return Outcome::refused(signedPrice.message, H::VHFRACTION);
    if (point.symbol.trimmed().isEmpty()) return Outcome::refused(kSymbolBlank, H::VHSYMBOL);
    if (!point.date.isValid()) return Outcome::refused(kPricePointDate, H::VHPRDATE);

    Transaction tx(m_db);
    const QString dateKey = yearMonthDayKey(point.date);
    QString number;
    // Playing the holding gives the row what is held at its date, its value and (when last) the mark.
    const Outcome applied = changeHolding(point.holding, dateKey, [&](HistoryNumbers& numbers) {
        const TableDef& h = historyTable();
        // The number is drawn inside the callback, after the holding's latest amount has been
        // read.
        number = numbers.next();
        const QString stamp = now();
        const QList<std::pair<QString, QVariant>> values{
            {H::VHUSER, m_state.USER_ID},      {H::VHBOOKID, point.bookId},
            {H::VHCOMPANY, point.holding.company}, {H::VHACCOUNT, point.holding.account},
            {H::VHTRAN, number},               {H::VHTYPE, point.type},
            {H::VHNAME, point.holding.name},   {H::VHDESC, point.description},
            {H::VHYRMNTHDY, dateKey},          {H::VHPRDATE, toStoredDateTime(QDateTime(point.date, QTime(0, 0)))},
            {H::VHPRICE, point.price},         {H::VHCLCPRICE, signedPrice.value},
            {H::VHFRACTION, point.fraction.trimmed()}, {H::VHTRANTYPE, kChartReason},
            {H::VHPRSLTRAN, point.forTran},    {H::VHSELECT, QStringLiteral(" ")},
            {H::VHSYMBOL, point.symbol.trimmed()}, {H::DateCreated, stamp},
            {H::LastUpdated, stamp}};
        QStringList cols, marks;
        QVariantList params;
        // Columns and placeholders come from one list, so they always stay aligned with params.
        for (const auto& [column, value] : values) {
            cols << q(h, column);
            marks << QStringLiteral("?");
            params << value;
        }
        m_db.run(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
                     .arg(h.name(), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 params);
    });
    if (!applied.ok) return applied;
    tx.commit();
    // The number is handed out only once the point is committed.
    if (historyNumber) *historyNumber = number;
    return Outcome::done();
}

// A row counts as a trade only when it is not a chart row, has a non-zero price and quantity, and
// a full holding key; a non-chart row with quantity 0, for one, is not a trade.
bool isTradeHistoryRow(const QString& reason, double price, const HoldingKey& holding, double quantity) {
    return reason != kChartReason && price != 0.0 && !holding.company.isEmpty() && !holding.account.isEmpty() &&
           !holding.name.isEmpty() && quantity != 0.0;
}

// Only the session user's row is found; none gives kInvestTranGone. The holding is then replayed
// whole, because the deleted row's date is not read.
Outcome InvestPosting::removeHistoryRow(qint64 historyId) {
    const TableDef& h = historyTable();
    Transaction tx(m_db);
    Statement st = m_db.prepare(QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7 FROM \"%8\" WHERE %9 = ? AND %10 = ?")
                                    .arg(q(h, H::VHTRANTYPE), q(h, H::VHTYPE), q(h, H::VHPRICE), q(h, H::VHCOMPANY),
                                         q(h, H::VHACCOUNT), q(h, H::VHNAME), q(h, H::VHPQTY), h.name(), q(h, H::ID))
                                    .arg(q(h, H::VHUSER)));
    // Bound in placeholder order: the row id for %9, then the user for %10.
    st.bindAll({historyId, m_state.USER_ID});
    if (!st.step()) return Outcome::refused(kInvestTranGone);
    const HoldingKey holding{st.text(3), st.text(4), st.text(5)};
    // A row of a trade is the transaction's: it goes with the transaction, in the transaction window.
    if (isTradeHistoryRow(st.text(0), st.real(2), holding, st.real(6))) return Outcome::refused(QStringLiteral("   ") + st.text(1) + kDeleteOnlyPricePoints);
    // The refusal text is the row's type, after three blanks.
    const Outcome applied = changeHolding(holding, QString(), [&](HistoryNumbers&) {
        m_db.run(QStringLiteral("DELETE FROM \"%1\" WHERE %2 = ?").arg(h.name(), q(h, H::ID)), {historyId});
    });
    if (!applied.ok) return applied;
    tx.commit();
    return Outcome::done();
}

// Replays the holding from its first row, then sums the account's balance again from its holdings.
Outcome InvestPosting::SynchronizeHolding(const HoldingKey& holding) {
    Transaction tx(m_db);
    const Outcome applied = changeHolding(holding, QString(), {});
    if (!applied.ok) return applied;
    // A repair: the marks may have been astray, so the account's balance is summed again from its holdings.
    InvestSummaryUpkeep(m_db, m_state.USER_ID).recalculateAccount(holding.account);
    tx.commit();
    return Outcome::done();
}

// Holdings replay in key order; the first refusal stops the loop and returns without touching
// balances. Traced: a holding worth 5000 before and 5300 after adds +300 to its account's move.
Outcome InvestPosting::apply(Effects& fx) {
    HoldingHistory history(m_db, m_state.USER_ID, *fx.numbers);
    std::map<QString, double> balanceMoves;
    QStringList names;
    for (const HoldingKey& h : fx.holdings) {
        // Every holding in holdings was put in from by add(), so this lookup never inserts an
        // empty key.
        const HoldingHistory::Result r = history.SynchronizeHolding(h, fx.from[h]);
        if (!r.refusal.isEmpty()) return Outcome::refused(r.refusal, T::VRPQTY);
        balanceMoves[h.account] += r.amount - fx.latestBefore[h];
        // Names are gathered once each, so the summary refreshes a name only once even when it
        // sits in several accounts.
        if (!names.contains(h.name)) names << h.name;
    }
    const Outcome moved = UpdateAccountBalance(balanceMoves, fx.moneyMarket);
    if (!moved.ok) return moved;
    UpdateSummary(names);
    return Outcome::done();
}

// Writes only the row's user, book, holding, number, reason and date key; the replay in apply()
// gives it its quantities, value and mark.
void InvestPosting::CreateHistoryRecord(InvestTransaction& row, HistoryNumbers& numbers) {
    // The row is made with its number and holding; playing the holding gives it its values and the mark.
    const TableDef& h = historyTable();
    row.histTran = numbers.next();
    const QString stamp = now();
    m_db.run(QStringLiteral("INSERT INTO \"%1\" (%2, %3, %4, %5, %6, %7, %8, %9, %10, %11) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                 .arg(h.name(), q(h, H::VHUSER), q(h, H::VHBOOKID), q(h, H::VHCOMPANY), q(h, H::VHACCOUNT), q(h, H::VHTRAN),
                      q(h, H::VHNAME), q(h, H::VHTRANTYPE), q(h, H::VHYRMNTHDY))
                 .arg(q(h, H::DateCreated), q(h, H::LastUpdated)),
             {row.user, row.bookId, row.company, row.account, row.histTran, row.name, row.reason, row.dateKey, stamp, stamp});
}

// Returns at once when the holding is unchanged or the row has no history number. Otherwise it
// moves the non-chart rows carrying that number from the old holding to the new one; chart rows
// are left in place.
void InvestPosting::UpdateHistoryRecord(const InvestTransaction& before, const InvestTransaction& after) {
    // A transaction moved to another account or name takes its history row along.
    if (before.holding() == after.holding() || before.histTran.isEmpty()) return;
    const TableDef& h = historyTable();
    m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 = ?, %3 = ?, %4 = ?, %5 = ? WHERE %6 = ? AND %7 = ? AND %8 = ? AND %9 = ? "
                            "AND %10 = ? AND %11 <> ?")
                 .arg(h.name(), q(h, H::VHBOOKID), q(h, H::VHCOMPANY), q(h, H::VHACCOUNT), q(h, H::VHNAME), q(h, H::VHUSER),
                      q(h, H::VHTRAN), q(h, H::VHCOMPANY), q(h, H::VHACCOUNT))
                 .arg(q(h, H::VHNAME), q(h, H::VHTRANTYPE)),
             {after.bookId, after.company, after.account, after.name, before.user, before.histTran, before.company,
              before.account, before.name, kChartReason});
}

// Moves both the transactions and the history rows, chart rows included, of this name in the
// from-account dated after the cut-off key to the row's account, company and book.
void InvestPosting::MoveLaterRows(const InvestTransaction& row, const InvestPostOptions& options) {
    const QString from = options.moveLaterFromAccount.trimmed();
    const QString stamp = now();
    const TableDef& t = transactTable();
    // Placeholder %2 is the account column in both SET and WHERE, so only rows still in the
    // from-account move.
    m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 = ?, %3 = ?, %4 = ?, %5 = ? WHERE %6 = ? AND %2 = ? AND %7 = ? AND %8 > ?")
                 .arg(t.name(), q(t, T::VRACCOUNT), q(t, T::VRCOMPANY), q(t, T::VRBOOKID), q(t, T::LastUpdated), q(t, T::VRUSER),
                      q(t, T::VRNAME), q(t, T::VRYRMNTHDY)),
             {row.account, row.company, row.bookId, stamp, row.user, from, row.name, options.moveLaterAfterKey});
    const TableDef& h = historyTable();
    m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 = ?, %3 = ?, %4 = ?, %5 = ? WHERE %6 = ? AND %2 = ? AND %7 = ? AND %8 > ?")
                 .arg(h.name(), q(h, H::VHACCOUNT), q(h, H::VHCOMPANY), q(h, H::VHBOOKID), q(h, H::LastUpdated), q(h, H::VHUSER),
                      q(h, H::VHNAME), q(h, H::VHYRMNTHDY)),
             {row.account, row.company, row.bookId, stamp, row.user, from, row.name, options.moveLaterAfterKey});
}

void InvestPosting::UpdateSummary(const QStringList& names) {
    InvestSummaryUpkeep(m_db, m_state.USER_ID).refreshNames(names);
}

// Visits every account named in either map once; an account whose moves are both zero, or that is
// no longer on file, is skipped.
Outcome InvestPosting::UpdateAccountBalance(const std::map<QString, double>& balanceMoves,
                                            const std::map<QString, double>& moneyMarketMoves) {
    std::set<QString> accounts;
    for (const auto& [a, _] : balanceMoves) accounts.insert(a);
    for (const auto& [a, _] : moneyMarketMoves) accounts.insert(a);
    const TableDef& t = accountsTable();
    for (const QString& account : accounts) {
        const auto b = balanceMoves.find(account);
        const auto m = moneyMarketMoves.find(account);
        const double balanceMove = b == balanceMoves.end() ? 0.0 : b->second;
        const double mmMove = m == moneyMarketMoves.end() ? 0.0 : m->second;
        if (balanceMove == 0.0 && mmMove == 0.0) continue;
        // An account no longer on file keeps nothing; the transaction's rows are still right.
        const std::optional<AccountRow> acc = findAccount(m_db, m_state.USER_ID, account);
        if (!acc) continue;
        const double moneyMarket = acc->moneyMarket + mmMove;
        // Only a withdrawal is refused for leaving the money market below zero: 500 on hand with a
        // move of -1010 would give -510 and is refused, while a deposit goes through whatever the
        // balance.
        if (mmMove < 0 && moneyLess(moneyMarket, 0)) return Outcome::refused(kInsufficientFunds, T::VRPQTY);
        m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 = ?, %3 = ?, %4 = ? WHERE %5 = ?")
                     .arg(t.name(), q(t, A::VABALNCE), q(t, A::VAMNYMKBALC), q(t, A::LastUpdate), q(t, A::ID)),
                 {acc->balance + balanceMove, moneyMarket, now(), acc->id});
        // The linked bank account is set to the new money-market balance only when the money
        // market moved and a link is recorded.
        if (mmMove != 0.0 && !acc->moneyMarketAccount.isEmpty())
            SynchBankAccnttoInvstMM(m_db, m_state, acc->moneyMarketAccount, moneyMarket);
    }
    return Outcome::done();
}

}  // namespace tb
