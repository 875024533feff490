// The price quotes of the investment history window (InvestHistoryRules): for the holding in view or for
// every holding held, each price recorded as a price point of today, in its own transaction, as it arrives.
#include "core/investments/InvestHistoryRules.h"

#include "core/investments/InvestPosting.h"
#include "core/investments/InvestSummaryUpkeep.h"
#include "core/investments/InvstSum.h"
#include "core/investments/QuoteClient.h"
#include "core/investments/QuoteRun.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/InstallSettings.h"
#include "core/shell/StorageRefusal.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

namespace tb {

namespace H = col::InvestHistory;

void InvestHistoryRules::useQuoteClient(QuoteClient& client) { m_client = &client; }

QuoteClient& InvestHistoryRules::quoteClient() {
    if (!m_client) {
        m_ownClient = std::make_unique<QuoteClient>(InstallSettings::load(m_state.ROOTPATH));
        m_client = m_ownClient.get();
    }
    return *m_client;
}

std::vector<HeldSymbol> InvestHistoryRules::heldSymbols(const HoldingKey* only) {
    std::vector<HeldSymbol> held;
    const TableDef& t = Schema::table(H::kTable);
    // Each holding's latest row says what it holds now; a holding sold out or without a symbol is not asked.
    QString sql = QStringLiteral("SELECT %1, %2, %3, %4, %5, %6, %7, %8, %9 FROM \"%10\" WHERE %11 = ? AND %12 = '*' "
                                 "AND %9 > 0 AND trim(coalesce(%4, '')) <> ''")
                      .arg(t.quoted(H::VHCOMPANY), t.quoted(H::VHACCOUNT), t.quoted(H::VHNAME), t.quoted(H::VHSYMBOL),
                           t.quoted(H::VHBOOKID), t.quoted(H::VHTYPE), t.quoted(H::VHDESC), t.quoted(H::VHAMOUNT),
                           t.quoted(H::VHPQTY))
                      .arg(t.name(), t.quoted(H::VHUSER), t.quoted(H::VHQRYMARK));
    QVariantList params{m_state.USER_ID};
    if (only) {
        sql += QStringLiteral(" AND %1 = ? AND %2 = ? AND %3 = ?")
                   .arg(t.quoted(H::VHNAME), t.quoted(H::VHCOMPANY), t.quoted(H::VHACCOUNT));
        params << only->name << only->company << only->account;
    }
    sql += QStringLiteral(" ORDER BY %1, %2, %3, %4").arg(t.quoted(H::VHNAME), t.quoted(H::VHCOMPANY), t.quoted(H::VHACCOUNT), t.quoted(H::ID));
    Statement st = m_db->prepare(sql);
    st.bindAll(params);
    while (st.step()) {
        HeldSymbol h;
        h.holding = {st.text(0), st.text(1), st.text(2)};
        // A holding marked twice (the summary window's reset repairs it) is asked once.
        if (!held.empty() && held.back().holding == h.holding) continue;
        h.symbol = st.text(3).trimmed();
        h.bookId = st.text(4);
        h.type = st.text(5);
        h.description = st.text(6);
        h.amount = st.real(7);
        h.quantity = st.real(8);
        held.push_back(h);
    }
    return held;
}

Outcome InvestHistoryRules::quoteHolding() {
    if (!m_rows || !m_db || m_holding.name.isEmpty()) return Outcome::done();
    if (isQuoting()) return Outcome::refusedOnStatus(kQuoteRunning);
    if (const Outcome o = savePending(); !o.ok) return o;
    // Nothing happens for a row without a symbol, or a holding that holds nothing now.
    if (m_rows->text(H::VHSYMBOL).trimmed().isEmpty()) return Outcome::done();
    std::vector<HeldSymbol> held = heldSymbols(&m_holding);
    if (held.empty()) return Outcome::done();
    held.front().forTran = m_rows->text(H::VHPRSLTRAN);
    return startRun(std::move(held), false);
}

Outcome InvestHistoryRules::quoteAll() {
    if (!m_rows || !m_db) return Outcome::done();
    if (isQuoting()) return Outcome::refusedOnStatus(kQuoteRunning);
    if (const Outcome o = savePending(); !o.ok) return o;
    if (!m_ask.yes(kAllQuotesQuestion)) return Outcome::done();
    // The latest rows by name: the rows the run gives new prices to, in the order it asks them.
    if (const Outcome o = setSort(Sort::Name); !o.ok) return o;
    if (const Outcome o = setLatestOnly(true); !o.ok) return o;
    if (m_rows) {
        Quiet quiet(*this);
        m_rows->first();
    }
    rowChanged();
    std::vector<HeldSymbol> held = heldSymbols(nullptr);
    if (held.empty()) return Outcome::refusedOnStatus(kNoHoldingToQuote);
    return startRun(std::move(held), true);
}

Outcome InvestHistoryRules::startRun(std::vector<HeldSymbol> held, bool all) {
    QList<QuoteRunItem> items;
    for (const HeldSymbol& h : held) items << QuoteRunItem{h.holding.name, h.symbol, h.quantity, h.amount};
    if (!m_run) {
        m_run = std::make_unique<QuoteRun>(quoteClient());
        // The run itself is the context: these rules are no QObject, and the run never outlives them.
        QObject::connect(m_run.get(), &QuoteRun::rowDone, m_run.get(),
                         [this](int row, const QuoteRunRow& r) { quoteArrived(row, r); });
        QObject::connect(m_run.get(), &QuoteRun::finished, m_run.get(), [this](bool completed) { runFinished(completed); });
    }
    m_runHeld = std::move(held);
    m_runIsAll = all;
    m_allCompleted = false;
    m_recorded = 0;
    m_quoteText = all ? QStringLiteral("Asking for the latest prices of %1 investments ...").arg(items.size())
                      : QStringLiteral("Asking for the latest price of %1 ...").arg(m_runHeld.front().holding.name);
    m_run->start(items);
    return Outcome::done();
}

void InvestHistoryRules::quoteArrived(int row, const QuoteRunRow& result) {
    if (row < 0 || row >= int(m_runHeld.size()) || !m_db) return;
    const HeldSymbol& h = m_runHeld[size_t(row)];
    m_quoteText = result.statusLine;
    if (result.priced) {
        PricePoint point;
        point.holding = h.holding;
        point.bookId = h.bookId;
        point.type = h.type;
        point.description = h.description;
        point.symbol = h.symbol;
        point.date = QDate::currentDate();
        point.price = result.price;
        point.forTran = h.forTran;
        try {
            // Each price in a transaction of its own, valued at what is held when it is written.
            if (InvestPosting(*m_db, m_state).postPricePoint(point).ok) ++m_recorded;
        } catch (const DbError& e) {
            m_quoteText = h.holding.name + QStringLiteral(" : ") + storageFailureText(e);
        }
        // The rows shown follow, unless the user is typing a row.
        if (m_rows && !m_rows->isEditing()) {
            try {
                Quiet quiet(*this);
                m_rows->refresh();
            } catch (const DbError&) {
            }
            m_holding = {};
            rowChanged();
        }
    }
    if (quotesChanged) quotesChanged();
}

void InvestHistoryRules::runFinished(bool completed) {
    m_allCompleted = completed && m_runIsAll;
    if (!completed)
        m_quoteText = QStringLiteral("Quotes cancelled after %1 of %2 investments.").arg(m_run->doneCount()).arg(m_run->count());
    else if (m_recorded == 0)
        m_quoteText = m_runIsAll ? kNoQuoteArrived : kNoQuoteForHolding.arg(m_runHeld.front().holding.name);
    else if (m_runIsAll)
        m_quoteText = QuoteRun::totalLine(summaryValue());
    if (quotesChanged) quotesChanged();
}

double InvestHistoryRules::summaryValue() {
    // What the investments are worth now, as the summary the run ends in adds them up.
    try {
        return InvestSummaryUpkeep(*m_db, m_state.USER_ID).summaryValue();
    } catch (const DbError&) {
        return m_run->total();
    }
}

void InvestHistoryRules::cancelQuotes() {
    if (m_run && m_run->isRunning()) m_run->cancel();
}

bool InvestHistoryRules::isQuoting() const { return m_run && m_run->isRunning(); }

LongJob* InvestHistoryRules::quoteJob() const { return m_run.get(); }

}  // namespace tb
