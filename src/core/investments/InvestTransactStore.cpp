/*
 * Maps InvestTransaction structs to rows of the InvestTransact table through prepared SQL. One
 * fixed column list drives the SELECT list, the row reader, the INSERT and the UPDATE, so all four
 * stay in step. Queries fetch one row by ID, one by user and transaction number, a holding's rows
 * in date order, and the opposite side of a transfer. Each query rebuilds its SQL text on every
 * call.
 */
#include "core/investments/InvestTransactStore.h"

#include "core/investments/InvestReason.h"

#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <QStringList>

namespace tb {

namespace T = col::InvestTransact;

namespace {

// The columns in the order the row struct is read and written (ID apart).
const QStringList& columns() {
    // This order must match read() and values() position for position: a column added here must be
    // added to both, or every later field shifts.
    static const QStringList cols{
        T::VRUSER, T::VRBOOKID, T::VRCOMPANY, T::VRACCOUNT, T::VRTRAN, T::VRTYPE, T::VRNAME, T::VRDESC, T::VRYRMNTHDY,
        T::VRPRDATE, T::VRPQTY, T::VRPRICE, T::VRAMOUNT, T::VRCLCPRICE, T::VRFRACTION, T::VRTRANTYPE, T::VRRATE,
        T::VRCOMMSION, T::VRHISTTRAN, T::VRSYMBOL, T::VRSYMBORG, T::DateCreated, T::LastUpdated};
    return cols;
}

const TableDef& table() { return Schema::table(T::kTable); }

// ID is put first, so read() takes it at index 0 and the listed columns from index 1 on.
QString selectList() {
    QStringList q{table().quoted(T::ID)};
    for (const QString& c : columns()) q << table().quoted(c);
    return q.join(QStringLiteral(", "));
}

// Reads by position, advancing i once per column. The stored date text is converted back into a
// QDateTime.
InvestTransaction read(const Statement& st) {
    InvestTransaction t;
    int i = 0;
    t.id = st.int64(i++);
    t.user = st.text(i++);
    t.bookId = st.text(i++);
    t.company = st.text(i++);
    t.account = st.text(i++);
    t.tran = st.text(i++);
    t.type = st.text(i++);
    t.name = st.text(i++);
    t.desc = st.text(i++);
    t.dateKey = st.text(i++);
    t.date = fromStoredDateTime(st.text(i++));
    t.quantity = st.real(i++);
    t.price = st.real(i++);
    t.amount = st.real(i++);
    t.signedPrice = st.real(i++);
    t.fraction = st.text(i++);
    t.reason = st.text(i++);
    t.rate = st.real(i++);
    t.commission = st.real(i++);
    t.histTran = st.text(i++);
    t.symbol = st.text(i++);
    t.symbolOrg = st.text(i++);
    t.created = st.text(i++);
    t.lastUpdated = st.text(i++);
    return t;
}

// An invalid date is written as NULL rather than as converted text. The list has 23 values, one
// per entry in columns().
QVariantList values(const InvestTransaction& t) {
    return {t.user,  t.bookId,      t.company,  t.account,    t.tran,       t.type,     t.name,     t.desc,
            t.dateKey, t.date.isValid() ? QVariant(toStoredDateTime(t.date)) : QVariant(), t.quantity, t.price,
            t.amount, t.signedPrice, t.fraction, t.reason,     t.rate,       t.commission, t.histTran, t.symbol,
            t.symbolOrg, t.created,  t.lastUpdated};
}

// Steps until the statement has no more rows; a query with no match gives an empty vector.
std::vector<InvestTransaction> readAll(Statement& st) {
    std::vector<InvestTransaction> out;
    while (st.step()) out.push_back(read(st));
    return out;
}

}  // namespace

std::optional<InvestTransaction> InvestTransactStore::load(Database& db, qint64 id) {
    Statement st = db.prepare(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ?")
                                  .arg(selectList(), table().name(), table().quoted(T::ID)));
    st.bind(1, id);
    // No row with that ID gives nullopt.
    if (!st.step()) return std::nullopt;
    return read(st);
}

std::optional<InvestTransaction> InvestTransactStore::byNumber(Database& db, const QString& user, const QString& tran) {
    // LIMIT 1 means that if several rows share a number, only the first the database returns is
    // read.
    Statement st = db.prepare(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ? AND %4 = ? LIMIT 1")
                                  .arg(selectList(), table().name(), table().quoted(T::VRUSER),
                                       table().quoted(T::VRTRAN)));
    st.bind(1, user);
    st.bind(2, tran);
    if (!st.step()) return std::nullopt;
    return read(st);
}

std::vector<InvestTransaction> InvestTransactStore::ofHolding(Database& db, const QString& user, const HoldingKey& h,
                                                             const QString& fromKey) {
    const TableDef& t = table();
    // An empty fromKey adds no date bound. Otherwise the "yyyyMMdd" keys are compared as text,
    // which orders them the same way as the dates.
    const QString from = fromKey.isEmpty() ? QString() : QStringLiteral(" AND %1 >= ?").arg(t.quoted(T::VRYRMNTHDY));
    // The first arg() fills %1 to %9 and leaves %10, which the second arg() fills with the
    // optional date clause. Rows sort by date key, then number, then ID.
    Statement st = db.prepare(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ? AND %4 = ? AND %5 = ? AND %6 = ?%10 "
                                             "ORDER BY %7, %8, %9")
                                  .arg(selectList(), t.name(), t.quoted(T::VRUSER),
                                       t.quoted(T::VRNAME), t.quoted(T::VRCOMPANY),
                                       t.quoted(T::VRACCOUNT), t.quoted(T::VRYRMNTHDY),
                                       t.quoted(T::VRTRAN), t.quoted(T::ID))
                                  .arg(from));
    // Bound in placeholder order, with the date key last only when its clause was added.
    QVariantList params{user, h.name, h.company, h.account};
    if (!fromKey.isEmpty()) params << fromKey;
    st.bindAll(params);
    return readAll(st);
}

