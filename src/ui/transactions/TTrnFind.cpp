/*
 * A non-modal find dialog that owns its TrnFind rules. Four rows each pair a radio button with a
 * captioned line edit; the chosen search kind is kept in the rules' choice through choose().
 * Clicks, typing and radio buttons all select a kind. The number field is handed to the rules to
 * normalise whenever it loses focus or editing ends. ok() copies all four texts into the rules,
 * then searches through the owner's runSearch when set, or through the rules directly.
 */
#include "ui/transactions/TTrnFind.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tb {

TTrnFind::TTrnFind(std::unique_ptr<TrnFind> rules, const QString& title, bool clickChoosesAll, QWidget* parent)
    : QDialog(parent), m_rules(std::move(rules)), m_clickChoosesAll(clickChoosesAll) {
    setWindowTitle(title);
    setModal(false);
    auto* group = new QGroupBox(QStringLiteral(" Sort "));
    auto* grid = new QGridLayout(group);
    using C = TrnFind::Choice;
    // The table holds addresses of the member pointers, so the loop sets numberButton, numberEdit
    // and the others. Each radio spans two grid rows, with the caption above its edit.
    const std::tuple<QRadioButton**, const char*, QLineEdit**, const char*, C> rows[] = {
        {&numberButton, "Transaction No.", &numberEdit, "Transaction No.", C::Number},
        {&payerButton, "Transaction Payer", &payerEdit, "Payer", C::Payer},
        {&dateButton, "Transaction Date", &dateEdit, "Transaction Date (YYYY/MM)", C::Date},
        {&bankButton, "Bank Account / Check No.", &bankEdit, "Bank Name", C::Bank},
    };
    int r = 0;
    for (const auto& [radio, text, edit, caption, choice] : rows) {
        *radio = new QRadioButton(QString::fromLatin1(text));
        *edit = new QLineEdit;
        (*edit)->installEventFilter(this);
        grid->addWidget(*radio, r, 0, 2, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(caption)), r, 1);
        grid->addWidget(*edit, r + 1, 1);
        r += 2;
        // A copy of the bound name, since a structured binding cannot be captured by a lambda in
        // C++17.
        const C c = choice;
        connect(*radio, &QRadioButton::clicked, this, [this, c] { choose(c, true); });
    }
    // This object name is what ok() compares against an outcome's focus to detect a rejected
    // number.
    numberEdit->setObjectName(TrnFind::kNumberField);
    numberButton->setChecked(true);
    // Typing a number or a payer means searching by it.
    connect(numberEdit, &QLineEdit::textEdited, this, [this] { choose(C::Number, false); });
    connect(payerEdit, &QLineEdit::textEdited, this, [this] { choose(C::Payer, false); });
    connect(numberEdit, &QLineEdit::editingFinished, this, &TTrnFind::numberLeft);

    okButton = new QPushButton(QStringLiteral("OK"));
    cancelButton = new QPushButton(QStringLiteral("Cancel"));
    helpButton = new QPushButton(QStringLiteral("Help"));
    okButton->setDefault(true);
    connect(okButton, &QPushButton::clicked, this, &TTrnFind::ok);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(helpButton, &QPushButton::clicked, this, [this] {
        if (showHelp) showHelp();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {okButton, cancelButton, helpButton}) buttons->addWidget(b);
    auto* top = new QVBoxLayout(this);
    top->addWidget(group);
    top->addLayout(buttons);
}

TTrnFind::~TTrnFind() = default;

void TTrnFind::choose(TrnFind::Choice c, bool focusField) {
    m_rules->choice = c;
    using C = TrnFind::Choice;
    const std::pair<QRadioButton*, QLineEdit*> of[] = {
        {numberButton, numberEdit}, {payerButton, payerEdit}, {dateButton, dateEdit}, {bankButton, bankEdit}};
    // Any choice other than Number, Payer or Date maps to the Bank row.
    const auto& [radio, edit] = of[c == C::Number ? 0 : c == C::Payer ? 1 : c == C::Date ? 2 : 3];
    radio->setChecked(true);
    // Only a radio click moves focus; typing or clicking in a field already has it there.
    if (focusField) edit->setFocus();
}

bool TTrnFind::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        using C = TrnFind::Choice;
        // A press in the date or bank field always selects it; the number and payer fields select
        // on a press only when m_clickChoosesAll is set, and otherwise by typing.
        if (watched == dateEdit) choose(C::Date, false);
        if (watched == bankEdit) choose(C::Bank, false);
        if (m_clickChoosesAll && watched == numberEdit) choose(C::Number, false);
        if (m_clickChoosesAll && watched == payerEdit) choose(C::Payer, false);
    }
    // Leaving the number field normalises it just as finishing an edit does.
    if (watched == numberEdit && event->type() == QEvent::FocusOut) numberLeft();
    return QDialog::eventFilter(watched, event);
}

void TTrnFind::numberLeft() {
    m_rules->number = numberEdit->text();
    m_rules->numberLeft();
    // The text is set only when the rules changed it, so an unchanged field keeps its cursor
    // position and undo history.
    if (m_rules->number != numberEdit->text()) numberEdit->setText(m_rules->number);
}

void TTrnFind::ok() {
    m_rules->number = numberEdit->text();
    m_rules->payer = payerEdit->text();
    m_rules->date = dateEdit->text();
    m_rules->bank = bankEdit->text();
    // runSearch, set by the owning window, runs the search as a row action; without it the rules
    // search directly.
    const Outcome o = runSearch ? runSearch() : m_rules->search();
    // A number no transaction can have stays in the dialog to be corrected.
    if (!o.ok && o.focus == TrnFind::kNumberField) {
        numberEdit->setFocus();
        return;
    }
    // Any other outcome, failed or not, closes the dialog.
    accept();
}

}  // namespace tb
