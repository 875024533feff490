#include "core/incexp/IncDist.h"

#include "core/incexp/IncInput.h"
#include "core/incexp/TransactionRules.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "core/shell/StorageRefusal.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Transaction.h"

#include <QDateTime>
#include <cstdlib>

namespace tb {

namespace {
QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }
const QString kAmountLabel = QStringLiteral("Investment (Int/Div) Amount");
}  // namespace

IncDist::IncDist(AppState& state, Asker& ask) : m_state(state), m_ask(ask) {}

IncDist::~IncDist() = default;

bool IncDist::agrees(double gross, double total) { return std::llabs(toCents(gross) - toCents(total)) < 100; }

QString IncDist::amountText() const { return QStringLiteral("Amount: ") + formatPicture(m_gross, kBalancePicture); }
QString IncDist::totalText() const { return QStringLiteral("Total: ") + formatPicture(m_total, kBalancePicture); }
QString IncDist::diffText() const { return QStringLiteral("Diff: ") + formatPicture(difference(), kBalancePicture); }

const FieldTable& IncDist::fields() {
    using K = FieldSpec::Kind;
    static const FieldTable table = {
        {.column = QStringLiteral("IDICTRAN"), .caption = QStringLiteral("Transaction No.:"),
         .hint = QStringLiteral("Income Transaction Number"), .readOnly = true},
        {.column = QStringLiteral("IDINVSTNAM"), .caption = QStringLiteral("Investment Name:"),
         .hint = QStringLiteral("Investment Names paying Interest or Dividend"), .kind = K::Choice},
        {.column = QStringLiteral("IDAMOUNT"), .caption = QStringLiteral("Investment (Int/Div) Amount:"),
         .hint = QStringLiteral("Investment Interest or Dividend Amount"), .kind = K::Money},
        {.column = QStringLiteral("IDTAX"), .caption = QStringLiteral("Income Transaction Taxable"), .kind = K::Check},
    };
    return table;
}

std::vector<GridColumn> IncDist::gridColumns() {
    using G = GridColumn;
    return {
        {QStringLiteral("ID"), QStringLiteral("ID"), G::Integer, {}, true},
        {QStringLiteral("User"), QStringLiteral("IDUSER"), G::Text, {}, true},
        {QStringLiteral("Transaction"), QStringLiteral("IDICTRAN"), G::Text, {}, false, 100},
        {QStringLiteral("Source Name"), QStringLiteral("IDINVSTNAM"), G::Text, {}, false, 200},
        {QStringLiteral("Year Month"), QStringLiteral("IDCKYEARMN"), G::Text, {}, true},
        {QStringLiteral("Amount"), QStringLiteral("IDAMOUNT"), G::Money, {}, false, 120},
        {QStringLiteral("Taxable"), QStringLiteral("IDTAX"), G::Bool, {}, false, 50},
        {QStringLiteral("Last Updated"), QStringLiteral("LastUpdated"), G::DateTime, {}, false, 110},
        {QStringLiteral("Date Created"), QStringLiteral("DateCreated"), G::DateTime, {}, false, 110},
    };
}

void IncDist::forIncome(const QString& tran, double gross, const QString& yearMonth) {
    m_tran = tran;
    m_gross = gross;
    m_yearMonth = yearMonth;
}

Outcome IncDist::open() {
    close();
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
        return Outcome::refused(storageFailureText(e));
    }
    loadInvestments();
    if (m_investments.empty() && m_lines->isEmpty()) {
        close();
        return Outcome::refused(kNoInvestments);
    }
    recomputeTotal();
    if (m_lines->isEmpty()) return newRow();
    m_lines->last();
    rowChanged();
    return {true, {}, Outcome::Channel::None, QStringLiteral("IDAMOUNT")};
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

void IncDist::rowChanged() {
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

Outcome IncDist::newRow() {
    if (!m_lines) return Outcome::done();
    const Outcome pending = savePending();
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

bool IncDist::startEditing() {
    if (!m_lines) return false;
    if (m_lines->isEditing()) return true;
    if (m_lines->isEmpty()) return false;
    m_lines->edit();
    return true;
}

void IncDist::pickInvestment(int index) {
    if (index < 0 || index >= int(m_investments.size()) || !startEditing()) return;
    m_lines->setValue(QStringLiteral("IDINVSTNAM"), m_investments[size_t(index)].name);
    m_investmentIndex = index;
    m_symbol = m_investments[size_t(index)].symbol;
    m_lastInvestment = index;
    m_dirty = true;
}

Outcome IncDist::setField(const QString& column, const QString& text) {
    const bool amount = column == QLatin1String("IDAMOUNT");
    if ((!amount && column != QLatin1String("IDTAX")) || !startEditing()) return Outcome::done();
    if (amount) {
        double value = 0;
        QString message;
        if (!TypedInput::amount(text, IncInput::words(kAmountLabel), value, message)) return Outcome::refused(message, column);
        m_lines->setValue(column, value);
    } else {
        m_lines->setValue(column, ticked(text));
    }
    m_dirty = true;
    return Outcome::done();
}

Outcome IncDist::save() {
    if (!m_lines || !m_lines->isEditing()) {
        m_editingAmount = false;
        return Outcome::done();
    }
    QString message;
    if (!TypedInput::amountFits(m_lines->number(QStringLiteral("IDAMOUNT")), IncInput::words(kAmountLabel), message))
        return Outcome::refused(message, QStringLiteral("IDAMOUNT"));
    try {
        Transaction tx(*m_db);
        // Lines belong to an income: one deleted meanwhile takes no more lines.
        const int incomes = TableCursor::countRows(*m_db, Schema::table(QStringLiteral("Income")),
                                                   {{QStringLiteral("INUSER"), FilterOp::Eq, m_state.USER_ID},
                                                    {QStringLiteral("INTRAN"), FilterOp::Eq, m_tran}});
        if (incomes == 0)
            return Outcome::refused(QStringLiteral("      Income Transaction ") + m_tran.trimmed() +
                                    QStringLiteral(" no longer exists."));
        m_lines->setValue(QStringLiteral("LastUpdated"), now());
        m_lines->post();
        tx.commit();
    } catch (const DbError& e) {
        if (!m_lines->isEditing()) m_lines->refresh();
        return Outcome::refused(QStringLiteral("      The Distribution line was not saved: ") + storageFailureText(e));
    }
    m_editingAmount = false;
    m_taxForNew = m_lines->boolean(QStringLiteral("IDTAX"));
    recomputeTotal();
    rowChanged();
    return Outcome::done();
}

Outcome IncDist::cancel() {
    m_editingAmount = false;
    return DataRules::cancel();
}

Outcome IncDist::deleteCurrent() {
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
        rowChanged();
        return Outcome::refused(QStringLiteral("      The Distribution line was not deleted: ") + storageFailureText(e));
    }
    recomputeTotal();
    rowChanged();
    return Outcome::done();
}

Outcome IncDist::canClose() {
    if (!m_lines) return Outcome::done();
    const Outcome pending = savePending();
    if (!pending.ok) return pending;
    // The totals are compared however the window is left, also right after typing in the amount.
    if (!agrees() && !m_ask.yes(kDistributionDisagrees)) return Outcome::refused({});
    return Outcome::done();
}

}  // namespace tb
