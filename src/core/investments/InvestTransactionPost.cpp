// The writes of the investment transaction window's rules (InvestTransactionRules): post, delete,
// synchronise, and the moves that read the rows again afterwards.
#include "core/investments/InvestChecks.h"
#include "core/investments/InvestPosting.h"
#include "core/investments/InvestPrice.h"
#include "core/investments/InvestTransactionRules.h"
#include "core/shell/StorageRefusal.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "storage/Columns.h"
#include "storage/DbError.h"

namespace tb {

namespace C = col::InvestTransact;

InvestTransaction InvestTransactionRules::rowFromBuffer() const {
    const TableCursor& c = *m_rows;
    InvestTransaction t;
    t.id = isNewRow() ? 0 : c.rowId();
    t.user = m_state.USER_ID;
    t.bookId = c.text(C::VRBOOKID);
    t.company = c.text(C::VRCOMPANY);
    t.account = c.text(C::VRACCOUNT);
    t.tran = c.text(C::VRTRAN);
    t.type = c.text(C::VRTYPE);
    t.name = c.text(C::VRNAME);
    t.desc = c.text(C::VRDESC);
    t.dateKey = c.text(C::VRYRMNTHDY);
    t.date = c.dateTime(C::VRPRDATE);
    t.quantity = c.number(C::VRPQTY);
    t.price = c.number(C::VRPRICE);
    t.amount = c.number(C::VRAMOUNT);
    t.signedPrice = c.number(C::VRCLCPRICE);
    t.fraction = c.text(C::VRFRACTION);
    t.reason = c.text(C::VRTRANTYPE);
    t.rate = c.number(C::VRRATE);
    t.commission = c.number(C::VRCOMMSION);
    t.histTran = c.text(C::VRHISTTRAN);
    t.symbol = c.text(C::VRSYMBOL);
    t.symbolOrg = c.text(C::VRSYMBORG);
    t.created = c.text(C::DateCreated);
    t.lastUpdated = c.text(C::LastUpdated);
    return t;
}

// ---- post ----

Outcome InvestTransactionRules::checkRow() {
    // A price left blank says so (a zero price is refused by the post's own check).
    if (m_rows->isNull(C::VRPRICE) || m_rows->text(C::VRPRICE).isEmpty()) return Outcome::refused(kPriceBlank, C::VRPRICE);
    return Outcome::done();
}

Outcome InvestTransactionRules::writeRow() {
    m_posted = rowFromBuffer();
    InvestPostOptions options;
    options.checkSymbol = !m_bypass;
    if (m_posted.id == 0) {
        // A new "Transfer To" takes the later rows of the holding it was started from along.
        options.moveLaterFromAccount = m_startedFromAccount;
        options.moveLaterAfterKey = m_startedFromDateKey;
    }
    // The row stays in editing until the post went through: a refusal leaves it for the user to correct.
    return InvestPosting(*m_db, m_state).post(m_posted, options);
}

void InvestTransactionRules::rowSaved() {
    m_bypass = false;
    m_nextNumber = std::max(m_nextNumber, m_posted.tran.trimmed().toLongLong() + 1);
    reread(m_posted.id);
}

// ---- delete ----

std::optional<Outcome> InvestTransactionRules::askDelete(bool) {
    const QString what = m_rows->text(C::VRTRAN) + QStringLiteral(" - ") + m_rows->text(C::VRNAME) + QStringLiteral(" ?");
    if (!m_ask.yes(kInvestDeleteQuestion + what)) return Outcome::done();
    return std::nullopt;
}

Outcome InvestTransactionRules::removeStored() {
    const QString what = m_rows->text(C::VRTRAN) + QStringLiteral(" - ") + m_rows->text(C::VRNAME) + QStringLiteral(" ?");
    const bool withChart = m_ask.yes(kInvestDeleteChartQuestion + what);
    const qint64 id = m_rows->rowId();
    Outcome o;
    try {
        o = InvestPosting(*m_db, m_state).remove(id, withChart);
    } catch (const DbError& e) {
        o = Outcome::refused(storageFailureText(e));
    }
    if (!o.ok) {
        m_status = o.message;
        return o;
    }
    m_pending.clear();
    m_status.clear();
    // The row that followed it is shown; nothing else moved in the window's order.
    const int at = m_rows->position();
    {
        Quiet quiet(*this);
        m_rows->refresh();
        if (!m_rows->isEmpty()) m_rows->moveTo(std::min(at, m_rows->count() - 1));
    }
    loadLists();
    rowChanged();
    return Outcome::done();
}

// ---- synchronise ----

Outcome InvestTransactionRules::synchronize() {
    if (!m_rows || !m_db) return Outcome::done();
    if (const Outcome o = savePending(); !o.ok) return o;
    if (m_holding.name.isEmpty()) return Outcome::done();
    Outcome o;
    try {
        o = InvestPosting(*m_db, m_state).SynchronizeHolding(m_holding);
    } catch (const DbError& e) {
        o = Outcome::refused(storageFailureText(e));
    }
    if (!o.ok) {
        m_status = o.message;
        return o;
    }
    reread(m_rows->rowId());
    m_status = kInvestSynchronized;
    return Outcome::doneWithStatus(kInvestSynchronized);
}

}  // namespace tb
