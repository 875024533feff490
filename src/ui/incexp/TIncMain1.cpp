#include "ui/incexp/TIncMain1.h"

#include "core/incexp/IncInput.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "ui/incexp/TIncDist1.h"
#include "ui/incexp/TIncTrnFind1.h"
#include "ui/shell/NavigatorButtons.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QRadioButton>
#include <QStackedWidget>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

namespace {

QLineEdit* field(const QString& column, const QString& hint, bool readOnly = false) {
    auto* e = new QLineEdit;
    e->setObjectName(column);
    e->setToolTip(hint);
    e->setReadOnly(readOnly);
    return e;
}

QLineEdit* amountField(const QString& column, const QString& hint, bool readOnly = false) {
    QLineEdit* e = field(column, hint, readOnly);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QToolButton* toolButton(QStyle::StandardPixmap pixmap, const QString& name, const QString& hint, QWidget* owner) {
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setIcon(owner->style()->standardIcon(pixmap));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

QString amountText(double v) { return formatPicture(v, QStringLiteral("0.00")); }

// Label above its field, as the form reads from top to bottom.
QWidget* labelled(const QString& caption, QWidget* w) {
    auto* box = new QWidget;
    auto* l = new QVBoxLayout(box);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(1);
    l->addWidget(new QLabel(caption));
    l->addWidget(w);
    return box;
}

}  // namespace

TIncMain1::TIncMain1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent)
    : TSecondaryWindow(state, host, winSizes, QStringLiteral("Income Transaction Maintenance"),
                       QStringLiteral("entering_income_transactions.htm"), QStringLiteral("IncMain1"),
                       kDefaultTopOffset, parent),
      m_rules(state, asker()), m_winSizes(winSizes) {
    resize(900, 760);
    buildForm();
    m_dist = new TIncDist1(state, host, winSizes, this);
    connect(m_dist, &TIncDist1::distributionClosed, this, [this] {
        m_rules.reloadDistribution();
        DistList->clear();
        for (const DistributionEntry& e : m_rules.distribution()) DistList->addItem(e.text);
    });
    m_find = new TIncTrnFind1(m_rules, this);
    m_find->beforeSearch = [this] { return commitTyping(); };
    m_find->showHelp = [this] { this->state().DisplayHelpHTM(helpPage()); };
    connect(m_find, &TIncTrnFind1::searched, this, [this](const Outcome& o) {
        report(o);
        refreshView();
    });
}

TIncMain1::~TIncMain1() = default;

void TIncMain1::buildForm() {
    BindNavigator1 = new QToolBar;
    BindNavigator1->setObjectName(QStringLiteral("BindNavigator1"));
    const auto nav = [this](NavButton b, std::function<void()> f) { addNavButton(BindNavigator1, b, this, std::move(f)); };
    nav(NavButton::First, [this] { navigate(IncMain::Move::First); });
    nav(NavButton::Prior, [this] { navigate(IncMain::Move::Prior); });
    nav(NavButton::Next, [this] { navigate(IncMain::Move::Next); });
    nav(NavButton::Last, [this] { navigate(IncMain::Move::Last); });
    nav(NavButton::Insert, [this] { insert(); });
    nav(NavButton::Post, [this] { post(); });
    nav(NavButton::Cancel, [this] { cancel(); });

    FindBtn = toolButton(QStyle::SP_FileDialogContentsView, QStringLiteral("FindBtn"),
                         QStringLiteral("Find Inome Transactions"), this);
    DetailBtn = toolButton(QStyle::SP_FileDialogDetailedView, QStringLiteral("DetailBtn"),
                           QStringLiteral("View Inome Transaction Detail "), this);
    DuplicateBtn = toolButton(QStyle::SP_FileDialogNewFolder, QStringLiteral("DuplicateBtn"),
                              QStringLiteral("Duplicate Current Income Transaction"), this);
    DeleteBtn = toolButton(QStyle::SP_TrashIcon, QStringLiteral("DeleteBtn"),
                           QStringLiteral("Delete current Transaction Record"), this);
    const std::pair<QToolButton*, const char*> captions[] = {
        {FindBtn, "Find"}, {DetailBtn, "Detail"}, {DuplicateBtn, "Duplicate"}, {DeleteBtn, "Delete"}};
    for (const auto& [button, caption] : captions) {
        button->setText(QString::fromLatin1(caption));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    }
    connect(FindBtn, &QToolButton::clicked, this, &TIncMain1::FindBtnClick);
    connect(DetailBtn, &QToolButton::clicked, this, &TIncMain1::DetailBtnClick);
    connect(DuplicateBtn, &QToolButton::clicked, this, &TIncMain1::DuplicateBtnClick);
    connect(DeleteBtn, &QToolButton::clicked, this, &TIncMain1::DeleteBtnClick);

    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(DeleteBtn);
    toolRow->addWidget(BindNavigator1);
    toolRow->addStretch();
    toolRow->addWidget(FindBtn);
    toolRow->addWidget(DetailBtn);
    toolRow->addWidget(DuplicateBtn);

    TranEdit = field(QStringLiteral("INTRAN"), QStringLiteral("Transaction Number"), true);
    TypeCombo = new QComboBox;
    TypeCombo->setObjectName(QStringLiteral("INTYPE"));
    TypeCombo->setToolTip(QStringLiteral("Select Income Transaction Type or Source"));
    DescEdit = field(QStringLiteral("INDESC"), QStringLiteral("Enter Transaction Description"));
    GrossEdit = amountField(QStringLiteral("INAMOUNT"), QStringLiteral("Check or Transaction Total Amount"));
    NetEdit = amountField(QStringLiteral("INNETAMT"),
                          QStringLiteral("Check or Transaction Total minus Taxes or Fees Amount"), true);
    FedEdit = amountField(QStringLiteral("INFEDWITH"), QStringLiteral("Federal Income Tax Withheld from Check or Amount"));
    StateEdit = amountField(QStringLiteral("INSTEWITH"), QStringLiteral("State Income Tax Withheld from Check or Amount"));
    OtherEdit = amountField(QStringLiteral("INOTHRWITH"), QStringLiteral("Other Tax or Fee Withheld from Check or Amount"));

    PayerCombo = new QComboBox;
    PayerCombo->setObjectName(QStringLiteral("PayerCombo"));
    PayerCombo->setToolTip(QStringLiteral("Select from List or Press Insert Key to Enter Payer Name."));
    PayerEdit = field(QStringLiteral("PayerEdit"),
                      QStringLiteral("Enter Payer Name if not on List. Press Esc or Double Click to return to List."));
    PayerStack = new QStackedWidget;
    PayerStack->addWidget(PayerCombo);
    PayerStack->addWidget(PayerEdit);
    PayerStack->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    PayerStack->setFixedHeight(PayerCombo->sizeHint().height());
    PayerBookEdit = field(QStringLiteral("INPAYRBOOK"), QStringLiteral("Address Book where Payer Information is located"), true);

    BankCombo = new QComboBox;
    BankCombo->setObjectName(QStringLiteral("INBKACCNT"));
    BankCombo->setToolTip(QStringLiteral("Bank Account where amount of transaction deposited"));
    BankNameEdit = field(QStringLiteral("INBANK"), QStringLiteral("Bank Name"), true);
    CheckNoEdit = field(QStringLiteral("INCHKNO"), QStringLiteral("Check Number"));
    CheckDateEdit = new QDateTimeEdit(QDateTime::currentDateTime());
    CheckDateEdit->setObjectName(QStringLiteral("INCHKDATE"));
    CheckDateEdit->setToolTip(QStringLiteral("Check Date"));
    CheckDateEdit->setCalendarPopup(true);
    CheckDateEdit->setDateRange(IncInput::earliestDate(), IncInput::latestDate());
    DepositDateEdit = new QDateEdit(QDate::currentDate());
    DepositDateEdit->setObjectName(QStringLiteral("INDPDATE"));
    DepositDateEdit->setToolTip(QStringLiteral("Date Deposited"));
    DepositDateEdit->setCalendarPopup(true);
    DepositDateEdit->setDateRange(IncInput::earliestDate(), IncInput::latestDate());
    TaxableCheck = new QCheckBox(QStringLiteral("Income Transaction Taxable"));
    TaxableCheck->setObjectName(QStringLiteral("INTAXABLE"));
    ExcludeCheck = new QCheckBox(QStringLiteral("Exclude from Totals"));
    ExcludeCheck->setObjectName(QStringLiteral("INEXCLTOTL"));
    ExcludeCheck->setToolTip(QStringLiteral("Exclude this Transaction from Inquiry and Report Totals"));

    DistList = new QListWidget;
    DistList->setObjectName(QStringLiteral("DistList"));
    DistList->setSelectionMode(QAbstractItemView::NoSelection);

    SortGroup = new QGroupBox(QStringLiteral(" Sort "));
    SortGroup->setToolTip(QStringLiteral("Sort all Income Transactions by Date, Bank Account, etc."));
    RDTRAN = new QRadioButton(QStringLiteral("Transaction No."));
    RDDATE = new QRadioButton(QStringLiteral("Transaction Date"));
    RDPAYER = new QRadioButton(QStringLiteral("Transaction Payer"));
    RDBANK = new QRadioButton(QStringLiteral("Bank Account / Check No."));
    RDTRAN->setChecked(true);
    auto* sortLayout = new QVBoxLayout(SortGroup);
    auto* sorts = new QButtonGroup(this);
    const IncMain::SortOrder orders[] = {IncMain::SortOrder::Number, IncMain::SortOrder::Date,
                                         IncMain::SortOrder::Payer, IncMain::SortOrder::Bank};
    int id = 0;
    for (QRadioButton* r : {RDTRAN, RDDATE, RDPAYER, RDBANK}) {
        sortLayout->addWidget(r);
        sorts->addButton(r, id++);
    }
    connect(sorts, &QButtonGroup::idClicked, this, [this, orders](int which) { chooseSort(orders[which]); });

    CreatedLabel = new QLabel(QStringLiteral("Date Created:"));
    UpdatedLabel = new QLabel(QStringLiteral("Last Updated:"));
    registerDateLabel(CreatedLabel);
    registerDateLabel(UpdatedLabel);
    BalanceLabel = new QLabel;
    BalanceLabel->setObjectName(QStringLiteral("BalanceLabel"));
    StatusLine = new QLabel;
    StatusLine->setObjectName(QStringLiteral("StatusLine"));
    StatusLine->setFrameShape(QFrame::StyledPanel);

    Grid1 = new TDataGrid;
    Grid1->setToolTip(QStringLiteral("Double Click Grid Column to enlarge"));
    registerGrid(Grid1);
    connect(Grid1, &TDataGrid::rowChosen, this, [this](int pos) {
        TableCursor* c = m_rules.income();
        if (!c) return;
        if (!commitTyping()) {
            Grid1->showPosition(c->position());
            return;
        }
        const Outcome o = m_rules.moveTo(pos);
        if (!o.ok) {
            report(o);
            Grid1->showPosition(c->position());
            return;
        }
        refreshView();
    });

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(8);
    form->addWidget(labelled(QStringLiteral("Transaction:"), TranEdit), 0, 0);
    form->addWidget(labelled(QStringLiteral("Transaction Type:"), TypeCombo), 0, 1, 1, 2);
    form->addWidget(labelled(QStringLiteral("Income Description"), DescEdit), 1, 0, 1, 3);
    form->addWidget(labelled(QStringLiteral("Gross Amount"), GrossEdit), 2, 0);
    form->addWidget(labelled(QStringLiteral("Net Amount"), NetEdit), 2, 1);
    form->addWidget(labelled(QStringLiteral("Check Number"), CheckNoEdit), 2, 2);
    form->addWidget(labelled(QStringLiteral("Federal WithHolding"), FedEdit), 3, 0);
    form->addWidget(labelled(QStringLiteral("State WithHolding"), StateEdit), 3, 1);
    form->addWidget(labelled(QStringLiteral("Other WithHolding"), OtherEdit), 3, 2);
    form->addWidget(labelled(QStringLiteral("Payer"), PayerStack), 4, 0, 1, 2);
    form->addWidget(labelled(QStringLiteral("Payer / Payee Address Book"), PayerBookEdit), 4, 2);
    form->addWidget(labelled(QStringLiteral("Bank Account"), BankCombo), 5, 0);
    form->addWidget(labelled(QStringLiteral("Bank Name"), BankNameEdit), 5, 1, 1, 2);
    form->addWidget(labelled(QStringLiteral("Check Date"), CheckDateEdit), 6, 0);
    form->addWidget(labelled(QStringLiteral("Deposit Date"), DepositDateEdit), 6, 1);
    auto* checks = new QHBoxLayout;
    checks->addWidget(TaxableCheck);
    checks->addWidget(ExcludeCheck);
    checks->addStretch();
    form->addLayout(checks, 7, 0, 1, 3);
    for (int c = 0; c < 3; ++c) form->setColumnStretch(c, 1);
    form->setRowStretch(8, 1);  // room to spare goes below the fields, not between them

    auto* side = new QVBoxLayout;
    side->addWidget(SortGroup);
    side->addWidget(new QLabel(QStringLiteral("Income Transaction Distribution")));
    side->addWidget(DistList, 1);
    side->addWidget(BalanceLabel);

    auto* upper = new QHBoxLayout;
    upper->addLayout(form, 3);
    upper->addSpacing(8);
    upper->addLayout(side, 2);

    auto* dates = new QHBoxLayout;
    dates->addWidget(CreatedLabel);
    dates->addStretch();
    dates->addWidget(UpdatedLabel);

    auto* top = new QVBoxLayout(this);
    top->addLayout(toolRow);
    top->addLayout(upper);
    top->addLayout(dates);
    top->addWidget(Grid1, 1);
    top->addWidget(StatusLine);

    // Typing is handed to the rules on the next action; the columns typed are remembered until then.
    const std::pair<QLineEdit*, const char*> typed[] = {
        {DescEdit, "INDESC"},   {GrossEdit, "INAMOUNT"}, {FedEdit, "INFEDWITH"}, {StateEdit, "INSTEWITH"},
        {OtherEdit, "INOTHRWITH"}, {CheckNoEdit, "INCHKNO"}, {PayerEdit, "INPAYER"},
    };
    for (const auto& [edit, column] : typed) {
        const QString col = QString::fromLatin1(column);
        connect(edit, &QLineEdit::textEdited, this, [this, col] {
            if (!m_loading) m_edited.insert(col);
        });
    }
    connect(CheckDateEdit, &QDateTimeEdit::dateTimeChanged, this, [this] {
        if (!m_loading) m_edited.insert(QStringLiteral("INCHKDATE"));
    });
    connect(DepositDateEdit, &QDateEdit::dateChanged, this, [this] {
        if (!m_loading) m_edited.insert(QStringLiteral("INDPDATE"));
    });
    connect(TypeCombo, &QComboBox::activated, this, [this](int i) {
        if (!m_loading) m_rules.pickType(i);
    });
    connect(BankCombo, &QComboBox::activated, this, [this](int i) {
        if (m_loading) return;
        m_rules.pickAccount(i);
        if (i >= 0 && i < int(m_rules.accounts().size())) BankNameEdit->setText(m_rules.accounts()[size_t(i)].bank);
        BalanceLabel->setText(m_rules.bankBalanceText());
    });
    connect(PayerCombo, &QComboBox::activated, this, [this](int i) {
        if (m_loading) return;
        m_rules.pickPayer(i);
        if (i >= 0 && i < int(m_rules.payers().size())) {
            PayerBookEdit->setText(m_rules.payers()[size_t(i)].book);
            PayerEdit->setText(m_rules.payers()[size_t(i)].name);
        }
    });
    connect(TaxableCheck, &QCheckBox::clicked, this, [this](bool on) { m_rules.setFlag(QStringLiteral("INTAXABLE"), on); });
    connect(ExcludeCheck, &QCheckBox::clicked, this, [this](bool on) { m_rules.setFlag(QStringLiteral("INEXCLTOTL"), on); });

    for (QWidget* w : std::initializer_list<QWidget*>{TypeCombo, DescEdit, GrossEdit, FedEdit, StateEdit, OtherEdit,
                                                      PayerCombo, PayerEdit, BankCombo, CheckNoEdit, CheckDateEdit,
                                                      DepositDateEdit, TaxableCheck, ExcludeCheck})
        w->installEventFilter(this);

    PopupMenu1 = new QMenu(this);
    connect(PopupMenu1->addAction(QStringLiteral("Copy")), &QAction::triggered, this, [this] { copyOrCut(false); });
    connect(PopupMenu1->addAction(QStringLiteral("Cut")), &QAction::triggered, this, [this] { copyOrCut(true); });
    connect(PopupMenu1->addAction(QStringLiteral("Paste")), &QAction::triggered, this, [this] { paste(); });
    for (QLineEdit* e : {DescEdit, PayerEdit}) {
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QWidget::customContextMenuRequested, this,
                [this, e](const QPoint& p) { PopupMenu1->popup(e->mapToGlobal(p)); });
    }
}

