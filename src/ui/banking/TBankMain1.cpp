#include "ui/banking/TBankMain1.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

namespace {
QToolButton* pictureButton(QStyle::StandardPixmap pixmap, const QString& tip, QWidget* owner) {
    auto* b = new QToolButton;
    b->setIcon(owner->style()->standardIcon(pixmap));
    b->setToolTip(tip);
    b->setAutoRaise(true);
    return b;
}
QLineEdit* field(const QString& hint, const QString& name) {
    auto* e = new QLineEdit;
    e->setToolTip(hint);
    e->setObjectName(name);
    return e;
}
}  // namespace

TBankMain1::TBankMain1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TDataWindow(state, host, nullptr, QStringLiteral("Bank Account Maintenance"),
                       QStringLiteral("creating_and_maintain_bank_accnt.htm"), {}, kDefaultTopOffset, parent),
      m_rules(state, asker()) {
    setWindowTitle(QStringLiteral("Bank Accounts"));
    resize(475, 640);

    // New accounts come only from a company contact: the navigator has no insert button.
    BindNavigator2 = makeNavigator({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Delete, Nav::Edit, Nav::Post,
                                    Nav::Cancel});

    DeleteBtn = pictureButton(QStyle::SP_TrashIcon, QStringLiteral("Delete Bank Account"), this);
    BkMenu1 = pictureButton(QStyle::SP_FileDialogListView, QStringLiteral("Banking Menu"), this);
    BKAddBtn = pictureButton(QStyle::SP_FileDialogNewFolder, QStringLiteral("Add Bank Account from Company Contact"), this);
    PopupMenu1 = new QMenu(this);
    mnuCompContSel = PopupMenu1->addAction(QStringLiteral("Company Contact Select"));
    mnuTranFndbetBnkAcc = PopupMenu1->addAction(QStringLiteral("Transfer Funds between Bank Accounts"));
    mnuSetupChkPrnt = PopupMenu1->addAction(QStringLiteral("Setup Check Print"));
    mnuPrntChck = PopupMenu1->addAction(QStringLiteral("Print Checks"));
    mnuChkRecon = PopupMenu1->addAction(QStringLiteral("Check Reconciliation"));
    mnuVoidChck = PopupMenu1->addAction(QStringLiteral("Void Check"));
    // The banking windows behind these items come later; until then they cannot be chosen.
    for (QAction* a : {mnuTranFndbetBnkAcc, mnuSetupChkPrnt, mnuPrntChck, mnuChkRecon, mnuVoidChck}) a->setEnabled(false);
    connect(mnuCompContSel, &QAction::triggered, this, &TBankMain1::BKAddBtnClick);
    connect(BkMenu1, &QToolButton::clicked, this, [this] { PopupMenu1->popup(QPoint(150, 150)); });
    connect(BKAddBtn, &QToolButton::clicked, this, &TBankMain1::BKAddBtnClick);
    connect(DeleteBtn, &QToolButton::clicked, this, &TBankMain1::DeleteBtnClick);

    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(DeleteBtn);
    toolRow->addStretch();
    toolRow->addWidget(BindNavigator2);
    toolRow->addSpacing(4);
    toolRow->addWidget(BkMenu1);
    toolRow->addSpacing(4);
    toolRow->addWidget(BKAddBtn);
    toolRow->addStretch();

    Edit1 = field(QStringLiteral("Bank Name"), QStringLiteral("Edit1"));
    Edit2 = field(QStringLiteral("Bank Account"), QStringLiteral("Edit2"));
    Edit3 = field(QStringLiteral("Bank Description"), QStringLiteral("Edit3"));
    Edit4 = field(QStringLiteral("Bank Balance"), QStringLiteral("Edit4"));
    Edit4->setAlignment(Qt::AlignRight);
    DateEdit1 = new QDateEdit(QDate::currentDate());
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setToolTip(QStringLiteral("Account Start Date"));
    DateEdit1->setCalendarPopup(true);

    GRPBKTYPE = new QGroupBox;
    RDSAVE = new QRadioButton(QStringLiteral("Savings"));
    RDCHECK = new QRadioButton(QStringLiteral("Checking"));
    RDCD = new QRadioButton(QStringLiteral("CD"));
    RDOTHER = new QRadioButton(QStringLiteral("Liability (Loan)"));
    RDCHECK->setChecked(true);
    auto* typeRow = new QHBoxLayout(GRPBKTYPE);
    auto* types = new QButtonGroup(this);
    int id = 0;
    for (QRadioButton* r : {RDSAVE, RDCHECK, RDCD, RDOTHER}) {
        typeRow->addWidget(r);
        types->addButton(r, id++);
    }
    connect(types, &QButtonGroup::idClicked, this, [this](int which) {
        m_rules.type = BankMain::AccountType(which);
        startEditing();
    });

    CHKVIEW = new QCheckBox(QStringLiteral("Show All Bank Accounts"));
    CHKVIEW->setToolTip(QStringLiteral("Show All Bank Accounts including Closed Accounts."));
    CHKSTATUS = new QCheckBox(QStringLiteral("Close Bank Account"));
    CHKSTATUS->setObjectName(QStringLiteral("CHKSTATUS"));
    CHKSTATUS->setToolTip(QStringLiteral("Close Bank Account Displayed."));
    connect(CHKVIEW, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading) return;
        m_rules.setShowAll(on);
        gridModel()->reload();
        clearEdits();
        showRow();
    });
    connect(CHKSTATUS, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading) return;
        report(m_rules.setCloseAccount(on));
        m_loading = true;
        CHKSTATUS->setChecked(m_rules.closeAccount);
        m_loading = false;
    });

    Label20 = new QLabel;
    Label21 = new QLabel;
    registerDateLabel(Label20);
    registerDateLabel(Label21);
    // A large date size is cut rather than widening the window.
    for (QLabel* l : {Label20, Label21}) l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);

    Grid1 = new TDataGrid;
    registerGrid(Grid1);
    Grid1->installEventFilter(this);

    auto* form = new QGridLayout;
    form->addWidget(new QLabel(QStringLiteral("Bank Name")), 0, 0);
    form->addWidget(new QLabel(QStringLiteral("Bank Account No.")), 0, 1);
    form->addWidget(Edit1, 1, 0);
    form->addWidget(Edit2, 1, 1);
    form->addWidget(new QLabel(QStringLiteral("Bank Account Description")), 2, 0, 1, 2);
    form->addWidget(Edit3, 3, 0, 1, 2);
    form->addWidget(new QLabel(QStringLiteral("Bank Balance")), 4, 0);
    form->addWidget(new QLabel(QStringLiteral("Start Date")), 4, 1);
    form->addWidget(Edit4, 5, 0);
    form->addWidget(DateEdit1, 5, 1);
    form->setHorizontalSpacing(6);

    auto* checks = new QHBoxLayout;
    checks->addWidget(CHKVIEW);
    checks->addWidget(CHKSTATUS);
    auto* dates = new QHBoxLayout;
    dates->addWidget(Label20);
    dates->addStretch();
    dates->addWidget(Label21);

    auto* top = new QVBoxLayout(this);
    top->addLayout(toolRow);
    top->addLayout(form);
    top->addWidget(GRPBKTYPE);
    top->addLayout(checks);
    top->addLayout(dates);
    top->addWidget(Grid1, 1);

    bindField(Edit1, QStringLiteral("BKBANK"));
    bindField(Edit2, QStringLiteral("BKACCNT"));
    bindField(Edit3, QStringLiteral("BKDESC"));
    bindField(Edit4, QStringLiteral("BKBALNCE"));
    bindField(DateEdit1, QStringLiteral("BKCRTDATE"));
}

