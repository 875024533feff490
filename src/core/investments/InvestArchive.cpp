/*
 * Moves the rows, up to a month's end, of holdings that were sold out by then from the investment
 * transaction and history tables into their archive tables, then rebuilds what depends on them.
 * limitKey turns a year and month into the cut-off key, soldOut picks the holdings, and plan
 * counts what would move. archive moves the rows inside one transaction, checks each move by row
 * count and amount sum, then replays the remaining history and recalculates summaries and account
 * balances.
 */
#include "core/investments/InvestArchive.h"

#include "core/investments/HistoryNumbers.h"
#include "core/investments/HoldingHistory.h"
#include "core/investments/InvestReason.h"
#include "core/investments/InvestSummaryUpkeep.h"
#include "core/shell/Money.h"
#include "storage/Columns.h"
#include "storage/Database.h"
#include "storage/Schema.h"
#include "storage/Statement.h"
#include "storage/Transaction.h"

#include <QRegularExpression>
#include <QStringList>

#include <set>

namespace tb {

namespace T = col::InvestTransact;
namespace H = col::InvestHistory;

namespace {

// The columns a working table and its archive share, by name (the row number apart).
QStringList sharedColumns(const TableDef& from, const TableDef& to) {
    QStringList shared;
    // Columns are matched by name, so a column only the working table has is left out. The first
    // column, the row number, is never copied.
    for (const ColumnDef& c : from.columns())
        if (c.name != from.columns().front().name && to.indexOf(c.name) >= 0) shared << from.quoted(c.name);
    return shared;
}

// A row count and an amount total, compared before and after a move to show that nothing was lost
// or added.
struct Moved {
    qint64 rows = 0;
    double amount = 0;
};

// How many rows of one holding up to the limit a table holds, and their amounts' sum.
Moved measure(Database& db, const TableDef& t, const QString& user, const QString& company, const QString& account,
              const QString& name, const QString& limit, bool transactions) {
    // The two tables name the same roles with different prefixes. The flag picks the set, and it
    // must agree with t, or the query names columns that t does not have.
    const QString amount = transactions ? T::VRAMOUNT : H::VHAMOUNT;
    const QString u = transactions ? T::VRUSER : H::VHUSER, c = transactions ? T::VRCOMPANY : H::VHCOMPANY,
                  a = transactions ? T::VRACCOUNT : H::VHACCOUNT, n = transactions ? T::VRNAME : H::VHNAME,
                  d = transactions ? T::VRYRMNTHDY : H::VHYRMNTHDY;
    Statement st = db.prepare(QStringLiteral("SELECT count(*), TOTAL(%1) FROM \"%2\" WHERE %3 = ? AND %4 = ? AND %5 = ? "
                                             "AND %6 = ? AND %7 <= ?")
                                  .arg(t.quoted(amount), t.name(), t.quoted(u), t.quoted(c), t.quoted(a), t.quoted(n),
                                       t.quoted(d)));
    st.bindAll({user, company, account, name, limit});
    // An aggregate query yields one row even when nothing matches. count is then 0 and TOTAL gives
    // 0.0 rather than NULL, so an empty holding measures as zeros.
    st.step();
    return {st.int64(0), st.real(1)};
}

}  // namespace

InvestArchive::InvestArchive(Database& db, QString user) : m_db(db), m_user(std::move(user)) {}

// On a bad year or month, refusal (when given) receives the reason and nothing is returned. The
// year is checked first, so when both are bad only the year is reported.
std::optional<QString> InvestArchive::limitKey(const QString& yearText, int month, QString* refusal) {
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    const QString year = yearText.trimmed();
    QString why;
    if (!fourDigits.match(year).hasMatch()) why = kArchiveYear;
    else if (month < 1 || month > 12) why = kArchiveMonth;
    if (!why.isEmpty()) {
        if (refusal) *refusal = why;
        return std::nullopt;
    }
    // Day 31 is no lower than any real day of the month, so the key works as an inclusive
    // month-end bound for the <= comparisons. For example, year " 2023 " and month 4 give
    // "20230431".
    return year + QStringLiteral("%1").arg(month, 2, 10, QLatin1Char('0')) + QStringLiteral("31");
}

std::vector<InvestArchive::Holding> InvestArchive::soldOut(const QString& limit) {
    const TableDef& t = Schema::table(T::kTable);
    const TableDef& h = Schema::table(H::kTable);
    // The holdings with a sale or transfer out by the limit ...
    Statement sales = m_db.prepare(QStringLiteral("SELECT DISTINCT %1, %2, %3 FROM \"%4\" WHERE %5 = ? AND %6 <= ? "
                                                  "AND %7 IN (?, ?)")
                                       .arg(t.quoted(T::VRCOMPANY), t.quoted(T::VRACCOUNT), t.quoted(T::VRNAME), t.name(),
                                            t.quoted(T::VRUSER), t.quoted(T::VRYRMNTHDY), t.quoted(T::VRTRANTYPE)));
    // Only sales and transfers out make a holding a candidate. DISTINCT keeps one entry per
    // company, account and name, however many such rows there are.
    sales.bindAll({m_user, limit, investReasonText(InvestReason::Sell), investReasonText(InvestReason::TransferFrom)});
    std::vector<Holding> candidates;
    while (sales.step()) candidates.push_back({sales.text(0), sales.text(1), sales.text(2)});
    // ... that held one share or less after their last transaction up to it.
    Statement held = m_db.prepare(QStringLiteral("SELECT %1 FROM \"%2\" WHERE %3 = ? AND %4 = ? AND %5 = ? AND %6 = ? "
                                                 "AND %7 <= ? AND %8 <> ? ORDER BY %7 DESC, %9 DESC LIMIT 1")
                                      .arg(h.quoted(H::VHPQTY), h.name(), h.quoted(H::VHUSER), h.quoted(H::VHCOMPANY),
                                           h.quoted(H::VHACCOUNT), h.quoted(H::VHNAME), h.quoted(H::VHYRMNTHDY),
                                           h.quoted(H::VHTRANTYPE), h.quoted(H::VHTRAN)));
    // All candidates are read first. Each is then checked with the one reused statement, which is
    // reset before every rebind.
    std::vector<Holding> out;
    for (const Holding& c : candidates) {
        held.reset();
        // Rows of kChartReason are skipped, so the quantity read is the one after the last real
        // transaction on or before the limit, latest by date and then by VHTRAN.
        held.bindAll({m_user, c.company, c.account, c.name, limit, kChartReason});
        // A holding with no such history row is left out. Otherwise 0.4 shares left qualifies and
        // 1.5 does not; the epsilon keeps a value a hair above 1 counted as 1.
        if (held.step() && held.real(0) <= 1.0 + HoldingHistory::kQuantityEpsilon) out.push_back(c);
    }
    return out;
}

// This only counts and never writes. It uses the same selection and limit as archive, so it
// matches what archive would move if the tables do not change in between.
ArchivePlan InvestArchive::plan(const QString& limit) {
    ArchivePlan p;
    const TableDef& t = Schema::table(T::kTable);
    const TableDef& h = Schema::table(H::kTable);
    for (const Holding& s : soldOut(limit)) {
        ++p.holdings;
        p.transactions += int(measure(m_db, t, m_user, s.company, s.account, s.name, limit, true).rows);
        p.historyRows += int(measure(m_db, h, m_user, s.company, s.account, s.name, limit, false).rows);
    }
    return p;
}

// step, when given, receives the holdings done and the total after each holding, and stops the run
// by returning false. moved is filled only on success.
Outcome InvestArchive::archive(const QString& limit, ArchivePlan* moved, const std::function<bool(int, int)>& step) {
    const TableDef& t = Schema::table(T::kTable);
    const TableDef& h = Schema::table(H::kTable);
    const TableDef& ta = Schema::table(col::InvestTranArch::kTable);
    const TableDef& ha = Schema::table(col::InvestHistArch::kTable);
    const QStringList tCols = sharedColumns(t, ta), hCols = sharedColumns(h, ha);
    // Everything from here to commit is one transaction, and every refusal below returns before
    // commit().
    Transaction tx(m_db);
    ArchivePlan done;
    std::set<QString> accounts;
    QStringList names;
    // The holdings are selected once and reused for the moves, the progress total and the replay,
    // so all three see the same set.
    const std::vector<Holding> archivedHoldings = soldOut(limit);
    for (const Holding& s : archivedHoldings) {
        const QVariantList key{m_user, s.company, s.account, s.name, limit};
        const struct {
            const TableDef& from;
            const TableDef& to;
            const QStringList& cols;
            bool transactions;
        } moves[] = {{t, ta, tCols, true}, {h, ha, hCols, false}};
        for (const auto& m : moves) {
            const Moved before = measure(m_db, m.from, m_user, s.company, s.account, s.name, limit, m.transactions);
            // Both sides are measured before the move, because the archive may already hold rows
            // of this holding up to the limit.
            const Moved archivedBefore = measure(m_db, m.to, m_user, s.company, s.account, s.name, limit, m.transactions);
            const QString u = m.transactions ? T::VRUSER : H::VHUSER, c = m.transactions ? T::VRCOMPANY : H::VHCOMPANY,
                          a = m.transactions ? T::VRACCOUNT : H::VHACCOUNT, n = m.transactions ? T::VRNAME : H::VHNAME,
                          d = m.transactions ? T::VRYRMNTHDY : H::VHYRMNTHDY;
            const QString where = QStringLiteral("%1 = ? AND %2 = ? AND %3 = ? AND %4 = ? AND %5 <= ?")
                                      .arg(m.from.quoted(u), m.from.quoted(c), m.from.quoted(a), m.from.quoted(n),
                                           m.from.quoted(d));
            const QString cols = m.cols.join(QStringLiteral(", "));
            // The rows are copied first and then deleted with the same key and WHERE clause, so
            // the rows removed are the ones that were copied.
            m_db.run(QStringLiteral("INSERT INTO \"%1\" (%2) SELECT %2 FROM \"%3\" WHERE %4")
                         .arg(m.to.name(), cols, m.from.name(), where),
                     key);
            m_db.run(QStringLiteral("DELETE FROM \"%1\" WHERE %2").arg(m.from.name(), where), key);
            // What left the working table is what the archive gained, row for row and to the cent.
            const Moved after = measure(m_db, m.from, m_user, s.company, s.account, s.name, limit, m.transactions);
            const Moved archivedAfter = measure(m_db, m.to, m_user, s.company, s.account, s.name, limit, m.transactions);
            // For example, 5 working rows summing 120.50 with 2 already archived must end as 0
            // working rows and 7 archived, with the archive sum up by 120.50 to the cent.
            if (after.rows != 0 || archivedAfter.rows - archivedBefore.rows != before.rows ||
                !moneyEqual(archivedAfter.amount - archivedBefore.amount, before.amount))
                return Outcome::refused(QStringLiteral("The archive of ") + s.name +
                                        QStringLiteral(" did not add up: nothing was archived."));
            (m.transactions ? done.transactions : done.historyRows) += int(before.rows);
        }
        ++done.holdings;
        // Stopping is a refusal, so the moves of the holdings already handled stay uncommitted as
        // well.
        if (step && !step(done.holdings, int(archivedHoldings.size()))) return Outcome::refused(kArchiveStopped);
        accounts.insert(s.account);
        // names keeps the order in which names were first seen, without duplicates. accounts is a
        // set because several holdings can share an account.
        if (!names.contains(s.name)) names << s.name;
    }
    // What is left of a holding (its rows after the limit) is played again without what was archived, and
    // then makes the summary rows and the balances.
    HistoryNumbers numbers(m_db, m_user);
    HoldingHistory history(m_db, m_user, numbers);
    for (const Holding& s : archivedHoldings) {
        const HoldingHistory::Result r = history.SynchronizeHolding({s.company, s.account, s.name});
        if (!r.refusal.isEmpty()) return Outcome::refused(r.refusal);
    }
    InvestSummaryUpkeep upkeep(m_db, m_user);
    // Summary rows are refreshed once per security name, and balances once per account.
    upkeep.refreshNames(names);
    for (const QString& account : accounts) upkeep.recalculateAccount(account);
    tx.commit();
    // moved is written only after the commit, with the counts actually moved.
    if (moved) *moved = done;
    return Outcome::done();
}

}  // namespace tb