void TIncMain1::onShown() {
    m_rules.onShow();
    loadCombos();
    const std::vector<GridColumn> cols = {
        {{}, QStringLiteral("ID"), GridColumn::Integer, {}, true},
        {{}, QStringLiteral("INUSER"), GridColumn::Text, {}, true},
        {QStringLiteral("Transaction"), QStringLiteral("INTRAN")},
        {QStringLiteral("Type"), QStringLiteral("INTYPE")},
        {{}, QStringLiteral("INCKYRMNTH"), GridColumn::Text, {}, true},
        {QStringLiteral("Description"), QStringLiteral("INDESC")},
        {QStringLiteral("Taxable"), QStringLiteral("INTAXABLE"), GridColumn::Bool},
        {QStringLiteral("Exclude"), QStringLiteral("INEXCLTOTL"), GridColumn::Bool},
        {QStringLiteral("Amount"), QStringLiteral("INAMOUNT"), GridColumn::Money},
        {{}, QStringLiteral("INFEDWITH"), GridColumn::Money, {}, true},
        {{}, QStringLiteral("INSTEWITH"), GridColumn::Money, {}, true},
        {{}, QStringLiteral("INOTHRWITH"), GridColumn::Money, {}, true},
        {QStringLiteral("Net"), QStringLiteral("INNETAMT"), GridColumn::Money},
        {QStringLiteral("Book ID"), QStringLiteral("INBANKBOOK")},
        {QStringLiteral("Bank Name"), QStringLiteral("INBANK")},
        {QStringLiteral("Account #"), QStringLiteral("INBKACCNT")},
        {QStringLiteral("Book ID"), QStringLiteral("INPAYRBOOK")},
        {QStringLiteral("Payer"), QStringLiteral("INPAYER")},
        {QStringLiteral("Date"), QStringLiteral("INDPDATE"), GridColumn::DateTime},
        {QStringLiteral("Check No."), QStringLiteral("INCHKNO")},
        {QStringLiteral("Check Date"), QStringLiteral("INCHKDATE"), GridColumn::DateTime},
        {QStringLiteral("Date Created"), QStringLiteral("DateCreated"), GridColumn::DateTime},
        {QStringLiteral("Last Updated"), QStringLiteral("LastUpdated"), GridColumn::DateTime},
    };
    if (!m_model) {
        m_model = new TGridModel(m_rules.income(), cols, this);
        Grid1->setGridModel(m_model);
    } else {
        m_model->setTableCursor(m_rules.income());
    }
    StatusLine->clear();
    refreshView();
    DescEdit->setFocus();
}