std::vector<InvestTransaction> InvestTransactStore::transferPartners(Database& db, const InvestTransaction& t) {
    const auto reason = investReasonFrom(t.reason);
    // An unrecognised reason, or any reason other than the two transfers, returns empty without
    // querying.
    if (!reason || (*reason != InvestReason::TransferFrom && *reason != InvestReason::TransferTo)) return {};
    const InvestReason other =
        *reason == InvestReason::TransferFrom ? InvestReason::TransferTo : InvestReason::TransferFrom;
    const TableDef& d = table();
    // Quantities match within 1e-6, so float rounding does not hide a partner. Requiring a
    // different account keeps the row itself out.
    Statement st = db.prepare(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ? AND %4 = ? AND %5 = ? AND %6 = ? "
                                             "AND %7 <> ? AND abs(%8 - ?) < 1e-6 ORDER BY %9, %10")
                                  .arg(selectList(), d.name(), d.quoted(T::VRUSER), d.quoted(T::VRNAME),
                                       d.quoted(T::VRYRMNTHDY), d.quoted(T::VRTRANTYPE), d.quoted(T::VRACCOUNT),
                                       d.quoted(T::VRPQTY), d.quoted(T::VRTRAN))
                                  .arg(d.quoted(T::ID)));
    st.bindAll({t.user, t.name, t.dateKey, investReasonText(other), t.account, t.quantity});
    return readAll(st);
}

// ID is left out of the insert so the database assigns it; the new row number is then copied back
// into t.id.
void InvestTransactStore::insert(Database& db, InvestTransaction& t) {
    QStringList cols, marks;
    for (const QString& c : columns()) {
        cols << table().quoted(c);
        marks << QStringLiteral("?");
    }
    db.run(QStringLiteral("INSERT INTO \"%1\" (%2) VALUES (%3)")
               .arg(table().name(), cols.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
           values(t));
    t.id = db.lastInsertRowId();
}

void InvestTransactStore::update(Database& db, const InvestTransaction& t) {
    QStringList sets;
    // Every listed column is rewritten, not only the changed ones.
    for (const QString& c : columns()) sets << table().quoted(c) + QStringLiteral(" = ?");
    QVariantList params = values(t);
    // The ID is appended last to fill the WHERE placeholder.
    params << t.id;
    db.run(QStringLiteral("UPDATE \"%1\" SET %2 WHERE %3 = ?")
               .arg(table().name(), sets.join(QStringLiteral(", ")), table().quoted(T::ID)),
           params);
}

// Deletes by row number alone, whatever the row's user.
void InvestTransactStore::remove(Database& db, qint64 id) {
    db.run(QStringLiteral("DELETE FROM \"%1\" WHERE %2 = ?").arg(table().name(), table().quoted(T::ID)),
           {id});
}

}  // namespace tb
