#include "core/incexp/IncDist.h"

#include "core/incexp/IncInput.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

#include <QDateTime>
#include <cstdlib>

namespace tb {

namespace {
QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }
const QString kPicture = QStringLiteral("###,###,###,###.##");
const QString kAmountLabel = QStringLiteral("Investment (Int/Div) Amount");
}  // namespace

IncDist::IncDist(AppState& state, Asker& ask) : m_state(state), m_ask(ask) {}

IncDist::~IncDist() = default;

bool IncDist::agrees(double gross, double total) { return std::llabs(toCents(gross) - toCents(total)) < 100; }

QString IncDist::amountText() const { return QStringLiteral("Amount: ") + formatPicture(m_gross, kPicture); }
QString IncDist::totalText() const { return QStringLiteral("Total: ") + formatPicture(m_total, kPicture); }
QString IncDist::diffText() const { return QStringLiteral("Diff: ") + formatPicture(difference(), kPicture); }

Outcome IncDist::open(const QString& tran, double gross, const QString& yearMonth) {
    close();
    m_tran = tran;
    m_gross = gross;
    m_yearMonth = yearMonth;
    m_lastInvestment = 0;
    m_taxForNew = true;
    m_editingAmount = false;
    m_dirty = false;
    m_db = connectUserDatabase(m_state);
    if (!m_db) return Outcome::refused({});
    m_lines = std::make_unique<TableCursor>(*m_db, QStringLiteral("IncomeDetail"));
    try {
        m_lines->open({{QStringLiteral("IDUSER"), FilterOp::Eq, m_state.USER_ID},
                       {QStringLiteral("IDICTRAN"), FilterOp::Eq, m_tran}},
                      QStringLiteral("IDUSER;IDICTRAN;IDINVSTNAM"));
    } catch (const DbError& e) {
        close();
        return Outcome::refused(e.message());
    }
    loadInvestments();
    if (m_investments.empty() && m_lines->isEmpty()) {
        close();
        return Outcome::refused(kNoInvestments);
    }
    recomputeTotal();
    if (m_lines->isEmpty()) {
        newLine();
    } else {
        m_lines->last();
        lineChanged();
    }
    return Outcome::done();
}

void IncDist::close() {
    m_lines.reset();
    m_db.reset();
    m_investments.clear();
    m_investmentIndex = -1;
    m_symbol.clear();
    m_total = 0;
    m_dirty = false;
}

void IncDist::loadInvestments() {
    m_investments.clear();
    try {
        TableCursor s(*m_db, QStringLiteral("InvestSummary"));
        s.open({{QStringLiteral("VSUSER"), FilterOp::Eq, m_state.USER_ID}}, QStringLiteral("VSUSER;VSNAME"));
        for (int i = 0; i < s.count(); ++i) {
            s.moveTo(i);
            const QString name = s.text(QStringLiteral("VSNAME"));
            // One entry per investment, however many accounts hold it.
            if (!m_investments.empty() && m_investments.back().name == name) continue;
            m_investments.push_back({name, s.text(QStringLiteral("VSSYMBOL"))});
        }
    } catch (const DbError&) {
        m_investments.clear();
    }
}

void IncDist::recomputeTotal() {
    // Summed from the stored lines each time, so the total never drifts from what is stored.
    m_total = 0;
    if (!m_lines) return;
    const TableDef& t = m_lines->table();
    QVariantList params;
    const QString where = whereClause(t, m_lines->filter(), params);
    try {
        m_total = m_db->scalar(QStringLiteral("SELECT total(%1) FROM \"%2\" WHERE %3")
                                   .arg(t.quoted(QStringLiteral("IDAMOUNT")), t.name(), where),
                               params)
                      .toDouble();
    } catch (const DbError&) {
        m_total = 0;
    }
}

void IncDist::lineChanged() {
    m_dirty = false;
    m_investmentIndex = -1;
    m_symbol.clear();
    if (!m_lines || (m_lines->isEmpty() && !m_lines->isEditing())) return;
    if (m_lines->state() != TableCursor::State::Insert) m_taxForNew = m_lines->boolean(QStringLiteral("IDTAX"));
    const QString name = m_lines->text(QStringLiteral("IDINVSTNAM"));
    for (size_t i = 0; i < m_investments.size(); ++i)
        if (m_investments[i].name == name) {
            m_investmentIndex = int(i);
            m_symbol = m_investments[i].symbol;
            break;
        }
}

Outcome IncDist::settle() {
    if (!m_lines || !m_lines->isEditing()) return Outcome::done();
    if (m_dirty) return save();
    cancel();
    return Outcome::done();
}

Outcome IncDist::newLine() {
    if (!m_lines) return Outcome::done();
    const Outcome pending = settle();
    if (!pending.ok) return pending;
    m_lines->append();
    m_lines->setValue(QStringLiteral("IDUSER"), m_state.USER_ID);
    m_lines->setValue(QStringLiteral("IDICTRAN"), m_tran);
    m_investmentIndex = -1;
    if (!m_investments.empty()) {
        if (m_lastInvestment < 0 || m_lastInvestment >= int(m_investments.size())) m_lastInvestment = 0;
        m_lines->setValue(QStringLiteral("IDINVSTNAM"), m_investments[size_t(m_lastInvestment)].name);
        m_investmentIndex = m_lastInvestment;
    } else {
        m_lines->setValue(QStringLiteral("IDINVSTNAM"), QString());
    }
    m_lines->setValue(QStringLiteral("IDTAX"), m_taxForNew);
    m_lines->setValue(QStringLiteral("IDCKYEARMN"), m_yearMonth);
    m_lines->setValue(QStringLiteral("IDAMOUNT"), 0.0);
    m_lines->setValue(QStringLiteral("DateCreated"), now());
    m_symbol.clear();
    m_dirty = false;
    return {true, {}, Outcome::Channel::None, QStringLiteral("IDAMOUNT")};
}