bool TIncMain1::settlePendingEdit() {
    // A refused save stays until it is corrected or cancelled: its message shows again.
    if (const QString pending = m_rules.pendingError(); !pending.isEmpty()) {
        report(Outcome::refusedOnStatus(pending));
        return false;
    }
    const TableCursor* c = m_rules.income();
    const bool changed = !m_edited.isEmpty() || (c && c->isEditing() && (m_rules.isDirty() || m_rules.isDuplicate()));
    if (!changed) return true;
    switch (askAboutPendingEdit()) {
    case Asker::PendingEdit::Save:
        return post();
    case Asker::PendingEdit::Discard:
        cancel();
        return true;
    case Asker::PendingEdit::Stay:
        break;
    }
    return false;
}

bool TIncMain1::onClosing() {
    if (m_dist && m_dist->isListed()) {
        m_dist->close();
        if (m_dist->isListed()) return false;
    }
    if (!commitTyping()) return false;
    const Outcome o = m_rules.closeQuery();
    if (!o.ok) {
        report(o);
        return false;
    }
    if (m_find) m_find->hide();
    if (m_model) m_model->setTableCursor(nullptr);
    m_rules.close();
    return true;
}

void TIncMain1::loadCombos() {
    m_loading = true;
    TypeCombo->clear();
    for (const IncomeTypeEntry& t : m_rules.types()) TypeCombo->addItem(t.name);
    BankCombo->clear();
    for (const BankAccountEntry& a : m_rules.accounts()) BankCombo->addItem(a.account);
    PayerCombo->clear();
    for (const PayeeEntry& p : m_rules.payers()) PayerCombo->addItem(p.name);
    m_loading = false;
}

