/*
 * Rebuilds one holding's history rows by replaying its transactions. SynchronizeHolding reads the
 * stored rows and the transactions and pairs them by history number. It adds the stored price
 * points, sorts all events by date and number, and plays each through play() to get the running
 * quantity and cost. It writes only when every event plays. broughtIn and costTransferredOut give
 * play the cost a purchase or transfer in adds, following a transfer back into the account it
 * left. New history numbers come from the shared HistoryNumbers and are written to their
 * transactions last.
 */
#include "core/investments/HoldingHistory.h"

#include "core/investments/HistoryNumbers.h"
#include "core/investments/InvestTransactStore.h"
#include "core/investments/InvestReason.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <QDateTime>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace tb {

namespace H = col::InvestHistory;
namespace T = col::InvestTransact;

namespace {

const TableDef& history() { return Schema::table(H::kTable); }

// The history columns a rebuild reads and writes (ID, DateCreated and LastUpdated apart).
const QStringList& valueColumns() {
    // This order must match Row::values() and readRow(), which follow it field by field; the
    // update and insert statements are built from it too.
    static const QStringList cols{
        H::VHUSER, H::VHBOOKID, H::VHCOMPANY, H::VHACCOUNT, H::VHTRAN, H::VHTYPE, H::VHNAME, H::VHDESC, H::VHYRMNTHDY,
        H::VHPRDATE, H::VHPQTY, H::VHPRICE, H::VHAMOUNT, H::VHCLCPRICE, H::VHFRACTION, H::VHTRANTYPE, H::VHRATE,
        H::VHQRYMARK, H::VHPRSLTRAN, H::VHSELECT, H::VHSYMBOL};
    return cols;
}

// One history row as read or as it will be written. values() leaves out the id, so two rows
// compare equal when only their ids differ.
struct Row {
    qint64 id = 0;  // 0: to be added
    QString user, bookId, company, account, tran, type, name, desc, dateKey, date;
    double quantity = 0, price = 0, amount = 0, signedPrice = 0;
    QString fraction, reason;
    double rate = 0;
    QString mark, prslTran, select, symbol;

    bool chart() const { return reason == kChartReason; }
    QVariantList values() const {
        return {user,   bookId,      company,  account, tran, type, name,     desc,   dateKey, date, quantity,
                price,  amount,      signedPrice, fraction, reason, rate, mark, prslTran, select, symbol};
    }
    bool operator==(const Row& o) const { return values() == o.values(); }
};

// Column 0 is the ID and the rest follow valueColumns(), as the SELECT in SynchronizeHolding asks
// for them.
Row readRow(const Statement& st) {
    Row r;
    int i = 0;
    r.id = st.int64(i++);
    r.user = st.text(i++);
    r.bookId = st.text(i++);
    r.company = st.text(i++);
    r.account = st.text(i++);
    r.tran = st.text(i++);
    r.type = st.text(i++);
    r.name = st.text(i++);
    r.desc = st.text(i++);
    r.dateKey = st.text(i++);
    r.date = st.text(i++);
    r.quantity = st.real(i++);
    r.price = st.real(i++);
    r.amount = st.real(i++);
    r.signedPrice = st.real(i++);
    r.fraction = st.text(i++);
    r.reason = st.text(i++);
    r.rate = st.real(i++);
    r.mark = st.text(i++);
    r.prslTran = st.text(i++);
    r.select = st.text(i++);
    r.symbol = st.text(i++);
    return r;
}


// A negative held quantity is shown as 0, and a date key that doesn't parse as yyyyMMdd is shown
// as stored.
QString oversold(const HoldingKey& h, const InvestTransaction& t, double held) {
    const QDate day = QDate::fromString(t.dateKey, QStringLiteral("yyyyMMdd"));
    return QStringLiteral("Only %1 of %2 are held in Account %3 on %4: %5 cannot be Sold or Transferred out. "
                          "Correct or delete the Sale first.")
        .arg(quantityText(std::max(0.0, held)), h.name, h.account, day.isValid() ? shortDate(day) : t.dateKey,
             quantityText(t.quantity));
}

}  // namespace

bool HoldingHistory::play(double& q, double& cost, const InvestTransaction& tx, double broughtIn) {
    const auto reason = investReasonFrom(tx.reason);
    const double qty = tx.quantity;
    if (reason && restatesQuantity(*reason)) {
        // The same holding in more shares: what it cost stays, whatever price the split was entered at.
        q = qty;
    } else if (reason && isOutgoing(*reason)) {
        // A sale within kQuantityEpsilon of the quantity held still plays; anything beyond is
        // refused.
        if (qty > q + kQuantityEpsilon) return false;
        // Example: with 100 shares costing 1000.00, selling 40 takes 1000 * 40/100 = 400 off. That
        // leaves 60 shares at 600.00, so the average of 10.00 per share is unchanged.
        cost -= q > 0 ? cost * (qty / q) : cost;
        q -= qty;
    } else {
        q += qty;
        cost += broughtIn;
    }
    // What is left after selling in parts zeroes both quantity and cost, and cost is kept from
    // going below 0.
    if (q < kQuantityEpsilon) q = cost = 0;
    cost = std::max(0.0, cost);
    return true;
}

