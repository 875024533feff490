/*
 * A non-modal search dialog for expense transactions. Four radio buttons pick which kind of search
 * runs, four line edits hold what is searched for, and the ExpTrnFind rules in m_rules do the
 * search. The current choice lives in m_rules.choice. choose() sets it and checks only the
 * matching radio; it is reached from radio clicks, from typing in the number or payer field, and
 * from mouse presses on the date or bank field. The number field goes through m_rules.numberLeft()
 * whenever the user leaves it. OK copies all four fields into m_rules, runs the optional prepare
 * hook, searches and emits searched with the outcome.
 */
#include "ui/incexp/TExpTrnFind1.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace tb {

TExpTrnFind1::TExpTrnFind1(ExpMain& expenses, QWidget* parent) : QDialog(parent), m_rules(expenses) {
    setWindowTitle(QStringLiteral("Expense Transaction Search"));
    setModal(false);

    auto* group = new QGroupBox(QStringLiteral(" Sort "));
    RadioNumber = new QRadioButton(QStringLiteral("Transaction No."));
    RadioPayer = new QRadioButton(QStringLiteral("Transaction Payer"));
    RadioDate = new QRadioButton(QStringLiteral("Transaction Date"));
    RadioBank = new QRadioButton(QStringLiteral("Bank Account / Check No."));
    RadioNumber->setChecked(true);
    auto* radios = new QVBoxLayout(group);
    for (QRadioButton* r : {RadioNumber, RadioPayer, RadioDate, RadioBank}) radios->addWidget(r);

    NumberEdit = new QLineEdit;
    NumberEdit->setObjectName(QStringLiteral("Number"));
    PayerEdit = new QLineEdit;
    DateEdit = new QLineEdit;
    BankEdit = new QLineEdit;
    // The filter lets a click on the date or bank field choose its search and catches the number
    // field's focus-out. The number and payer fields already choose their search when typed in.
    for (QLineEdit* e : {NumberEdit, PayerEdit, DateEdit, BankEdit}) e->installEventFilter(this);

    auto* fields = new QGridLayout;
    fields->addWidget(new QLabel(QStringLiteral("Transaction No.")), 0, 0);
    fields->addWidget(NumberEdit, 1, 0);
    fields->addWidget(new QLabel(QStringLiteral("Payer")), 2, 0);
    fields->addWidget(PayerEdit, 3, 0);
    fields->addWidget(new QLabel(QStringLiteral("Transaction Date (YYYY/MM)")), 4, 0);
    fields->addWidget(DateEdit, 5, 0);
    fields->addWidget(new QLabel(QStringLiteral("Bank Name")), 6, 0);
    fields->addWidget(BankEdit, 7, 0);

    OKBtn = new QPushButton(QStringLiteral("OK"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    HelpBtn = new QPushButton(QStringLiteral("Help"));
    OKBtn->setDefault(true);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);

    auto* body = new QHBoxLayout;
    body->addWidget(group);
    body->addLayout(fields, 1);
    auto* top = new QVBoxLayout(this);
    top->addLayout(body);
    top->addLayout(buttons);

    using C = ExpTrnFind::Choice;
    // Clicking a radio also moves focus to the field it searches, so the user can type at once.
    connect(RadioNumber, &QRadioButton::clicked, this, [this] { choose(C::Number); NumberEdit->setFocus(); });
    connect(RadioPayer, &QRadioButton::clicked, this, [this] { choose(C::Payer); PayerEdit->setFocus(); });
    connect(RadioDate, &QRadioButton::clicked, this, [this] { choose(C::Date); DateEdit->setFocus(); });
    connect(RadioBank, &QRadioButton::clicked, this, [this] { choose(C::Bank); BankEdit->setFocus(); });
    // Typing a number or a payer means searching by it.
    connect(NumberEdit, &QLineEdit::textEdited, this, [this] { choose(C::Number); });
    connect(PayerEdit, &QLineEdit::textEdited, this, [this] { choose(C::Payer); });
    // Both editingFinished and the focus-out in eventFilter run numberLeft, so the field is
    // reshaped however the user leaves it.
    connect(NumberEdit, &QLineEdit::editingFinished, this, &TExpTrnFind1::numberLeft);
    connect(OKBtn, &QPushButton::clicked, this, &TExpTrnFind1::OKBtnClick);
    // Cancel closes without searching and without emitting searched.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::close);
    resize(460, 250);
}

// Each radio is set from a comparison rather than only checking one, so the display follows
// m_rules.choice even when called with the choice already in force.
void TExpTrnFind1::choose(ExpTrnFind::Choice c) {
    m_rules.choice = c;
    RadioNumber->setChecked(c == ExpTrnFind::Choice::Number);
    RadioPayer->setChecked(c == ExpTrnFind::Choice::Payer);
    RadioDate->setChecked(c == ExpTrnFind::Choice::Date);
    RadioBank->setChecked(c == ExpTrnFind::Choice::Bank);
}

void TExpTrnFind1::numberLeft() {
    // The raw text is stored first; numberLeft() reshapes it in the rules and the result is
    // written back, so the field shows the form the search will use.
    m_rules.number = NumberEdit->text();
    // An empty field stays empty rather than turning into ten blanks.
    if (m_rules.number.trimmed().isEmpty()) return;
    m_rules.numberLeft();
    NumberEdit->setText(m_rules.number);
}

bool TExpTrnFind1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == DateEdit) choose(ExpTrnFind::Choice::Date);
        if (watched == BankEdit) choose(ExpTrnFind::Choice::Bank);
    }
    // Focus-out is handled apart from mouse presses, and the base filter's result is always
    // returned, so no event is swallowed here.
    if (watched == NumberEdit && event->type() == QEvent::FocusOut) numberLeft();
    return QDialog::eventFilter(watched, event);
}

void TExpTrnFind1::OKBtnClick() {
    // All four fields are copied again at OK, so the search sees what is on screen now and not
    // what was there at the last numberLeft().
    m_rules.number = NumberEdit->text();
    m_rules.payer = PayerEdit->text();
    m_rules.date = DateEdit->text();
    m_rules.bank = BankEdit->text();
    // prepare is an optional hook. When it is set and returns false, the dialog closes without
    // searching and without emitting searched.
    if (prepare && !prepare()) {
        close();
        return;
    }
    const Outcome o = m_rules.search();
    // searched is emitted for a failed outcome too, so the listener can report it.
    emit searched(o);
    // A number no transaction can have stays in the dialog to be corrected.
    if (o.ok) close();
}

}  // namespace tb
