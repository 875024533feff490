/*
 * The archived history inquiry over the user's archive rows, in one of four orders and, on
 * request, narrowed to rows marked "*". Each row change runs followHolding, which keeps a second
 * cursor on the archived transactions of the row's company, account and name, and reopens it only
 * when that holding changes. The only write is a delete: askDelete asks first, then removeStored
 * deletes the row and passes its "*" mark on in one transaction. The form and both grids are built
 * once from the live history's views.
 */
#include "core/inquiries/ArchivedHistoryRules.h"

#include "core/investments/InvestChecks.h"
#include "core/investments/InvestHistoryRules.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/StorageRefusal.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

namespace tb {

namespace A = col::InvestHistArch;
namespace TA = col::InvestTranArch;

// Every order begins with the user column; ties on date or company are settled by name, and ties
// on name by company. The return after the switch is reached only by a value outside the four.
QString ArchivedHistoryRules::order(Sort s) {
    switch (s) {
    case Sort::Number: return orderOf({A::VHUSER, A::VHTRAN});
    case Sort::Date: return orderOf({A::VHUSER, A::VHYRMNTHDY, A::VHNAME});
    case Sort::Company: return orderOf({A::VHUSER, A::VHCOMPANY, A::VHNAME});
    case Sort::Name: return orderOf({A::VHUSER, A::VHNAME, A::VHCOMPANY});
    }
    return {};
}

// The `rows` lambda keeps `self` and calls shownRows() each time rows are read, so the filter
// follows m_latestOnly as it is then, not as it was at construction. The `searched` entries line
// up with Sort: a search by Company looks in VHCOMPANY.
TransactionFamily ArchivedHistoryRules::familyOf(const ArchivedHistoryRules* self) {
    using S = Sort;
    return {.table = A::kTable,
            .id = A::ID,
            .user = A::VHUSER,
            .number = A::VHTRAN,
            .created = A::DateCreated,
            .orders = {order(S::Number), order(S::Date), order(S::Company), order(S::Name)},
            .searched = {A::VHTRAN, A::VHYRMNTHDY, A::VHCOMPANY, A::VHNAME},
            // The rows shown follow the latest-rows button.
            .rows = [self](const AppState&) { return self->shownRows(); },
            .firstField = A::VHTRAN,
            .numbersUsedUp = {},
            .archive = {},
            .notSaved = {},
            .refusalsOnStatusLine = false};
}

ArchivedHistoryRules::ArchivedHistoryRules(AppState& state, Asker& ask) : TransactionRules(state, ask, familyOf(this)) {}

ArchivedHistoryRules::~ArchivedHistoryRules() = default;

// Example: with the latest-rows button on, the filter is user = USER_ID and VHQRYMARK = "*", so
// one row per holding remains.
Filter ArchivedHistoryRules::shownRows() const {
    Filter f{{A::VHUSER, FilterOp::Eq, m_state.USER_ID}};
    if (m_latestOnly) f.push_back({A::VHQRYMARK, FilterOp::Eq, QStringLiteral("*")});
    return f;
}

// A window shown again starts with every row and no holding, so its first row reopens the
// transactions.
void ArchivedHistoryRules::opening() {
    m_latestOnly = false;
    m_holding = {};
    m_holdingLabel.clear();
    m_transactions.reset();
}

void ArchivedHistoryRules::firstRow() {
    // The inquiry reads the archive from its beginning.
    m_rows->first();
}

void ArchivedHistoryRules::close() {
    m_transactions.reset();
    m_holding = {};
    m_holdingLabel.clear();
    TransactionRules::close();
}

// The reopen runs under Quiet so that the cursor's own moves are not taken as row changes;
// rowChanged() then runs once for whatever row the reopened cursor stands on.
Outcome ArchivedHistoryRules::setLatestOnly(bool on) {
    if (on == m_latestOnly || !m_rows) return Outcome::done();
    m_latestOnly = on;
    {
        Quiet quiet(*this);
        m_rows->open(shownRows(), m_family.orders[size_t(sortIndex())]);
    }
    rowChanged();
    return Outcome::done();
}

void ArchivedHistoryRules::rowChanged() { followHolding(); }

// The label is rebuilt on every call, since the description can differ between rows of one
// holding. The reopen is skipped only when the cursor exists and the holding is the same, so
// stepping through one holding's rows queries nothing. With no row, the key is empty. The cursor
// is created on first need, once a database is open.
void ArchivedHistoryRules::followHolding() {
    const bool has = m_rows && m_rows->isOpen() && !m_rows->isEmpty();
    const HoldingKey now = has ? HoldingKey{m_rows->text(A::VHCOMPANY), m_rows->text(A::VHACCOUNT), m_rows->text(A::VHNAME)}
                               : HoldingKey{};
    m_holdingLabel = has ? now.name + QStringLiteral(" - ") + m_rows->text(A::VHDESC) : QString();
    if (m_transactions && now == m_holding) return;
    m_holding = now;
    if (!m_db) return;
    if (!m_transactions) m_transactions = std::make_unique<TableCursor>(*m_db, TA::kTable);
    try {
        m_transactions->open({{TA::VRUSER, FilterOp::Eq, m_state.USER_ID},
                              {TA::VRCOMPANY, FilterOp::Eq, m_holding.company},
                              {TA::VRACCOUNT, FilterOp::Eq, m_holding.account},
                              {TA::VRNAME, FilterOp::Eq, m_holding.name}},
                             orderOf({TA::VRUSER, TA::VRCOMPANY, TA::VRACCOUNT, TA::VRYRMNTHDY, TA::VRTRAN}));
    } catch (const DbError&) {
        // Shown empty; the history itself stays in use.
        m_transactions->close();
    }
}

// A new row, or a no, returns done with nothing deleted; only a yes returns no outcome.
std::optional<Outcome> ArchivedHistoryRules::askDelete(bool newRow) {
    if (newRow) return Outcome::done();
    if (!m_ask.yes(kDeleteArchivedHistoryQuestion + m_rows->text(A::VHTRAN).trimmed() + QStringLiteral(" ?")))
        return Outcome::done();
    return std::nullopt;
}

// The row's id and holding are read before the delete, while the cursor still stands on the row.
// The mark is read inside the transaction, and a delete matching no row returns the refusal before
// commit() is reached.
Outcome ArchivedHistoryRules::removeStored() {
    const qint64 id = m_rows->rowId();
    const HoldingKey holding{m_rows->text(A::VHCOMPANY), m_rows->text(A::VHACCOUNT), m_rows->text(A::VHNAME)};
    const TableDef& t = Schema::table(A::kTable);
    const auto q = [&t](const QString& c) { return t.quoted(c); };
    try {
        Transaction tx(*m_db);
        const QString mark =
            m_db->scalar(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ? AND %4 = ?").arg(q(A::VHQRYMARK), t.name(), q(A::ID), q(A::VHUSER)),
                         {id, m_state.USER_ID})
                .toString();
        if (m_db->run(QStringLiteral("DELETE FROM \"%1\" WHERE %2 = ? AND %3 = ?").arg(t.name(), q(A::ID), q(A::VHUSER)),
                      {id, m_state.USER_ID}) == 0)
            return Outcome::refused(kInvestTranGone);
        // If the holding has no rows left, the subquery yields NULL, and `id = NULL` matches no
        // row, so nothing is marked.
        if (mark == QStringLiteral("*")) {
            // The holding's latest row now: the newest date, then the highest number.
            m_db->run(QStringLiteral("UPDATE \"%1\" SET %2 = '*' WHERE %3 = (SELECT %3 FROM \"%1\" WHERE %4 = ? AND %5 = ? "
                                     "AND %6 = ? AND %7 = ? ORDER BY %8 DESC, %9 DESC LIMIT 1)")
                          .arg(t.name(), q(A::VHQRYMARK), q(A::ID), q(A::VHUSER), q(A::VHCOMPANY), q(A::VHACCOUNT),
                               q(A::VHNAME), q(A::VHYRMNTHDY), q(A::VHTRAN)),
                      {m_state.USER_ID, holding.company, holding.account, holding.name});
        }
        tx.commit();
    } catch (const DbError& e) {
        return Outcome::refused(storageFailureText(e));
    }
    // The row that followed it is shown.
    const int at = m_rows->position();
    {
        Quiet quiet(*this);
        m_rows->refresh();
        // Example: deleting position 2 of 5 shows the new position 2, the row that followed;
        // deleting the last, position 4, shows position 3.
        if (!m_rows->isEmpty()) m_rows->moveTo(std::min(at, m_rows->count() - 1));
    }
    // Clearing the holding makes followHolding reopen the transactions even when the new row has
    // the same holding.
    m_holding = {};
    rowChanged();
    return Outcome::done();
}

// ---- what is shown ----

const DataView& ArchivedHistoryRules::view() {
    // The live history's form and grid (the archive has its columns, under the same names), nothing typed;
    // the grid hides the row number, user, book, date key, signed price, fraction, the transaction a price
    // point was recorded for and the selection mark.
    static const DataView view = [] {
        DataView v = InvestHistoryRules::view();
        for (FieldSpec& f : v.fields) f.readOnly = true;
        static const QStringList hidden{A::ID, A::VHUSER, A::VHBOOKID, A::VHYRMNTHDY, A::VHCLCPRICE, A::VHFRACTION, A::VHPRSLTRAN, A::VHSELECT};
        // Every grid column is set: a column the live grid hid but not on this list is shown here.
        for (GridColumn& g : v.grid) g.hidden = hidden.contains(g.column);
        return v;
    }();
    return view;
}

const std::vector<GridColumn>& ArchivedHistoryRules::transactionColumns() {
    // The transaction window's grid with the same columns hidden as in the history grid.
    static const std::vector<GridColumn> columns = [] {
        std::vector<GridColumn> c = InvestHistoryRules::transactionColumns();
        static const QStringList hidden{TA::ID, TA::VRUSER, TA::VRBOOKID, TA::VRYRMNTHDY, TA::VRCLCPRICE, TA::VRFRACTION, TA::VRHISTTRAN};
        for (GridColumn& g : c) g.hidden = hidden.contains(g.column);
        return c;
    }();
    return columns;
}

}  // namespace tb