void TIncMain1::refreshView() {
    if (m_model) m_model->reload();
    // A list the rules reloaded (an account that left the open accounts) shows as it is now.
    if (BankCombo->count() != int(m_rules.accounts().size()) || PayerCombo->count() != int(m_rules.payers().size()))
        loadCombos();
    showRow();
}

void TIncMain1::showRow() {
    m_loading = true;
    TableCursor* c = m_rules.income();
    const bool has = c && (c->isEditing() || !c->isEmpty());
    const auto text = [c, has](const char* col) { return has ? c->text(QString::fromLatin1(col)) : QString(); };
    const auto amount = [c, has](const char* col) {
        return has ? amountText(c->number(QString::fromLatin1(col))) : QString();
    };
    TranEdit->setText(text("INTRAN").trimmed());
    TypeCombo->setCurrentIndex(m_rules.typeIndex());
    DescEdit->setText(text("INDESC"));
    GrossEdit->setText(amount("INAMOUNT"));
    NetEdit->setText(amount("INNETAMT"));
    FedEdit->setText(amount("INFEDWITH"));
    StateEdit->setText(amount("INSTEWITH"));
    OtherEdit->setText(amount("INOTHRWITH"));
    PayerStack->setCurrentIndex(m_rules.freePayer() ? 1 : 0);
    PayerCombo->setCurrentIndex(m_rules.freePayer() ? -1 : m_rules.payerIndex());
    PayerEdit->setText(text("INPAYER"));
    PayerBookEdit->setText(text("INPAYRBOOK"));
    BankCombo->setCurrentIndex(m_rules.accountIndex());
    BankNameEdit->setText(text("INBANK"));
    CheckNoEdit->setText(text("INCHKNO"));
    const QDateTime checkDate = has ? c->dateTime(QStringLiteral("INCHKDATE")) : QDateTime();
    CheckDateEdit->setDateTime(checkDate.isValid() ? checkDate : QDateTime::currentDateTime());
    const QDateTime deposit = has ? c->dateTime(QStringLiteral("INDPDATE")) : QDateTime();
    DepositDateEdit->setDate(deposit.isValid() ? deposit.date() : QDate::currentDate());
    TaxableCheck->setChecked(has ? c->boolean(QStringLiteral("INTAXABLE")) : true);
    ExcludeCheck->setChecked(has && c->boolean(QStringLiteral("INEXCLTOTL")));
    DistList->clear();
    for (const DistributionEntry& e : m_rules.distribution()) DistList->addItem(e.text);
    switch (m_rules.sortOrder()) {
    case IncMain::SortOrder::Number:
        RDTRAN->setChecked(true);
        break;
    case IncMain::SortOrder::Date:
        RDDATE->setChecked(true);
        break;
    case IncMain::SortOrder::Payer:
        RDPAYER->setChecked(true);
        break;
    case IncMain::SortOrder::Bank:
        RDBANK->setChecked(true);
        break;
    }
    const auto stamp = [c, has](const char* col) {
        const QDateTime dt = has ? c->dateTime(QString::fromLatin1(col)) : QDateTime();
        return dt.isValid() ? shortDateLongTime(dt) : QString();
    };
    CreatedLabel->setText(QStringLiteral("Date Created: ") + stamp("DateCreated"));
    UpdatedLabel->setText(QStringLiteral("Last Updated: ") + stamp("LastUpdated"));
    BalanceLabel->setText(m_rules.bankBalanceText());
    DetailBtn->setEnabled(has);
    DuplicateBtn->setEnabled(c && !c->isEmpty());
    if (c && !c->isEmpty() && !m_rules.isNewRow()) Grid1->showPosition(c->position());
    m_edited.clear();
    m_loading = false;
}

