/*
 * Edits the distribution lines of one income transaction, one line per investment that paid it.
 * forIncome sets the transaction, gross amount and year-month, and open then reads the user's
 * lines for that transaction, the user's investment names and the stored total. setField and
 * pickInvestment change the current line. save and deleteCurrent recompute the total from the
 * stored rows and refresh the selection through rowChanged. canClose saves any pending line, then
 * asks before leaving when the total disagrees with the gross amount.
 */
#include "core/incexp/IncDist.h"

#include "core/incexp/IncInput.h"
#include "core/transactions/BankTransactionRules.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "core/shell/Money.h"
#include "storage/Columns.h"
#include "storage/DbError.h"
#include "storage/Schema.h"

#include <cstdlib>

namespace tb {

namespace D = col::IncomeDetail;

namespace {
const QString kAmountLabel = QStringLiteral("Investment (Int/Div) Amount");
}  // namespace

// The check is strict: a difference of 99 toCents units still agrees, and a difference of 100 does
// not.
bool IncDist::agrees(double gross, double total) { return std::llabs(toCents(gross) - toCents(total)) < 100; }

QString IncDist::amountText() const { return QStringLiteral("Amount: ") + formatPicture(m_gross, kBalancePicture); }
QString IncDist::totalText() const { return QStringLiteral("Total: ") + formatPicture(m_total, kBalancePicture); }
QString IncDist::diffText() const { return QStringLiteral("Diff: ") + formatPicture(difference(), kBalancePicture); }

const DataView& IncDist::view() {
    using K = FieldSpec::Kind;
    using G = GridColumn;
    static const DataView view{
        .fields =
            {
                {.column = D::IDICTRAN, .caption = QStringLiteral("Transaction No.:"),
                 .hint = QStringLiteral("Income Transaction Number"), .readOnly = true},
                {.column = D::IDINVSTNAM, .caption = QStringLiteral("Investment Name:"),
                 .hint = QStringLiteral("Investment Names paying Interest or Dividend"), .kind = K::Choice},
                {.column = D::IDAMOUNT, .caption = QStringLiteral("Investment (Int/Div) Amount:"),
                 .hint = QStringLiteral("Investment Interest or Dividend Amount"), .kind = K::Money},
                {.column = D::IDTAX, .caption = QStringLiteral("Income Transaction Taxable"), .kind = K::Check},
            },
        .grid =
            {
                {QStringLiteral("ID"), D::ID, G::Integer, {}, true},
                {QStringLiteral("User"), D::IDUSER, G::Text, {}, true},
                {QStringLiteral("Transaction"), D::IDICTRAN, G::Text, {}, false, 100},
                {QStringLiteral("Source Name"), D::IDINVSTNAM, G::Text, {}, false, 200},
                {QStringLiteral("Year Month"), D::IDCKYEARMN, G::Text, {}, true},
                {QStringLiteral("Amount"), D::IDAMOUNT, G::Money, {}, false, 120},
                {QStringLiteral("Taxable"), D::IDTAX, G::Bool, {}, false, 50},
                {QStringLiteral("Last Updated"), D::LastUpdated, G::DateTime, {}, false, 110},
                {QStringLiteral("Date Created"), D::DateCreated, G::DateTime, {}, false, 110},
            },
    };
    return view;
}

// Only stores the values; they take effect at the next open, which filters the lines by m_tran.
void IncDist::forIncome(const QString& tran, double gross, const QString& yearMonth) {
    m_tran = tran;
    m_gross = gross;
    m_yearMonth = yearMonth;
}

// Any earlier table is closed first, and the state kept across lines is reset here, because
// close() leaves m_lastInvestment and m_taxForNew alone.
Outcome IncDist::open() {
    close();
    m_lastInvestment = 0;
    m_taxForNew = true;
    m_editingAmount = false;
    m_dirty = false;
    if (!openTable(D::kTable, {{D::IDUSER, FilterOp::Eq, m_state.USER_ID}, {D::IDICTRAN, FilterOp::Eq, m_tran}},
                   orderOf({D::IDUSER, D::IDICTRAN, D::IDINVSTNAM}),
                   {D::DateCreated, D::LastUpdated})) {
        // Whether a database exists is read before close(). With no database the refusal carries
        // an empty message.
        const bool connected = database() != nullptr;
        close();
        return Outcome::refused(connected ? QStringLiteral("      The Distribution lines cannot be read.") : QString());
    }
    loadInvestments();
    // Open is refused only when there is no investment and no stored line. Stored lines still open
    // with an empty investment list.
    if (m_investments.empty() && cursor()->isEmpty()) {
        close();
        return Outcome::refused(kNoInvestments);
    }
    recomputeTotal();
    // With no lines a blank new line is started. Otherwise the last line is shown, with the focus
    // on the amount.
    if (cursor()->isEmpty()) return newRow();
    cursor()->last();
    rowChanged();
    return {true, {}, Outcome::Channel::None, D::IDAMOUNT};
}

void IncDist::close() {
    TableRules::close();
    m_investments.clear();
    m_investmentIndex = -1;
    m_symbol.clear();
    m_total = 0;
    m_dirty = false;
}

// Repeated names are skipped, which relies on the ordering by user and name to put them side by
// side. Each name keeps the symbol of its first row. A read error leaves the list empty.
void IncDist::loadInvestments() {
    m_investments.clear();
    try {
        namespace S = col::InvestSummary;
        TableCursor s(*database(), S::kTable);
        s.open({{S::VSUSER, FilterOp::Eq, m_state.USER_ID}}, orderOf({S::VSUSER, S::VSNAME}));
        for (int i = 0; i < s.count(); ++i) {
            s.moveTo(i);
            const QString name = s.text(S::VSNAME);
            // One entry per investment, however many accounts hold it.
            if (!m_investments.empty() && m_investments.back().name == name) continue;
            m_investments.push_back({name, s.text(S::VSSYMBOL)});
        }
    } catch (const DbError&) {
        m_investments.clear();
    }
}

// The lines cursor's own filter is reused, so the sum covers exactly the rows shown. SQL total()
// gives 0.0 when there are no rows, and an error also gives 0.
void IncDist::recomputeTotal() {
    // Summed from the stored lines each time, so the total never drifts from what is stored.
    m_total = 0;
    const TableCursor* lines = cursor();
    if (!lines) return;
    const TableDef& t = lines->table();
    QVariantList params;
    const QString where = whereClause(t, lines->filter(), params);
    try {
        m_total = database()->scalar(QStringLiteral("SELECT total(%1) FROM \"%2\" WHERE %3")
                                   .arg(t.quoted(D::IDAMOUNT), t.name(), where),
                               params)
                      .toDouble();
    } catch (const DbError&) {
        m_total = 0;
    }
}

// The selected investment is found again by name, so a name that is not in the list leaves the
// index at -1 and the symbol empty.
void IncDist::rowChanged() {
    m_dirty = false;
    m_investmentIndex = -1;
    m_symbol.clear();
    const TableCursor* lines = cursor();
    if (!lines || (lines->isEmpty() && !lines->isEditing())) return;
    // Only a stored line sets the tax mark for new lines, so a new line copies the mark of the
    // last stored line shown.
    if (lines->state() != TableCursor::State::Insert) m_taxForNew = lines->boolean(D::IDTAX);
    const QString name = lines->text(D::IDINVSTNAM);
    for (size_t i = 0; i < m_investments.size(); ++i)
        if (m_investments[i].name == name) {
            m_investmentIndex = int(i);
            m_symbol = m_investments[i].symbol;
            break;
        }
}

// A pending line is saved first, and if that save is refused no line is added. When
// m_lastInvestment is out of range it falls back to 0.
Outcome IncDist::newRow() {
    TableCursor* lines = cursor();
    if (!lines) return Outcome::done();
    const Outcome pending = savePending();
    if (!pending.ok) return pending;
    lines->append();
    lines->setValue(D::IDUSER, m_state.USER_ID);
    lines->setValue(D::IDICTRAN, m_tran);
    m_investmentIndex = -1;
    if (!m_investments.empty()) {
        if (m_lastInvestment < 0 || m_lastInvestment >= int(m_investments.size())) m_lastInvestment = 0;
        lines->setValue(D::IDINVSTNAM, m_investments[size_t(m_lastInvestment)].name);
        m_investmentIndex = m_lastInvestment;
    } else {
        lines->setValue(D::IDINVSTNAM, QString());
    }
    lines->setValue(D::IDTAX, m_taxForNew);
    lines->setValue(D::IDCKYEARMN, m_yearMonth);
    lines->setValue(D::IDAMOUNT, 0.0);
    m_symbol.clear();
    m_dirty = false;
    return {true, {}, Outcome::Channel::None, D::IDAMOUNT};
}

void IncDist::pickInvestment(int index) {
    // An index out of range, or an edit that cannot start, is ignored.
    if (index < 0 || index >= int(m_investments.size()) || !startEditing()) return;
    cursor()->setValue(D::IDINVSTNAM, m_investments[size_t(index)].name);
    m_investmentIndex = index;
    m_symbol = m_investments[size_t(index)].symbol;
    // Remembered so that the next new line starts on this investment.
    m_lastInvestment = index;
    m_dirty = true;
}

Outcome IncDist::setField(const QString& column, const QString& text) {
    const bool amount = column == D::IDAMOUNT;
    // Only the amount and the taxable mark can be typed. Any other column returns done without a
    // change.
    if ((!amount && column != D::IDTAX) || !startEditing()) return Outcome::done();
    if (amount) {
        double value = 0;
        QString message;
        if (!TypedInput::amount(text, IncInput::words(kAmountLabel), value, message)) return Outcome::refused(message, column);
        cursor()->setValue(column, value);
    } else {
        cursor()->setValue(column, ticked(text));
    }
    m_dirty = true;
    return Outcome::done();
}

// The amount must fit the stored range, and the income transaction must still exist for this user.
// A count of 0 refuses the save.
Outcome IncDist::checkRow(TableCursor& c) {
    QString message;
    if (!TypedInput::amountFits(c.number(D::IDAMOUNT), IncInput::words(kAmountLabel), message))
        return Outcome::refused(message, D::IDAMOUNT);
    namespace I = col::Income;
    const int incomes = TableCursor::countRows(c.database(), Schema::table(I::kTable),
                                               {{I::INUSER, FilterOp::Eq, m_state.USER_ID}, {I::INTRAN, FilterOp::Eq, m_tran}});
    if (incomes == 0)
        return Outcome::refused(QStringLiteral("      Income Transaction ") + m_tran.trimmed() +
                                QStringLiteral(" no longer exists."));
    return Outcome::done();
}

Outcome IncDist::save() {
    // Read before the save, because the save ends editing. When nothing was being edited, the
    // total and the selection are not refreshed.
    const bool editing = cursor() && cursor()->isEditing();
    const Outcome saved = TableRules::save();
    if (!saved.ok) return saved;
    m_editingAmount = false;
    if (!editing) return saved;
    m_taxForNew = cursor()->boolean(D::IDTAX);
    recomputeTotal();
    rowChanged();
    return saved;
}

Outcome IncDist::cancel() {
    m_editingAmount = false;
    return TableRules::cancel();
}

Outcome IncDist::deleteCurrent() {
    TableCursor* lines = cursor();
    // Cancelling the edit first keeps an unsaved line out of the question. If the user answers no,
    // the refusal carries an empty message.
    if (!lines || dropUnposted()) return Outcome::done();
    if (lines->isEditing()) cancel();
    if (lines->isEmpty()) return Outcome::done();
    if (!m_ask.yes(QStringLiteral("Do You want to Delete this Distribution Line - ") + lines->text(D::IDINVSTNAM) +
                   QStringLiteral(" ?")))
        return Outcome::refused({});
    const Outcome removed = removeStored();
    // The total is recomputed even when the removal fails, so it still matches what is stored.
    recomputeTotal();
    rowChanged();
    return removed;
}

Outcome IncDist::canClose() {
    if (!cursor()) return Outcome::done();
    // A line typed but not yet saved is saved first. If that save is refused, leaving is refused
    // too.
    const Outcome pending = savePending();
    if (!pending.ok) return pending;
    // The totals are compared however the window is left, also right after typing in the amount.
    if (!agrees() && !m_ask.yes(kDistributionDisagrees)) return Outcome::refused({});
    return Outcome::done();
}

}  // namespace tb
