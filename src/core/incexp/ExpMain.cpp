/*
 * Holds the expense window's rules, built on BankTransactionRules. It gives the base the table's
 * key columns, its column mapping and its messages, and adds expense types, credit cards, check
 * status and the issue-check tick. rowChanged records the current row's stored bank values and
 * resets the picks for each row. fillSide and copied prepare new rows, setField and the pick
 * methods edit through touch(), and askDelete asks for confirmation.
 */
#include "core/incexp/ExpMain.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"

namespace tb {

namespace E = col::Expenses;

namespace {

// Tells the shared rules which table, id, user and number columns to use. Numbering is per user,
// and editing starts at the description.
TransactionFamily expenseFamily() {
    return {.table = E::kTable,
            .id = E::ID,
            .user = E::EXUSER,
            .number = E::EXTRAN,
            .created = E::DateCreated,
            .rows = TransactionFamily::ofUser(E::EXUSER),
            .firstField = ExpField::Description,
            .numbersUsedUp = kExpNumbersUsedUp};
}

// Maps the shared roles onto expense columns; PayeeSide::Payees makes the payee list leave out
// names that are payers only.
BankTransactionRules::Columns expenseColumns() {
    return {.type = E::EXTYPE, .description = ExpField::Description, .payee = E::EXPAYEE, .payeeBook = E::EXBOOKID,
            .account = E::EXBKACCNT, .bank = E::EXBKBANK, .checkNo = E::EXCHKNO, .date = ExpField::CheckDate,
            .yearMonth = E::EXYRMNTH, .updated = E::LastUpdate, .side = PayeeSide::Payees,
            .freePayee = ExpField::PayeeFree};
}

BankTransactionRules::Words expenseWords() {
    return {kExpGone, {}, QStringLiteral("Bank Account %1 is closed or no longer on file. Select another Bank Account."),
            Outcome::Channel::StatusLine};
}
}  // namespace

// A code that is none of the three is shown as stored.
QString CheckStatus::meaning(const QString& code) {
    if (code == Manual) return QStringLiteral("Hand Written");
    if (code == Waiting) return QStringLiteral("To Print");
    if (code == Printed) return QStringLiteral("Printed");
    return code;
}

const DataView& ExpMain::view() {
    using K = FieldSpec::Kind;
    using G = GridColumn;
    // Built once on the first call; every caller gets the same object.
    static const DataView view{
        .fields =
            {
                {.column = E::EXTRAN, .caption = QStringLiteral("Transaction:"), .readOnly = true},
                {.column = E::EXTYPE, .caption = QStringLiteral("Transaction Type:"),
                 .hint = QStringLiteral("Select Expense Transaction Type or Source"), .kind = K::Choice},
                {.column = ExpField::Description, .caption = QStringLiteral("Expense Description"),
                 .hint = QStringLiteral("Enter Transaction Description"), .wide = true},
                {.column = ExpField::PayeeList, .caption = QStringLiteral("Payee"),
                 .hint = QStringLiteral("Select from List or Press Insert Key to Enter Payee Name."), .kind = K::Choice},
                {.column = E::EXBOOKID, .caption = QStringLiteral("Payer / Payee Address Book"),
                 .hint = QStringLiteral("Address Book where Payer Information is located")},
                {.column = ExpField::BankList, .caption = QStringLiteral("Bank Account"),
                 .hint = QStringLiteral("Bank Account where amount of transaction deposited"), .kind = K::Choice},
                {.column = E::EXBKBANK, .caption = QStringLiteral("Bank Name"), .hint = QStringLiteral("Bank Name")},
                {.column = ExpField::Amount, .caption = QStringLiteral("Expense Amount"), .kind = K::Money},
                {.column = E::EXCHKNO, .caption = QStringLiteral("Check Number"), .hint = QStringLiteral("Check Number")},
                {.column = ExpField::CheckDate, .caption = QStringLiteral("Check Date"), .hint = QStringLiteral("Check Date"),
                 .kind = K::Date},
                {.column = E::EXCRDCDNO, .caption = QStringLiteral("Credit Card Number"),
                 .hint = QStringLiteral("Select Credit Card from List. Press Delete Key after clicking Credit Card Combobox."),
                 .kind = K::Choice},
                {.column = E::EXCRDNAME, .caption = QStringLiteral("Credit Card Name")},
                {.column = ExpField::IssueCheck, .caption = QStringLiteral("Issue Check"),
                 .hint = QStringLiteral("Print Check for this Expense when Printing Checks"), .kind = K::Check},
                {.column = E::EXTOTLFLG, .caption = QStringLiteral("Exclude from Totals"),
                 .hint = QStringLiteral("Exclude this Transaction from Inquiry and Report Totals"), .kind = K::Check},
                // Shown in the payee list's place.
                {.column = ExpField::PayeeFree, .caption = {},
                 .hint = QStringLiteral("Enter Payee Name if not on List. Press Esc or Double Click to return to List.")},
            },
        .grid =
            {
                {QStringLiteral("ID"), E::ID, G::Integer, {}, true},
                {QStringLiteral("User"), E::EXUSER, G::Text, {}, true},
                {QStringLiteral("Transaction"), E::EXTRAN},
                {QStringLiteral("Type"), E::EXTYPE},
                {.header = QStringLiteral("Description"), .column = E::EXDESC, .chars = 20},
                {QStringLiteral("Payee Book"), E::EXBOOKID},
                {.header = QStringLiteral("Payee"), .column = E::EXPAYEE, .chars = 20},
                {QStringLiteral("Amount"), E::EXAMOUNT, G::Money},
                {QStringLiteral("Bank Book"), E::EXBKBOOKID},
                {.header = QStringLiteral("Bank Name"), .column = E::EXBKBANK, .chars = 20},
                {QStringLiteral("Bank Account"), E::EXBKACCNT},
                {.header = QStringLiteral("Check Status"), .column = E::EXCHKPRINT,
                 .meaning = [](const QVariant& v) { return CheckStatus::meaning(v.toString()); }},
                {QStringLiteral("Year Month"), E::EXYRMNTH, G::Text, {}, true},
                {QStringLiteral("Check #"), E::EXCHKNO},
                {QStringLiteral("Check Date"), E::EXCHKDATE, G::Date},
                {QStringLiteral("Printed"), E::EXCHKPRNVW, G::Bool, {}, true},
                {QStringLiteral("Reconcied"), E::EXCHKRECN, G::Bool},
                {QStringLiteral("Voided"), E::EXCHKVOID, G::Bool},
                {QStringLiteral("Card Book"), E::EXCRBOOKID},
                {.header = QStringLiteral("Credit Company"), .column = E::EXCRDCOMP, .chars = 20},
                {QStringLiteral("Credit Card"), E::EXCRDNAME},
                {QStringLiteral("Credit Card $"), E::EXCRDCDNO},
                {QStringLiteral("Exclude"), E::EXTOTLFLG, G::Bool, {}, true},
                {QStringLiteral("Date Created"), E::DateCreated, G::DateTime},
                {QStringLiteral("Last Update"), E::LastUpdate, G::DateTime},
            },
    };
    return view;
}

ExpMain::ExpMain(AppState& state, Asker& ask) : BankTransactionRules(state, ask, expenseFamily(), expenseColumns(), expenseWords()) {}

void ExpMain::loadLists() {
    BankTransactionRules::loadLists();
    if (!m_db) return;
    // Types and cards need the connection; without one, only the base lists are tried.
    m_types = loadExpenseTypes(*m_db);
    // m_typeNames holds the names in the same order as m_types, so one index means the same type
    // in both.
    for (const ExpTypeEntry& t : m_types) m_typeNames << t.name;
    m_cards = loadCards(*m_db, m_state.USER_ID);
}

void ExpMain::firstRow() {
    // More rows than were read at first are certainly more than the first paint's limit: stay on the last.
    if (!m_rows->hasRowsBefore()) m_rows->first();
}

void ExpMain::firstPaint() {
    // With more than kMoveToLastAbove rows and no edit under way, the first paint moves to the
    // last row.
    if (m_rows && !m_rows->isEditing() && m_rows->count() > kMoveToLastAbove) m_rows->last();
}

// ---- row change ----

void ExpMain::rowChanged() {
    if (!m_rows) return;
    const bool inserting = isNewRow();
    // A row exists when one is being inserted or the cursor sits on a position.
    const bool hasRow = inserting || m_rows->position() >= 0;
    // The m_old* values are taken from the stored row; while inserting they keep the values of the
    // row shown before.
    if (!inserting && hasRow) {
        m_oldBook = m_rows->text(E::EXBKBOOKID);
        m_oldBank = m_rows->text(E::EXBKBANK);
        m_oldAccount = m_rows->text(E::EXBKACCNT);
        m_oldAmount = m_rows->number(E::EXAMOUNT);
        // Only a valid type is remembered; fillSide uses m_lastType for a new row.
        if (const int type = typeIndex(); type >= 0) m_lastType = type;
    }
    m_modified = false;
    // A book picked for another row never travels to this one.
    m_bankBook.reset();
    m_bankNameLabel.clear();
    // Finds the listed card by the row's number; a number no longer listed gives -1.
    m_cardIndex = hasRow ? findCard(m_cards, m_rows->text(E::EXCRDCDNO)) : -1;
    syncSelections(true);
    // The tick is set only when the row's check status is CheckStatus::Manual.
    m_issueCheck = hasRow && m_rows->text(E::EXCHKPRINT) == CheckStatus::Manual;
}

QString ExpMain::bankListHint() const {
    // No account picked gives no hint. Book "Main" with bank "First" gives "Main - First".
    if (m_accountIndex < 0) return {};
    const BankAccountEntry& a = m_accounts[size_t(m_accountIndex)];
    return a.book + QStringLiteral(" - ") + a.bank;
}

// ---- new rows ----

void ExpMain::fillSide() {
    TableCursor& c = *m_rows;
    // The payee, bank and card book columns all start at the current address book.
    for (const QString& book : {E::EXBOOKID, E::EXBKBOOKID, E::EXCRBOOKID}) c.setValue(book, m_state.CURR_ADDRBOOK);
    // Empty texts rather than nothing, so that the checks and reports that compare them see "".
    for (const QString& text : {E::EXDESC, E::EXPAYEE, E::EXBKBANK, E::EXBKACCNT, E::EXCHKNO, E::EXCRDNAME, E::EXCRDCOMP, E::EXCRDCDNO})
        c.setValue(text, QString());
    c.setValue(E::EXAMOUNT, 0.0);
    for (const QString& flag : {E::EXCHKPRNVW, E::EXCHKRECN, E::EXTOTLFLG, E::EXCHKVOID}) c.setValue(flag, false);
    c.setValue(E::EXCHKPRINT, CheckStatus::Manual);
    // A new row's last update starts equal to its creation time.
    c.setValue(E::LastUpdate, c.value(E::DateCreated));
    // The type is chosen for the user: an excluded type excludes the expense as picking it would.
    if (m_lastType >= 0 && m_lastType < int(m_types.size()) && m_types[size_t(m_lastType)].excluded)
        c.setValue(E::EXTOTLFLG, true);
    // Runs the row-change steps so the new row starts with picks and tick reset.
    rowChanged();
}

QStringList ExpMain::copiedColumns() const {
    // The type, the check flags, the check status and the transaction number are not copied;
    // fillSide has set them.
    return {E::EXDESC,   E::EXPAYEE,   E::EXBOOKID, E::EXBKBOOKID,
            E::EXCRBOOKID, E::EXBKBANK, E::EXBKACCNT, E::EXAMOUNT,
            E::EXCHKNO,  E::EXCRDNAME, E::EXCRDCOMP, E::EXCRDCDNO};
}

void ExpMain::copied() {
    // The copied books are kept, so later picks and the save start from them.
    m_bankBook = m_rows->text(E::EXBKBOOKID);
    m_cardBook = m_rows->text(E::EXCRBOOKID);
    // The save writes the card the list shows; a number no longer listed is not copied.
    m_cardIndex = findCard(m_cards, m_rows->text(E::EXCRDCDNO));
    // Clears a copied card number that is not in the list.
    if (m_cardIndex < 0) m_rows->setValue(E::EXCRDCDNO, QString());
    syncSelections(true);
}

// ---- editing ----

Outcome ExpMain::setField(const QString& column, const QString& text) {
    // These columns take typed text directly; the pick lists do not.
    static const QStringList texts = {E::EXDESC,  E::EXPAYEE,   ExpField::PayeeFree,
                                      E::EXBOOKID, E::EXBKBANK, E::EXCHKNO,
                                      E::EXCRDNAME};
    const bool flag = column == E::EXTOTLFLG || column == ExpField::IssueCheck;
    // Any other column is ignored rather than refused.
    if (!texts.contains(column) && !flag && column != ExpField::Amount && column != ExpField::CheckDate)
        return Outcome::done();  // the lists are picked, not typed
    // When touch() refuses, the typed value is dropped.
    if (!touch()) return Outcome::done();
    // Amount text is parsed with its three messages: not a number, negative, too large.
    if (column == ExpField::Amount) return typeAmount(column, text, {kExpAmountNotNumber, kExpAmountNegative, kExpAmountTooLarge});
    if (column == ExpField::CheckDate) return typeDate(column, text, kExpDateInvalid);
    // The issue-check tick is window state kept in m_issueCheck, not a column of the row.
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
    if (setType(index) && m_types[size_t(index)].excluded) m_rows->setValue(E::EXTOTLFLG, true);
}

void ExpMain::accountPicked(const BankAccountEntry& account) {
    m_bankBook = account.book;
    m_rows->setValue(E::EXBKACCNT, account.account);
    // A bank name already typed is kept; only an empty one is filled.
    if (m_rows->text(E::EXBKBANK).isEmpty()) m_rows->setValue(E::EXBKBANK, account.bank);
    // The label shows the account's bank only when it differs from the name in the row. Typed
    // "FNB" with listed "First National" shows "First National".
    m_bankNameLabel = account.bank != m_rows->text(E::EXBKBANK) ? account.bank : QString();
}

void ExpMain::setPayeeFree(bool free) {
    BankTransactionRules::setPayeeFree(free);
    // A free payee entered with no book takes the current address book.
    if (free && m_rows && m_rows->isEditing() && m_rows->text(m_cols.payeeBook).isEmpty())
        m_rows->setValue(m_cols.payeeBook, m_state.CURR_ADDRBOOK);
}

void ExpMain::pickCard(int index) {
    // An index outside the card list changes nothing.
    if (index < 0 || index >= int(m_cards.size())) return;
    const ExpCardEntry& card = m_cards[size_t(index)];
    // The card's book is kept even when touch() refuses the edit.
    m_cardBook = card.book;
    if (!touch()) return;
    m_rows->setValue(E::EXCRDCDNO, card.number);
    m_rows->setValue(E::EXCRDNAME, card.name());
    m_cardIndex = index;
}

void ExpMain::clearCard() {
    // The list selection is cleared before the edit check, so it is cleared even when touch()
    // refuses.
    m_cardIndex = -1;
    if (!touch()) return;
    // Clearing a card empties its number, name and company together.
    for (const QString& column : {E::EXCRDCDNO, E::EXCRDNAME, E::EXCRDCOMP}) m_rows->setValue(column, QString());
}

void ExpMain::setIssueCheck(bool ticked) {
    m_issueCheck = ticked;
    // The tick is a change of the row like any other: the save that follows applies it.
    touch();
}

// ---- delete ----

std::optional<Outcome> ExpMain::askDelete(bool) {
    // What goes back for a stored row is what it holds as stored, not an edit that was never saved.
    if (!m_ask.yes(kExpDeleteQuestion + m_rows->text(E::EXTRAN) + QStringLiteral(" ?"))) return Outcome::done();
    return std::nullopt;
}

}  // namespace tb