bool TIncMain1::commitTyping() {
    if (m_edited.isEmpty()) return true;
    const std::pair<const char*, std::function<QString()>> fields[] = {
        {"INDESC", [this] { return DescEdit->text(); }},
        {"INAMOUNT", [this] { return GrossEdit->text(); }},
        {"INFEDWITH", [this] { return FedEdit->text(); }},
        {"INSTEWITH", [this] { return StateEdit->text(); }},
        {"INOTHRWITH", [this] { return OtherEdit->text(); }},
        {"INCHKNO", [this] { return CheckNoEdit->text(); }},
        {"INPAYER", [this] { return PayerEdit->text(); }},
        {"INCHKDATE", [this] { return toStoredDateTime(CheckDateEdit->dateTime()); }},
        {"INDPDATE", [this] { return DepositDateEdit->date().toString(Qt::ISODate); }},
    };
    for (const auto& [column, value] : fields) {
        const QString col = QString::fromLatin1(column);
        if (!m_edited.contains(col)) continue;
        const Outcome o = m_rules.setField(col, value());
        if (!o.ok) {
            report(o);
            return false;
        }
        m_edited.remove(col);
    }
    if (TableCursor* c = m_rules.income(); c && c->isEditing())
        NetEdit->setText(amountText(c->number(QStringLiteral("INNETAMT"))));
    return true;
}

