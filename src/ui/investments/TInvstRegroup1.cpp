/*
 * TRegroupWindow gives three windows one flow. Its constructor makes the progress and the status
 * line. The subclass constructor builds its fields and calls finishLayout, which adds the buttons
 * and installs the rules' finished callback. OK calls start, which runs the subclass's rule call
 * through perform and, if a job is running, ties the progress and its Cancel to that job. When the
 * job finishes, the status is shown; only on success are the lists filled again, ended called and
 * changed told. Showing loads the rules and fills the lists, and closing cancels. TInvstAccTrn1
 * passes a from and to account to change, TInvstRenm1 passes a holding and new name to rename, and
 * TInvstMerg1 passes a holding, target account, name and whole-account flag to merge.
 */
#include "ui/investments/TInvstRegroup1.h"

#include "ui/shell/DialogButtonRow.h"
#include "ui/shell/TJobProgress.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace tb {

// ---- what the three share ----

TRegroupWindow::TRegroupWindow(AppState& state, MainWindowHost& host, const WindowLook& look, RegroupRules& rules,
                               QWidget* parent)
    : TSecondaryWindow(state, host, nullptr, look, parent), m_base(rules) {
    // The progress's stop button hint says that stopping leaves the data unchanged.
    progress = new TJobProgress(QStringLiteral("RegroupProgress"), QStringLiteral("CancelRegroupBtn"),
                                QStringLiteral("Stop: nothing is changed"));
    statusText = new QLabel;
    statusText->setObjectName(QStringLiteral("StatusLabel"));
    statusText->setWordWrap(true);
}

void TRegroupWindow::finishLayout(QLayout* body) {
    // The subclass's rules are made by now (they are made after this base).
    m_base.finished = [this] {
        showState();
        if (m_base.succeeded()) {
            fillLists();
            ended();
            if (changed) changed();
        }
    };
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(16, 12, 16, 12);
    column->addLayout(body);
    column->addStretch(1);
    column->addWidget(progress);
    column->addWidget(statusText);
    // okCancelHelpRow fills okButton, cancelButton and helpButton, which are null until here;
    // okButton is used on the next line, and the subclasses set tooltips on it after finishLayout.
    column->addLayout(okCancelHelpRow(okButton, cancelButton, helpButton));
    okButton->setDefault(true);
    // Cancel closes the window, and onClosing then cancels any running job.
    connect(cancelButton, &QPushButton::clicked, this, &QWidget::close);
}

void TRegroupWindow::start(const std::function<Outcome()>& ok) {
    // The old result is cleared first, so a call that starts no job and leaves no result text
    // shows an empty status rather than the previous one.
    statusText->clear();
    perform(ok);
    // A progress is only followed when the rules really started a job; its cancel hook goes to the
    // rules' cancel.
    if (m_base.isRunning()) progress->follow(m_base.job(), [this] { m_base.cancel(); });
    showState();
}

void TRegroupWindow::onShown() {
    // The rules load before the lists are filled, because fillLists reads the accounts and names
    // the rules hold.
    perform([this] { return m_base.load(); });
    fillLists();
    showState();
}

bool TRegroupWindow::onClosing() {
    // Cancel is called on each close, whether or not a job is running.
    m_base.cancel();
    return true;
}

void TRegroupWindow::showState() {
    // OK stays disabled while a job runs, so a second change cannot start. The status is only
    // replaced once the job has stopped.
    okButton->setEnabled(!m_base.isRunning());
    if (!m_base.isRunning()) statusText->setText(m_base.resultText());
}

// ---- Investment Account Transfer ----

const WindowLook TInvstAccTrn1::kLook{.title = QStringLiteral("Change Investment Account No."),
                                      .caption = QStringLiteral("Investment Account Transfer"),
                                      .helpPage = QStringLiteral("maintaininvestaccounts.htm"),
                                      .size = {560, 320}};

