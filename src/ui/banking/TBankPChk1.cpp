/*
 * Lays out the Print Checks window and passes its choices to a BankPChk held as m_rules. openFor
 * takes the bank, account and book from a bank-account subject, lets m_rules load them, enables
 * Print only when a layout exists and proposes the first check number. print gathers the widgets
 * into a BankPChk::Choice, has m_rules prepare it and opens the run in a TReportPreview kept in
 * the QPointer m_preview. openFor, print and onClosing each close a preview still open, so one run
 * is previewed at a time.
 */
#include "ui/banking/TBankPChk1.h"

#include "core/banking/BankMain.h"
#include "core/shell/AppState.h"
#include "ui/shell/TReportPreview.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace tb {

const WindowLook TBankPChk1::kLook{.title = QStringLiteral("Print Bank Account Checks"),
                                   .helpPage = QStringLiteral("check_printing.htm"),
                                   .size = {560, 380}};

namespace {

// Limits the text to length characters and sizes the field to match: length*14+20 pixels, so 76
// for a year, 48 for a month and 174 for the eleven-character check number.
QLineEdit* shortEdit(const QString& name, int length) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    edit->setMaxLength(length);
    edit->setMaximumWidth(length * 14 + 20);
    return edit;
}

}  // namespace

TBankPChk1::TBankPChk1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, kLook, parent), m_rules(state) {
    setObjectName(QStringLiteral("BankPChk1"));
    fromYearEdit = shortEdit(QStringLiteral("SCFRYEAR"), 4);
    fromMonthEdit = shortEdit(QStringLiteral("SCFRMONTH"), 2);
    toYearEdit = shortEdit(QStringLiteral("SCTOYEAR"), 4);
    toMonthEdit = shortEdit(QStringLiteral("SCTOMONTH"), 2);
    firstNumberEdit = shortEdit(QStringLiteral("SCFRCHECKNO"), 11);
    xMarginBox = new QSpinBox;
    yMarginBox = new QSpinBox;
    // Margins are whole percents of the page, 0 to 30.
    for (QSpinBox* b : {xMarginBox, yMarginBox}) b->setRange(0, 30);
    xMarginBox->setObjectName(QStringLiteral("SpinBox1"));
    yMarginBox->setObjectName(QStringLiteral("SpinBox2"));
    trialBox = new QCheckBox(QStringLiteral("Check Print Trial Run (Print but no Update)"));
    trialBox->setObjectName(QStringLiteral("CHKTRIAL"));
    trialBox->setToolTip(QStringLiteral("Trial Run prints checks on regular paper to check format. "));
    trialBox->setChecked(true);
    fontSizeList = new QComboBox;
    fontSizeList->setObjectName(QStringLiteral("CMBFNTSIZ"));
    fontSizeList->setToolTip(QStringLiteral("Select Font Size to Print on Check"));
    // Eleven sizes, 10 to 20, held as text; print turns the current text back into an int, so the
    // default "14" gives 14.
    for (int size = 10; size <= 20; ++size) fontSizeList->addItem(QString::number(size));
    fontSizeList->setCurrentText(QStringLiteral("14"));
    printButton = new QPushButton(QStringLiteral("Print"));
    printButton->setObjectName(QStringLiteral("PrintBtn"));
    printButton->setToolTip(QStringLiteral("Print Checks"));
    cancelButton = new QPushButton(QStringLiteral("Cancel"));
    cancelButton->setObjectName(QStringLiteral("CancelBtn"));
    cancelButton->setToolTip(QStringLiteral("Close Print Checks Selection Window"));
    helpButton = new QPushButton(QStringLiteral("Help"));
    helpButton->setObjectName(QStringLiteral("HelpBtn"));
    helpButton->setToolTip(QStringLiteral("Help with Check Format to Print Setup."));
    runLabel = new QLabel(QStringLiteral("Print Checks From Year/Month to Year/Month"));
    runLabel->setObjectName(QStringLiteral("Label4"));
    bankLabel = new QLabel;
    accountLabel = new QLabel;
    bookLabel = new QLabel;
    statusText = new QLabel;
    statusText->setWordWrap(true);

    auto* fields = new QGridLayout;
    auto* range = new QHBoxLayout;
    range->addWidget(fromYearEdit);
    range->addWidget(fromMonthEdit);
    range->addWidget(new QLabel(QStringLiteral("To:")));
    range->addWidget(toYearEdit);
    range->addWidget(toMonthEdit);
    range->addStretch();
    fields->addWidget(runLabel, 0, 0, 1, 2);
    fields->addWidget(new QLabel(QStringLiteral("Print Yr/Mo From:")), 1, 0);
    fields->addLayout(range, 1, 1);
    fields->addWidget(new QLabel(QStringLiteral("Enter First Check Number to Print:")), 2, 0);
    fields->addWidget(firstNumberEdit, 2, 1);
    auto* margins = new QHBoxLayout;
    margins->addWidget(xMarginBox);
    margins->addWidget(yMarginBox);
    margins->addStretch();
    fields->addWidget(new QLabel(QStringLiteral("Set X and Y Margins as Percent of Page:")), 3, 0);
    fields->addLayout(margins, 3, 1);
    fields->addWidget(new QLabel(QStringLiteral("Select Font Size on Check:")), 4, 0);
    fields->addWidget(fontSizeList, 4, 1, Qt::AlignLeft);
    fields->addWidget(trialBox, 5, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    for (QPushButton* b : {printButton, cancelButton, helpButton}) buttons->addWidget(b);
    auto* statusBar = new QHBoxLayout;
    for (QLabel* l : {bankLabel, accountLabel, bookLabel}) statusBar->addWidget(l);
    statusBar->addStretch();

    auto* column = new QVBoxLayout(this);
    column->addLayout(fields);
    column->addWidget(statusText);
    column->addStretch();
    column->addLayout(buttons);
    column->addLayout(statusBar);

    connect(printButton, &QPushButton::clicked, this, [this] { print(); });
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
}

// m_preview.data() is nullptr once the preview is gone, and deleting nullptr does nothing. Members
// such as m_rules are destroyed before the base QWidget deletes its children, so a preview left to
// that step would outlive them.
TBankPChk1::~TBankPChk1() {
    // The preview's job marks the run through these rules: it goes first.
    delete m_preview.data();
}

void TBankPChk1::onShown() {
    // Both ends of the range default to the current month; "MM" pads it, so March gives "03".
    const QDate today = QDate::currentDate();
    for (QLineEdit* year : {fromYearEdit, toYearEdit}) year->setText(QString::number(today.year()));
    for (QLineEdit* month : {fromMonthEdit, toMonthEdit}) month->setText(today.toString(QStringLiteral("MM")));
    firstNumberEdit->setFocus();
}

void TBankPChk1::openFor(const WindowSubject& subject) {
    TSecondaryWindow::openFor(subject);
    // Subjects of other kinds stop after the base class has handled them.
    if (subject.kind != kBankAccountSubject) return;
    // A preview of the previous account's run is closed before the new account is loaded.
    if (m_preview) m_preview->close();
    statusText->clear();
    const QString bank = subject.value(QStringLiteral("bank")).toString();
    const QString book = subject.value(QStringLiteral("book")).toString();
    bankLabel->setText(bank);
    accountLabel->setText(subject.key);
    bookLabel->setText(book);
    perform([&] { return m_rules.openFor(bank, subject.key, book); });
    // Set from hasLayout whatever perform returned, so an account without a check layout cannot
    // print.
    printButton->setEnabled(m_rules.hasLayout());
    firstNumberEdit->setText(m_rules.proposedFirstNumber());
}

TReportPreview* TBankPChk1::print() {
    if (m_preview) m_preview->close();
    BankPChk::Choice choice;
    choice.fromYear = fromYearEdit->text();
    choice.fromMonth = fromMonthEdit->text();
    choice.toYear = toYearEdit->text();
    choice.toMonth = toMonthEdit->text();
    choice.firstNumber = firstNumberEdit->text();
    choice.xMarginPercent = xMarginBox->value();
    choice.yMarginPercent = yMarginBox->value();
    choice.fontSize = fontSizeList->currentText().toInt();
    choice.trial = trialBox->isChecked();
    // state().MULTPLYFONT goes in as an int; on refusal nothing else changes and the caller gets
    // nullptr.
    if (!perform([&] { return m_rules.prepare(choice, int(state().MULTPLYFONT)); })) return nullptr;
    // Names the run by its first and last prepared check, e.g. "Checks 1001 to 1012"; front() and
    // back() are read only after prepare succeeded.
    runLabel->setText(QStringLiteral("Checks %1 to %2").arg(m_rules.checks().front().number).arg(m_rules.checks().back().number));
    PrintJob job = m_rules.job();
    // Only a job with a printed callback gets the wrapper; the original is copied into it as mark
    // and runs first.
    if (job.printed) {
        // Once the run is marked, the window shows it and proposes the number after the last.
        job.printed = [this, mark = job.printed] {
            const Outcome marked = mark();
            statusText->setText(marked.message);
            // Only a marked run moves the proposed number on; a failed mark leaves the typed
            // number and shows its message.
            if (marked.ok) firstNumberEdit->setText(m_rules.proposedFirstNumber());
            return marked;
        };
    }
    // The preview is returned and remembered; the QPointer clears itself when the preview is
    // destroyed.
    m_preview = TReportPreview::start(std::move(job), this);
    return m_preview;
}

// Closes the preview before m_rules, whose run it marks, then allows the close.
bool TBankPChk1::onClosing() {
    if (m_preview) m_preview->close();
    m_rules.close();
    return true;
}

}  // namespace tb