void TIncMain1::report(const Outcome& o) {
    if (!o.message.isEmpty()) {
        if (o.channel == Outcome::Channel::Dialog)
            asker().ok(o.message);
        else if (o.channel == Outcome::Channel::StatusLine)
            StatusLine->setText(o.message);
    }
    if (!o.focus.isEmpty()) focusField(o.focus);
}

void TIncMain1::focusField(const QString& column) {
    QWidget* w = nullptr;
    if (column == QLatin1String("INPAYER"))
        w = m_rules.freePayer() ? static_cast<QWidget*>(PayerEdit) : static_cast<QWidget*>(PayerCombo);
    else
        w = findChild<QWidget*>(column);
    if (w) w->setFocus();
}

bool TIncMain1::post() {
    if (!commitTyping()) return false;
    const Outcome o = m_rules.save();
    if (!o.ok) {
        report(o);
        return false;
    }
    StatusLine->clear();
    refreshView();
    return true;
}

void TIncMain1::cancel() {
    m_rules.cancel();
    StatusLine->clear();
    refreshView();
}

void TIncMain1::insert() {
    if (!commitTyping()) return;
    const Outcome o = m_rules.newRow();
    report(o);
    refreshView();
    if (o.ok) DescEdit->setFocus();
}

void TIncMain1::navigate(IncMain::Move how) {
    if (!commitTyping()) return;
    const Outcome o = m_rules.move(how);
    if (!o.ok) {
        report(o);
        return;
    }
    refreshView();
}

