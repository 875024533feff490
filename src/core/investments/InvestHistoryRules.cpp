/*
 * Holds the window rules for the investment history rows. These include the sort orders, the
 * filter of shown rows (user, the '*' latest mark and the reason), and a second cursor holding the
 * transactions of the holding in view. Only price points are typed here. A new point copies the
 * holding's fields from the row in view into a template. Typed fields are checked one by one, and
 * writing goes through InvestPosting, which first removes a stored point being corrected. Deleting
 * is likewise limited to price points, and after each write or delete the transactions cursor is
 * read again for the holding.
 */
#include "core/investments/InvestHistoryRules.h"

#include "core/investments/InvestChecks.h"
#include "core/investments/InvestPosting.h"
#include "core/investments/InvestPrice.h"
#include "core/investments/InvestReason.h"
#include "core/investments/QuoteClient.h"
#include "core/investments/QuoteRun.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "core/shell/StorageRefusal.h"
#include "core/shell/TypedInput.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

namespace tb {

namespace H = col::InvestHistory;
namespace T = col::InvestTransact;

// Every order starts with the user column. Date sorts by the year-month-day key and then by name,
// so points of one day group by holding.
QString InvestHistoryRules::order(Sort s) {
    switch (s) {
    case Sort::Number: return orderOf({H::VHUSER, H::VHTRAN});
    case Sort::Date: return orderOf({H::VHUSER, H::VHYRMNTHDY, H::VHNAME});
    case Sort::Company: return orderOf({H::VHUSER, H::VHCOMPANY, H::VHACCOUNT, H::VHNAME});
    case Sort::Name: return orderOf({H::VHUSER, H::VHNAME, H::VHCOMPANY, H::VHACCOUNT});
    }
    // Reached only if `s` matches no case; the empty order is then returned.
    return {};
}

// `self` is captured because the family is built for the base constructor. The rows lambda runs
// only later, so it reads the filter fields as they are when rows open. reopenRows indexes
// `orders` by sortIndex(), so their order here must match that index.
TransactionFamily InvestHistoryRules::familyOf(const InvestHistoryRules* self) {
    using S = Sort;
    return {.table = H::kTable,
            .id = H::ID,
            .user = H::VHUSER,
            .number = H::VHTRAN,
            .created = H::DateCreated,
            .orders = {order(S::Number), order(S::Date), order(S::Company), order(S::Name)},
            .searched = {H::VHTRAN, H::VHYRMNTHDY, H::VHCOMPANY, H::VHNAME},
            // The rows shown follow the latest-rows button and the reason filter.
            .rows = [self](const AppState&) { return self->shownRows(); },
            .firstField = H::VHDESC,
            .numbersUsedUp = kInvestNumbersUsedUpHistory,
            .archive = col::InvestHistArch::kTable,
            .notSaved = {},
            .refusalsOnStatusLine = false};
}

InvestHistoryRules::InvestHistoryRules(AppState& state, Asker& ask) : TransactionRules(state, ask, familyOf(this)) {}

InvestHistoryRules::~InvestHistoryRules() = default;

// Rows are always limited to the user. The '*' mark narrows to each holding's latest row, and the
// reason is filtered unless "All", the last filter entry, is chosen.
Filter InvestHistoryRules::shownRows() const {
    Filter f{{H::VHUSER, FilterOp::Eq, m_state.USER_ID}};
    if (m_latestOnly) f.push_back({H::VHQRYMARK, FilterOp::Eq, QStringLiteral("*")});
    if (!m_reason.isEmpty() && m_reason != reasonFilters().back()) f.push_back({H::VHTRANTYPE, FilterOp::Eq, m_reason});
    return f;
}

// ---- open and close ----

void InvestHistoryRules::opening() {
    // Each opening shows all rows and all reasons with no holding followed, and the first new
    // price point is dated today.
    m_latestOnly = false;
    m_reason = reasonFilters().back();
    m_holding = {};
    m_transactions.reset();
    m_nextDate = QDate::currentDate();
}

void InvestHistoryRules::firstRow() {
    // The first row is chosen only when the cursor starts at its beginning and holds at most
    // kMoveToLastAbove rows.
    if (!m_rows->hasRowsBefore() && m_rows->count() <= kMoveToLastAbove) m_rows->first();
}

void InvestHistoryRules::close() {
    // A running quote run is cancelled before the transactions cursor and holding are dropped.
    cancelQuotes();
    m_transactions.reset();
    m_holding = {};
    TransactionRules::close();
}

// ---- what is shown ----

Outcome InvestHistoryRules::reopenRows() {
    // A pending edit is saved first; if that is refused, the rows stay as they are.
    if (!m_rows) return Outcome::done();
    if (const Outcome o = savePending(); !o.ok) return o;
    {
        Quiet quiet(*this);
        if (m_rows->isEditing()) m_rows->cancel();
        // An edit in progress is cancelled, then the rows are reopened under the current filter
        // and order. rowChanged runs once, after the quiet scope ends.
        m_rows->open(shownRows(), m_family.orders[size_t(sortIndex())]);
    }
    rowChanged();
    return Outcome::done();
}

Outcome InvestHistoryRules::setLatestOnly(bool on) {
    // Setting the same value again does not reopen the rows.
    if (on == m_latestOnly) return Outcome::done();
    m_latestOnly = on;
    return reopenRows();
}

Outcome InvestHistoryRules::setReasonFilter(const QString& entry) {
    // Unknown entries and the entry already in force are ignored.
    if (!reasonFilters().contains(entry) || entry == m_reason) return Outcome::done();
    m_reason = entry;
    return reopenRows();
}

// Finds the holding's row to show. Its marked row comes first, then the latest date key, then the
// highest number. For example, a holding with an unmarked later point and an older marked row
// shows the marked row.
Outcome InvestHistoryRules::showHolding(const HoldingKey& holding, bool* found) {
    if (found) *found = false;
    if (!m_rows || !m_db) return Outcome::done();
    if (const Outcome o = savePending(); !o.ok) return o;
    const TableDef& t = m_rows->table();
    // The holding's marked row when it has one, else its last.
    QString sql = QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ? AND %4 = ? AND %5 = ?")
                      .arg(t.quoted(H::ID), t.name(), t.quoted(H::VHUSER), t.quoted(H::VHNAME), t.quoted(H::VHACCOUNT));
    QVariantList params{m_state.USER_ID, holding.name, holding.account};
    // An empty company matches the holding in any company.
    if (!holding.company.isEmpty()) {
        sql += QStringLiteral(" AND %1 = ?").arg(t.quoted(H::VHCOMPANY));
        params << holding.company;
    }
    sql += QStringLiteral(" ORDER BY %1 = '*' DESC, %2 DESC, %3 DESC LIMIT 1")
               .arg(t.quoted(H::VHQRYMARK), t.quoted(H::VHYRMNTHDY), t.quoted(H::VHTRAN));
    const QVariant id = m_db->scalar(sql, params);
    // No row for the holding: nothing moves and `found` stays false.
    if (!id.isValid()) return Outcome::done();
    bool there = false;
    {
        Quiet quiet(*this);
        if (m_rows->isEditing()) m_rows->cancel();
        there = m_rows->moveToRowId(id.toLongLong());
    }
    // The row exists but the filters hide it, so all rows and reasons are shown and the move is
    // tried again.
    if (!there) {
        // Hidden by the filters in force: every row is shown again.
        m_latestOnly = false;
        m_reason = reasonFilters().back();
        if (const Outcome o = reopenRows(); !o.ok) return o;
        Quiet quiet(*this);
        there = m_rows->moveToRowId(id.toLongLong());
    }
    if (found) *found = there;
    rowChanged();
    return Outcome::done();
}

void InvestHistoryRules::rowChanged() { followHolding(); }

void InvestHistoryRules::followHolding() {
    // A new row being typed counts as a row even while the stored rows are empty.
    const bool has = m_rows && m_rows->isOpen() && (m_rows->isEditing() || !m_rows->isEmpty());
    const HoldingKey now = has ? HoldingKey{m_rows->text(H::VHCOMPANY), m_rows->text(H::VHACCOUNT), m_rows->text(H::VHNAME)}
                               : HoldingKey{};
    // The transactions are reopened only when the holding changes, or on the first call when no
    // cursor exists yet.
    if (m_transactions && now == m_holding) return;
    m_holding = now;
    if (!m_db) return;
    // One cursor for as long as the rows are open: the grid beside the history keeps it.
    if (!m_transactions) m_transactions = std::make_unique<TableCursor>(*m_db, T::kTable);
    try {
        // The holding's transactions are listed in date-key order, and by number within a day.
        m_transactions->open({{T::VRUSER, FilterOp::Eq, m_state.USER_ID},
                              {T::VRNAME, FilterOp::Eq, m_holding.name},
                              {T::VRCOMPANY, FilterOp::Eq, m_holding.company},
                              {T::VRACCOUNT, FilterOp::Eq, m_holding.account}},
                             orderOf({T::VRUSER, T::VRNAME, T::VRCOMPANY, T::VRACCOUNT, T::VRYRMNTHDY, T::VRTRAN}));
    } catch (const DbError&) {
        // Shown empty; the history itself stays in use.
        m_transactions->close();
    }
}

// A new row is always a price point; a stored row is one only when its reason is the chart reason.
bool InvestHistoryRules::pricePointInView() const {
    if (!m_rows || !m_rows->isOpen()) return false;
    if (isNewRow()) return true;
    return !m_rows->isEmpty() && m_rows->text(H::VHTRANTYPE) == kChartReason;
}

// ---- a price point ----

Outcome InvestHistoryRules::newRow() {
    // A price point belongs to the holding in view: without one there is nothing to record it for.
    if (!m_rows || m_holding.name.isEmpty()) return Outcome::done();
    // The base rules then call prepareNewRow and fillNewRow.
    return TransactionRules::newRow();
}

// Reads the row in view, so it must run while that row is still current, before the new row
// replaces it.
void InvestHistoryRules::prepareNewRow() {
    m_template = {};
    m_template.holding = m_holding;
    m_template.bookId = m_rows->text(H::VHBOOKID);
    m_template.type = m_rows->text(H::VHTYPE);
    m_template.description = m_rows->text(H::VHDESC);
    m_template.symbol = m_rows->text(H::VHSYMBOL).trimmed();
    m_template.forTran = m_rows->text(H::VHPRSLTRAN);
    m_template.quantity = m_rows->number(H::VHPQTY);
    m_templatePrice = m_rows->number(H::VHPRICE);
    m_templateFraction = m_rows->text(H::VHFRACTION);
}

void InvestHistoryRules::fillNewRow() {
    TableCursor& c = *m_rows;
    // Every new row gets the same stamp, taken from when the edit started.
    const QString stamp = toStoredDateTime(m_startedAt);
    c.setValue(H::VHBOOKID, m_template.bookId);
    c.setValue(H::VHCOMPANY, m_template.holding.company);
    c.setValue(H::VHACCOUNT, m_template.holding.account);
    c.setValue(H::VHNAME, m_template.holding.name);
    c.setValue(H::VHTYPE, m_template.type);
    c.setValue(H::VHDESC, m_template.description);
    c.setValue(H::VHSYMBOL, m_template.symbol);
    c.setValue(H::VHPRSLTRAN, m_template.forTran);
    c.setValue(H::VHPQTY, m_template.quantity);
    c.setValue(H::VHPRICE, m_templatePrice);
    c.setValue(H::VHFRACTION, m_templateFraction);
    c.setValue(H::VHTRANTYPE, kChartReason);
    // The date is stored at midnight, and the key comes from the same date, so the Date sort
    // agrees with the shown date.
    c.setValue(H::VHPRDATE, toStoredDateTime(QDateTime(m_nextDate, QTime(0, 0))));
    c.setValue(H::VHYRMNTHDY, yearMonthDayKey(m_nextDate));
    // The new point is left without the '*' mark.
    c.setValue(H::VHQRYMARK, QString());
    c.setValue(H::VHSELECT, QStringLiteral(" "));
    c.setValue(H::VHRATE, 0.0);
    c.setValue(H::LastUpdated, stamp);
    recomputeAmount();
}

QString InvestHistoryRules::newRowField() const { return H::VHPRICE; }

// The amount is the quantity times the signed price, never below zero. For example, a signed price
// of 12.75 and a quantity of 10 show 127.5, while a negative product shows 0.
void InvestHistoryRules::recomputeAmount() {
    // What the window shows until the post values the point at the quantity held on its date.
    const InvestNumber signedPrice =
        InvestPrice::SignedPrice(InvestReason::Purchase, m_rows->number(H::VHPRICE), m_rows->text(H::VHFRACTION));
    // A bad fraction leaves the price and amount already shown.
    if (!signedPrice.ok) return;
    m_rows->setValue(H::VHCLCPRICE, signedPrice.value);
    m_rows->setValue(H::VHAMOUNT, std::max(0.0, m_rows->number(H::VHPQTY) * signedPrice.value));
}

Outcome InvestHistoryRules::setField(const QString& column, const QString& text) {
    // Columns outside this list are ignored without a message.
    static const QStringList typed{H::VHDESC, H::VHPRICE, H::VHFRACTION, H::VHSYMBOL, H::VHPRDATE};
    if (!m_rows || !typed.contains(column)) return Outcome::done();
    // Rows of trades follow their transactions and cannot be typed over.
    if (!pricePointInView()) return refuse(Outcome::refused(kHistoryFollowsTransactions, column));

    if (column == H::VHPRICE) {
        QVariant value;
        // A blank price is stored as null, which checkRow later refuses with kPriceBlank.
        if (!text.trimmed().isEmpty()) {
            const InvestNumber n = InvestPrice::price(text);
            // Zero is stored: the post says it cannot be.
            if (!n.ok && n.message != kPriceZero) return refuse(Outcome::refused(n.message, column));
            value = n.ok ? n.value : 0.0;
        }
        // When touch() answers false, nothing is stored.
        if (!touch()) return Outcome::done();
        m_rows->setValue(column, value);
        recomputeAmount();
    } else if (column == H::VHFRACTION) {
        const InvestNumber f = InvestPrice::fraction(text);
        if (!f.ok) return refuse(Outcome::refused(f.message, column));
        if (!touch()) return Outcome::done();
        // The fraction text is kept as typed, only trimmed.
        m_rows->setValue(column, text.trimmed());
        recomputeAmount();
    } else if (column == H::VHSYMBOL) {
        if (text.trimmed().isEmpty()) return refuse(Outcome::refused(kSymbolBlank, column));
        if (!touch()) return Outcome::done();
        m_rows->setValue(column, text.trimmed());
    } else if (column == H::VHPRDATE) {
        // Only the ISO form yyyy-MM-dd is read; any other text is refused.
        const QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
        if (!d.isValid()) return refuse(Outcome::refused(kPricePointDate, column));
        if (!TypedInput::dateInRange(d)) return refuse(Outcome::refused(kDateRange, column));
        if (!touch()) return Outcome::done();
        m_rows->setValue(column, toStoredDateTime(QDateTime(d, QTime(0, 0))));
        // The date key is kept in step with the date, so sorting and the archive limit see the new
        // day.
        m_rows->setValue(H::VHYRMNTHDY, yearMonthDayKey(d));
    } else {
        if (!touch()) return Outcome::done();
        m_rows->setValue(column, text);
    }
    return Outcome::done();
}

Outcome InvestHistoryRules::checkRow() {
    // Catches both a null price and an empty text.
    if (m_rows->isNull(H::VHPRICE) || m_rows->text(H::VHPRICE).isEmpty()) return Outcome::refused(kPriceBlank, H::VHPRICE);
    return Outcome::done();
}

Outcome InvestHistoryRules::writeRow() {
    const TableCursor& c = *m_rows;
    PricePoint point;
    point.holding = {c.text(H::VHCOMPANY), c.text(H::VHACCOUNT), c.text(H::VHNAME)};
    point.bookId = c.text(H::VHBOOKID);
    point.type = c.text(H::VHTYPE);
    point.description = c.text(H::VHDESC);
    point.symbol = c.text(H::VHSYMBOL);
    point.date = c.dateTime(H::VHPRDATE).date();
    point.price = c.number(H::VHPRICE);
    point.fraction = c.text(H::VHFRACTION);
    point.forTran = c.text(H::VHPRSLTRAN);
    // Kept for rowSaved, which dates the next point the same way.
    m_savedDate = point.date;
    InvestPosting posting(*m_db, m_state);
    // A stored price point is corrected by recording the one typed in its place, in the same transaction.
    if (!isNewRow()) {
        if (const Outcome o = posting.removeHistoryRow(c.rowId()); !o.ok) return o;
    }
    // The post fills in the transaction number it gave the point.
    QString number;
    if (const Outcome o = posting.postPricePoint(point, &number); !o.ok) return o;
    const TableDef& t = m_rows->table();
    // The new row's id is looked up by user and that number, so the reread lands on the point just
    // written.
    m_savedId = m_db->scalar(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ? AND %4 = ?")
                                 .arg(t.quoted(H::ID), t.name(), t.quoted(H::VHUSER), t.quoted(H::VHTRAN)),
                             {m_state.USER_ID, number})
                    .toLongLong();
    return Outcome::done();
}

void InvestHistoryRules::rowSaved() {
    // The next price point is dated like this one: points are often typed for one day, one after another.
    if (m_savedDate.isValid()) m_nextDate = m_savedDate;
    m_holding = {};  // the holding's transactions are read again with the row
    // The rows are read again and positioned on the saved point.
    reread(m_savedId);
}

// ---- delete ----

std::optional<Outcome> InvestHistoryRules::askDelete(bool newRow) {
    // Returning nullopt lets the delete go on, while an Outcome ends it. A new row has nothing
    // stored, so it is not asked about.
    if (newRow) return std::nullopt;
    const TableCursor& c = *m_rows;
    // The row of a trade goes with its transaction, in the transaction window.
    const HoldingKey holding{c.text(H::VHCOMPANY), c.text(H::VHACCOUNT), c.text(H::VHNAME)};
    // A trade's row is refused with the holding's type put in front of the message.
    if (isTradeHistoryRow(c.text(H::VHTRANTYPE), c.number(H::VHPRICE), holding, c.number(H::VHPQTY))) return Outcome::refused(QStringLiteral("   ") + c.text(H::VHTYPE) + kDeleteOnlyPricePoints);
    // Answering no ends the delete as done, with nothing removed.
    if (!m_ask.yes(kDeleteHistoryQuestion + c.text(H::VHTRAN).trimmed() + QStringLiteral(" ?"))) return Outcome::done();
    return std::nullopt;
}

Outcome InvestHistoryRules::removeStored() {
    // The id is taken before the removal, while the row is still current.
    const qint64 id = m_rows->rowId();
    Outcome o;
    try {
        o = InvestPosting(*m_db, m_state).removeHistoryRow(id);
    } catch (const DbError& e) {
        // A storage failure becomes a refusal, so the rows stay as they are.
        o = Outcome::refused(storageFailureText(e));
    }
    if (!o.ok) return o;
    // The row that followed it is shown.
    const int at = m_rows->position();
    {
        Quiet quiet(*this);
        m_rows->refresh();
        // The position is clamped to the new last row. For example, deleting the last of 5 rows,
        // at position 4, moves to position 3.
        if (!m_rows->isEmpty()) m_rows->moveTo(std::min(at, m_rows->count() - 1));
    }
    // Clearing the holding makes followHolding reopen its transactions, which the removal may have
    // changed.
    m_holding = {};
    rowChanged();
    return Outcome::done();
}

}  // namespace tb
