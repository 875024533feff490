/*
 * Income search dialog with four radio rows, each paired with the field it searches. The rows are
 * built from one table, so caption, field and choice stay aligned. choose() records the choice in
 * the IncTrnFind rules, checks its radio and can focus its field; radio clicks, mouse presses in a
 * field and typing in the number or payer field all lead there. The number field is padded when
 * editing finishes. OK passes all four texts to m_rules.search(), emits searched, and closes the
 * dialog unless the outcome points back at the number field.
 */
#include "ui/incexp/TIncTrnFind1.h"

#include "core/incexp/IncInput.h"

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

TIncTrnFind1::TIncTrnFind1(IncMain& income, QWidget* parent) : QDialog(parent), m_rules(income) {
    setWindowTitle(QStringLiteral("Income Transaction Search"));
    setModal(false);

    auto* group = new QGroupBox(QStringLiteral(" Sort "));
    RDTRAN = new QRadioButton(QStringLiteral("Transaction No."));
    RDPAYER = new QRadioButton(QStringLiteral("Transaction Payer"));
    RDDATE = new QRadioButton(QStringLiteral("Transaction Date"));
    RDBANK = new QRadioButton(QStringLiteral("Bank Account / Check No."));
    RDTRAN->setChecked(true);
    NumberEdit = new QLineEdit;
    NumberEdit->setObjectName(QStringLiteral("NumberEdit"));
    PayerEdit = new QLineEdit;
    PayerEdit->setObjectName(QStringLiteral("PayerEdit"));
    DateEdit = new QLineEdit;
    DateEdit->setObjectName(QStringLiteral("DateEdit"));
    BankEdit = new QLineEdit;
    BankEdit->setObjectName(QStringLiteral("BankEdit"));

    auto* grid = new QGridLayout(group);
    // Each entry is radio, caption, field and search choice, in the grid's top-to-bottom order.
    const std::tuple<QRadioButton*, const char*, QLineEdit*, IncTrnFind::Choice> rows[] = {
        {RDTRAN, "Transaction No.", NumberEdit, IncTrnFind::Choice::Number},
        {RDPAYER, "Payer", PayerEdit, IncTrnFind::Choice::Payer},
        {RDDATE, "Transaction Date (YYYY/MM)", DateEdit, IncTrnFind::Choice::Date},
        {RDBANK, "Bank Name", BankEdit, IncTrnFind::Choice::Bank},
    };
    int r = 0;
    for (const auto& [radio, caption, edit, choice] : rows) {
        // The radio spans the caption row and the field row, so rows advance by two: Number at
        // 0–1, Payer 2–3, Date 4–5, Bank 6–7.
        grid->addWidget(radio, r, 0, 2, 1);
        grid->addWidget(new QLabel(QString::fromLatin1(caption)), r, 1);
        grid->addWidget(edit, r + 1, 1);
        r += 2;
        // Structured bindings cannot be captured by lambdas before C++20, so the choice is copied
        // to a plain local first.
        const IncTrnFind::Choice c = choice;
        // A radio click also focuses its field, unlike a click in the field itself.
        connect(radio, &QRadioButton::clicked, this, [this, c] { choose(c, true); });
        // Clicking a field chooses its search.
        edit->installEventFilter(this);
    }
    // Typing a number or a payer chooses that search.
    connect(NumberEdit, &QLineEdit::textEdited, this, [this] { choose(IncTrnFind::Choice::Number, false); });
    connect(PayerEdit, &QLineEdit::textEdited, this, [this] { choose(IncTrnFind::Choice::Payer, false); });
    // Padding runs when editing finishes, whether by Enter or by leaving the field.
    connect(NumberEdit, &QLineEdit::editingFinished, this, &TIncTrnFind1::padNumberField);

    OKBtn = new QPushButton(QStringLiteral("OK"));
    CancelBtn = new QPushButton(QStringLiteral("Cancel"));
    HelpBtn = new QPushButton(QStringLiteral("Help"));
    OKBtn->setDefault(true);
    connect(OKBtn, &QPushButton::clicked, this, &TIncTrnFind1::OKBtnClick);
    // Cancel rejects and OK accepts, so a caller can tell the two apart.
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);
    // showHelp is an optional hook; while it is unset, Help does nothing.
    connect(HelpBtn, &QPushButton::clicked, this, [this] {
        if (showHelp) showHelp();
    });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(OKBtn);
    buttons->addWidget(CancelBtn);
    buttons->addWidget(HelpBtn);

    auto* top = new QVBoxLayout(this);
    top->addWidget(group);
    top->addLayout(buttons);
}

void TIncTrnFind1::choose(IncTrnFind::Choice c, bool focusField) {
    m_rules.choice = c;
    // Defaults are Number's radio and field, so the Number case only breaks.
    QRadioButton* radio = RDTRAN;
    QLineEdit* edit = NumberEdit;
    switch (c) {
    case IncTrnFind::Choice::Number:
        break;
    case IncTrnFind::Choice::Payer:
        radio = RDPAYER;
        edit = PayerEdit;
        break;
    case IncTrnFind::Choice::Date:
        radio = RDDATE;
        edit = DateEdit;
        break;
    case IncTrnFind::Choice::Bank:
        radio = RDBANK;
        edit = BankEdit;
        break;
    }
    // Only the chosen radio is set; the others clear because the four share the group box as
    // parent and radio buttons are auto-exclusive by default.
    radio->setChecked(true);
    if (focusField) edit->setFocus();
}

// A mouse press chooses without moving focus, since the click itself puts the cursor in the field.
bool TIncTrnFind1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::MouseButtonPress) {
        if (watched == NumberEdit) choose(IncTrnFind::Choice::Number, false);
        if (watched == PayerEdit) choose(IncTrnFind::Choice::Payer, false);
        if (watched == DateEdit) choose(IncTrnFind::Choice::Date, false);
        if (watched == BankEdit) choose(IncTrnFind::Choice::Bank, false);
    }
    return QDialog::eventFilter(watched, event);
}

void TIncTrnFind1::padNumberField() {
    // An empty number, or one IncInput::numberFits rejects, is left as typed so the search can
    // report it.
    if (NumberEdit->text().trimmed().isEmpty() || !IncInput::numberFits(NumberEdit->text())) return;
    NumberEdit->setText(IncTrnFind::padNumber(NumberEdit->text()));
}

void TIncTrnFind1::OKBtnClick() {
    // When beforeSearch returns false, nothing is searched or emitted and the dialog stays open.
    if (beforeSearch && !beforeSearch()) return;
    // The texts go to search() as they are; only choice was kept in the rules beforehand.
    const Outcome o = m_rules.search(NumberEdit->text(), PayerEdit->text(), DateEdit->text(), BankEdit->text());
    emit searched(o);
    // A number that cannot be one keeps the dialog open for correction.
    if (!o.ok && o.focus == QLatin1String("NumberEdit")) {
        NumberEdit->setFocus();
        return;
    }
    // Every other outcome, a success or a failure not aimed at the number field, closes the dialog
    // with accept().
    accept();
}

}  // namespace tb
