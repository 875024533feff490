#include "core/incexp/IncMain.h"

#include "core/incexp/IncInput.h"
#include "core/shell/AppState.h"
#include "core/shell/Format.h"

#include <QDateTime>

namespace tb {

namespace {
QString now() { return toStoredDateTime(QDateTime::currentDateTime()); }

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
    c.side = PayeeSide::Payers;
    c.freePayee = IncField::PayerFree;
    return c;
}
}  // namespace

IncMain::IncMain(AppState& state, Asker& ask) : TransactionRules(state, ask, incomeColumns()) {}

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
        {QStringLiteral("Description"), QStringLiteral("INDESC")},
        {QStringLiteral("Taxable"), QStringLiteral("INTAXABLE"), G::Bool},
        {QStringLiteral("Exclude"), QStringLiteral("INEXCLTOTL"), G::Bool},
        {QStringLiteral("Amount"), QStringLiteral("INAMOUNT"), G::Money},
        {QStringLiteral("Federal"), QStringLiteral("INFEDWITH"), G::Money, {}, true},
        {QStringLiteral("State"), QStringLiteral("INSTEWITH"), G::Money, {}, true},
        {QStringLiteral("Other"), QStringLiteral("INOTHRWITH"), G::Money, {}, true},
        {QStringLiteral("Net"), QStringLiteral("INNETAMT"), G::Money},
        {QStringLiteral("Bank Book"), QStringLiteral("INBANKBOOK")},
        {QStringLiteral("Bank Name"), QStringLiteral("INBANK")},
        {QStringLiteral("Account #"), QStringLiteral("INBKACCNT")},
        {QStringLiteral("Payer Book"), QStringLiteral("INPAYRBOOK")},
        {QStringLiteral("Payer"), QStringLiteral("INPAYER")},
        {QStringLiteral("Date"), QStringLiteral("INDPDATE"), G::DateTime},
        {QStringLiteral("Check No."), QStringLiteral("INCHKNO")},
        {QStringLiteral("Check Date"), QStringLiteral("INCHKDATE"), G::DateTime},
        {QStringLiteral("Date Created"), QStringLiteral("DateCreated"), G::DateTime},
        {QStringLiteral("Last Updated"), QStringLiteral("LastUpdated"), G::DateTime},
    };
}

void IncMain::loadLists() {
    TransactionRules::loadLists();
    if (m_db) m_types = IncLists::types(*m_db);
}

void IncMain::close() {
    TransactionRules::close();
    m_distribution.clear();
    m_copyLines.clear();
}

