/*
 * The balance sheet inquiry. display() connects once, recalculates every investment account of the
 * user in one transaction, then reads the open bank accounts and all investment accounts into grid
 * rows along with their totals in cents. Each list is read on its own: a list that fails is
 * cleared, its total left unknown and its error added to the status line, and any such error
 * refuses printing. produce() streams the printed report from the lists as held: the investment
 * rows and their subtotal, the bank rows and their subtotal, then the grand total.
 */
#include "core/inquiries/BalanceSheet.h"

#include "core/banking/BankCodes.h"
#include "core/investments/InvestAccountRecalc.h"
#include "core/reports/MonthReport.h"
#include "core/shell/AppState.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/StorageRefusal.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"
#include "storage/Transaction.h"

#include <QStringList>

namespace tb {

namespace B = col::BankAccounts;
namespace V = col::InvestAccounts;

namespace {

const TableDef& banks() { return Schema::table(B::kTable); }
const TableDef& invests() { return Schema::table(V::kTable); }
// The table name in double quotes, as SQL quotes an identifier.
QString tableName(const TableDef& t) { return QLatin1Char('"') + t.name() + QLatin1Char('"'); }

// The rows of `table` that `where` chooses (bound to `params`), in `order`, with the grid's columns.
void readRows(Database& db, const TableDef& table, const QString& where, const QVariantList& params,
              const QString& order, GridRows& into) {
    // The grid's columns are selected in grid order, so value i of a result row belongs to
    // into.columns[i]. Rows are appended; callers clear `into` first. `where` and `order` are
    // pasted in as SQL text, while values go only through `params`.
    QStringList columns;
    for (const GridColumn& c : into.columns) columns << table.quoted(c.column);
    Statement st = db.prepare(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                                  .arg(columns.join(QStringLiteral(", ")), tableName(table), where, order));
    st.bindAll(params);
    while (st.step()) {
        std::vector<QVariant> row;
        row.reserve(columns.size());
        for (int i = 0; i < int(columns.size()); ++i) row.push_back(st.value(i));
        into.rows.push_back(std::move(row));
    }
}

// Where a table column's values are in the rows of a list.
int positionOf(const GridRows& rows, const QString& column) {
    // A linear search; -1 when the list does not hold the column.
    for (int i = 0; i < int(rows.columns.size()); ++i)
        if (rows.columns[size_t(i)].column == column) return i;
    return -1;
}

// One listed row's values by table column, as the printed report reads them.
class RowReader {
public:
    // Only references are kept: a reader is valid while both the list and the row live.
    RowReader(const GridRows& rows, const std::vector<QVariant>& row) : m_rows(rows), m_row(row) {}
    QVariant value(const QString& column) const {
        const int at = positionOf(m_rows, column);
        // A column the list does not hold reads as a null value, so text() gives an empty string
        // and dollars() nothing.
        return at < 0 ? QVariant() : m_row[size_t(at)];
    }
    QString text(const QString& column) const { return value(column).toString(); }
    // "$###,###,##0.00", nothing for an empty value.
    QString dollars(const QString& column) const {
        const QVariant v = value(column);
        return v.isNull() ? QString() : reportDollars(v.toDouble());
    }
    // The stored date and time as the user reads them, to the minute so that it fits before the next
    // column; nothing for none. Read as a calendar day and a time of day: that asks nothing of the time
    // zone, which a local date-time would look up again for every line.
    QString dateTime(const QString& column) const {
        // The fast path takes the first ten characters as an ISO date and the eight from the
        // twelfth as the time; if either does not parse, the whole value goes through
        // fromStoredDateTime, and nothing parsable there gives an empty string. The short time
        // format leaves out the seconds.
        const QString stored = text(column);
        QDate d = QDate::fromString(stored.left(10), Qt::ISODate);
        QTime t = QTime::fromString(stored.mid(11, 8), QStringLiteral("HH:mm:ss"));
        if (!d.isValid() || !t.isValid()) {
            const QDateTime dt = fromStoredDateTime(stored);
            if (!dt.isValid()) return {};
            d = dt.date();
            t = dt.time();
        }
        return shortDate(d) + QLatin1Char(' ') + QLocale::system().toString(t, QLocale::ShortFormat);
    }

private:
    const GridRows& m_rows;
    const std::vector<QVariant>& m_row;
};

// A date and time is printed whole, as an amount is: cut, it would read as another moment.
ReportText wholeAt(double x, const QString& text) { return {x, text, ReportFont::Body, false}; }

// The columns of a company or bank name that are printed: the first 25 characters.
constexpr int kPrintedNameChars = 25;

}  // namespace

// The column sets are fixed here, so readRows knows what to select before any display().
BalanceSheet::BalanceSheet(AppState& state) : m_state(state) {
    m_bank.columns = bankColumns();
    m_invest.columns = investColumns();
}

const std::vector<GridColumn>& BalanceSheet::bankColumns() {
    using G = GridColumn;
    // Built once. The User column is read with the rest but hidden in the grid.
    static const std::vector<GridColumn> columns{
        {QStringLiteral("User"), B::BKUSER, G::Text, {}, true},
        {QStringLiteral("Book ID"), B::BKBOOKID},
        {.header = QStringLiteral("Bank Name"), .column = B::BKBANK, .chars = 20},
        {.header = QStringLiteral("Bank Account"), .column = B::BKACCNT, .chars = 12},
        {.header = QStringLiteral("Description"), .column = B::BKDESC, .chars = 20},
        {QStringLiteral("Type"), B::BKTYPE},
        {QStringLiteral("Balance"), B::BKBALNCE, G::Money},
        {QStringLiteral("Date"), B::BKCRTDATE, G::DateTime},
        {QStringLiteral("Date Created"), B::DateCreated, G::DateTime},
        {QStringLiteral("Last Updated"), B::LastUpdated, G::DateTime},
        {QStringLiteral("Status"), B::BKSTATUS},
    };
    return columns;
}

const std::vector<GridColumn>& BalanceSheet::investColumns() {
    using G = GridColumn;
    static const std::vector<GridColumn> columns{
        {QStringLiteral("Book ID"), V::VABOOKID},
        {.header = QStringLiteral("Company"), .column = V::VACOMPANY, .chars = 20},
        {.header = QStringLiteral("Account#"), .column = V::VAACCOUNT, .chars = 12},
        {.header = QStringLiteral("Decription"), .column = V::VADESC, .chars = 20},
        {QStringLiteral("Type"), V::VATYPE},
        {QStringLiteral("Money Market"), V::VAMONYMK},
        {QStringLiteral("Balance"), V::VABALNCE, G::Money},
        {QStringLiteral("Money Mrkt Balance"), V::VAMNYMKBALC, G::Money},
        {QStringLiteral("From Account"), V::VAFRACCNT},
        {QStringLiteral("Start Date"), V::VASTRDATE, G::DateTime},
        {QStringLiteral("Status"), V::VASTATUS},
        {QStringLiteral("Date Created"), V::DateCreated, G::DateTime},
        {QStringLiteral("Last Update"), V::LastUpdate, G::DateTime},
    };
    return columns;
}

Outcome BalanceSheet::display() {
    // The connection is kept between displays. The lists are cleared before the connection is
    // checked, so a failed connection shows empty lists and no totals and still returns done.
    if (!m_db) m_db = connectUserDatabase(m_state);
    m_bank.rows.clear();
    m_invest.rows.clear();
    m_totals = {};
    m_status.clear();
    if (!m_db) return Outcome::done();
    // The lists are read whatever came of the recalculation: refused, they show the balances as stored.
    const Outcome recalculated = recalculateInvestAccounts();
    readLists();
    return recalculated;
}

void BalanceSheet::close() {
    m_db.reset();
    m_bank.rows.clear();
    m_invest.rows.clear();
    m_totals = {};
    m_status.clear();
}

Outcome BalanceSheet::recalculateInvestAccounts() {
    struct Account {
        qint64 row;
        QString number, company;
    };
    // Null until the first account is reached, which tells a storage error before any account from
    // one during a recalculation.
    QString shown;  // the account being recalculated, for the message
    try {
        Transaction tx(*m_db);
        const TableDef& t = invests();
        std::vector<Account> accounts;
        {
            // The ids are read into a vector, and the statement closes at the end of the block,
            // before any recalculation writes to the same table.
            Statement st = m_db->prepare(QStringLiteral("SELECT rowid, %1, %2 FROM %3 WHERE %4 = ? ORDER BY %4, %1, rowid")
                                             .arg(t.quoted(V::VAACCOUNT), t.quoted(V::VACOMPANY), tableName(t),
                                                  t.quoted(V::VAUSER)));
            st.bind(1, m_state.USER_ID);
            while (st.step()) accounts.push_back({st.int64(0), st.text(1), st.text(2)});
        }
        for (const Account& a : accounts) {
            // The account is named by its trimmed number, or by its company when the number is
            // blank.
            shown = a.number.trimmed().isEmpty() ? a.company : a.number.trimmed();
            // The balance sheet stands where the investment account window did: the investment side of
            // the money-market hand-over.
            const Outcome o = recalculateInvestAccount(*m_db, m_state, a.row, true);
            // The first refusal returns before commit(), so no account's recalculation is kept;
            // kRecalculationNotSaved says so.
            if (!o.ok)
                return Outcome::refused(kRecalculationRefused.arg(shown) + QLatin1Char(' ') + o.message.trimmed() +
                                        QLatin1Char('\n') + kRecalculationNotSaved);
        }
        tx.commit();
    } catch (const DbError& e) {
        const QString which = shown.isNull() ? QStringLiteral("   Investment Accounts could not be Recalculated:")
                                             : kRecalculationRefused.arg(shown);
        return Outcome::refused(which + QLatin1Char(' ') + storageFailureText(e) + QLatin1Char('\n') + kRecalculationNotSaved);
    }
    return Outcome::done();
}

void BalanceSheet::readLists() {
    using reportsql::cents;
    QStringList unread;
    try {
        const TableDef& t = banks();
        // Only bank accounts whose status is bank::kOpen are listed and totalled; every investment
        // account of the user is.
        const QString where = QStringLiteral("%1 = ? AND %2 = ?").arg(t.quoted(B::BKUSER), t.quoted(B::BKSTATUS));
        const QVariantList params{m_state.USER_ID, bank::kOpen};
        readRows(*m_db, t, where, params, QStringLiteral("%1, %2, rowid").arg(t.quoted(B::BKUSER), t.quoted(B::BKACCNT)),
                 m_bank);
        // The sum is taken in cents in SQL; IFNULL turns no rows into 0 rather than NULL.
        m_totals.bank = m_db->scalar(QStringLiteral("SELECT IFNULL(SUM(%1), 0) FROM %2 WHERE %3")
                                         .arg(cents(t, B::BKBALNCE), tableName(t), where),
                                     params)
                            .toLongLong();
    } catch (const DbError& e) {
        // Rows read before the error are discarded, and the total is made unknown rather than 0,
        // so no total text is shown.
        m_bank.rows.clear();
        m_totals.bank.reset();
        unread << kBankListUnread + storageFailureText(e);
    }
    try {
        const TableDef& t = invests();
        const QString where = QStringLiteral("%1 = ?").arg(t.quoted(V::VAUSER));
        const QVariantList params{m_state.USER_ID};
        readRows(*m_db, t, where, params, QStringLiteral("%1, %2, rowid").arg(t.quoted(V::VAUSER), t.quoted(V::VAACCOUNT)),
                 m_invest);
        Statement st = m_db->prepare(QStringLiteral("SELECT IFNULL(SUM(%1), 0), IFNULL(SUM(%2), 0) FROM %3 WHERE %4")
                                         .arg(cents(t, V::VABALNCE), cents(t, V::VAMNYMKBALC), tableName(t), where));
        st.bindAll(params);
        st.step();
        m_totals.investBalance = st.int64(0);
        m_totals.investMoneyMarket = st.int64(1);
    } catch (const DbError& e) {
        m_invest.rows.clear();
        m_totals.investBalance.reset();
        m_totals.investMoneyMarket.reset();
        unread << kInvestListUnread + storageFailureText(e);
    }
    // Empty when both lists were read; otherwise each list's error, separated by a space.
    m_status = unread.join(QLatin1Char(' '));
}

std::optional<qint64> BalanceSheet::Totals::investOnScreen() const {
    // Example: a balance of 150000 cents and a money market of 2550 give 152550; if either sum is
    // unknown, there is no total.
    if (!investBalance || !investMoneyMarket) return std::nullopt;
    return *investBalance + *investMoneyMarket;
}

QString BalanceSheet::bankTotalText() const {
    return m_totals.bank ? kBankTotalCaption + reportCents(*m_totals.bank) : QString();
}

QString BalanceSheet::investTotalText() const {
    const std::optional<qint64> total = m_totals.investOnScreen();
    return total ? kInvestTotalCaption + reportCents(*total) : QString();
}

ReportHeader BalanceSheet::reportHeader() {
    ReportHeader h;
    h.title = kBalanceSheetTitle;
    // These positions match the ones produce() uses; the Balance heading and every amount stand at
    // 4.8.
    h.headings = {textAt(0.2, QStringLiteral("Company Name")), textAt(2.1, QStringLiteral("Account No")),
                  textAt(3.0, QStringLiteral("Start Date")),   textAt(4.2, QStringLiteral("Status")),
                  textAt(4.8, QStringLiteral("Balance")),      textAt(5.7, QStringLiteral("Money Market Balance")),
                  textAt(7.0, QStringLiteral("Account Type"))};
    return h;
}

Outcome BalanceSheet::checkPrintable() const {
    if (!m_db) return Outcome::refusedOnStatus(kNothingToPrint);
    // A sheet with a list it could not read is not printed, and the refusal repeats the status
    // line.
    if (!m_status.isEmpty()) return Outcome::refusedOnStatus(m_status);
    return Outcome::done();
}

bool BalanceSheet::produce(const LineSink& sink) const {
    // Space left after a subtotal goes before the line that follows it.
    double space = 0;
    // Each line takes any pending space into its advance and clears it, so the gap set after a
    // subtotal is added once, to the next line. That line is the first bank row, or the bank
    // subtotal rule when there are no bank rows.
    const auto put = [&](ReportLine line) {
        line.advance += space;
        space = 0;
        return sink(line);
    };
    // An unknown total prints as 0 here; checkPrintable() refuses that case before printing.
    const qint64 investTotal = m_totals.investBalance.value_or(0);
    const qint64 bankTotal = m_totals.bank.value_or(0);

    for (const std::vector<QVariant>& row : m_invest.rows) {
        const RowReader r(m_invest, row);
        ReportLine line;
        line.texts = {textAt(0.2, r.text(V::VACOMPANY).left(kPrintedNameChars)), textAt(2.0, r.text(V::VAACCOUNT)),
                      wholeAt(3.0, r.dateTime(V::VASTRDATE)),                     textAt(4.3, r.text(V::VASTATUS)),
                      amountAt(4.8, r.dollars(V::VABALNCE)),                     amountAt(5.7, r.dollars(V::VAMNYMKBALC)),
                      textAt(7.3, r.text(V::VATYPE))};
        // A sink that returns false stops the report at once, and produce() returns false.
        if (!put(line)) return false;
    }
    // The printed investment subtotal counts the accounts' balances; their money markets are printed
    // beside them but, unlike the total on screen, not added.
    if (!put(followingLine({amountAt(4.8, kSubtotalRule)})) || !put(followingLine({amountAt(4.8, reportCents(investTotal))})))
        return false;
    space = PageGeometry::kLineStep;

    for (const std::vector<QVariant>& row : m_bank.rows) {
        const RowReader r(m_bank, row);
        ReportLine line;
        // A bank row has no money market, so its last-updated time stands in that column's place.
        line.texts = {textAt(0.2, r.text(B::BKBANK).left(kPrintedNameChars)), textAt(2.0, r.text(B::BKACCNT)),
                      wholeAt(3.0, r.dateTime(B::BKCRTDATE)),                  textAt(4.3, r.text(B::BKSTATUS)),
                      amountAt(4.8, r.dollars(B::BKBALNCE)),                  wholeAt(5.7, r.dateTime(B::LastUpdated)),
                      textAt(7.3, r.text(B::BKTYPE))};
        if (!put(line)) return false;
    }
    // The grand total adds the investment balances and the bank balances, without the money
    // markets. Example: 100000 and 50000 cents print as 150000 cents.
    for (const ReportLine& line :
         {followingLine({amountAt(4.8, kSubtotalRule)}), followingLine({amountAt(4.8, reportCents(bankTotal))}),
          followingLine({amountAt(4.8, kSubtotalRule)}), followingLine({amountAt(4.8, reportCents(investTotal + bankTotal))})})
        if (!put(line)) return false;
    return true;
}

std::vector<ReportLine> BalanceSheet::lines() const {
    std::vector<ReportLine> out;
    // Every line is collected, since this sink never stops.
    produce([&out](const ReportLine& line) {
        out.push_back(line);
        return true;
    });
    return out;
}

ReportJob BalanceSheet::job(const ReportStamp& stamp, int fontMultiplier) const {
    ReportJob j;
    j.header = reportHeader();
    // The job keeps `this`: it prints the lists the sheet holds when it runs, so the sheet must
    // outlive the job.
    j.produce = [this](const LineSink& sink) { return produce(sink); };
    j.expectedLines = qint64(m_invest.rows.size() + m_bank.rows.size()) + 7;
    j.stamp = stamp;
    j.fontMultiplier = fontMultiplier;
    return j;
}

}  // namespace tb