// The base only stores the reference to m_rules, which is built after the base; nothing may use
// the rules until this constructor body runs.
TInvstAccTrn1::TInvstAccTrn1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TRegroupWindow(state, host, kLook, m_rules, parent), m_rules(state, asker()) {
    setObjectName(QStringLiteral("InvstAccTrn1"));
    const auto edit = [](const char* name, const char* hint) {
        auto* e = new QLineEdit;
        e->setObjectName(QString::fromLatin1(name));
        e->setToolTip(QString::fromLatin1(hint));
        // The read-only edits only mirror what the lists choose.
        e->setReadOnly(true);
        return e;
    };
    fromCompanyEdit = edit("EditFRCOMPANY", "From Company");
    fromAccountEdit = edit("EditFRACCOUNT", "From Account");
    toCompanyEdit = edit("EditTOCOMPANY", "To Company");
    toAccountEdit = edit("EditTOACCOUNT", "To Account");
    fromAccountList = new QComboBox;
    fromAccountList->setObjectName(QStringLiteral("CMBFRACCOUNT"));
    fromAccountList->setToolTip(QStringLiteral("Select Account from to Copy"));
    toAccountList = new QComboBox;
    toAccountList->setObjectName(QStringLiteral("CMBTOACCOUNT"));
    toAccountList->setToolTip(QStringLiteral("if Account not present, create new account."));
    // Editable with NoInsert: a typed account is not added to the list, but currentText returns
    // it, and OK passes that text as the target.
    toAccountList->setEditable(true);
    toAccountList->setInsertPolicy(QComboBox::NoInsert);
    auto* grid = new QGridLayout;
    grid->addWidget(new QLabel(QStringLiteral("From Company / Account")), 0, 0, 1, 3);
    grid->addWidget(fromCompanyEdit, 1, 0);
    grid->addWidget(fromAccountEdit, 1, 1);
    grid->addWidget(fromAccountList, 1, 2);
    grid->addWidget(new QLabel(QStringLiteral("To Company / Account")), 2, 0, 1, 3);
    grid->addWidget(toCompanyEdit, 3, 0);
    grid->addWidget(toAccountEdit, 3, 1);
    grid->addWidget(toAccountList, 3, 2);
    for (int c = 0; c < 3; ++c) grid->setColumnStretch(c, 1);
    finishLayout(grid);
    okButton->setToolTip(QStringLiteral("Change Account Number"));

    connect(fromAccountList, &QComboBox::activated, this, [this](int i) {
        const QString account = fromAccountList->itemText(i);
        fromAccountEdit->setText(account);
        // The company edit shows what the rules give for the chosen account.
        fromCompanyEdit->setText(m_rules.companyOf(account));
    });
    // A number chosen shows its company; a number typed is the account to create.
    connect(toAccountList, &QComboBox::currentTextChanged, this, [this](const QString& account) {
        // The edit shows the trimmed text; the company is looked up with the text as typed.
        toAccountEdit->setText(account.trimmed());
        toCompanyEdit->setText(m_rules.companyOf(account));
    });
    connect(okButton, &QPushButton::clicked, this, [this] {
        // Both texts are copied when the button is clicked, so the job uses those values even if
        // the lists change later.
        const QString from = fromAccountList->currentText(), to = toAccountList->currentText();
        start([this, from, to] { return m_rules.change(from, to); });
    });
}

void TInvstAccTrn1::fillLists() {
    const QString from = fromAccountList->currentText();
    fromAccountList->clear();
    toAccountList->clear();
    for (const RegroupAccount& a : m_rules.accounts()) {
        fromAccountList->addItem(a.account);
        toAccountList->addItem(a.account);
    }
    // The previous "from" account stays chosen after a refill. If it is gone, findText gives -1
    // and max makes it 0, the first account. With no accounts at all, the combo stays empty and
    // the edits show empty text.
    fromAccountList->setCurrentIndex(std::max(0, fromAccountList->findText(from)));
    fromAccountEdit->setText(fromAccountList->currentText());
    fromCompanyEdit->setText(m_rules.companyOf(fromAccountList->currentText()));
    // The target starts with nothing chosen and no typed text, so a new target must be picked or
    // typed each time.
    toAccountList->setCurrentIndex(-1);
    toAccountList->setEditText(QString());
}

// ---- Retrieve Names (rename) ----

const WindowLook TInvstRenm1::kLook{.title = QStringLiteral(" Retrieve Names for Stocks and Funds"),
                                    .helpPage = QStringLiteral("investment_transaction_maintenan.htm"),
                                    .size = {460, 220}};

TInvstRenm1::TInvstRenm1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TRegroupWindow(state, host, kLook, m_rules, parent), m_rules(state, asker()) {
    setObjectName(QStringLiteral("InvstRenm1"));
    // Qt::Tool shows the window as a tool window.
    setWindowFlag(Qt::Tool, true);
    nameEdit = new QLineEdit;
    nameEdit->setObjectName(QStringLiteral("Edit1"));
    auto* column = new QVBoxLayout;
    auto* title = new QLabel(QStringLiteral("Change Name of Stock, Bond or Fund"));
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    column->addWidget(title);
    column->addWidget(new QLabel(QStringLiteral("Enter New Name for Stock / Investment")));
    column->addWidget(nameEdit);
    finishLayout(column);
    cancelButton->setText(QStringLiteral("Close"));
    connect(okButton, &QPushButton::clicked, this, [this] {
        const QString name = nameEdit->text();
        // The holding is read when the job starts, so it is the one given by the latest
        // setHolding.
        start([this, name] { return m_rules.rename(m_holding, name); });
    });
}

void TInvstRenm1::setHolding(const HoldingKey& holding) {
    m_holding = holding;
    nameEdit->setText(holding.name);
    // The whole name is selected, so typing replaces it.
    nameEdit->selectAll();
    // A result left from an earlier holding is cleared.
    statusText->clear();
}

void TInvstRenm1::ended() {
    // Renamed: the window has done its work.
    close();
}

// ---- Merge ----

