#include "core/incexp/ExpMain.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"

namespace tb {

namespace {

TransactionRules::Columns expenseColumns() {
    TransactionRules::Columns c;
    c.table = QStringLiteral("Expenses");
    c.user = QStringLiteral("EXUSER");
    c.number = QStringLiteral("EXTRAN");
    c.type = QStringLiteral("EXTYPE");
    c.description = ExpField::Description;
    c.payee = QStringLiteral("EXPAYEE");
    c.payeeBook = QStringLiteral("EXBOOKID");
    c.account = QStringLiteral("EXBKACCNT");
    c.bank = QStringLiteral("EXBKBANK");
    c.orders = {QStringLiteral("EXUSER;EXTRAN"), QStringLiteral("EXUSER;EXYRMNTH"), QStringLiteral("EXUSER;EXPAYEE;EXYRMNTH"),
                QStringLiteral("EXUSER;EXBKBANK;EXBKACCNT;EXYRMNTH;EXCHKNO")};
    c.searched = {QStringLiteral("EXTRAN"), QStringLiteral("EXYRMNTH"), QStringLiteral("EXPAYEE"), QStringLiteral("EXBKBANK")};
    c.date = ExpField::CheckDate;
    c.yearMonth = QStringLiteral("EXYRMNTH");
    c.updated = QStringLiteral("LastUpdate");
    c.side = PayeeSide::Payees;
    c.freePayee = ExpField::PayeeFree;
    return c;
}

TransactionRules::Words expenseWords() {
    return {kExpNumbersUsedUp, kExpGone, {}, {},
            QStringLiteral("Bank Account %1 is closed or no longer on file. Select another Bank Account."),
            Outcome::Channel::StatusLine};
}
}  // namespace

QString CheckStatus::meaning(const QString& code) {
    if (code == Manual) return QStringLiteral("Hand Written");
    if (code == Waiting) return QStringLiteral("To Print");
    if (code == Printed) return QStringLiteral("Printed");
    return code;
}

const FieldTable& ExpMain::fields() {
    using K = FieldSpec::Kind;
    static const FieldTable table = {
        {.column = QStringLiteral("EXTRAN"), .caption = QStringLiteral("Transaction:"), .readOnly = true},
        {.column = QStringLiteral("EXTYPE"), .caption = QStringLiteral("Transaction Type:"),
         .hint = QStringLiteral("Select Expense Transaction Type or Source"), .kind = K::Choice},
        {.column = ExpField::Description, .caption = QStringLiteral("Expense Description"),
         .hint = QStringLiteral("Enter Transaction Description"), .wide = true},
        {.column = ExpField::PayeeList, .caption = QStringLiteral("Payee"),
         .hint = QStringLiteral("Select from List or Press Insert Key to Enter Payee Name."), .kind = K::Choice},
        {.column = QStringLiteral("EXBOOKID"), .caption = QStringLiteral("Payer / Payee Address Book"),
         .hint = QStringLiteral("Address Book where Payer Information is located")},
        {.column = ExpField::BankList, .caption = QStringLiteral("Bank Account"),
         .hint = QStringLiteral("Bank Account where amount of transaction deposited"), .kind = K::Choice},
        {.column = QStringLiteral("EXBKBANK"), .caption = QStringLiteral("Bank Name"), .hint = QStringLiteral("Bank Name")},
        {.column = ExpField::Amount, .caption = QStringLiteral("Expense Amount"), .kind = K::Money},
        {.column = QStringLiteral("EXCHKNO"), .caption = QStringLiteral("Check Number"), .hint = QStringLiteral("Check Number")},
        {.column = ExpField::CheckDate, .caption = QStringLiteral("Check Date"), .hint = QStringLiteral("Check Date"),
         .kind = K::Date},
        {.column = QStringLiteral("EXCRDCDNO"), .caption = QStringLiteral("Credit Card Number"),
         .hint = QStringLiteral("Select Credit Card from List. Press Delete Key after clicking Credit Card Combobox."),
         .kind = K::Choice},
        {.column = QStringLiteral("EXCRDNAME"), .caption = QStringLiteral("Credit Card Name")},
        {.column = ExpField::IssueCheck, .caption = QStringLiteral("Issue Check"),
         .hint = QStringLiteral("Print Check for this Expense when Printing Checks"), .kind = K::Check},
        {.column = QStringLiteral("EXTOTLFLG"), .caption = QStringLiteral("Exclude from Totals"),
         .hint = QStringLiteral("Exclude this Transaction from Inquiry and Report Totals"), .kind = K::Check},
        // Shown in the payee list's place.
        {.column = ExpField::PayeeFree, .caption = {},
         .hint = QStringLiteral("Enter Payee Name if not on List. Press Esc or Double Click to return to List.")},
    };
    return table;
}

std::vector<GridColumn> ExpMain::gridColumns() {
    using G = GridColumn;
    return {
        {QStringLiteral("ID"), QStringLiteral("ID"), G::Integer, {}, true},
        {QStringLiteral("User"), QStringLiteral("EXUSER"), G::Text, {}, true},
        {QStringLiteral("Transaction"), QStringLiteral("EXTRAN")},
        {QStringLiteral("Type"), QStringLiteral("EXTYPE")},
        {.header = QStringLiteral("Description"), .column = QStringLiteral("EXDESC"), .chars = 20},
        {QStringLiteral("Payee Book"), QStringLiteral("EXBOOKID")},
        {.header = QStringLiteral("Payee"), .column = QStringLiteral("EXPAYEE"), .chars = 20},
        {QStringLiteral("Amount"), QStringLiteral("EXAMOUNT"), G::Money},
        {QStringLiteral("Bank Book"), QStringLiteral("EXBKBOOKID")},
        {.header = QStringLiteral("Bank Name"), .column = QStringLiteral("EXBKBANK"), .chars = 20},
        {QStringLiteral("Bank Account"), QStringLiteral("EXBKACCNT")},
        {.header = QStringLiteral("Check Status"), .column = QStringLiteral("EXCHKPRINT"),
         .meaning = [](const QVariant& v) { return CheckStatus::meaning(v.toString()); }},
        {QStringLiteral("Year Month"), QStringLiteral("EXYRMNTH"), G::Text, {}, true},
        {QStringLiteral("Check #"), QStringLiteral("EXCHKNO")},
        {QStringLiteral("Check Date"), QStringLiteral("EXCHKDATE"), G::Date},
        {QStringLiteral("Printed"), QStringLiteral("EXCHKPRNVW"), G::Bool, {}, true},
        {QStringLiteral("Reconcied"), QStringLiteral("EXCHKRECN"), G::Bool},
        {QStringLiteral("Voided"), QStringLiteral("EXCHKVOID"), G::Bool},
        {QStringLiteral("Card Book"), QStringLiteral("EXCRBOOKID")},
        {.header = QStringLiteral("Credit Company"), .column = QStringLiteral("EXCRDCOMP"), .chars = 20},
        {QStringLiteral("Credit Card"), QStringLiteral("EXCRDNAME")},
        {QStringLiteral("Credit Card $"), QStringLiteral("EXCRDCDNO")},
        {QStringLiteral("Exclude"), QStringLiteral("EXTOTLFLG"), G::Bool, {}, true},
        {QStringLiteral("Date Created"), QStringLiteral("DateCreated"), G::DateTime},
        {QStringLiteral("Last Update"), QStringLiteral("LastUpdate"), G::DateTime},
    };
}

ExpMain::ExpMain(AppState& state, Asker& ask) : TransactionRules(state, ask, expenseColumns(), expenseWords()) {}

void ExpMain::loadLists() {
    TransactionRules::loadLists();
    if (!m_db) return;
    m_types = loadExpenseTypes(*m_db);
    for (const ExpTypeEntry& t : m_types) m_typeNames << t.name;
    m_cards = loadCards(*m_db, m_state.USER_ID);
}

void ExpMain::firstRow() {
    // More rows than were read at first are certainly more than the first paint's limit: stay on the last.
    if (!m_rows->hasRowsBefore()) m_rows->first();
}

void ExpMain::firstPaint() {
    if (m_rows && !m_rows->isEditing() && m_rows->count() > kMoveToLastAbove) m_rows->last();
}

// ---- row change ----

void ExpMain::rowChanged() {
    if (!m_rows) return;
    const bool inserting = isNewRow();
    const bool hasRow = inserting || m_rows->position() >= 0;
    if (!inserting && hasRow) {
        m_oldBook = m_rows->text(QStringLiteral("EXBKBOOKID"));
        m_oldBank = m_rows->text(QStringLiteral("EXBKBANK"));
        m_oldAccount = m_rows->text(QStringLiteral("EXBKACCNT"));
        m_oldAmount = m_rows->number(QStringLiteral("EXAMOUNT"));
        if (const int type = typeIndex(); type >= 0) m_lastType = type;
    }
    m_modified = false;
    // A book picked for another row never travels to this one.
    m_bankBook.reset();
    m_bankNameLabel.clear();
    m_cardIndex = hasRow ? findCard(m_cards, m_rows->text(QStringLiteral("EXCRDCDNO"))) : -1;
    syncSelections(true);
    m_issueCheck = hasRow && m_rows->text(QStringLiteral("EXCHKPRINT")) == CheckStatus::Manual;
}

QString ExpMain::bankListHint() const {
    if (m_accountIndex < 0) return {};
    const BankAccountEntry& a = m_accounts[size_t(m_accountIndex)];
    return a.book + QStringLiteral(" - ") + a.bank;
}

// ---- new rows ----

Outcome ExpMain::newRow() {
    if (!m_rows) return Outcome::done();
    if (const Outcome o = savePending(); !o.ok) return o;
    return startRow();
}

void ExpMain::fillNewRow() {
    TableCursor& c = *m_rows;
    for (const char* book : {"EXBOOKID", "EXBKBOOKID", "EXCRBOOKID"}) c.setValue(QString::fromLatin1(book), m_state.CURR_ADDRBOOK);
    // Empty texts rather than nothing, so that the checks and reports that compare them see "".
    for (const char* text : {"EXDESC", "EXPAYEE", "EXBKBANK", "EXBKACCNT", "EXCHKNO", "EXCRDNAME", "EXCRDCOMP", "EXCRDCDNO"})
        c.setValue(QString::fromLatin1(text), QString());
    c.setValue(QStringLiteral("EXAMOUNT"), 0.0);
    for (const char* flag : {"EXCHKPRNVW", "EXCHKRECN", "EXTOTLFLG", "EXCHKVOID"}) c.setValue(QString::fromLatin1(flag), false);
    c.setValue(QStringLiteral("EXCHKPRINT"), CheckStatus::Manual);
    c.setValue(QStringLiteral("LastUpdate"), c.value(QStringLiteral("DateCreated")));
    // The type is chosen for the user: an excluded type excludes the expense as picking it would.
    if (m_lastType >= 0 && m_lastType < int(m_types.size()) && m_types[size_t(m_lastType)].excluded)
        c.setValue(QStringLiteral("EXTOTLFLG"), true);
    rowChanged();
}

QStringList ExpMain::copiedColumns() const {
    return {QStringLiteral("EXDESC"),   QStringLiteral("EXPAYEE"),   QStringLiteral("EXBOOKID"), QStringLiteral("EXBKBOOKID"),
            QStringLiteral("EXCRBOOKID"), QStringLiteral("EXBKBANK"), QStringLiteral("EXBKACCNT"), QStringLiteral("EXAMOUNT"),
            QStringLiteral("EXCHKNO"),  QStringLiteral("EXCRDNAME"), QStringLiteral("EXCRDCOMP"), QStringLiteral("EXCRDCDNO")};
}

void ExpMain::copied() {
    m_bankBook = m_rows->text(QStringLiteral("EXBKBOOKID"));
    m_cardBook = m_rows->text(QStringLiteral("EXCRBOOKID"));
    // The save writes the card the list shows; a number no longer listed is not copied.
    m_cardIndex = findCard(m_cards, m_rows->text(QStringLiteral("EXCRDCDNO")));
    if (m_cardIndex < 0) m_rows->setValue(QStringLiteral("EXCRDCDNO"), QString());
    syncSelections(true);
}

// ---- editing ----

Outcome ExpMain::setField(const QString& column, const QString& text) {
    static const QStringList texts = {QStringLiteral("EXDESC"),  QStringLiteral("EXPAYEE"),   ExpField::PayeeFree,
                                      QStringLiteral("EXBOOKID"), QStringLiteral("EXBKBANK"), QStringLiteral("EXCHKNO"),
                                      QStringLiteral("EXCRDNAME")};
    const bool flag = column == QLatin1String("EXTOTLFLG") || column == ExpField::IssueCheck;
    if (!texts.contains(column) && !flag && column != ExpField::Amount && column != ExpField::CheckDate)
        return Outcome::done();  // the lists are picked, not typed
    if (!touch()) return Outcome::done();
    if (column == ExpField::Amount) return typeAmount(column, text, {kExpAmountNotNumber, kExpAmountNegative, kExpAmountTooLarge});
    if (column == ExpField::CheckDate) return typeDate(column, text, kExpDateInvalid);
    if (column == ExpField::IssueCheck)
        m_issueCheck = ticked(text);
    else if (flag)
        m_rows->setValue(column, ticked(text));
    else
        m_rows->setValue(column == ExpField::PayeeFree ? m_cols.payee : column, text);
    return Outcome::done();
}

void ExpMain::pickType(int index) {
    // Picking an included type afterwards leaves the tick: the user may have wanted both.
    if (setType(index) && m_types[size_t(index)].excluded) m_rows->setValue(QStringLiteral("EXTOTLFLG"), true);
}

void ExpMain::accountPicked(const BankAccountEntry& account) {
    m_bankBook = account.book;
    m_rows->setValue(QStringLiteral("EXBKACCNT"), account.account);
    if (m_rows->text(QStringLiteral("EXBKBANK")).isEmpty()) m_rows->setValue(QStringLiteral("EXBKBANK"), account.bank);
    m_bankNameLabel = account.bank != m_rows->text(QStringLiteral("EXBKBANK")) ? account.bank : QString();
}

void ExpMain::setPayeeFree(bool free) {
    TransactionRules::setPayeeFree(free);
    if (free && m_rows && m_rows->isEditing() && m_rows->text(m_cols.payeeBook).isEmpty())
        m_rows->setValue(m_cols.payeeBook, m_state.CURR_ADDRBOOK);
}

void ExpMain::pickCard(int index) {
    if (index < 0 || index >= int(m_cards.size())) return;
    const ExpCardEntry& card = m_cards[size_t(index)];
    m_cardBook = card.book;
    if (!touch()) return;
    m_rows->setValue(QStringLiteral("EXCRDCDNO"), card.number);
    m_rows->setValue(QStringLiteral("EXCRDNAME"), card.name());
    m_cardIndex = index;
}

void ExpMain::clearCard() {
    m_cardIndex = -1;
    if (!touch()) return;
    for (const char* col : {"EXCRDCDNO", "EXCRDNAME", "EXCRDCOMP"}) m_rows->setValue(QString::fromLatin1(col), QString());
}

void ExpMain::setIssueCheck(bool ticked) {
    m_issueCheck = ticked;
    // The tick is a change of the row like any other: the save that follows applies it.
    touch();
}

// ---- delete ----

Outcome ExpMain::deleteCurrent() {
    if (!m_rows) return Outcome::done();
    const bool inserting = isNewRow();
    if (!inserting && m_rows->isEmpty()) return Outcome::done();
    if (!m_ask.yes(kExpDeleteQuestion + m_rows->text(QStringLiteral("EXTRAN")) + QStringLiteral(" ?"))) return Outcome::done();
    // A new row is not stored yet: it is simply dropped. What goes back for a stored row is what it holds as
    // stored, not an edit that was never saved.
    cancel();
    return inserting ? Outcome::done() : removeStored();
}

}  // namespace tb