double HoldingHistory::broughtIn(const InvestTransaction& tx, int depth) {
    const auto reason = investReasonFrom(tx.reason);
    // A buyer's commission is part of what the shares cost.
    if (reason == InvestReason::Purchase) return std::abs(tx.amount) + tx.commission;
    // Shares moved from another of the user's accounts bring the cost they had there, whatever price the
    // transfer was entered at, so a transfer never changes what the accounts hold together.
    if (reason == InvestReason::TransferTo && depth > 0) {
        // The first partner whose holding plays up to the transfer gives the cost. When none does,
        // or depth is used up, the entered amount is used.
        for (const InvestTransaction& from : InvestTransactStore::transferPartners(m_db, tx))
            if (const std::optional<double> cost = costTransferredOut(from, depth - 1)) return *cost;
    }
    return std::abs(tx.amount);
}

std::optional<double> HoldingHistory::costTransferredOut(const InvestTransaction& from, int depth) {
    // The source holding is read in full and played from its start, each of its own transfers in
    // followed one level less deep.
    std::vector<InvestTransaction> trans = InvestTransactStore::ofHolding(m_db, m_user, from.holding());
    // The order the holding is played in: date, then one day's events by their history numbers.
    std::stable_sort(trans.begin(), trans.end(), [](const InvestTransaction& a, const InvestTransaction& b) {
        if (a.dateKey != b.dateKey) return a.dateKey < b.dateKey;
        return a.histTran < b.histTran;
    });
    double q = 0, cost = 0;
    for (const InvestTransaction& tx : trans) {
        if (tx.id == from.id) {
            if (tx.quantity > q + kQuantityEpsilon) return std::nullopt;  // more than was held: no cost to carry
            // Example: 100 shares costing 1000.00 held before a transfer out of 25 give 1000 *
            // 25/100 = 250.00. With nothing held the cost carried is 0.
            return q > 0 ? cost * (tx.quantity / q) : 0.0;
        }
        if (!play(q, cost, tx, broughtIn(tx, depth))) return std::nullopt;
    }
    // The transfer is not among the holding's transactions, so there is no cost to carry.
    return std::nullopt;
}

HoldingHistory::HoldingHistory(Database& db, QString user, HistoryNumbers& numbers)
    : m_db(db), m_user(std::move(user)), m_numbers(numbers) {}

double HoldingHistory::latestAmount(const HoldingKey& h) {
    // TOTAL gives 0.0 when no row is marked, so a holding with no marked row reads as 0.
    const TableDef& t = history();
    // Read through the account's latest rows (a few per account), not through the holding's whole history:
    // the unary plus keeps the name and company off the index choice.
    return m_db
        .scalar(QStringLiteral("SELECT TOTAL(%1) FROM \"%2\" WHERE %3 = ? AND %6 = ? AND %7 = '*' AND +%4 = ? AND +%5 = ?")
                    .arg(t.quoted(H::VHAMOUNT), t.name(), t.quoted(H::VHUSER),
                         t.quoted(H::VHNAME), t.quoted(H::VHCOMPANY),
                         t.quoted(H::VHACCOUNT), t.quoted(H::VHQRYMARK)),
                {m_user, h.account, h.name, h.company})
        .toDouble();
}