const WindowLook TInvstMerg1::kLook{.title = QStringLiteral("Merge Company, Account or Investment"),
                                    .helpPage = QStringLiteral("investment_transaction_maintenan.htm"),
                                    .size = {560, 340}};

TInvstMerg1::TInvstMerg1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TRegroupWindow(state, host, kLook, m_rules, parent), m_rules(state, asker()) {
    setObjectName(QStringLiteral("InvstMerg1"));
    // Like the rename window, it is shown as a Qt tool window.
    setWindowFlag(Qt::Tool, true);
    const auto label = [](const char* name) {
        auto* l = new QLabel;
        l->setObjectName(QString::fromLatin1(name));
        return l;
    };
    fromCompanyLabel = label("Label1");
    fromAccountLabel = label("Label2");
    fromNameLabel = label("Label3");
    toCompanyEdit = new QLineEdit;
    toCompanyEdit->setObjectName(QStringLiteral("Edit1"));
    toCompanyEdit->setReadOnly(true);
    toAccountList = new QComboBox;
    toAccountList->setObjectName(QStringLiteral("CMBINVSTACCNT"));
    toAccountList->setToolTip(QStringLiteral("Select Investment Account to Merge into"));
    toNameList = new QComboBox;
    toNameList->setObjectName(QStringLiteral("CMBINVSTNAME"));
    toNameList->setToolTip(QStringLiteral("Select Investment Name to Merge"));
    toNameList->setEditable(true);
    toNameList->setInsertPolicy(QComboBox::NoInsert);
    // Ticking this clears the target name and disables the name list in fillNames.
    wholeAccountCheck = new QCheckBox(QStringLiteral("Merge Entire 'From' Account to New 'To' Account"));
    wholeAccountCheck->setObjectName(QStringLiteral("CHKALLACCNT"));
    wholeAccountCheck->setToolTip(QStringLiteral("Merge All Assets of the From Account to the To Account"));
    auto* fromBox = new QGroupBox(QStringLiteral("From"));
    auto* fromColumn = new QVBoxLayout(fromBox);
    for (QLabel* l : {fromCompanyLabel, fromAccountLabel, fromNameLabel}) fromColumn->addWidget(l);
    auto* toBox = new QGroupBox(QStringLiteral("To"));
    auto* toColumn = new QVBoxLayout(toBox);
    toColumn->addWidget(toCompanyEdit);
    toColumn->addWidget(toAccountList);
    toColumn->addWidget(toNameList);
    auto* boxes = new QHBoxLayout;
    boxes->addWidget(fromBox);
    boxes->addWidget(toBox);
    auto* column = new QVBoxLayout;
    column->addLayout(boxes);
    column->addWidget(wholeAccountCheck);
    finishLayout(column);
    okButton->setToolTip(QStringLiteral("Merge Accounts"));
    cancelButton->setToolTip(QStringLiteral("Click Cancel Merge Accounts."));

    connect(toAccountList, &QComboBox::currentTextChanged, this,
            [this](const QString& account) { toCompanyEdit->setText(m_rules.companyOf(account)); });
    // toggled fires on programmatic changes too, so the name list always matches the box.
    connect(wholeAccountCheck, &QCheckBox::toggled, this, [this] { fillNames(); });
    connect(okButton, &QPushButton::clicked, this, [this] {
        const QString account = toAccountList->currentText(), name = toNameList->currentText();
        const bool whole = wholeAccountCheck->isChecked();
        // The holding, account, name and flag are all fixed at the click.
        start([this, account, name, whole] { return m_rules.merge(m_holding, account, name, whole); });
    });
}

void TInvstMerg1::setHolding(const HoldingKey& holding) {
    m_holding = holding;
    fromCompanyLabel->setText(holding.company);
    fromAccountLabel->setText(holding.account);
    fromNameLabel->setText(holding.name);
    // The status is cleared so an earlier merge's result does not show for the new holding.
    statusText->clear();
}

void TInvstMerg1::fillLists() {
    const QString account = toAccountList->currentText();
    toAccountList->clear();
    for (const RegroupAccount& a : m_rules.accounts()) toAccountList->addItem(a.account);
    // Here there is no max: if the previous account is not in the list, findText gives -1 and no
    // account is chosen, so the company edit shows what companyOf returns for empty text.
    toAccountList->setCurrentIndex(toAccountList->findText(account));
    toCompanyEdit->setText(m_rules.companyOf(toAccountList->currentText()));
    fillNames();
}

void TInvstMerg1::fillNames() {
    toNameList->clear();
    // The names come from the rules for the "from" holding's account and the whole-account flag.
    toNameList->addItems(m_rules.names(m_holding.account, wholeAccountCheck->isChecked()));
    // One holding goes under its own name unless another is chosen.
    toNameList->setCurrentText(wholeAccountCheck->isChecked() ? QString() : m_holding.name);
    // With the whole account merged no single name applies, so the list is empty and disabled.
    toNameList->setEnabled(!wholeAccountCheck->isChecked());
}

}  // namespace tb