QStringList IncMain::typeNames() const {
    QStringList names;
    for (const IncomeTypeEntry& t : m_types) names << t.name;
    return names;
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

void IncMain::applyNewRowDefaults() {
    TableCursor& c = *m_rows;
    const QDateTime when = QDateTime::currentDateTime();
    c.setValue(QStringLiteral("INUSER"), m_state.USER_ID);
    for (const char* col : {"INAMOUNT", "INNETAMT", "INFEDWITH", "INSTEWITH", "INOTHRWITH"})
        c.setValue(QString::fromLatin1(col), 0.0);
    for (const char* col : {"INDESC", "INBANKBOOK", "INBANK", "INBKACCNT", "INPAYER", "INPAYRBOOK", "INCHKNO"})
        c.setValue(QString::fromLatin1(col), QString());
    c.setValue(QStringLiteral("INTAXABLE"), true);
    c.setValue(QStringLiteral("INEXCLTOTL"), false);
    c.setValue(QStringLiteral("INCHKDATE"), toStoredDateTime(when));
    c.setValue(QStringLiteral("INCKYRMNTH"), yearMonthKey(when.date()));
    c.setValue(QStringLiteral("INDPDATE"), QDateTime(when.date(), QTime(0, 0)));
    c.setValue(QStringLiteral("DateCreated"), toStoredDateTime(when));
    const bool typed = m_lastType >= 0 && m_lastType < int(m_types.size());
    c.setValue(QStringLiteral("INTYPE"), typed ? m_types[size_t(m_lastType)].name : QString());
}

Outcome IncMain::newRow() {
    if (!m_rows) return Outcome::done();
    const Outcome focusDescription{true, {}, Outcome::Channel::None, m_cols.description};
    // A new row the user has not touched yet is the new row asked for: no number is spent on another.
    if (isNewRow() && !hasPendingEdit()) return focusDescription;
    if (const Outcome o = savePending(); !o.ok) return o;
    const QString number = takeNumber();
    if (number.isEmpty()) return Outcome::refused(IncInput::numberTooLongMessage());
    m_rows->append();
    applyNewRowDefaults();
    m_rows->setValue(QStringLiteral("INTRAN"), number);
    m_modified = m_payerPicked = m_duplicate = false;
    m_fieldFocused = true;  // the description gets the focus
    m_copyLines.clear();
    m_distribution.clear();
    m_oldAmount = 0;
    m_oldAccount.clear();
    m_accountIndex = m_payeeIndex = -1;
    m_payeeFree = false;
    return focusDescription;
}

Outcome IncMain::duplicate() {
    if (!m_rows) return Outcome::done();
    if (const Outcome o = savePending(); !o.ok) return o;
    if (m_rows->isEmpty() || isNewRow()) return Outcome::done();
    // The copy's lines are those stored now, whatever the list showed before.
    const std::vector<DistributionEntry> lines =
        IncLists::distribution(*m_db, m_state.USER_ID, m_rows->text(QStringLiteral("INTRAN")));
    static const char* const kCopied[] = {"INDESC",     "INAMOUNT",  "INNETAMT",   "INFEDWITH", "INSTEWITH",
                                          "INOTHRWITH", "INTAXABLE", "INEXCLTOTL", "INCHKNO",   "INBANKBOOK",
                                          "INBANK",     "INBKACCNT", "INPAYER",    "INPAYRBOOK"};
    std::vector<std::pair<QString, QVariant>> values;
    for (const char* col : kCopied) values.emplace_back(QString::fromLatin1(col), m_rows->value(QString::fromLatin1(col)));
    const Outcome started = newRow();
    if (!started.ok) return started;
    for (const auto& [col, value] : values) m_rows->setValue(col, value);
    m_rows->setValue(QStringLiteral("INCHKDATE"), now());
    m_rows->setValue(QStringLiteral("DateCreated"), now());
    const QString number = m_rows->text(QStringLiteral("INTRAN"));
    m_copyLines = lines;
    for (DistributionEntry& e : m_copyLines) e.tran = number;
    m_distribution = m_copyLines;
    m_duplicate = m_modified = m_fieldFocused = true;
    m_oldAmount = 0;
    syncSelections(false);
    return started;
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
        double value = 0;
        QString message;
        if (!IncInput::amount(text, amountName, value, message)) return refuse(Outcome::refused(message, column));
        m_rows->setValue(column, value);
        // The net amount follows as it is typed; the save works it out again.
        m_rows->setValue(QStringLiteral("INNETAMT"),
                         m_rows->number(QStringLiteral("INAMOUNT")) - m_rows->number(QStringLiteral("INFEDWITH")) -
                             m_rows->number(QStringLiteral("INSTEWITH")) - m_rows->number(QStringLiteral("INOTHRWITH")));
    } else if (date) {
        QDateTime dt = IncInput::dateTime(text);
        if (!dt.isValid() || !IncInput::dateInRange(dt.date()))
            return refuse(Outcome::refused(IncInput::dateRangeMessage(IncInput::dateLabel(column)), column));
        const QDateTime was = m_rows->dateTime(column);
        if (column == QLatin1String("INDPDATE"))
            dt.setTime(QTime(0, 0));
        else if (text.trimmed().size() <= 10 && was.isValid())
            dt.setTime(was.time());  // a date alone changes the day; the check's time of day stays
        m_rows->setValue(column, toStoredDateTime(dt));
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

void IncMain::pickType(int index) {
    if (index < 0 || index >= int(m_types.size()) || !touch()) return;
    m_rows->setValue(QStringLiteral("INTYPE"), m_types[size_t(index)].name);
    m_lastType = index;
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
