/*
 * Shared helpers for the income and expense inquiries (a connection opened on first use, cents
 * shown as money, rounded percentage shares) and the quick month inquiry. QuickMonth::compute
 * checks the year and month and runs one statement over both tables. It keeps the month's sums and
 * the running sums from January in m_figures only when the read succeeds, so a refusal leaves the
 * earlier figures in place.
 */
#include "core/inquiries/IncExpInquiries.h"

#include "core/reports/MonthReport.h"
#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <algorithm>
#include <numeric>

namespace tb {

namespace I = col::Income;
namespace E = col::Expenses;
using namespace reportsql;

Database* InquiryConnection::get() {
    // When connecting fails m_db stays empty, so each later call tries again and callers get null
    // until one succeeds.
    if (!m_db) m_db = connectUserDatabase(m_state);
    return m_db ? &*m_db : nullptr;
}

const QString& InquiryConnection::user() const { return m_state.USER_ID; }

QString inquiryGeneral(qint64 cents) { return reportGeneral(double(cents) / 100.0); }

QString inquiryGrouped(qint64 cents) {
    const QString text = formatPicture(double(cents) / 100.0, QStringLiteral("#,###,###,###.##"));
    return text.isEmpty() ? QStringLiteral("0") : text;
}

QString inquiryReadFailure(const QString& what, const QString& why) {
    return QStringLiteral("Could not read the %1: %2").arg(what, why);
}

std::vector<qint64> inquiryShares(const std::vector<qint64>& cents) {
    const qint64 whole = std::accumulate(cents.begin(), cents.end(), qint64(0));
    // An empty list, or cents adding up to zero or less, gives no shares.
    if (whole <= 0) return {};
    // Each share in hundredths of a percent, rounded down; the hundredths still missing go to the groups
    // whose shares lost the most to the rounding, so that the shares shown add up to 100.00 exactly.
    std::vector<qint64> out(cents.size());
    std::vector<std::pair<qint64, size_t>> remainders;
    qint64 given = 0;
    for (size_t i = 0; i < cents.size(); ++i) {
        // The 128-bit product keeps cents times 10000 from overflowing. q and r are then moved to
        // floor division, so a negative amount rounds down like the rest.
        const __int128 scaled = __int128(cents[i]) * 10000;
        __int128 q = scaled / whole, r = scaled % whole;
        if (r < 0) {
            q -= 1;
            r += whole;
        }
        out[i] = qint64(q);
        given += out[i];
        remainders.emplace_back(qint64(r), i);
    }
    std::stable_sort(remainders.begin(), remainders.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    // Example: cents {1, 1, 1} give 3333 each with remainder 1, a total of 9999. The stable sort
    // keeps ties in input order, so the first group gets the missing hundredth: 3334, 3333, 3333.
    for (size_t k = 0; given < 10000 && k < remainders.size(); ++k, ++given) out[remainders[k].second] += 1;
    return out;
}

QString QuickMonth::monthHeading(int month) { return reportMonthNames().value(month - 1); }

QString QuickMonth::yearHeading(int month) { return QStringLiteral("January To ") + monthHeading(month); }

Outcome QuickMonth::compute(const QString& yearText, int month, bool withExcludedIncome, bool withExcludedExpenses) {
    const std::optional<int> year = fourDigitYear(yearText);
    if (!year) return Outcome::refused(kReportYear, QStringLiteral("Year"));
    if (month < 1 || month > 12) return Outcome::refused(kReportMonthOrder, QStringLiteral("Month"));
    Database* db = m_db.get();
    // A missing connection gives an outcome on Channel::None rather than a refusal naming a field.
    if (!db) return Outcome{false, {}, Outcome::Channel::None, {}};

    const QString first = MonthReport::monthKey(*year, 1), last = MonthReport::monthKey(*year, month);
    // Both sides in one statement: the month's sum and the year's to it, each over the user's date-key index.
    const auto side = [](int tag, const QString& table, const QString& user, const QString& key, const QString& amount,
                         const QString& excluded) {
        const TableDef& t = Schema::table(table);
        // Bound per side: the chosen month's key for the CASE, then the user, the January and
        // chosen-month keys, and a flag that, when true, keeps rows marked excluded. The bindAll
        // below lists them income side first, so changing either side's SQL means reordering it.
        return QStringLiteral("SELECT %1, SUM(CASE WHEN %2 = ? THEN %3 END), SUM(%3) FROM %4 WHERE %5 = ? AND %2 >= ? AND %2 <= ? "
                              "AND (? OR NOT (%6))")
            .arg(QString::number(tag), c(t, key), cents(t, amount), tableSql(t), c(t, user), isSet(t, excluded));
    };
    Figures f;
    try {
        Statement st = db->prepare(side(0, I::kTable, I::INUSER, I::INCKYRMNTH, I::INNETAMT, I::INEXCLTOTL) +
                                   QStringLiteral(" UNION ALL ") +
                                   side(1, E::kTable, E::EXUSER, E::EXYRMNTH, E::EXAMOUNT, E::EXTOTLFLG));
        const QString& user = m_db.user();
        st.bindAll({last, user, first, last, withExcludedIncome, last, user, first, last, withExcludedExpenses});
        while (st.step()) {
            // The tag column tells the two UNION ALL rows apart: 0 is income, 1 is expenses.
            const bool income = st.int64(0) == 0;
            (income ? f.monthIncome : f.monthExpense) = st.int64(1);
            (income ? f.yearIncome : f.yearExpense) = st.int64(2);
        }
    } catch (const DbError& e) {
        return Outcome::refusedOnStatus(inquiryReadFailure(QStringLiteral("income and expenses"), e.message()));
    }
    m_figures = f;
    return Outcome::done();
}

}  // namespace tb