void TIncMain1::chooseSort(IncMain::SortOrder s) {
    if (m_loading) return;
    if (!commitTyping()) {
        showRow();
        return;
    }
    const Outcome o = m_rules.setSortOrder(s);
    report(o);
    refreshView();
}

void TIncMain1::DeleteBtnClick() {
    m_edited.clear();
    const Outcome o = m_rules.deleteCurrent();
    report(o);
    refreshView();
}

void TIncMain1::DuplicateBtnClick() {
    if (!commitTyping()) return;
    const Outcome o = m_rules.duplicate();
    report(o);
    refreshView();
    if (o.ok) DescEdit->setFocus();
}

void TIncMain1::DetailBtnClick() {
    if (!commitTyping()) return;
    const Outcome o = m_rules.prepareDistribution();
    refreshView();
    if (!o.ok) {
        report(o);
        return;
    }
    TableCursor* c = m_rules.income();
    m_dist->showFor(c->text(QStringLiteral("INTRAN")), c->number(QStringLiteral("INAMOUNT")),
                    c->text(QStringLiteral("INCKYRMNTH")));
}

void TIncMain1::FindBtnClick() {
    m_find->show();
    m_find->raise();
    m_find->activateWindow();
}

void TIncMain1::setFreePayerMode(bool on) {
    if (!on && m_edited.contains(QStringLiteral("INPAYER"))) {
        const Outcome o = m_rules.setField(QStringLiteral("INPAYER"), PayerEdit->text());
        if (!o.ok) {
            report(o);
            return;
        }
        m_edited.remove(QStringLiteral("INPAYER"));
    }
    m_rules.setFreePayer(on);
    m_loading = true;
    PayerStack->setCurrentIndex(on ? 1 : 0);
    PayerCombo->setCurrentIndex(on ? -1 : m_rules.payerIndex());
    m_loading = false;
    (on ? static_cast<QWidget*>(PayerEdit) : static_cast<QWidget*>(PayerCombo))->setFocus();
}