void TBankMain1::onShown() {
    resize(475, height());
    m_loading = true;
    DateEdit1->setDate(QDate::currentDate());
    CHKVIEW->setChecked(false);
    m_loading = false;
    m_rules.showAll = false;
    m_rules.onShow();
    using G = GridColumn;
    const QStringList h = BankMain::gridHeaders();
    std::vector<GridColumn> cols = {
        {h[0], QStringLiteral("BKUSER")},
        {h[1], QStringLiteral("BKBOOKID")},
        {h[2], QStringLiteral("BKBANK")},
        {h[3], QStringLiteral("BKACCNT")},
        {h[4], QStringLiteral("BKDESC")},
        {h[5], QStringLiteral("BKTYPE")},
        {h[6], QStringLiteral("BKBALNCE"), G::Money},
        {h[7], QStringLiteral("DateCreated"), G::DateTime},
        {h[8], QStringLiteral("LastUpdated"), G::DateTime},
        {h[9], QStringLiteral("BKSTATUS")},
    };
    if (!gridModel())
        bindGrid(Grid1, new TGridModel(m_rules.bank(), cols, this));
    else
        gridModel()->setTableCursor(m_rules.bank());
    gridModel()->reload();
    clearEdits();
    showRow();
}

bool TBankMain1::onClosing() {
    if (TableCursor* c = m_rules.bank(); c && c->isEditing()) c->cancel();
    if (gridModel()) gridModel()->setTableCursor(nullptr);
    m_rules.onClose();
    return true;
}

