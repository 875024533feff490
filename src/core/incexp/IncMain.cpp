/*
 * Specialises BankTransactionRules for the Income table, supplying its column mapping, texts, form
 * and grid. Beside the base state it keeps the income types, the distribution lines of the shown
 * row, and a duplicate's copied lines. rowChanged and reloadDistribution refill the shown lines: a
 * stored row's lines are read by its number, while a new row shows the copied lines, or none.
 * setField validates each typed value through IncInput and keeps the net amount in step with the
 * amounts.
 */
#include "core/incexp/IncMain.h"

#include "core/incexp/IncInput.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "storage/Columns.h"

namespace tb {

namespace I = col::Income;

namespace {

// Incomes are scoped by INUSER and numbered in INTRAN; a number too long for the ten-character
// field is refused with IncInput's message.
TransactionFamily incomeFamily() {
    return {.table = I::kTable,
            .id = I::ID,
            .user = I::INUSER,
            .number = I::INTRAN,
            .created = I::DateCreated,
            .rows = TransactionFamily::ofUser(I::INUSER),
            .firstField = I::INDESC,
            .numbersUsedUp = IncInput::numberTooLongMessage(),
            .notSaved = QStringLiteral("      The Income Transaction was not saved: ")};
}

// The check date is the transaction date and INCKYRMNTH its year-month key; payees are taken from
// the payer side, and the free payer field edits INPAYER.
BankTransactionRules::Columns incomeColumns() {
    return {.type = I::INTYPE, .description = I::INDESC, .payee = I::INPAYER, .payeeBook = I::INPAYRBOOK,
            .account = I::INBKACCNT, .bank = I::INBANK, .checkNo = I::INCHKNO, .date = I::INCHKDATE,
            .yearMonth = I::INCKYRMNTH, .updated = I::LastUpdated, .side = PayeeSide::Payers,
            .freePayee = IncField::PayerFree};
}

// In order: the row-deleted-meanwhile text, the delete-failure prefix, and the closed-account
// text, whose %1 takes the account number.
BankTransactionRules::Words incomeWords() {
    return {kIncomeGone, QStringLiteral("      The Income Transaction was not deleted: "),
            QStringLiteral("      Bank Account %1 is no longer open. Select another Bank Account.")};
}
}  // namespace

IncMain::IncMain(AppState& state, Asker& ask) : BankTransactionRules(state, ask, incomeFamily(), incomeColumns(), incomeWords()) {}

const DataView& IncMain::view() {
    using K = FieldSpec::Kind;
    using G = GridColumn;
    // The static is built on the first call and shared by every later caller.
    static const DataView view{
        .fields =
            {
                {.column = I::INTRAN, .caption = QStringLiteral("Transaction:"),
                 .hint = QStringLiteral("Transaction Number"), .readOnly = true},
                {.column = I::INTYPE, .caption = QStringLiteral("Transaction Type:"),
                 .hint = QStringLiteral("Select Income Transaction Type or Source"), .kind = K::Choice},
                {.column = I::INDESC, .caption = QStringLiteral("Income Description"),
                 .hint = QStringLiteral("Enter Transaction Description"), .wide = true},
                {.column = I::INAMOUNT, .caption = QStringLiteral("Gross Amount"),
                 .hint = QStringLiteral("Check or Transaction Total Amount"), .kind = K::Money},
                {.column = I::INNETAMT, .caption = QStringLiteral("Net Amount"),
                 .hint = QStringLiteral("Check or Transaction Total minus Taxes or Fees Amount"), .kind = K::Money, .readOnly = true},
                {.column = I::INFEDWITH, .caption = QStringLiteral("Federal WithHolding"),
                 .hint = QStringLiteral("Federal Income Tax Withheld from Check or Amount"), .kind = K::Money},
                {.column = I::INSTEWITH, .caption = QStringLiteral("State WithHolding"),
                 .hint = QStringLiteral("State Income Tax Withheld from Check or Amount"), .kind = K::Money},
                {.column = I::INOTHRWITH, .caption = QStringLiteral("Other WithHolding"),
                 .hint = QStringLiteral("Other Tax or Fee Withheld from Check or Amount"), .kind = K::Money},
                {.column = I::INCHKNO, .caption = QStringLiteral("Check Number"), .hint = QStringLiteral("Check Number")},
                {.column = I::INPAYER, .caption = QStringLiteral("Payer"),
                 .hint = QStringLiteral("Select from List or Press Insert Key to Enter Payer Name."), .kind = K::Choice},
                {.column = I::INPAYRBOOK, .caption = QStringLiteral("Payer / Payee Address Book"),
                 .hint = QStringLiteral("Address Book where Payer Information is located"), .readOnly = true},
                {.column = I::INBKACCNT, .caption = QStringLiteral("Bank Account"),
                 .hint = QStringLiteral("Bank Account where amount of transaction deposited"), .kind = K::Choice},
                {.column = I::INBANK, .caption = QStringLiteral("Bank Name"), .hint = QStringLiteral("Bank Name"),
                 .readOnly = true},
                {.column = I::INCHKDATE, .caption = QStringLiteral("Check Date"), .hint = QStringLiteral("Check Date"),
                 .kind = K::Date},
                {.column = I::INDPDATE, .caption = QStringLiteral("Deposit Date"),
                 .hint = QStringLiteral("Date Deposited"), .kind = K::Date},
                {.column = I::INTAXABLE, .caption = QStringLiteral("Income Transaction Taxable"), .kind = K::Check},
                {.column = I::INEXCLTOTL, .caption = QStringLiteral("Exclude from Totals"),
                 .hint = QStringLiteral("Exclude this Transaction from Inquiry and Report Totals"), .kind = K::Check},
                // Shown in the payer list's place.
                {.column = IncField::PayerFree, .caption = {},
                 .hint = QStringLiteral("Enter Payer Name if not on List. Press Esc or Double Click to return to List.")},
            },
        .grid =
            {
                {QStringLiteral("ID"), I::ID, G::Integer, {}, true},
                {QStringLiteral("User"), I::INUSER, G::Text, {}, true},
                {QStringLiteral("Transaction"), I::INTRAN},
                {QStringLiteral("Type"), I::INTYPE},
                {QStringLiteral("Year Month"), I::INCKYRMNTH, G::Text, {}, true},
                {.header = QStringLiteral("Description"), .column = I::INDESC, .chars = 20},
                {QStringLiteral("Taxable"), I::INTAXABLE, G::Bool},
                {QStringLiteral("Exclude"), I::INEXCLTOTL, G::Bool},
                {QStringLiteral("Amount"), I::INAMOUNT, G::Money},
                {QStringLiteral("Federal"), I::INFEDWITH, G::Money, {}, true},
                {QStringLiteral("State"), I::INSTEWITH, G::Money, {}, true},
                {QStringLiteral("Other"), I::INOTHRWITH, G::Money, {}, true},
                {QStringLiteral("Net"), I::INNETAMT, G::Money},
                {QStringLiteral("Bank Book"), I::INBANKBOOK},
                {.header = QStringLiteral("Bank Name"), .column = I::INBANK, .chars = 20},
                {QStringLiteral("Account #"), I::INBKACCNT},
                {QStringLiteral("Payer Book"), I::INPAYRBOOK},
                {.header = QStringLiteral("Payer"), .column = I::INPAYER, .chars = 20},
                {QStringLiteral("Date"), I::INDPDATE, G::DateTime},
                {QStringLiteral("Check No."), I::INCHKNO},
                {QStringLiteral("Check Date"), I::INCHKDATE, G::DateTime},
                {QStringLiteral("Date Created"), I::DateCreated, G::DateTime},
                {QStringLiteral("Last Updated"), I::LastUpdated, G::DateTime},
            },
    };
    return view;
}

// The base lists load first; without a connection the income types stay as they were. m_typeNames
// is filled in the same order as m_types, so an index into one matches the other.
void IncMain::loadLists() {
    BankTransactionRules::loadLists();
    if (!m_db) return;
    m_types = IncLists::types(*m_db);
    for (const IncomeTypeEntry& t : m_types) m_typeNames << t.name;
}

void IncMain::close() {
    BankTransactionRules::close();
    m_distribution.clear();
    m_copyLines.clear();
}

// With loaded rows preceded by others, or at least kShowLastFrom of them, the window opens on the
// last row; e.g. 30 rows with none before open on the first, 50 open on the last.
void IncMain::firstRow() {
    if (m_rows->hasRowsBefore() || m_rows->count() >= kShowLastFrom)
        m_rows->last();
    else
        m_rows->first();
}

void IncMain::rowChanged() {
    m_modified = m_payerPicked = m_fieldFocused = false;
    // No cursor, or an empty table with nothing being inserted, leaves no row to show, so the
    // lines and selections are cleared.
    if (!m_rows || (m_rows->isEmpty() && !m_rows->isEditing())) {
        m_distribution.clear();
        m_accountIndex = m_payeeIndex = -1;
        m_payeeFree = false;
        return;
    }
    // Only a stored row records its net amount and account as they were read, and reloads its
    // lines; a new row keeps the lines set by fillSide or copied(). m_lastType changes only when
    // the row's type is found in the list.
    if (!isNewRow()) {
        m_oldAmount = m_rows->number(I::INNETAMT);
        m_oldAccount = m_rows->text(I::INBKACCNT);
        if (const int type = typeIndex(); type >= 0) m_lastType = type;
        GetIncDist(m_rows->text(I::INTRAN));
    }
    // A payer typed freely shows in the free field; an empty one leaves the list to pick from.
    syncSelections(false);
}

void IncMain::GetIncDist(const QString& WrkTran) {
    // Without a connection the list is emptied rather than left showing another income's lines.
    m_distribution = m_db ? IncLists::distribution(*m_db, m_state.USER_ID, WrkTran) : std::vector<DistributionEntry>{};
}

// A new row shows the copied lines, which fillSide has cleared unless the row is a duplicate.
void IncMain::reloadDistribution() {
    if (!m_rows) return;
    if (isNewRow())
        m_distribution = m_copyLines;
    else if (m_rows->isEmpty())
        m_distribution.clear();
    else
        GetIncDist(m_rows->text(I::INTRAN));
}

// ---- new rows ----

Outcome IncMain::newRow() {
    // Without a cursor nothing is started.
    if (!m_rows) return Outcome::done();
    // A new row the user has not touched yet is the new row asked for: no number is spent on another.
    if (isNewRow() && !hasPendingEdit()) return {true, {}, Outcome::Channel::None, m_cols.description};
    // A pending edit that fails to save blocks the new row, and its refusal is returned.
    if (const Outcome o = savePending(); !o.ok) return o;
    return startRow();
}

// Prepares a fresh income: the amounts are zero, the texts empty, the row taxable and not
// excluded, and the deposit date today at midnight. It also clears any copied lines, so an earlier
// duplicate's lines cannot be written with this row.
void IncMain::fillSide() {
    TableCursor& c = *m_rows;
    for (const QString& amount : {I::INAMOUNT, I::INNETAMT, I::INFEDWITH, I::INSTEWITH, I::INOTHRWITH}) c.setValue(amount, 0.0);
    for (const QString& text : {I::INDESC, I::INBANKBOOK, I::INBANK, I::INBKACCNT, I::INPAYER, I::INPAYRBOOK, I::INCHKNO})
        c.setValue(text, QString());
    c.setValue(I::INTAXABLE, true);
    c.setValue(I::INEXCLTOTL, false);
    c.setValue(I::INDPDATE, QDateTime(QDate::currentDate(), QTime(0, 0)));
    m_modified = m_payerPicked = m_duplicate = false;
    m_fieldFocused = true;  // the description gets the focus
    m_copyLines.clear();
    m_distribution.clear();
    m_accountIndex = m_payeeIndex = -1;
    m_payeeFree = false;
}

// The columns a duplicate takes over; the number, type and both dates are not copied.
QStringList IncMain::copiedColumns() const {
    return {I::INDESC,     I::INAMOUNT,  I::INNETAMT,   I::INFEDWITH,
            I::INSTEWITH,  I::INOTHRWITH, I::INTAXABLE, I::INEXCLTOTL,
            I::INCHKNO,    I::INBANKBOOK, I::INBANK,    I::INBKACCNT,
            I::INPAYER,    I::INPAYRBOOK};
}

// Needs an open connection, since m_db is dereferenced. Every line is retagged with the new row's
// number, so the lines shown and the lines written refer to the copy.
void IncMain::copied() {
    // The copy's lines are those stored now, whatever the list showed before; all are written with the copy.
    m_copyLines = IncLists::distribution(*m_db, m_state.USER_ID, m_copiedFrom);
    for (DistributionEntry& e : m_copyLines) e.tran = m_rows->text(I::INTRAN);
    m_distribution = m_copyLines;
    m_fieldFocused = true;
    syncSelections(false);
}

// ---- editing ----

Outcome IncMain::setField(const QString& column, const QString& text) {
    // Sorts the column into one of four kinds: amount (non-empty label), date, flag, or one of the
    // listed texts.
    const QString amountName = IncInput::amountLabel(column);
    const bool date = column == I::INCHKDATE || column == I::INDPDATE;
    const bool flag = column == I::INTAXABLE || column == I::INEXCLTOTL;
    static const QStringList texts = {I::INDESC, I::INCHKNO, I::INPAYER,
                                      IncField::PayerFree};
    // Columns of no known kind are ignored and reported as done.
    if (amountName.isEmpty() && !date && !flag && !texts.contains(column)) return Outcome::done();
    // When touch() reports false, the value is not stored and the call still returns done.
    if (!touch()) return Outcome::done();
    if (!amountName.isEmpty()) {
        // A refused amount leaves the net unchanged and returns the refusal.
        if (const Outcome o = typeAmount(column, text, IncInput::words(amountName)); !o.ok) return o;
        // The net amount follows as it is typed; the save works it out again.
        m_rows->setValue(I::INNETAMT, IncInput::net(*m_rows));
    } else if (date) {
        // A refused date returns here before the deposit's time is cleared.
        if (const Outcome o = typeDate(column, text, IncInput::dateRangeMessage(IncInput::dateLabel(column))); !o.ok) return o;
        // A deposit is a day, without a time.
        if (column == I::INDPDATE)
            m_rows->setValue(column, toStoredDateTime(QDateTime(m_rows->dateTime(column).date(), QTime(0, 0))));
    } else if (flag) {
        // The flag is stored from the text through ticked().
        m_rows->setValue(column, ticked(text));
    } else {
        // The free payer field and the payer list write the same column; the list index is looked
        // up again from the typed text, and m_payerPicked drops because the payer was typed rather
        // than picked.
        const QString target = column == IncField::PayerFree ? m_cols.payee : column;
        m_rows->setValue(target, text);
        if (target == m_cols.payee) {
            m_payeeIndex = findPayee(m_payees, text);
            m_payerPicked = false;
        }
    }
    return Outcome::done();
}

// The pick counts only when the base call actually selected that entry.
void IncMain::pickPayee(int index) {
    BankTransactionRules::pickPayee(index);
    m_payerPicked = m_payeeIndex == index;
}

// An account pick fills all three bank columns, so the number, bank name and bank book always come
// from the same entry.
void IncMain::accountPicked(const BankAccountEntry& account) {
    m_rows->setValue(I::INBKACCNT, account.account);
    m_rows->setValue(I::INBANK, account.bank);
    m_rows->setValue(I::INBANKBOOK, account.book);
}

}  // namespace tb