Outcome IncDist::move(Move how) {
    if (!m_lines) return Outcome::done();
    const Outcome pending = settle();
    if (!pending.ok) return pending;
    switch (how) {
    case Move::First:
        m_lines->first();
        break;
    case Move::Prior:
        m_lines->prior();
        break;
    case Move::Next:
        m_lines->next();
        break;
    case Move::Last:
        m_lines->last();
        break;
    }
    lineChanged();
    return Outcome::done();
}

Outcome IncDist::moveTo(int position) {
    if (!m_lines) return Outcome::done();
    const Outcome pending = settle();
    if (!pending.ok) return pending;
    m_lines->moveTo(position);
    lineChanged();
    return Outcome::done();
}

bool IncDist::startEditing() {
    if (!m_lines) return false;
    if (m_lines->isEditing()) return true;
    if (m_lines->isEmpty()) return false;
    m_lines->edit();
    return true;
}

Outcome IncDist::refuse(const QString& message, const QString& focus) { return Outcome::refused(message, focus); }

void IncDist::pickInvestment(int index) {
    if (index < 0 || index >= int(m_investments.size()) || !startEditing()) return;
    m_lines->setValue(QStringLiteral("IDINVSTNAM"), m_investments[size_t(index)].name);
    m_investmentIndex = index;
    m_symbol = m_investments[size_t(index)].symbol;
    m_lastInvestment = index;
    m_dirty = true;
}

Outcome IncDist::setAmount(const QString& text) {
    if (!startEditing()) return Outcome::done();
    double value = 0;
    QString message;
    if (!IncInput::amount(text, kAmountLabel, value, message)) return refuse(message, QStringLiteral("IDAMOUNT"));
    m_lines->setValue(QStringLiteral("IDAMOUNT"), value);
    m_dirty = true;
    return Outcome::done();
}

void IncDist::setTaxable(bool on) {
    if (!startEditing()) return;
    m_lines->setValue(QStringLiteral("IDTAX"), on);
    m_dirty = true;
}

Outcome IncDist::save() {
    if (!m_lines || !m_lines->isEditing()) {
        m_editingAmount = false;
        return Outcome::done();
    }
    QString message;
    if (!IncInput::amountValue(m_lines->number(QStringLiteral("IDAMOUNT")), kAmountLabel, message))
        return refuse(message, QStringLiteral("IDAMOUNT"));
    try {
        Transaction tx(*m_db);
        // Lines belong to an income: one deleted meanwhile takes no more lines.
        const int incomes = TableCursor::countRows(*m_db, Schema::table(QStringLiteral("Income")),
                                                   {{QStringLiteral("INUSER"), FilterOp::Eq, m_state.USER_ID},
                                                    {QStringLiteral("INTRAN"), FilterOp::Eq, m_tran}});
        if (incomes == 0)
            return refuse(QStringLiteral("      Income Transaction ") + m_tran.trimmed() +
                              QStringLiteral(" no longer exists."),
                          {});
        m_lines->setValue(QStringLiteral("LastUpdated"), now());
        m_lines->post();
        tx.commit();
    } catch (const DbError& e) {
        if (!m_lines->isEditing()) m_lines->refresh();
        return refuse(QStringLiteral("      The Distribution line was not saved: ") + e.message(), {});
    }
    m_editingAmount = false;
    m_taxForNew = m_lines->boolean(QStringLiteral("IDTAX"));
    recomputeTotal();
    lineChanged();
    return Outcome::done();
}

void IncDist::cancel() {
    if (!m_lines) return;
    if (m_lines->isEditing()) m_lines->cancel();
    m_editingAmount = false;
    lineChanged();
}

Outcome IncDist::deleteLine() {
    if (!m_lines) return Outcome::done();
    if (m_lines->state() == TableCursor::State::Insert) {
        cancel();
        return Outcome::done();
    }
    if (m_lines->isEditing()) cancel();
    if (m_lines->isEmpty()) return Outcome::done();
    if (!m_ask.yes(QStringLiteral("Do You want to Delete this Distribution Line - ") +
                   m_lines->text(QStringLiteral("IDINVSTNAM")) + QStringLiteral(" ?")))
        return Outcome::refused({});
    try {
        Transaction tx(*m_db);
        m_lines->remove();
        tx.commit();
    } catch (const DbError& e) {
        m_lines->refresh();
        recomputeTotal();
        lineChanged();
        return Outcome::refused(QStringLiteral("      The Distribution line was not deleted: ") + e.message());
    }
    recomputeTotal();
    lineChanged();
    return Outcome::done();
}

Outcome IncDist::closeQuery() {
    if (!m_lines) return Outcome::done();
    const Outcome pending = settle();
    if (!pending.ok) return pending;
    // The totals are compared however the window is left, also right after typing in the amount.
    if (!agrees() && !m_ask.yes(kDistributionDisagrees)) return Outcome::refused({});
    return Outcome::done();
}

}  // namespace tb
