#include "core/investments/InvstSum.h"

#include "core/investments/QuoteClient.h"
#include "core/investments/QuoteRun.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "core/shell/StorageRefusal.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"
#include "storage/Transaction.h"

#include <QDateTime>

namespace tb {

namespace S = col::InvestSummary;

namespace {


// The date key "yyyyMMdd" as the user's short date; a key that is not a date as it is stored.
QString dateKeyText(const QVariant& v) {
    const QString key = v.toString();
    const QDate d = QDate::fromString(key, QStringLiteral("yyyyMMdd"));
    return d.isValid() ? shortDate(d) : key;
}

}  // namespace

InvstSum::InvstSum(AppState& state, Asker& ask, QuoteClient& quotes) : m_state(state), m_ask(ask), m_quotes(quotes) {}

InvstSum::~InvstSum() { close(); }

std::vector<GridColumn> InvstSum::gridColumns() {
    using G = GridColumn;
    // A quantity shows the decimals it has (fund units often have three or four), a price the cents and
    // any fraction of a cent, an amount exactly two decimals.
    return {
        {.header = QStringLiteral("Investment Name"), .column = S::VSNAME, .chars = 20},
        {.header = QStringLiteral("Company - Account"), .column = S::VSACCOUNT, .chars = 20},
        {QStringLiteral("Symbol"), S::VSSYMBOL, G::Text, {}, false, 70},
        {QStringLiteral("Type"), S::VSTYPE, G::Text, {}, false, 90},
        {QStringLiteral("Quantity"), S::VSPQTY, G::Money, QStringLiteral("###,###,###,##0.####")},
        {QStringLiteral("Price"), S::VSPRICE, G::Price},
        // The value is what the user comes for: it stands beside quantity and price, in view without scrolling.
        {QStringLiteral("Value"), S::VSAMOUNT, G::Money},
        {QStringLiteral("Fraction"), S::VSFRACTION, G::Text, {}, false, 60},
        {.header = QStringLiteral("Latest Date"), .column = S::VSTRDATE, .meaning = dateKeyText},
        {QStringLiteral("Last Updated"), S::LastUpdated, G::DateTime},
    };
}

Outcome InvstSum::open() {
    close();
    m_quoteResult.clear();
    m_db = connectUserDatabase(m_state);
    if (!m_db) return Outcome::done();
    m_summary = std::make_unique<TableCursor>(*m_db, S::kTable);
    try {
        // Rows by name, the holdings of one name by their "company - account" label.
        m_summary->open({{S::VSUSER, FilterOp::Eq, m_state.USER_ID}}, orderOf({S::VSUSER, S::VSNAME, S::VSACCOUNT}));
        // The order offered is the one the rows were built in: the posts keep building them that way, and
        // a choice that did not match the rows would only mislead.
        if (!m_summary->isEmpty()) m_order = InvestSummaryUpkeep(*m_db, m_state.USER_ID).storedOrder();
    } catch (const DbError&) {
        // A summary that cannot be read leaves the window without rows.
        m_summary.reset();
    }
    rowChanged();
    return recalculateTotals();
}

void InvstSum::close() {
    // Dropping the run aborts its requests without a report: nobody is left to tell.
    m_run.reset();
    m_summary.reset();
    m_db.reset();
}

Outcome InvstSum::setField(const QString&, const QString&) { return Outcome::refused({}); }

QString InvstSum::rowText() const {
    if (!m_summary || m_summary->isEmpty()) return {};
    const double amount = m_summary->number(S::VSAMOUNT);
    if (!moneyGreater(amount, 0)) return {};
    return m_summary->text(S::VSNAME) + QLatin1Char(' ') + moneyText(amount) + QLatin1Char(' ') +
           m_summary->text(S::VSSYMBOL);
}

void InvstSum::rowChanged() {
    // A row without a value leaves the line as it was.
    const QString text = rowText();
    if (!text.isEmpty()) m_status = text;
}

Outcome InvstSum::recalculateTotals() {
    if (!m_db) return Outcome::done();
    try {
        InvestSummaryUpkeep upkeep(*m_db, m_state.USER_ID);
        m_duplicates = upkeep.duplicateMarks() > 0;
        m_status = InvestSummaryUpkeep::totalsLine(upkeep.totals());
        if (m_duplicates) m_status += InvestSummaryUpkeep::duplicateNote();
    } catch (const DbError&) {
        // A table that cannot be read leaves the line as it was.
    }
    return Outcome::done();
}

Outcome InvstSum::chooseOrder(Order order) {
    if (order == m_order) return Outcome::done();
    if (isQuoting()) return Outcome::refused({});
    m_order = order;
    return rebuild();
}

Outcome InvstSum::rebuild() {
    return rewrite([this](InvestSummaryUpkeep& upkeep) { upkeep.rebuild(m_order); });
}

Outcome InvstSum::resetHistory() {
    return rewrite([this](InvestSummaryUpkeep& upkeep) { upkeep.resetHistory(m_order); });
}

Outcome InvstSum::rewrite(const std::function<void(InvestSummaryUpkeep&)>& work) {
    if (!m_db || !m_summary) return Outcome::done();
    if (isQuoting()) return Outcome::refused({});
    try {
        InvestSummaryUpkeep upkeep(*m_db, m_state.USER_ID);
        work(upkeep);
    } catch (const DbError& e) {
        // Nothing was kept: the summary is as it was.
        m_summary->refresh();
        return Outcome::refused(storageFailureText(e));
    }
    m_summary->refresh();
    m_summary->first();
    // The last quote run's total was of the prices just replaced.
    m_quoteResult.clear();
    rowChanged();
    return recalculateTotals();
}

Outcome InvstSum::deleteCurrent() {
    if (!m_summary || m_summary->isEmpty()) return Outcome::refused({});
    // The run writes its rows by number; a row taken away under it would simply not be written, but the
    // user could not tell which price went where.
    if (isQuoting()) return Outcome::refused({});
    QString name = m_summary->text(S::VSNAME);
    if (!m_summary->text(S::VSACCOUNT).isEmpty()) name += QStringLiteral(" (") + m_summary->text(S::VSACCOUNT) + QLatin1Char(')');
    if (!m_ask.yes(kDeleteSummaryRowQuestion.arg(name))) return Outcome::refused({});
    try {
        Transaction tx(*m_db);
        m_summary->remove();
        tx.commit();
    } catch (const DbError& e) {
        m_summary->refresh();
        return Outcome::refused(storageFailureText(e));
    }
    rowChanged();
    return recalculateTotals();
}

// ---- quotes ----

bool InvstSum::isQuoting() const { return m_run && m_run->isRunning(); }
int InvstSum::quotesDone() const { return m_run ? m_run->doneCount() : 0; }
int InvstSum::quotesCount() const { return m_run ? m_run->count() : 0; }

Outcome InvstSum::startQuotes() {
    if (!m_summary || isQuoting()) return Outcome::done();
    QList<QuoteRunItem> items;
    m_quotedKeys.clear();
    const TableDef& t = m_summary->table();
    const int name = t.indexOf(S::VSNAME), symbol = t.indexOf(S::VSSYMBOL), quantity = t.indexOf(S::VSPQTY),
              amount = t.indexOf(S::VSAMOUNT), account = t.indexOf(S::VSACCOUNT);
    try {
        m_summary->fetchAll();
        for (int i = 0; i < m_summary->count(); ++i) {
            QuoteRunItem item;
            item.symbol = m_summary->valueAt(i, symbol).toString().trimmed();
            item.label = item.symbol.isEmpty() ? m_summary->valueAt(i, name).toString() : item.symbol;
            item.quantity = m_summary->valueAt(i, quantity).toDouble();
            item.amount = m_summary->valueAt(i, amount).toDouble();
            items << item;
            m_quotedKeys.emplace_back(m_summary->valueAt(i, name).toString(), m_summary->valueAt(i, account).toString());
        }
    } catch (const DbError& e) {
        return Outcome::refused(storageFailureText(e));
    }
    if (!m_run) {
        m_run = std::make_unique<QuoteRun>(m_quotes);
        // The run itself is the context: these rules are no QObject, and the run never outlives them.
        QObject::connect(m_run.get(), &QuoteRun::rowDone, m_run.get(),
                         [this](int row, const QuoteRunRow& r) { quoteRowDone(row, r); });
        QObject::connect(m_run.get(), &QuoteRun::progress, m_run.get(), [this](int, int) { tell(); });
        QObject::connect(m_run.get(), &QuoteRun::finished, m_run.get(),
                         [this](bool completed) { quotesFinished(completed); });
    }
    m_quoteResult.clear();
    m_quotesReported = 0;
    m_quotesWritten = 0;
    m_run->start(items);
    m_status = QStringLiteral("Asking for the latest prices of %1 investments ...").arg(items.size());
    return Outcome::done();
}

LongJob* InvstSum::quoteJob() const { return m_run.get(); }

void InvstSum::cancelQuotes() {
    if (isQuoting()) m_run->cancel();
}

void InvstSum::quoteRowDone(int row, const QuoteRunRow& r) {
    m_status = r.statusLine;
    ++m_quotesReported;
    if (r.priced && m_db && row < int(m_quotedKeys.size())) {
        const auto& [name, account] = m_quotedKeys[size_t(row)];
        const TableDef& t = Schema::table(S::kTable);
        std::vector<qint64> written;
        // One price, one short transaction against the rows as they are now: a run cancelled or failing
        // later keeps the rows priced before it, and a post made meanwhile is never written over.
        try {
            Transaction tx(*m_db);
            Statement rows = m_db->prepare(QStringLiteral("SELECT %1, %2 FROM \"%3\" WHERE %4 = ? AND %5 = ? AND ifnull(%6, '') = ?")
                                               .arg(t.quoted(S::ID), t.quoted(S::VSPQTY), t.name(),
                                                    t.quoted(S::VSUSER), t.quoted(S::VSNAME), t.quoted(S::VSACCOUNT)));
            rows.bindAll({m_state.USER_ID, name, account});
            std::vector<std::pair<qint64, double>> found;
            while (rows.step()) found.emplace_back(rows.int64(0), rows.real(1));
            const QString now = toStoredDateTime(QDateTime::currentDateTime());
            for (const auto& [id, quantity] : found) {
                const double value = quantity * r.price;
                if (!fitsInCents(value)) {
                    m_status += QStringLiteral(" - not saved: the value is too large.");
                    continue;
                }
                m_db->run(QStringLiteral("UPDATE \"%1\" SET %2 = ?, %3 = ?, %4 = ?, %5 = ? WHERE %6 = ?")
                              .arg(t.name(), t.quoted(S::VSPRICE), t.quoted(S::VSCLCPRICE), t.quoted(S::VSAMOUNT),
                                   t.quoted(S::LastUpdated), t.quoted(S::ID)),
                          {r.price, r.price, value, now, id});
                written.push_back(id);
            }
            tx.commit();
            if (!written.empty()) ++m_quotesWritten;
        } catch (const DbError& e) {
            m_status += QStringLiteral(" - not saved: ") + storageFailureText(e);
            written.clear();
        }
        if (m_summary)
            for (qint64 id : written) m_summary->invalidate(id);
    }
    tell();
}

void InvstSum::quotesFinished(bool completed) {
    // The rows priced changed what the investments are worth.
    recalculateTotals();
    if (!completed)
        m_quoteResult = QStringLiteral("Quotes cancelled after %1 of %2 investments.")
                            .arg(m_quotesReported)
                            .arg(m_run->count());
    else if (m_quotesWritten == 0)
        m_quoteResult = kNoQuoteArrived;
    else
        m_quoteResult = QuoteRun::totalLine(summaryValue());
    tell();
}

double InvstSum::summaryValue() {
    if (!m_db) return 0;
    try {
        return InvestSummaryUpkeep(*m_db, m_state.USER_ID).summaryValue();
    } catch (const DbError&) {
        return m_run ? m_run->total() : 0;
    }
}

}  // namespace tb
