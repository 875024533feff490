/*
 * Runs the price lookups for a list of holdings. start() groups the rows by trimmed symbol into
 * one Job per symbol and queues the symbols in row order. pump() runs later from the event loop:
 * it completes the blank-symbol rows and opens up to m_maxParallel requests. answered() either
 * moves a symbol on to its next market or completes every row that shares it, then refills the
 * free slots. flush() reports rows strictly in row order and ends the run once the last one is
 * out. m_generation is captured by every deferred callback, so a callback queued before a cancel,
 * a restart or destruction does nothing.
 */
#include "core/investments/QuoteRun.h"

#include "core/investments/QuoteClient.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"

#include <QPointer>
#include <QTimer>

namespace tb {

namespace {
QString amountText(double amount) { return moneyText(amount); }

// Failures of the page itself: another market may well have the symbol. When the server cannot be
// reached, answers too slowly or cannot be trusted, asking it again for the next market only makes the
// user wait the time-out four times more for the same -1.
bool worthNextMarket(QuoteResult::Reason r) {
    using R = QuoteResult::Reason;
    // Example: a symbol that is not on :NYSE gives NotFound, so :NASDAQ is asked next. A TimedOut
    // on :NYSE ends that symbol at once with -1.
    return r == R::NotFound || r == R::NoMarker || r == R::HttpError || r == R::TooLarge;
}

QString statusLineOf(const QuoteRunItem& item, const QuoteRunRow& row) {
    // A row without a label is named by its trimmed symbol. A blank symbol gets " : no symbol"
    // whatever its result.
    const QString label = item.label.isEmpty() ? item.symbol.trimmed() : item.label;
    if (item.symbol.trimmed().isEmpty()) return label + QStringLiteral(" : no symbol");
    // Any result other than Price, including NotAvailable (value 0), prints its reason's sentence
    // instead of a computation.
    if (!row.result.hasPrice()) return label + QStringLiteral(" : ") + row.result.message();
    // Example: price 12.5 and quantity 10 print as price x 10 = amount 125. The 'g' format with 15
    // digits shows a whole quantity without decimals.
    return label + QStringLiteral(" : ") + priceText(row.price) + QStringLiteral(" x ") +
           QString::number(item.quantity, 'g', 15) + QStringLiteral(" = ") + amountText(row.amount);
}
}  // namespace

// Job::market is an index into this list. Reordering it changes which market is asked first and
// which market a row records.
const QStringList& QuoteRun::markets() {
    static const QStringList list{QStringLiteral(":NYSE"), QStringLiteral(":NASDAQ"), QStringLiteral(":MUTF"),
                                  QStringLiteral(":NYSEAMERICAN"), QStringLiteral(":NYSEARCA")};
    return list;
}

QString QuoteRun::totalLine(double total) {
    return QStringLiteral("Total: ") + amountText(total);
}

QuoteRun::QuoteRun(QuoteClient& client, QObject* parent) : LongJob(parent), m_client(client) {}

QuoteRun::~QuoteRun() {
    // The generation is bumped before aborting, so a finished lambda already queued ignores its
    // answer. abort() itself reports nothing.
    ++m_generation;
    for (Job& job : m_jobs)
        if (job.request) job.request->abort();
}

bool QuoteRun::start(const QList<QuoteRunItem>& items) {
    if (m_running) return false;
    // Each start gets a new generation, so anything still queued from an earlier run is ignored.
    ++m_generation;
    m_items = items;
    m_rows = QList<QuoteRunRow>(items.size());
    m_done = QList<bool>(items.size(), false);
    m_doneCount = 0;
    m_nextToReport = 0;
    m_waiting.clear();
    m_jobs.clear();
    m_active = 0;
    // Rows sharing a trimmed symbol share one Job and one request. Example: rows 0 and 3 holding "
    // ABC" and "ABC" give Job rows {0, 3}. Blank symbols get no Job; pump() completes them.
    for (int i = 0; i < items.size(); ++i) {
        const QString symbol = items[i].symbol.trimmed();
        if (symbol.isEmpty()) continue;
        auto it = m_jobs.find(symbol);
        if (it == m_jobs.end()) {
            it = m_jobs.insert(symbol, Job{symbol, {}, 0, nullptr});
            m_waiting.append(symbol);
        }
        it->rows.append(i);
    }
    m_running = true;
    const quint64 generation = m_generation;
    // Deferred, so a caller can connect to the signals after start() returns. The check drops this
    // call if cancel() or a new start() came first.
    QTimer::singleShot(0, this, [this, generation] {
        if (generation == m_generation && m_running) pump();
    });
    return true;
}

void QuoteRun::cancel() {
    if (!m_running) return;
    // m_rows and m_done keep what was completed before the cancel, so total() still sums those
    // rows.
    m_running = false;
    ++m_generation;
    for (Job& job : m_jobs)
        if (job.request) job.request->abort();
    m_jobs.clear();
    m_waiting.clear();
    m_active = 0;
    emit finished(false);
}

double QuoteRun::total() const {
    // Amounts are added as whole cents through toCents, so many fractional doubles add up without
    // drift. Rows that are not done add nothing.
    std::int64_t cents = 0;
    for (int i = 0; i < m_rows.size(); ++i)
        if (m_done[i]) cents += toCents(m_rows[i].amount);
    return double(cents) / 100.0;
}

void QuoteRun::pump() {
    // Blank-symbol rows get BadSymbol and no market before any request goes out.
    for (int i = 0; i < m_items.size(); ++i)
        if (m_items[i].symbol.trimmed().isEmpty())
            completeRow(i, QuoteResult::failed(QuoteResult::Reason::BadSymbol), {});
    // m_active counts symbols in flight, not rows. A symbol keeps its slot while it moves from
    // market to market.
    while (m_active < m_maxParallel && !m_waiting.isEmpty()) {
        ++m_active;
        ask(m_jobs[m_waiting.takeFirst()]);
    }
    // Only blank rows can be done at this point. Without any, the first progress comes with the
    // first answer.
    if (m_doneCount > 0) emit progress(m_doneCount, count());
    // flush() can end the run right away. Example: an empty list gives m_nextToReport 0 == size 0,
    // so finished(true) follows.
    if (m_running) flush();
}

void QuoteRun::ask(Job& job) {
    // The request reports once and then deletes itself, so the QPointer in the Job becomes null by
    // itself.
    QuoteRequest* request = m_client.GetQuote(job.symbol, markets().at(job.market));
    job.request = request;
    const quint64 generation = m_generation;
    const QString symbol = job.symbol;
    // The symbol is captured rather than the Job, so answered() looks the Job up again and keeps
    // no reference into m_jobs across the wait.
    connect(request, &QuoteRequest::finished, this, [this, generation, symbol](const QuoteResult& result) {
        if (generation == m_generation && m_running) answered(symbol, result);
    });
}

void QuoteRun::answered(const QString& symbol, const QuoteResult& result) {
    auto it = m_jobs.find(symbol);
    // The Job is gone when the run was cleared or restarted in between; the answer is dropped.
    if (it == m_jobs.end()) return;
    it->request = nullptr;
    // Example: NotFound at index 0 moves on to index 1 (":NASDAQ"). After index 4 (":NYSEARCA")
    // the failure stands for every row of the symbol.
    if (!result.found() && worthNextMarket(result.reason) && it->market + 1 < markets().size()) {
        ++it->market;
        ask(*it);
        return;
    }
    // Any found result records its market, including a NotAvailable 0. Failures record none.
    const QString market = result.found() ? markets().at(it->market) : QString();
    // The rows are copied because erase() destroys the Job they live in.
    const QList<int> rows = it->rows;
    m_jobs.erase(it);
    --m_active;
    for (int row : rows) completeRow(row, result, market);
    // Each finished symbol frees one slot for the next waiting symbol.
    while (m_active < m_maxParallel && !m_waiting.isEmpty()) {
        ++m_active;
        ask(m_jobs[m_waiting.takeFirst()]);
    }
    emit progress(m_doneCount, count());
    if (m_running) flush();
}

void QuoteRun::completeRow(int row, const QuoteResult& result, const QString& market) {
    const QuoteRunItem& item = m_items[row];
    QuoteRunRow& out = m_rows[row];
    out.result = result;
    out.market = market;
    out.price = result.hasPrice() ? result.value : 0;
    // A row without shares keeps its own amount even when a price came. Example: price 20 with
    // quantity 5 gives amount 100, while price 20 with quantity 0 keeps item.amount.
    out.priced = result.hasPrice() && item.quantity > 0;
    out.amount = out.priced ? result.value * item.quantity : item.amount;
    out.statusLine = statusLineOf(item, out);
    m_done[row] = true;
    ++m_doneCount;
}

void QuoteRun::flush() {
    // Stops at the first row without its result. Example: if row 2 answers first, nothing is
    // emitted. Row 0 then emits 0, and row 1 later emits 1 and 2.
    while (m_nextToReport < m_rows.size() && m_done[m_nextToReport]) {
        const int row = m_nextToReport++;
        emit rowDone(row, m_rows[row]);
        // A slot connected to rowDone may call cancel(), which emits finished(false). Returning
        // here keeps finished(true) from following it.
        if (!m_running) return;
    }
    if (m_nextToReport == m_rows.size()) {
        m_running = false;
        // Bumping the generation makes any callback still queued for this run a no-op.
        ++m_generation;
        emit finished(true);
    }
}

}  // namespace tb