void TBankMain1::resizeEvent(QResizeEvent* event) {
    TSecondaryWindow::resizeEvent(event);
    const int half = qMax(80, width() / 2 - 19);
    Edit1->setMaximumWidth(half);
    Edit2->setMaximumWidth(half);
    Edit3->setMaximumWidth(qMax(80, width() - 32));
}

bool TBankMain1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid1 && event->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent*>(event)->key() == Qt::Key_Delete) {
        gridDeleteKey();
        return true;
    }
    return TSecondaryWindow::eventFilter(watched, event);
}

void TBankMain1::showRow() {
    m_loading = true;
    TableCursor* c = m_rules.bank();
    const bool has = c && (c->isEditing() || !c->isEmpty());
    Edit1->setText(has ? c->text(QStringLiteral("BKBANK")) : QString());
    Edit2->setText(has ? c->text(QStringLiteral("BKACCNT")) : QString());
    Edit3->setText(has ? c->text(QStringLiteral("BKDESC")) : QString());
    Edit4->setText(has ? formatPicture(c->number(QStringLiteral("BKBALNCE")), QStringLiteral("0.00")) : QString());
    if (has && c->dateTime(QStringLiteral("BKCRTDATE")).isValid())
        DateEdit1->setDate(c->dateTime(QStringLiteral("BKCRTDATE")).date());
    switch (m_rules.type) {
    case BankMain::AccountType::Savings:
        RDSAVE->setChecked(true);
        break;
    case BankMain::AccountType::Checking:
        RDCHECK->setChecked(true);
        break;
    case BankMain::AccountType::CD:
        RDCD->setChecked(true);
        break;
    case BankMain::AccountType::Liability:
        RDOTHER->setChecked(true);
        break;
    }
    CHKSTATUS->setChecked(m_rules.closeAccount);
    const auto stamp = [c, has](const char* col) {
        const QDateTime dt = has ? c->dateTime(QString::fromLatin1(col)) : QDateTime();
        return dt.isValid() ? shortDateLongTime(dt) : QString();
    };
    Label20->setText(QStringLiteral("Date Created: ") + stamp("DateCreated"));
    Label21->setText(QStringLiteral("Last Updated: ") + stamp("LastUpdated"));
    if (c && !c->isEmpty() && c->state() != TableCursor::State::Insert) Grid1->showPosition(c->position());
    m_loading = false;
}

void TBankMain1::BKAddBtnClick() {
    const Outcome o = m_rules.addFromCompanyContact(showCompanySelection);
    report(o);
    clearEdits();
    showRow();
}

void TBankMain1::DeleteBtnClick() {
    report(m_rules.deleteButton());
    gridModel()->reload();
    clearEdits();
    showRow();
}

void TBankMain1::gridDeleteKey() {
    report(m_rules.deleteKey());
    gridModel()->reload();
    clearEdits();
    showRow();
}

}  // namespace tb