HoldingHistory::Result HoldingHistory::SynchronizeHolding(const HoldingKey& h, const QString& fromKey) {
    Result result;
    const TableDef& t = history();
    // part chooses between replaying from fromKey on and replaying the whole holding. Only the
    // whole-holding path hands out new history numbers.
    const bool part = !fromKey.isEmpty();
    const std::vector<InvestTransaction> trans = InvestTransactStore::ofHolding(m_db, m_user, h, fromKey);

    const QString holding = QStringLiteral("%1 = ? AND %2 = ? AND %3 = ? AND %4 = ?")
                                .arg(t.quoted(H::VHUSER), t.quoted(H::VHNAME),
                                     t.quoted(H::VHCOMPANY), t.quoted(H::VHACCOUNT));
    const QVariantList holdingParams{m_user, h.name, h.company, h.account};
    const QString dateKey = t.quoted(H::VHYRMNTHDY);
    QStringList select{t.quoted(H::ID)};
    for (const QString& c : valueColumns()) select << t.quoted(c);
    // Reads the stored rows of the holding, only those on or after fromKey in part mode, price
    // points included. The ID comes first so each row can be updated or deleted by it.
    Statement st = m_db.prepare(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3%4")
                                    .arg(select.join(QStringLiteral(", ")), t.name(), holding,
                                         part ? QStringLiteral(" AND %1 >= ?").arg(dateKey) : QString()));
    QVariantList params = holdingParams;
    if (part) params << fromKey;
    st.bindAll(params);
    std::vector<Row> stored;
    while (st.step()) stored.push_back(readRow(st));

    // Where the part starts: the quantity and cost after the holding's last transaction before it.
    double q = 0, cost = 0;
    if (part) {
        // Price-point rows are skipped here, as their amount is a value at a price, not the
        // holding's cost. With no earlier row the part starts from 0 shares and 0 cost.
        Statement before = m_db.prepare(QStringLiteral("SELECT %1, %2 FROM \"%3\" WHERE %4 AND %5 < ? AND %6 <> ? "
                                                       "ORDER BY %5 DESC, %7 DESC LIMIT 1")
                                            .arg(t.quoted(H::VHPQTY), t.quoted(H::VHAMOUNT),
                                                 t.name(), holding, dateKey, t.quoted(H::VHTRANTYPE),
                                                 t.quoted(H::VHTRAN)));
        QVariantList p = holdingParams;
        p << fromKey << kChartReason;
        before.bindAll(p);
        if (before.step()) {
            q = before.real(0);
            cost = before.real(1);
        }
    }

    // Each transaction claims the row that carries its history number; a number claimed twice, or a row
    // of another reason's price point, gives the second transaction a new row.
    QHash<QString, int> byNumber;
    // Price points are never claimed by a transaction. When two stored rows share a number,
    // QHash::insert keeps the later index, so the earlier row stays unclaimed and is deleted as an
    // orphan.
    for (int i = 0; i < int(stored.size()); ++i)
        if (!stored[size_t(i)].chart()) byNumber.insert(stored[size_t(i)].tran, i);
    std::vector<bool> claimed(stored.size(), false);

    struct Event {
        Row row;
        int storedIndex = -1;         // -1: a new row
        const InvestTransaction* tx = nullptr;  // null for a price point
    };
    std::vector<Event> events;
    std::vector<std::pair<qint64, QString>> newLinks;  // transaction id -> its new history number
    for (const InvestTransaction& tx : trans) {
        Event e;
        // tx points into trans, which isn't changed after this, so the pointer stays valid through
        // the play and write loops.
        e.tx = &tx;
        const auto it = byNumber.constFind(tx.histTran);
        if (!tx.histTran.isEmpty() && it != byNumber.constEnd() && !claimed[size_t(*it)]) {
            e.storedIndex = *it;
            claimed[size_t(*it)] = true;
            e.row = stored[size_t(*it)];
        } else if (part) {
            // The recursive call has no fromKey, so it can't take this branch again.
            return SynchronizeHolding(h);  // its row may lie before the part: the whole holding is played
        } else {
            e.row.tran = m_numbers.next();
            newLinks.emplace_back(tx.id, e.row.tran);
        }
        Row& r = e.row;
        r.user = m_user;
        r.bookId = tx.bookId;
        r.company = h.company;
        r.account = h.account;
        r.type = tx.type;
        r.name = h.name;
        r.desc = tx.desc;
        r.dateKey = tx.dateKey;
        r.date = tx.date.isValid() ? toStoredDateTime(tx.date) : QString();
        r.price = tx.price;
        r.signedPrice = tx.signedPrice;
        r.fraction = tx.fraction;
        r.reason = tx.reason;
        r.rate = tx.rate;
        r.prslTran = tx.tran;
        r.select = QStringLiteral(" ");
        r.symbol = tx.symbol;
        events.push_back(std::move(e));
    }
    std::vector<qint64> orphans;
    // Price points join the events with their stored row as it is; unclaimed transaction rows are
    // collected for deletion.
    for (int i = 0; i < int(stored.size()); ++i) {
        if (stored[size_t(i)].chart())
            events.push_back({stored[size_t(i)], i, nullptr});
        else if (!claimed[size_t(i)])
            orphans.push_back(stored[size_t(i)].id);
    }
    // Date order; one day's events in the order their history numbers were given.
    std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
        if (a.row.dateKey != b.row.dateKey) return a.row.dateKey < b.row.dateKey;
        // tran is compared as text, so one day's order follows the stored number strings.
        return a.row.tran < b.row.tran;
    });

    for (Event& e : events) {
        Row& r = e.row;
        if (e.tx) {
            // A refusal returns before any statement below runs, so the stored rows are left as
            // they were.
            if (!play(q, cost, *e.tx, broughtIn(*e.tx, kTransferDepth))) {
                result.refusal = oversold(h, *e.tx, q);
                return result;
            }
            r.quantity = q;
            r.amount = cost;
        } else {
            r.quantity = q;
            // A price point's value: e.g. 60 shares at a signed price of -12.50 give 60 * 12.50 =
            // 750.00.
            r.amount = q * std::abs(r.signedPrice);
        }
        r.mark = QString();
    }
    // Marks are cleared on every event and set on the last, so in part mode the rows before
    // fromKey still need their old mark removed below.
    if (!events.empty()) events.back().row.mark = QStringLiteral("*");
    result.quantity = q;
    // When the last event is a price point, the result's amount is that value, not the cost.
    result.amount = events.empty() ? 0 : events.back().row.amount;
    // Numbers are given only once the holding is known to play: a refusal leaves them unused.

    const QString now = toStoredDateTime(QDateTime::currentDateTime());
    QStringList sets, cols, marks;
    for (const QString& c : valueColumns()) {
        sets << t.quoted(c) + QStringLiteral(" = ?");
        cols << t.quoted(c);
        marks << QStringLiteral("?");
    }
    Statement update = m_db.prepare(QStringLiteral("UPDATE \"%1\" SET %2, %3 = ? WHERE %4 = ?")
                                        .arg(t.name(), sets.join(QStringLiteral(", ")),
                                             t.quoted(H::LastUpdated), t.quoted(H::ID)));
    Statement insert = m_db.prepare(QStringLiteral("INSERT INTO \"%1\" (%2, %3, %4) VALUES (%5, ?, ?)")
                                        .arg(t.name(), cols.join(QStringLiteral(", ")),
                                             t.quoted(H::DateCreated),
                                             t.quoted(H::LastUpdated), marks.join(QStringLiteral(", "))));
    for (const Event& e : events) {
        if (e.storedIndex >= 0) {
            // Unchanged rows are skipped. The comparison covers every value column, mark included,
            // but not the id.
            if (e.row == stored[size_t(e.storedIndex)]) continue;
            QVariantList params = e.row.values();
            params << now << e.row.id;
            update.reset();
            update.bindAll(params);
            update.exec();
        } else {
            QVariantList params = e.row.values();
            params << now << now;
            insert.reset();
            insert.bindAll(params);
            insert.exec();
        }
        // rowsWritten counts each update, insert and delete, plus the mark changes in part mode.
        ++result.rowsWritten;
    }
    for (qint64 id : orphans) {
        m_db.run(QStringLiteral("DELETE FROM \"%1\" WHERE %2 = ?").arg(t.name(), t.quoted(H::ID)), {id});
        ++result.rowsWritten;
    }
    if (part) {
        // The rows before the part keep their values; the mark is on the part's last row, or, when the part
        // is left empty, on the last row before it.
        const QString mark = t.quoted(H::VHQRYMARK);
        QVariantList p = holdingParams;
        p << fromKey;
        if (!events.empty()) {
            // Clears any older mark before the part, since the new mark sits on the part's last
            // event.
            result.rowsWritten += m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 = '' WHERE %3 AND %4 < ? AND %2 = '*'")
                                               .arg(t.name(), mark, holding, dateKey),
                                           p);
        } else {
            // The latest row before the part, price point or not, becomes the holding's last row
            // and gives the result.
            Statement last = m_db.prepare(QStringLiteral("SELECT %1, %2, %3, %4 FROM \"%5\" WHERE %6 AND %7 < ? "
                                                         "ORDER BY %7 DESC, %8 DESC LIMIT 1")
                                              .arg(t.quoted(H::ID), t.quoted(H::VHPQTY),
                                                   t.quoted(H::VHAMOUNT), mark, t.name(), holding, dateKey,
                                                   t.quoted(H::VHTRAN)));
            last.bindAll(p);
            if (last.step()) {
                result.quantity = last.real(1);
                result.amount = last.real(2);
                if (last.text(3) != QLatin1String("*")) {
                    m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 = '*', %3 = ? WHERE %4 = ?")
                                 .arg(t.name(), mark, t.quoted(H::LastUpdated), t.quoted(H::ID)),
                             {now, last.int64(0)});
                    ++result.rowsWritten;
                }
            }
        }
    }
    const TableDef& tr = Schema::table(T::kTable);
    // Only the whole-holding path fills newLinks. Each new number is written into its transaction
    // so the next rebuild finds the row by it.
    for (const auto& [id, number] : newLinks)
        m_db.run(QStringLiteral("UPDATE \"%1\" SET %2 = ? WHERE %3 = ?")
                     .arg(tr.name(), tr.quoted(T::VRHISTTRAN), tr.quoted(T::ID)),
                 {number, id});
    return result;
}

}  // namespace tb