bool TIncMain1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && isListed()) {
        m_rules.reloadBalances();
        BalanceLabel->setText(m_rules.bankBalanceText());
    }
    return TSecondaryWindow::event(event);
}

bool TIncMain1::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn) {
        m_rules.fieldFocused();
        if (watched == DescEdit || watched == PayerEdit) m_lastPasteTarget = static_cast<QLineEdit*>(watched);
    } else if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == PayerCombo && key == Qt::Key_Insert) {
            setFreePayerMode(true);
            return true;
        }
        if (watched == PayerCombo && key == Qt::Key_Delete) {
            m_rules.clearPayer();
            m_loading = true;
            PayerCombo->setCurrentIndex(-1);
            PayerEdit->clear();
            PayerBookEdit->clear();
            m_loading = false;
            return true;
        }
        if (watched == PayerEdit && key == Qt::Key_Escape) {
            setFreePayerMode(false);
            return true;
        }
    } else if (event->type() == QEvent::MouseButtonDblClick && (watched == PayerCombo || watched == PayerEdit)) {
        setFreePayerMode(watched == PayerCombo);
        return true;
    }
    return TSecondaryWindow::eventFilter(watched, event);
}

void TIncMain1::copyOrCut(bool cut) {
    for (QLineEdit* e : {DescEdit, PayerEdit}) {
        if (!e->hasSelectedText()) continue;
        if (cut && !e->isReadOnly()) {
            e->cut();
            m_edited.insert(e == DescEdit ? QStringLiteral("INDESC") : QStringLiteral("INPAYER"));
        } else {
            e->copy();
        }
    }
}

void TIncMain1::paste() {
    QLineEdit* target = m_lastPasteTarget ? m_lastPasteTarget : DescEdit;
    target->paste();
    m_edited.insert(target == DescEdit ? QStringLiteral("INDESC") : QStringLiteral("INPAYER"));
}

}  // namespace tb
