#include "core/incexp/IncMain.h"

#include "core/incexp/IncInput.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"

namespace tb {

namespace {

TransactionRules::Columns incomeColumns() {
    TransactionRules::Columns c;
    c.table = QStringLiteral("Income");
    c.user = QStringLiteral("INUSER");
    c.number = QStringLiteral("INTRAN");
    c.type = QStringLiteral("INTYPE");
    c.description = QStringLiteral("INDESC");
    c.payee = QStringLiteral("INPAYER");
    c.payeeBook = QStringLiteral("INPAYRBOOK");
    c.account = QStringLiteral("INBKACCNT");
    c.bank = QStringLiteral("INBANK");
    c.orders = {QStringLiteral("INUSER;INTRAN"), QStringLiteral("INUSER;INCKYRMNTH"), QStringLiteral("INUSER;INPAYER;INCKYRMNTH"),
                QStringLiteral("INUSER;INBANK;INBKACCNT;INCKYRMNTH;INCHKNO")};
    c.searched = {QStringLiteral("INTRAN"), QStringLiteral("INCKYRMNTH"), QStringLiteral("INPAYER"), QStringLiteral("INBANK")};
    c.date = QStringLiteral("INCHKDATE");
    c.yearMonth = QStringLiteral("INCKYRMNTH");
    c.updated = QStringLiteral("LastUpdated");
    c.side = PayeeSide::Payers;
    c.freePayee = IncField::PayerFree;
    return c;
}

TransactionRules::Words incomeWords() {
    return {IncInput::numberTooLongMessage(), kIncomeGone, QStringLiteral("      The Income Transaction was not saved: "),
            QStringLiteral("      The Income Transaction was not deleted: "),
            QStringLiteral("      Bank Account %1 is no longer open. Select another Bank Account.")};
}
}  // namespace

IncMain::IncMain(AppState& state, Asker& ask) : TransactionRules(state, ask, incomeColumns(), incomeWords()) {}

const FieldTable& IncMain::fields() {
    using K = FieldSpec::Kind;
    static const FieldTable table = {
        {.column = QStringLiteral("INTRAN"), .caption = QStringLiteral("Transaction:"),
         .hint = QStringLiteral("Transaction Number"), .readOnly = true},
        {.column = QStringLiteral("INTYPE"), .caption = QStringLiteral("Transaction Type:"),
         .hint = QStringLiteral("Select Income Transaction Type or Source"), .kind = K::Choice},
        {.column = QStringLiteral("INDESC"), .caption = QStringLiteral("Income Description"),
         .hint = QStringLiteral("Enter Transaction Description"), .wide = true},
        {.column = QStringLiteral("INAMOUNT"), .caption = QStringLiteral("Gross Amount"),
         .hint = QStringLiteral("Check or Transaction Total Amount"), .kind = K::Money},
        {.column = QStringLiteral("INNETAMT"), .caption = QStringLiteral("Net Amount"),
         .hint = QStringLiteral("Check or Transaction Total minus Taxes or Fees Amount"), .kind = K::Money, .readOnly = true},
        {.column = QStringLiteral("INFEDWITH"), .caption = QStringLiteral("Federal WithHolding"),
         .hint = QStringLiteral("Federal Income Tax Withheld from Check or Amount"), .kind = K::Money},
        {.column = QStringLiteral("INSTEWITH"), .caption = QStringLiteral("State WithHolding"),
         .hint = QStringLiteral("State Income Tax Withheld from Check or Amount"), .kind = K::Money},
        {.column = QStringLiteral("INOTHRWITH"), .caption = QStringLiteral("Other WithHolding"),
         .hint = QStringLiteral("Other Tax or Fee Withheld from Check or Amount"), .kind = K::Money},
        {.column = QStringLiteral("INCHKNO"), .caption = QStringLiteral("Check Number"), .hint = QStringLiteral("Check Number")},
        {.column = QStringLiteral("INPAYER"), .caption = QStringLiteral("Payer"),
         .hint = QStringLiteral("Select from List or Press Insert Key to Enter Payer Name."), .kind = K::Choice},
        {.column = QStringLiteral("INPAYRBOOK"), .caption = QStringLiteral("Payer / Payee Address Book"),
         .hint = QStringLiteral("Address Book where Payer Information is located"), .readOnly = true},
        {.column = QStringLiteral("INBKACCNT"), .caption = QStringLiteral("Bank Account"),
         .hint = QStringLiteral("Bank Account where amount of transaction deposited"), .kind = K::Choice},
        {.column = QStringLiteral("INBANK"), .caption = QStringLiteral("Bank Name"), .hint = QStringLiteral("Bank Name"),
         .readOnly = true},
        {.column = QStringLiteral("INCHKDATE"), .caption = QStringLiteral("Check Date"), .hint = QStringLiteral("Check Date"),
         .kind = K::Date},
        {.column = QStringLiteral("INDPDATE"), .caption = QStringLiteral("Deposit Date"),
         .hint = QStringLiteral("Date Deposited"), .kind = K::Date},
        {.column = QStringLiteral("INTAXABLE"), .caption = QStringLiteral("Income Transaction Taxable"), .kind = K::Check},
        {.column = QStringLiteral("INEXCLTOTL"), .caption = QStringLiteral("Exclude from Totals"),
         .hint = QStringLiteral("Exclude this Transaction from Inquiry and Report Totals"), .kind = K::Check},
        // Shown in the payer list's place.
        {.column = IncField::PayerFree, .caption = {},
         .hint = QStringLiteral("Enter Payer Name if not on List. Press Esc or Double Click to return to List.")},
    };
    return table;
}

std::vector<GridColumn> IncMain::gridColumns() {
    using G = GridColumn;
    return {
        {QStringLiteral("ID"), QStringLiteral("ID"), G::Integer, {}, true},
        {QStringLiteral("User"), QStringLiteral("INUSER"), G::Text, {}, true},
        {QStringLiteral("Transaction"), QStringLiteral("INTRAN")},
        {QStringLiteral("Type"), QStringLiteral("INTYPE")},
        {QStringLiteral("Year Month"), QStringLiteral("INCKYRMNTH"), G::Text, {}, true},
        {.header = QStringLiteral("Description"), .column = QStringLiteral("INDESC"), .chars = 20},
        {QStringLiteral("Taxable"), QStringLiteral("INTAXABLE"), G::Bool},
        {QStringLiteral("Exclude"), QStringLiteral("INEXCLTOTL"), G::Bool},
        {QStringLiteral("Amount"), QStringLiteral("INAMOUNT"), G::Money},
        {QStringLiteral("Federal"), QStringLiteral("INFEDWITH"), G::Money, {}, true},
        {QStringLiteral("State"), QStringLiteral("INSTEWITH"), G::Money, {}, true},
        {QStringLiteral("Other"), QStringLiteral("INOTHRWITH"), G::Money, {}, true},
        {QStringLiteral("Net"), QStringLiteral("INNETAMT"), G::Money},
        {QStringLiteral("Bank Book"), QStringLiteral("INBANKBOOK")},
        {.header = QStringLiteral("Bank Name"), .column = QStringLiteral("INBANK"), .chars = 20},
        {QStringLiteral("Account #"), QStringLiteral("INBKACCNT")},
        {QStringLiteral("Payer Book"), QStringLiteral("INPAYRBOOK")},
        {.header = QStringLiteral("Payer"), .column = QStringLiteral("INPAYER"), .chars = 20},
        {QStringLiteral("Date"), QStringLiteral("INDPDATE"), G::DateTime},
        {QStringLiteral("Check No."), QStringLiteral("INCHKNO")},
        {QStringLiteral("Check Date"), QStringLiteral("INCHKDATE"), G::DateTime},
        {QStringLiteral("Date Created"), QStringLiteral("DateCreated"), G::DateTime},
        {QStringLiteral("Last Updated"), QStringLiteral("LastUpdated"), G::DateTime},
    };
}

void IncMain::loadLists() {
    TransactionRules::loadLists();
    if (!m_db) return;
    m_types = IncLists::types(*m_db);
    for (const IncomeTypeEntry& t : m_types) m_typeNames << t.name;
}

void IncMain::close() {
    TransactionRules::close();
    m_distribution.clear();
    m_copyLines.clear();
}

void IncMain::firstRow() {
    if (m_rows->hasRowsBefore() || m_rows->count() >= kShowLastFrom)
        m_rows->last();
    else
        m_rows->first();
}

void IncMain::rowChanged() {
    m_modified = m_payerPicked = m_fieldFocused = false;
    if (!m_rows || (m_rows->isEmpty() && !m_rows->isEditing())) {
        m_distribution.clear();
        m_accountIndex = m_payeeIndex = -1;
        m_payeeFree = false;
        return;
    }
    if (!isNewRow()) {
        m_oldAmount = m_rows->number(QStringLiteral("INNETAMT"));
        m_oldAccount = m_rows->text(QStringLiteral("INBKACCNT"));
        if (const int type = typeIndex(); type >= 0) m_lastType = type;
        GetIncDist(m_rows->text(QStringLiteral("INTRAN")));
    }
    // A payer typed freely shows in the free field; an empty one leaves the list to pick from.
    syncSelections(false);
}

void IncMain::GetIncDist(const QString& WrkTran) {
    m_distribution = m_db ? IncLists::distribution(*m_db, m_state.USER_ID, WrkTran) : std::vector<DistributionEntry>{};
}

void IncMain::reloadDistribution() {
    if (!m_rows) return;
    if (isNewRow())
        m_distribution = m_copyLines;
    else if (m_rows->isEmpty())
        m_distribution.clear();
    else
        GetIncDist(m_rows->text(QStringLiteral("INTRAN")));
}

// ---- new rows ----

Outcome IncMain::newRow() {
    if (!m_rows) return Outcome::done();
    // A new row the user has not touched yet is the new row asked for: no number is spent on another.
    if (isNewRow() && !hasPendingEdit()) return {true, {}, Outcome::Channel::None, m_cols.description};
    if (const Outcome o = savePending(); !o.ok) return o;
    return startRow();
}

void IncMain::fillNewRow() {
    TableCursor& c = *m_rows;
    for (const char* col : {"INAMOUNT", "INNETAMT", "INFEDWITH", "INSTEWITH", "INOTHRWITH"})
        c.setValue(QString::fromLatin1(col), 0.0);
    for (const char* col : {"INDESC", "INBANKBOOK", "INBANK", "INBKACCNT", "INPAYER", "INPAYRBOOK", "INCHKNO"})
        c.setValue(QString::fromLatin1(col), QString());
    c.setValue(QStringLiteral("INTAXABLE"), true);
    c.setValue(QStringLiteral("INEXCLTOTL"), false);
    c.setValue(QStringLiteral("INDPDATE"), QDateTime(QDate::currentDate(), QTime(0, 0)));
    m_modified = m_payerPicked = m_duplicate = false;
    m_fieldFocused = true;  // the description gets the focus
    m_copyLines.clear();
    m_distribution.clear();
    m_accountIndex = m_payeeIndex = -1;
    m_payeeFree = false;
}

QStringList IncMain::copiedColumns() const {
    return {QStringLiteral("INDESC"),     QStringLiteral("INAMOUNT"),  QStringLiteral("INNETAMT"),   QStringLiteral("INFEDWITH"),
            QStringLiteral("INSTEWITH"),  QStringLiteral("INOTHRWITH"), QStringLiteral("INTAXABLE"), QStringLiteral("INEXCLTOTL"),
            QStringLiteral("INCHKNO"),    QStringLiteral("INBANKBOOK"), QStringLiteral("INBANK"),    QStringLiteral("INBKACCNT"),
            QStringLiteral("INPAYER"),    QStringLiteral("INPAYRBOOK")};
}

void IncMain::copied() {
    // The copy's lines are those stored now, whatever the list showed before; all are written with the copy.
    m_copyLines = IncLists::distribution(*m_db, m_state.USER_ID, m_copiedFrom);
    for (DistributionEntry& e : m_copyLines) e.tran = m_rows->text(QStringLiteral("INTRAN"));
    m_distribution = m_copyLines;
    m_fieldFocused = true;
    syncSelections(false);
}

// ---- editing ----

Outcome IncMain::setField(const QString& column, const QString& text) {
    const QString amountName = IncInput::amountLabel(column);
    const bool date = column == QLatin1String("INCHKDATE") || column == QLatin1String("INDPDATE");
    const bool flag = column == QLatin1String("INTAXABLE") || column == QLatin1String("INEXCLTOTL");
    static const QStringList texts = {QStringLiteral("INDESC"), QStringLiteral("INCHKNO"), QStringLiteral("INPAYER"),
                                      IncField::PayerFree};
    if (amountName.isEmpty() && !date && !flag && !texts.contains(column)) return Outcome::done();
    if (!touch()) return Outcome::done();
    if (!amountName.isEmpty()) {
        if (const Outcome o = typeAmount(column, text, IncInput::words(amountName)); !o.ok) return o;
        // The net amount follows as it is typed; the save works it out again.
        m_rows->setValue(QStringLiteral("INNETAMT"), IncInput::net(*m_rows));
    } else if (date) {
        if (const Outcome o = typeDate(column, text, IncInput::dateRangeMessage(IncInput::dateLabel(column))); !o.ok) return o;
        // A deposit is a day, without a time.
        if (column == QLatin1String("INDPDATE"))
            m_rows->setValue(column, toStoredDateTime(QDateTime(m_rows->dateTime(column).date(), QTime(0, 0))));
    } else if (flag) {
        m_rows->setValue(column, ticked(text));
    } else {
        const QString target = column == IncField::PayerFree ? m_cols.payee : column;
        m_rows->setValue(target, text);
        if (target == m_cols.payee) {
            m_payeeIndex = findPayee(m_payees, text);
            m_payerPicked = false;
        }
    }
    return Outcome::done();
}

void IncMain::pickPayee(int index) {
    TransactionRules::pickPayee(index);
    m_payerPicked = m_payeeIndex == index;
}

void IncMain::accountPicked(const BankAccountEntry& account) {
    m_rows->setValue(QStringLiteral("INBKACCNT"), account.account);
    m_rows->setValue(QStringLiteral("INBANK"), account.bank);
    m_rows->setValue(QStringLiteral("INBANKBOOK"), account.book);
}

}  // namespace tb
