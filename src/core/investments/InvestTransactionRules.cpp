/*
 * Investment transaction rules built on the shared TransactionRules base, which investFamily
 * configures with the table, its number, sort orders, searched columns and archive table.
 * rowChanged keeps a copy of the holding in view (company, account, name, book, description,
 * symbol, date key, type, quantity). fillNewRow copies that holding into a new row, and showLabels
 * uses it for the average cost and money market labels. loadLists fills the type, account and name
 * pickers. setField checks each typed column, refuses input it cannot store, and recomputes the
 * signed price and total whenever quantity, price, fraction or reason change.
 */
#include "core/investments/InvestTransactionRules.h"

#include "core/investments/AverageCost.h"
#include "core/investments/InvestChecks.h"
#include "core/investments/InvestPosting.h"
#include "core/investments/InvestPrice.h"
#include "core/investments/InvestReason.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/TextHelpers.h"
#include "core/shell/TransactionNumber.h"
#include "core/shell/TypedInput.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <QDateTime>

namespace tb {

namespace C = col::InvestTransact;

namespace {

// Whether a posted row of this reason keeps its numbers locked until the user unlocks them.
bool locksWhenPosted(const QString& reason) {
    const auto r = investReasonFrom(reason);
    // A reason text that is not recognised gives no value and so never locks. Only Purchase, Sell
    // and TransferFrom lock.
    return r && (*r == InvestReason::Purchase || *r == InvestReason::Sell || *r == InvestReason::TransferFrom);
}
}  // namespace

// Each order starts with the user column, so one user's rows stay together. An out-of-range Sort
// value falls through to an empty order.
QString InvestTransactionRules::order(Sort s) {
    switch (s) {
    case Sort::Number: return TransactionFamily::order({C::VRUSER, C::VRTRAN});
    case Sort::Date: return TransactionFamily::order({C::VRUSER, C::VRYRMNTHDY, C::VRCOMPANY, C::VRACCOUNT, C::VRNAME});
    case Sort::Company: return TransactionFamily::order({C::VRUSER, C::VRCOMPANY, C::VRACCOUNT, C::VRNAME});
    case Sort::Name: return TransactionFamily::order({C::VRUSER, C::VRNAME, C::VRCOMPANY, C::VRACCOUNT});
    }
    return {};
}

namespace {
// The orders are listed in the Sort enum's order, because sort() casts the base's sort index
// straight to Sort. Index 2 must therefore be the Company order.
TransactionFamily investFamily() {
    using S = InvestTransactionRules::Sort;
    using R = InvestTransactionRules;
    return {.table = C::kTable,
            .id = C::ID,
            .user = C::VRUSER,
            .number = C::VRTRAN,
            .created = C::DateCreated,
            .orders = {R::order(S::Number), R::order(S::Date), R::order(S::Company), R::order(S::Name)},
            .searched = {C::VRTRAN, C::VRYRMNTHDY, C::VRCOMPANY, C::VRNAME},
            .rows = TransactionFamily::ofUser(C::VRUSER),
            .firstField = C::VRDESC,
            .numbersUsedUp = kInvestNumbersUsedUp,
            .archive = col::InvestTranArch::kTable,
            .refusalsOnStatusLine = true};
}
}  // namespace

InvestTransactionRules::InvestTransactionRules(AppState& state, Asker& ask)
    : TransactionRules(state, ask, investFamily()) {}

// ---- open and close ----

void InvestTransactionRules::opening() {
    // Starts with no holding in view. The book falls back to the current address book, so a new
    // row on an empty table still gets one.
    m_bypass = false;
    m_holding = {};
    m_holdingBook = m_state.CURR_ADDRBOOK;
    m_holdingDesc.clear();
    m_holdingSymbol.clear();
    m_holdingDateKey.clear();
    m_holdingType.clear();
    m_oldQuantity = 0;
}

void InvestTransactionRules::firstRow() {
    // With 24 rows or fewer and none before the cursor, it moves to the first row. With 25 or more
    // it leaves the cursor where it already is.
    if (!m_rows->hasRowsBefore() && m_rows->count() <= kMoveToLastAbove) m_rows->first();
}

void InvestTransactionRules::close() {
    m_history.reset();
    m_historyHolding = {};
    TransactionRules::close();
    // The pickers are emptied after the base closes, so a reopened window shows no stale entries
    // until loadLists runs.
    m_types.clear();
    m_accounts.clear();
    m_names.clear();
    m_locked = false;
}

void InvestTransactionRules::loadLists() {
    m_types.clear();
    m_accounts.clear();
    m_names.clear();
    // With no database the three lists stay empty.
    if (!m_db) return;
    try {
        namespace T = col::InvestType;
        const TableDef& types = Schema::table(T::kTable);
        // Types come out by name, then id. Blank type names are skipped.
        Statement st = m_db->prepare(QStringLiteral("SELECT %1 FROM \"%2\" ORDER BY %1, %3")
                                         .arg(types.quoted(T::VTTYPE), types.name(), types.quoted(T::ID)));
        while (st.step())
            if (!st.text(0).isEmpty()) m_types << st.text(0);

        namespace A = col::InvestAccounts;
        const TableDef& acc = Schema::table(A::kTable);
        // Only the current user's accounts are read, ordered by company, then account, then id.
        // Each entry keeps its money market balance for the picker.
        Statement sa = m_db->prepare(QStringLiteral("SELECT %1, %2, %3, %4 FROM \"%5\" WHERE %6 = ? ORDER BY %2, %1, %7")
                                         .arg(acc.quoted(A::VAACCOUNT), acc.quoted(A::VACOMPANY), acc.quoted(A::VABOOKID),
                                              acc.quoted(A::VAMNYMKBALC), acc.name(), acc.quoted(A::VAUSER),
                                              acc.quoted(A::ID)));
        sa.bindAll({m_state.USER_ID});
        while (sa.step()) m_accounts.push_back({sa.text(0), sa.text(1), sa.text(2), sa.real(3)});

        // A summary built by name and company holds a name once per holding: the list offers it once.
        namespace S = col::InvestSummary;
        const TableDef& sum = Schema::table(S::kTable);
        Statement ss = m_db->prepare(QStringLiteral("SELECT %1, %2 FROM \"%3\" WHERE %4 = ? ORDER BY %1, %5")
                                         .arg(sum.quoted(S::VSNAME), sum.quoted(S::VSSYMBOL), sum.name(),
                                              sum.quoted(S::VSUSER), sum.quoted(S::ID)));
        ss.bindAll({m_state.USER_ID});
        while (ss.step()) {
            const QString name = ss.text(0);
            if (name.isEmpty()) continue;
            // The rows are sorted by name, so repeats are adjacent and comparing with the last
            // entry is enough. The first non-empty symbol wins: rows (ABC, ""), (ABC, X), (ABC, Y)
            // give one entry ABC with symbol X.
            if (!m_names.empty() && m_names.back().name == name) {
                if (m_names.back().symbol.isEmpty()) m_names.back().symbol = ss.text(1);
                continue;
            }
            m_names.push_back({name, ss.text(1)});
        }
    } catch (const DbError&) {
        // A list that cannot be read stays empty; the rows can still be browsed.
    }
}

void InvestTransactionRules::reloadLists() {
    loadLists();
    // Labels are read again only when a row is in view: a new row, or an open cursor sitting on a
    // row. The account comes from the row buffer, so an account picked but not saved keeps its
    // labels.
    if (m_rows && (isNewRow() || (m_rows->isOpen() && m_rows->position() >= 0))) showLabels(m_rows->text(C::VRACCOUNT));
}

// ---- the row in view ----

void InvestTransactionRules::rowChanged() {
    if (!m_rows) return;
    const bool inserting = isNewRow();
    const bool hasRow = inserting || (m_rows->isOpen() && m_rows->position() >= 0);
    // Moving to a row drops the modified flag and the lock before anything is read.
    m_modified = false;
    m_locked = false;
    if (!hasRow) {
        m_averageCost.clear();
        m_moneyMarket.clear();
        return;
    }
    if (!inserting) {
        // Only a stored row replaces the holding copy. A new row keeps the holding it was started
        // from, which the fill and the labels rely on.
        m_holding = {m_rows->text(C::VRCOMPANY), m_rows->text(C::VRACCOUNT), m_rows->text(C::VRNAME)};
        m_holdingBook = m_rows->text(C::VRBOOKID);
        m_holdingDesc = m_rows->text(C::VRDESC);
        m_holdingSymbol = m_rows->text(C::VRSYMBOL);
        m_holdingDateKey = m_rows->text(C::VRYRMNTHDY);
        m_holdingType = m_rows->text(C::VRTYPE);
        m_oldQuantity = m_rows->number(C::VRPQTY);
        // A locking reason with quantity 0 stays editable. For example, a Purchase stored with
        // quantity 0 is not locked.
        m_locked = locksWhenPosted(m_rows->text(C::VRTRANTYPE)) && m_oldQuantity != 0;
    }
    showLabels(m_rows->text(C::VRACCOUNT));
    if (m_followHistory) readHistory();  // a post or a sync may have changed its rows
}

void InvestTransactionRules::showLabels(const QString& account) {
    m_averageCost.clear();
    m_moneyMarket.clear();
    if (!m_db) return;
    try {
        // A new row takes company and name from its buffer with the account passed in, since these
        // may have been picked. A stored row uses its saved holding.
        const HoldingKey h = isNewRow() ? HoldingKey{m_rows->text(C::VRCOMPANY), account, m_rows->text(C::VRNAME)} : m_holding;
        // Average cost is only computed for a named holding. A nameless one leaves the label
        // empty.
        if (!h.name.isEmpty()) {
            if (const std::optional<double> cost = AverageCost::ComputeAverageCost(*m_db, m_state.USER_ID, h))
                m_averageCost = moneyText(*cost);
        }
        namespace A = col::InvestAccounts;
        const TableDef& acc = Schema::table(A::kTable);
        // This reads the first matching account by id. With no such account the value is invalid
        // and the money market label stays empty.
        const QVariant mm = m_db->scalar(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ? AND %4 = ? ORDER BY %5 LIMIT 1")
                                             .arg(acc.quoted(A::VAMNYMKBALC), acc.name(), acc.quoted(A::VAUSER),
                                                  acc.quoted(A::VAACCOUNT), acc.quoted(A::ID)),
                                         {m_state.USER_ID, account});
        if (mm.isValid()) m_moneyMarket = moneyText(mm.toDouble());
    } catch (const DbError&) {
        // Labels that cannot be read stay empty.
    }
}

// ---- new rows ----

void InvestTransactionRules::prepareNewRow() {
    m_startedFromAccount = m_holding.account;
    m_startedFromDateKey = m_holdingDateKey;
    // On an empty table the new row starts at quantity 0. Otherwise it starts with the quantity of
    // the row that was in view.
    m_previousQuantity = m_rows->isEmpty() ? 0.0 : m_oldQuantity;
}

void InvestTransactionRules::fillNewRow() {
    TableCursor& c = *m_rows;
    // The creation stamp already in the buffer is reused for the price date and the last-updated
    // stamp, so all three agree.
    const QVariant stamp = c.value(C::DateCreated);
    c.setValue(C::VRBOOKID, m_holdingBook.isEmpty() ? m_state.CURR_ADDRBOOK : m_holdingBook);
    c.setValue(C::VRCOMPANY, m_holding.company);
    c.setValue(C::VRACCOUNT, m_holding.account);
    c.setValue(C::VRNAME, m_holding.name);
    c.setValue(C::VRDESC, m_holdingDesc);
    c.setValue(C::VRSYMBOL, m_holdingSymbol);
    // Both symbols start as the holding's symbol. setField later compares against this to tell
    // copied symbols from typed ones.
    c.setValue(C::VRSYMBORG, m_holdingSymbol);
    c.setValue(C::VRPQTY, m_previousQuantity);
    for (const QString& zero : {C::VRPRICE, C::VRAMOUNT, C::VRCLCPRICE, C::VRRATE, C::VRCOMMSION}) c.setValue(zero, 0.0);
    c.setValue(C::VRFRACTION, QString());
    c.setValue(C::VRPRDATE, stamp);
    // The date key comes from when the row was started, not from the price date column.
    c.setValue(C::VRYRMNTHDY, yearMonthDayKey(m_startedAt.date()));
    c.setValue(C::VRTYPE, m_holdingType.isEmpty() ? QStringLiteral("Stock") : m_holdingType);
    c.setValue(C::VRTRANTYPE, investReasonText(InvestReason::Purchase));
    c.setValue(C::VRHISTTRAN, QString());
    c.setValue(C::LastUpdated, stamp);
    // Zeroed before rowChanged. On a new row rowChanged reads nothing back, so the new row starts
    // unlocked.
    m_oldQuantity = 0;
    rowChanged();
}

QString InvestTransactionRules::newRowField() const { return C::VRPQTY; }

// ---- editing ----

void InvestTransactionRules::recomputeTotal() {
    // An unknown reason is priced as a purchase. If the signed price cannot be formed, the
    // calculated price and total keep their earlier values.
    const auto reason = investReasonFrom(m_rows->text(C::VRTRANTYPE));
    const InvestNumber signedPrice = InvestPrice::SignedPrice(reason.value_or(InvestReason::Purchase),
                                                              m_rows->number(C::VRPRICE), m_rows->text(C::VRFRACTION));
    if (!signedPrice.ok) return;
    m_rows->setValue(C::VRCLCPRICE, signedPrice.value);
    // The total is quantity times signed price. For example, 10 at a signed price of 25.5 stores
    // 255.
    m_rows->setValue(C::VRAMOUNT, m_rows->number(C::VRPQTY) * signedPrice.value);
}

Outcome InvestTransactionRules::setField(const QString& column, const QString& text) {
    static const QStringList numbers{C::VRPQTY, C::VRPRICE, C::VRFRACTION};
    static const QStringList texts{C::VRDESC, C::VRSYMBOL, C::VRSYMBORG};
    if (!m_rows) return Outcome::done();
    const bool holdingColumn = column == C::VRACCOUNT || column == C::VRNAME;
    // The account and name of a posted row stay: a transaction moves to another holding by a transfer.
    if (holdingColumn && m_rows->state() != TableCursor::State::Insert && !m_rows->isEmpty()) return Outcome::done();
    // Any of the three locked numbers is refused with the focus on the quantity, the field the
    // unlock double click belongs to.
    if (numbers.contains(column) && m_locked && !isNewRow()) return refuse(Outcome::refused(kInvestLocked, C::VRPQTY));

    if (column == C::VRPQTY || column == C::VRPRICE) {
        const bool quantity = column == C::VRPQTY;
        QVariant value;
        // Every branch checks its input before touch(), so refused input never marks the row as
        // edited. If touch() fails, the change is dropped without a message.
        if (!text.trimmed().isEmpty()) {
            const InvestNumber n = quantity ? InvestPrice::quantity(text) : InvestPrice::price(text);
            // Zero is stored: the post says it cannot be.
            if (!n.ok && n.message != kQuantityZero && n.message != kPriceZero) return refuse(Outcome::refused(n.message, column));
            // A typed "0" fails only with the zero message, so 0.0 is stored and the post decides.
            // A blank quantity also stores 0.0, while a blank price leaves the value null.
            value = n.ok ? n.value : 0.0;
        } else if (quantity) {
            value = 0.0;
        }
        if (!touch()) return Outcome::done();
        m_rows->setValue(column, value);  // a blank price stays blank, for the post to say so
        recomputeTotal();
    } else if (column == C::VRFRACTION) {
        const InvestNumber f = InvestPrice::fraction(text);
        if (!f.ok) return refuse(Outcome::refused(f.message, column));
        if (!touch()) return Outcome::done();
        // The fraction is stored as the trimmed text, not as its parsed value. recomputeTotal
        // parses it again.
        m_rows->setValue(column, text.trimmed());
        recomputeTotal();
    } else if (column == C::VRRATE || column == C::VRCOMMSION) {
        // The label passed in only names the field in any refusal message.
        const InvestNumber n =
            InvestPrice::optionalAmount(text, column == C::VRRATE ? QStringLiteral("Interest Rate") : QStringLiteral("Commission"));
        if (!n.ok) return refuse(Outcome::refused(n.message, column));
        if (!touch()) return Outcome::done();
        m_rows->setValue(column, n.value);
    } else if (column == C::VRPRDATE) {
        // Only ISO text such as yyyy-MM-dd is accepted. The date key is rewritten alongside so the
        // date sort follows the new day.
        const QDate d = QDate::fromString(text.trimmed(), Qt::ISODate);
        if (!d.isValid()) return refuse(Outcome::refused(kNoDate, column));
        if (!TypedInput::dateInRange(d)) return refuse(Outcome::refused(kDateRange, column));
        if (!touch()) return Outcome::done();
        // The day changes; the time of day the row had stays.
        const QDateTime was = m_rows->dateTime(column);
        // A stored time that is not valid becomes midnight.
        m_rows->setValue(column, toStoredDateTime(QDateTime(d, was.isValid() ? was.time() : QTime(0, 0))));
        m_rows->setValue(C::VRYRMNTHDY, yearMonthDayKey(d));
    } else if (column == C::VRTRANTYPE) {
        if (!investReasonFrom(text)) return refuse(Outcome::refused(kReasonUnknown, column));
        if (!touch()) return Outcome::done();
        m_rows->setValue(column, text);
        // The sign of the price depends on the reason, so changing the reason recomputes the
        // total.
        recomputeTotal();
    } else if (column == C::VRTYPE) {
        if (!touch()) return Outcome::done();
        // Any type text is stored. It is not checked against the type list.
        m_rows->setValue(column, text);
    } else if (column == C::VRACCOUNT) {
        const auto it = std::find_if(m_accounts.begin(), m_accounts.end(),
                                     [&text](const InvestAccountEntry& a) { return a.account == text; });
        // Text that matches no account of the list is ignored without a message.
        if (it == m_accounts.end()) return Outcome::done();
        if (!touch()) return Outcome::done();
        m_rows->setValue(C::VRACCOUNT, it->account);
        // Picking an account also sets its company and book, then refreshes both labels for that
        // account.
        m_rows->setValue(C::VRCOMPANY, it->company);
        m_rows->setValue(C::VRBOOKID, it->bookId);
        showLabels(it->account);
    } else if (column == C::VRNAME) {
        if (!touch()) return Outcome::done();
        m_rows->setValue(column, text);
        // A name of the list brings its symbol to a row that has none, and to a new row still showing the
        // symbols it copied from the holding it was started on: they belong to that other holding.
        const bool copiedSymbols = isNewRow() && m_rows->text(C::VRSYMBOL) == m_holdingSymbol &&
                                   m_rows->text(C::VRSYMBORG) == m_holdingSymbol;
        // Names are matched after trimming but stored as typed. loadLists keeps each name once, so
        // at most one entry matches.
        for (const InvestNameEntry& n : m_names)
            if (n.name == text.trimmed() && !n.symbol.isEmpty() &&
                (copiedSymbols || m_rows->text(C::VRSYMBOL).trimmed().isEmpty())) {
                m_rows->setValue(C::VRSYMBOL, n.symbol);
                if (copiedSymbols || m_rows->text(C::VRSYMBORG).trimmed().isEmpty()) m_rows->setValue(C::VRSYMBORG, n.symbol);
            }
    } else if (texts.contains(column)) {
        if (!touch()) return Outcome::done();
        // The symbol before the write is kept so a new row can tell whether the original symbol
        // still agrees with it. For example, with both at ABC, typing XYZ moves both to XYZ, and
        // typing XY next moves both again.
        const QString symbolBefore = m_rows->text(C::VRSYMBOL);
        m_rows->setValue(column, text);
        // Either symbol fills the other while that one is empty. On a new row the original symbol follows
        // the symbol while the two agree: a new holding's original symbol is its own, not the one copied
        // from the row it was started on.
        if (column == C::VRSYMBOL && (m_rows->text(C::VRSYMBORG).trimmed().isEmpty() ||
                                      (isNewRow() && m_rows->text(C::VRSYMBORG) == symbolBefore)))
            m_rows->setValue(C::VRSYMBORG, text);
        // The original symbol fills the symbol only while the symbol is blank. Blank text is never
        // copied over.
        if (column == C::VRSYMBORG && m_rows->text(C::VRSYMBOL).trimmed().isEmpty() && !text.trimmed().isEmpty())
            m_rows->setValue(C::VRSYMBOL, text);
    }
    // The number, company and total follow from the rules; nothing else is typed.
    return Outcome::done();
}

}  // namespace tb
