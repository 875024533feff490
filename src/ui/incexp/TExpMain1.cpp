#include "ui/incexp/TExpMain1.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "ui/incexp/TExpTrnFind1.h"
#include "ui/shell/NavigatorButtons.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QAction>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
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
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

namespace {

QLineEdit* field(const QString& name, const QString& hint) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setToolTip(hint);
    return e;
}

QComboBox* list(const QString& name, const QString& hint) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    c->setToolTip(hint);
    c->setEditable(false);
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    c->setMinimumContentsLength(12);
    return c;
}

QToolButton* toolButton(QStyle::StandardPixmap pixmap, const QString& name, const QString& hint, QWidget* owner) {
    auto* b = new QToolButton;
    b->setObjectName(name);
    b->setIcon(owner->style()->standardIcon(pixmap));
    b->setToolTip(hint);
    b->setAutoRaise(true);
    return b;
}

// A caption above its field.
QWidget* captioned(const QString& caption, std::initializer_list<QWidget*> widgets) {
    auto* box = new QWidget;
    auto* v = new QVBoxLayout(box);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(2);
    v->addWidget(new QLabel(caption));
    for (QWidget* w : widgets) v->addWidget(w);
    v->addStretch();
    return box;
}

}  // namespace

TExpMain1::TExpMain1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent)
    : TSecondaryWindow(state, host, winSizes, QStringLiteral("Expense Transaction Maintenance"),
                       QStringLiteral("entering_expense_transactions.htm"), QStringLiteral("ExpMain1"), kDefaultTopOffset,
                       parent),
      m_rules(state, asker()) {
    resize(940, 740);
    buildForm();
}

TExpMain1::~TExpMain1() = default;

void TExpMain1::buildForm() {
    BindNavigator1 = new QToolBar;
    BindNavigator1->setObjectName(QStringLiteral("BindNavigator1"));
    const auto nav = [this](NavButton b, std::function<void()> f) { addNavButton(BindNavigator1, b, this, std::move(f)); };
    nav(NavButton::First, [this] { navigate(ExpMain::Move::First); });
    nav(NavButton::Prior, [this] { navigate(ExpMain::Move::Prior); });
    nav(NavButton::Next, [this] { navigate(ExpMain::Move::Next); });
    nav(NavButton::Last, [this] { navigate(ExpMain::Move::Last); });
    nav(NavButton::Insert, [this] { insert(); });
    // The navigator's delete gives the amount back like the Delete button: a row never leaves alone.
    nav(NavButton::Delete, [this] { DeleteBtnClick(); });
    nav(NavButton::Edit, [this] {
        m_rules.edit();
        showRow();
    });
    nav(NavButton::Post, [this] { post(); });
    nav(NavButton::Cancel, [this] { cancel(); });
    nav(NavButton::Refresh, [this] { refresh(); });

    FindBtn = toolButton(QStyle::SP_FileDialogContentsView, QStringLiteral("FindBtn"),
                         QStringLiteral("Find Expense Transactions"), this);
    DuplicateBtn = toolButton(QStyle::SP_FileDialogNewFolder, QStringLiteral("DuplicateBtn"),
                              QStringLiteral("Duplicate Current Expense Transaction"), this);
    DeleteBtn = toolButton(QStyle::SP_TrashIcon, QStringLiteral("DeleteBtn"),
                           QStringLiteral("Delete current Transaction Record"), this);
    connect(FindBtn, &QToolButton::clicked, this, &TExpMain1::FindBtnClick);
    connect(DuplicateBtn, &QToolButton::clicked, this, &TExpMain1::DuplicateBtnClick);
    connect(DeleteBtn, &QToolButton::clicked, this, &TExpMain1::DeleteBtnClick);

    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(DeleteBtn);
    toolRow->addStretch();
    toolRow->addWidget(BindNavigator1);
    toolRow->addSpacing(8);
    toolRow->addWidget(FindBtn);
    toolRow->addWidget(DuplicateBtn);
    toolRow->addStretch();

    TranLabel = new QLabel;
    TranLabel->setObjectName(QStringLiteral("EXTRAN"));
    TypeList = list(QStringLiteral("EXTYPE"), QStringLiteral("Select Expense Transaction Type or Source"));
    DescEdit = field(ExpField::Description, QStringLiteral("Enter Transaction Description"));
    PayeeList = list(ExpField::PayeeList, QStringLiteral("Select from List or Press Insert Key to Enter Payee Name."));
    PayeeEdit = field(ExpField::PayeeFree,
                      QStringLiteral("Enter Payee Name if not on List. Press Esc or Double Click to return to List."));
    PayeeBookEdit = field(QStringLiteral("EXBOOKID"), QStringLiteral("Address Book where Payer Information is located"));
    BankList = list(ExpField::BankList, kBankListHint);
    BankNameEdit = field(QStringLiteral("EXBKBANK"), QStringLiteral("Bank Name"));
    BankNameLabel = new QLabel;
    BankNameLabel->setObjectName(QStringLiteral("BankNameLabel"));
    BankNameLabel->setFrameShape(QFrame::StyledPanel);
    BankNameLabel->hide();
    AmountEdit = field(ExpField::Amount, QString());
    AmountEdit->setAlignment(Qt::AlignRight);
    CheckNoEdit = field(QStringLiteral("EXCHKNO"), QStringLiteral("Check Number"));
    CheckDateEdit = new QDateEdit(QDate::currentDate());
    CheckDateEdit->setObjectName(ExpField::CheckDate);
    CheckDateEdit->setToolTip(QStringLiteral("Check Date"));
    CheckDateEdit->setCalendarPopup(true);
    CheckDateEdit->setDateRange(ExpMain::kEarliestCheckDate, ExpMain::kLatestCheckDate);
    CardList = list(QStringLiteral("EXCRDCDNO"),
                    QStringLiteral("Select Credit Card from List. Press Delete Key after clicking Credit Card Combobox."));
    CardNameEdit = field(QStringLiteral("EXCRDNAME"), QString());
    IssueCheckBox = new QCheckBox(QStringLiteral("Issue Check"));
    IssueCheckBox->setToolTip(QStringLiteral("Print Check for this Expense when Printing Checks"));
    ExcludeBox = new QCheckBox(QStringLiteral("Exclude from Totals"));
    ExcludeBox->setObjectName(QStringLiteral("EXTOTLFLG"));
    ExcludeBox->setToolTip(QStringLiteral("Exclude this Transaction from Inquiry and Report Totals"));

    SortGroup = new QGroupBox(QStringLiteral(" Sort "));
    SortNumber = new QRadioButton(QStringLiteral("Transaction No."));
    SortDate = new QRadioButton(QStringLiteral("Transaction Date"));
    SortPayee = new QRadioButton(QStringLiteral("Transaction Payee"));
    SortBank = new QRadioButton(QStringLiteral("Bank Account / Check No."));
    SortNumber->setChecked(true);
    auto* sorts = new QGridLayout(SortGroup);
    sorts->addWidget(SortNumber, 0, 0);
    sorts->addWidget(SortDate, 0, 1);
    sorts->addWidget(SortPayee, 1, 0);
    sorts->addWidget(SortBank, 1, 1);
    auto* sortButtons = new QButtonGroup(this);
    sortButtons->addButton(SortNumber, int(ExpMain::Sort::Number));
    sortButtons->addButton(SortDate, int(ExpMain::Sort::Date));
    sortButtons->addButton(SortPayee, int(ExpMain::Sort::Payee));
    sortButtons->addButton(SortBank, int(ExpMain::Sort::Bank));
    connect(sortButtons, &QButtonGroup::idClicked, this, [this](int id) { chooseSort(ExpMain::Sort(id)); });

    CreatedLabel = new QLabel;
    UpdatedLabel = new QLabel;
    registerDateLabel(CreatedLabel);
    registerDateLabel(UpdatedLabel);
    BalanceLabel = new QLabel;
    BalanceLabel->setObjectName(QStringLiteral("BalanceLabel"));
    QFont bold = BalanceLabel->font();
    bold.setBold(true);
    BalanceLabel->setFont(bold);
    StatusLabel = new QLabel;
    StatusLabel->setObjectName(QStringLiteral("StatusLabel"));
    StatusLabel->setFrameShape(QFrame::StyledPanel);
    StatusLabel->setMinimumHeight(StatusLabel->fontMetrics().height() + 6);

    Grid1 = new TDataGrid;
    Grid1->setObjectName(QStringLiteral("Grid1"));
    Grid1->setToolTip(QStringLiteral("Double Click Grid Column to enlarge"));
    registerGrid(Grid1);
    connect(Grid1, &TDataGrid::rowChosen, this, [this](int pos) {
        if (!flushFields()) {
            showRow();
            return;
        }
        const Outcome o = m_rules.moveTo(pos);
        // Leaving an edited row saves it: the grid shows the saved row at once, among the others.
        if (m_model) m_model->reload();
        showRow();
        report(o);
    });

    PopupMenu1 = new QMenu(this);
    mnuCopy = PopupMenu1->addAction(QStringLiteral("Copy"));
    mnuCut = PopupMenu1->addAction(QStringLiteral("Cut"));
    mnuPaste = PopupMenu1->addAction(QStringLiteral("Paste"));
    connect(mnuCopy, &QAction::triggered, this, &TExpMain1::copy);
    connect(mnuCut, &QAction::triggered, this, &TExpMain1::cut);
    connect(mnuPaste, &QAction::triggered, this, &TExpMain1::paste);
    for (QLineEdit* e : {DescEdit, PayeeEdit}) {
        e->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(e, &QLineEdit::customContextMenuRequested, this,
                [this, e](const QPoint& at) { PopupMenu1->popup(e->mapToGlobal(at)); });
    }

    // The form: captions above their fields, two columns, then the boxes, the sort group and the grid.
    auto* tran = new QHBoxLayout;
    tran->addWidget(new QLabel(QStringLiteral("Transaction:")));
    tran->addWidget(TranLabel);
    tran->addStretch();
    tran->addWidget(new QLabel(QStringLiteral("Transaction Type:")));
    tran->addWidget(TypeList);
    TypeList->setMinimumContentsLength(24);

    auto* form = new QGridLayout;
    form->setHorizontalSpacing(12);
    form->addWidget(captioned(QStringLiteral("Expense Description"), {DescEdit}), 0, 0, 1, 3);
    form->addWidget(captioned(QStringLiteral("Payee"), {PayeeList, PayeeEdit}), 1, 0);
    form->addWidget(captioned(QStringLiteral("Payer / Payee Address Book"), {PayeeBookEdit}), 1, 1);
    form->addWidget(captioned(QStringLiteral("Bank Account"), {BankList}), 2, 0);
    form->addWidget(captioned(QStringLiteral("Bank Name"), {BankNameEdit, BankNameLabel}), 2, 1);
    form->addWidget(captioned(QStringLiteral("Expense Amount"), {AmountEdit}), 3, 0);
    form->addWidget(captioned(QStringLiteral("Check Number"), {CheckNoEdit}), 3, 1);
    form->addWidget(captioned(QStringLiteral("Check Date"), {CheckDateEdit}), 3, 2);
    form->addWidget(captioned(QStringLiteral("Credit Card Number"), {CardList}), 4, 0);
    form->addWidget(captioned(QStringLiteral("Credit Card Name"), {CardNameEdit}), 4, 1);
    auto* boxes = new QVBoxLayout;
    boxes->addWidget(IssueCheckBox);
    boxes->addWidget(ExcludeBox);
    form->addLayout(boxes, 4, 2);
    form->addWidget(SortGroup, 1, 2, 2, 1);
    for (int c = 0; c < 3; ++c) form->setColumnStretch(c, 1);

    auto* dates = new QHBoxLayout;
    dates->addWidget(new QLabel(QStringLiteral("Date Created:")));
    dates->addWidget(CreatedLabel);
    dates->addSpacing(16);
    dates->addWidget(new QLabel(QStringLiteral("Last Updated:")));
    dates->addWidget(UpdatedLabel);
    dates->addStretch();
    dates->addWidget(BalanceLabel);

    auto* top = new QVBoxLayout(this);
    top->addLayout(toolRow);
    top->addLayout(tran);
    top->addLayout(form);
    top->addLayout(dates);
    top->addWidget(Grid1, 1);
    top->addWidget(StatusLabel);

    // Typed texts go into the row as they are typed; the amount waits until it is complete.
    const std::pair<QLineEdit*, QString> texts[] = {
        {DescEdit, QStringLiteral("EXDESC")},        {PayeeEdit, QStringLiteral("EXPAYEE")},
        {PayeeBookEdit, QStringLiteral("EXBOOKID")}, {BankNameEdit, QStringLiteral("EXBKBANK")},
        {CheckNoEdit, QStringLiteral("EXCHKNO")},    {CardNameEdit, QStringLiteral("EXCRDNAME")},
    };
    for (const auto& [edit, column] : texts) {
        const QString col = column;
        connect(edit, &QLineEdit::textEdited, this, [this, col](const QString& t) { textEdited(col, t); });
    }
    connect(AmountEdit, &QLineEdit::textEdited, this, [this] {
        if (m_loading) return;
        m_amountEdited = true;
        m_rules.edit();
    });
    connect(CheckDateEdit, &QDateEdit::userDateChanged, this, [this](const QDate& d) {
        if (m_loading) return;
        report(m_rules.setField(QStringLiteral("EXCHKDATE"), d.toString(Qt::ISODate)));
        StatusLabel->setText(m_rules.statusLine());
    });
    connect(ExcludeBox, &QCheckBox::clicked, this, [this](bool on) {
        m_rules.setField(QStringLiteral("EXTOTLFLG"), on ? QStringLiteral("1") : QStringLiteral("0"));
    });
    connect(IssueCheckBox, &QCheckBox::clicked, this, [this](bool on) { m_rules.setIssueCheck(on); });
    connect(TypeList, &QComboBox::activated, this, [this](int i) {
        m_rules.pickType(i);
        showRow();
    });
    connect(BankList, &QComboBox::activated, this, [this](int i) {
        m_rules.pickBankAccount(i);
        BankList->setToolTip(m_rules.bankListHint());
        showRow();
    });
    connect(PayeeList, &QComboBox::activated, this, [this](int i) {
        m_rules.pickPayee(i);
        showRow();
    });
    connect(CardList, &QComboBox::activated, this, [this](int i) {
        m_rules.pickCard(i);
        showRow();
    });

    for (QWidget* w : std::initializer_list<QWidget*>{TypeList, DescEdit, PayeeList, PayeeEdit, PayeeBookEdit, BankList,
                                                      BankNameEdit, AmountEdit, CheckNoEdit, CheckDateEdit, CardList,
                                                      CardNameEdit, IssueCheckBox, ExcludeBox})
        w->installEventFilter(this);
}

void TExpMain1::textEdited(const QString& column, const QString& text) {
    if (m_loading) return;
    report(m_rules.setField(column, text));
    // A first keystroke on an empty window starts a new row: show its number and defaults.
    TranLabel->setText(m_rules.expenses() && m_rules.expenses()->isEditing()
                           ? m_rules.expenses()->text(QStringLiteral("EXTRAN")).trimmed()
                           : TranLabel->text());
}

void TExpMain1::onShown() {
    m_loading = true;
    CheckDateEdit->setDate(QDate::currentDate());
    m_loading = false;
    const Outcome shown = m_rules.onShow();
    fillLists();

    using G = GridColumn;
    std::vector<GridColumn> cols = {
        {QStringLiteral("ID"), QStringLiteral("ID"), G::Integer, {}, true},
        {QStringLiteral("User"), QStringLiteral("EXUSER"), G::Text, {}, true},
        {QStringLiteral("Transaction"), QStringLiteral("EXTRAN")},
        {QStringLiteral("Type"), QStringLiteral("EXTYPE")},
        {QStringLiteral("Description"), QStringLiteral("EXDESC")},
        {QStringLiteral("Book ID"), QStringLiteral("EXBOOKID")},
        {QStringLiteral("Payee"), QStringLiteral("EXPAYEE")},
        {QStringLiteral("Amount"), QStringLiteral("EXAMOUNT"), G::Money},
        {QStringLiteral("Book ID"), QStringLiteral("EXBKBOOKID")},
        {QStringLiteral("Bank Name"), QStringLiteral("EXBKBANK")},
        {QStringLiteral("Bank Account"), QStringLiteral("EXBKACCNT")},
        {QStringLiteral("Check Status"), QStringLiteral("EXCHKPRINT")},
        {QStringLiteral("Year Month"), QStringLiteral("EXYRMNTH"), G::Text, {}, true},
        {QStringLiteral("Check #"), QStringLiteral("EXCHKNO")},
        {QStringLiteral("Check Date"), QStringLiteral("EXCHKDATE"), G::Date},
        {QStringLiteral("Printed"), QStringLiteral("EXCHKPRNVW"), G::Bool, {}, true},
        {QStringLiteral("Reconcied"), QStringLiteral("EXCHKRECN"), G::Bool},
        {QStringLiteral("Voided"), QStringLiteral("EXCHKVOID"), G::Bool},
        {QStringLiteral("Book ID"), QStringLiteral("EXCRBOOKID")},
        {QStringLiteral("Credit Company"), QStringLiteral("EXCRDCOMP")},
        {QStringLiteral("Credit Card"), QStringLiteral("EXCRDNAME")},
        {QStringLiteral("Credit Card $"), QStringLiteral("EXCRDCDNO")},
        {QStringLiteral("Exclude"), QStringLiteral("EXTOTLFLG"), G::Bool, {}, true},
        {QStringLiteral("Date Created"), QStringLiteral("DateCreated"), G::DateTime},
        {QStringLiteral("Last Update"), QStringLiteral("LastUpdate"), G::DateTime},
    };
    if (!m_model) {
        m_model = new TGridModel(m_rules.expenses(), cols, this);
        Grid1->setGridModel(m_model);
    } else {
        m_model->setTableCursor(m_rules.expenses());
    }
    m_model->followCursor();
    m_model->reload();
    m_amountEdited = false;
    showRow();
    report(shown);
    DescEdit->setFocus();
    // With many expenses the window opens on the last ones, once it has been painted.
    m_firstPaint = true;
    update();
}

void TExpMain1::fillLists() {
    // The lists as the rules read them.
    m_loading = true;
    TypeList->clear();
    for (const ExpTypeEntry& t : m_rules.lists().types) TypeList->addItem(t.name);
    BankList->clear();
    for (const ExpBankEntry& b : m_rules.lists().banks) BankList->addItem(b.account);
    PayeeList->clear();
    for (const PayeeEntry& p : m_rules.lists().payees) PayeeList->addItem(p.name);
    CardList->clear();
    for (const ExpCardEntry& c : m_rules.lists().cards) CardList->addItem(c.number);
    m_loading = false;
}

void TExpMain1::paintEvent(QPaintEvent* event) {
    TSecondaryWindow::paintEvent(event);
    if (!m_firstPaint) return;
    m_firstPaint = false;
    QTimer::singleShot(0, this, [this] {
        m_rules.firstPaint();
        showRow();
    });
}

bool TExpMain1::settlePendingEdit() {
    // A refused save stays until it is corrected or cancelled: its message shows again.
    if (!m_rules.canClose()) {
        StatusLabel->setText(m_rules.statusLine());
        return false;
    }
    const TableCursor* c = m_rules.expenses();
    if (!m_rules.hasChanges() && !(m_amountEdited && c && c->isEditing())) return true;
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

bool TExpMain1::onClosing() {
    // Changes are settled by now: a row still open for editing holds nothing of the user's.
    m_rules.cancel();
    if (m_find) m_find->close();
    if (m_model) m_model->setTableCursor(nullptr);
    m_rules.close();
    return true;
}

bool TExpMain1::event(QEvent* event) {
    if (event->type() == QEvent::WindowActivate && isListed()) {
        m_rules.reloadBalances();
        BalanceLabel->setText(m_rules.bankBalanceText());
    }
    return TSecondaryWindow::event(event);
}

bool TExpMain1::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    if (type == QEvent::FocusIn) {
        m_rules.fieldFocused();
        if (watched == DescEdit || watched == PayeeEdit) m_lastTextField = static_cast<QLineEdit*>(watched);
        if (watched == BankList) BankList->setToolTip(m_rules.bankIndex() >= 0 ? m_rules.bankListHint() : kBankListHint);
    }
    if (type == QEvent::FocusOut && watched == BankList) BankList->setToolTip(kBankListHint);
    if (type == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (watched == PayeeList && key == Qt::Key_Insert) {
            m_rules.setPayeeFree(true);
            showRow();
            PayeeEdit->setFocus();
            return true;
        }
        if ((watched == PayeeList || watched == PayeeEdit) && key == Qt::Key_Escape) {
            m_rules.setPayeeFree(false);
            showRow();
            PayeeList->setFocus();
            return true;
        }
        if (watched == PayeeList && key == Qt::Key_Delete) {
            m_rules.clearPayee();
            showRow();
            return true;
        }
        if (watched == CardList && key == Qt::Key_Delete) {
            m_rules.clearCard();
            showRow();
            return true;
        }
    }
    if (type == QEvent::MouseButtonDblClick) {
        if (watched == PayeeList || watched == PayeeEdit) {
            m_rules.setPayeeFree(!m_rules.payeeFree());
            showRow();
            (m_rules.payeeFree() ? static_cast<QWidget*>(PayeeEdit) : PayeeList)->setFocus();
            return true;
        }
        if (watched == CardList) {
            m_rules.clearCard();
            showRow();
            return true;
        }
    }
    return TSecondaryWindow::eventFilter(watched, event);
}

void TExpMain1::showRow() {
    m_loading = true;
    const TableCursor* c = m_rules.expenses();
    const bool has = c && (c->isEditing() || c->position() >= 0);
    const auto text = [c, has](const char* col) { return has ? c->text(QString::fromLatin1(col)) : QString(); };
    TranLabel->setText(text("EXTRAN").trimmed());
    TypeList->setCurrentIndex(m_rules.typeIndex());
    if (DescEdit->text() != text("EXDESC")) DescEdit->setText(text("EXDESC"));
    PayeeList->setCurrentIndex(m_rules.payeeFree() ? -1 : m_rules.payeeIndex());
    if (PayeeEdit->text() != text("EXPAYEE")) PayeeEdit->setText(text("EXPAYEE"));
    PayeeList->setVisible(!m_rules.payeeFree());
    PayeeEdit->setVisible(m_rules.payeeFree());
    PayeeBookEdit->setText(text("EXBOOKID"));
    BankList->setCurrentIndex(m_rules.bankIndex());
    BankNameEdit->setText(text("EXBKBANK"));
    BankNameLabel->setText(m_rules.bankNameLabel());
    BankNameLabel->setVisible(!m_rules.bankNameLabel().isEmpty());
    BankNameEdit->setVisible(m_rules.bankNameLabel().isEmpty());
    // An amount being typed stays as typed until it goes into the row.
    if (!m_amountEdited || !(c && c->isEditing()))
        AmountEdit->setText(has ? formatPicture(c->number(QStringLiteral("EXAMOUNT")), QStringLiteral("0.00")) : QString());
    if (!(c && c->isEditing())) m_amountEdited = false;
    CheckNoEdit->setText(text("EXCHKNO"));
    if (has && c->dateTime(QStringLiteral("EXCHKDATE")).isValid()) CheckDateEdit->setDate(c->dateTime(QStringLiteral("EXCHKDATE")).date());
    CardList->setCurrentIndex(m_rules.cardIndex());
    CardNameEdit->setText(text("EXCRDNAME"));
    IssueCheckBox->setChecked(m_rules.issueCheck());
    ExcludeBox->setChecked(has && c->boolean(QStringLiteral("EXTOTLFLG")));
    const auto stamp = [c, has](const char* col) {
        const QDateTime dt = has ? c->dateTime(QString::fromLatin1(col)) : QDateTime();
        return dt.isValid() ? shortDateLongTime(dt) : QString();
    };
    CreatedLabel->setText(stamp("DateCreated"));
    UpdatedLabel->setText(stamp("LastUpdate"));
    BalanceLabel->setText(m_rules.bankBalanceText());
    StatusLabel->setText(m_rules.statusLine());
    switch (m_rules.sort()) {
    case ExpMain::Sort::Number:
        SortNumber->setChecked(true);
        break;
    case ExpMain::Sort::Date:
        SortDate->setChecked(true);
        break;
    case ExpMain::Sort::Payee:
        SortPayee->setChecked(true);
        break;
    case ExpMain::Sort::Bank:
        SortBank->setChecked(true);
        break;
    }
    if (c && !c->isEmpty() && c->state() != TableCursor::State::Insert) Grid1->showPosition(c->position());
    m_loading = false;
}

bool TExpMain1::flushFields() {
    if (!m_amountEdited) return true;
    const Outcome o = m_rules.setField(QStringLiteral("EXAMOUNT"), AmountEdit->text());
    if (!o.ok) {
        report(o);
        return false;
    }
    m_amountEdited = false;
    return true;
}

void TExpMain1::report(const Outcome& o) {
    StatusLabel->setText(m_rules.statusLine());
    if (!o.ok && !o.message.isEmpty() && o.channel == Outcome::Channel::Dialog) asker().ok(o.message);
    if (!o.focus.isEmpty())
        if (auto* w = findChild<QWidget*>(o.focus)) w->setFocus();
}

bool TExpMain1::post() {
    if (!flushFields()) return false;
    const Outcome o = m_rules.save();
    if (m_model) m_model->reload();
    showRow();
    report(o);
    return o.ok;
}

void TExpMain1::cancel() {
    m_rules.cancel();
    m_amountEdited = false;
    showRow();
}

void TExpMain1::insert() {
    if (!flushFields()) return;
    const Outcome o = m_rules.newRow();
    if (m_model) m_model->reload();
    m_amountEdited = false;
    showRow();
    report(o);
}

void TExpMain1::navigate(ExpMain::Move how) {
    if (!flushFields()) return;
    const Outcome o = m_rules.navigate(how);
    if (m_model) m_model->reload();
    showRow();
    report(o);
}

void TExpMain1::refresh() {
    if (!flushFields()) return;
    const Outcome o = m_rules.refresh();
    fillLists();
    if (m_model) m_model->reload();
    showRow();
    report(o);
}

void TExpMain1::chooseSort(ExpMain::Sort s) {
    Outcome o = Outcome::done();
    if (flushFields()) o = m_rules.setSort(s);
    if (m_model) m_model->reload();
    showRow();  // a refused change puts the radio button back on the order in force
    report(o);
}

void TExpMain1::FindBtnClick() {
    if (!m_find) {
        m_find = new TExpTrnFind1(m_rules, this);
        m_find->setWindowFlag(Qt::Dialog);
        m_find->prepare = [this] { return flushFields(); };
        connect(m_find, &TExpTrnFind1::searched, this, &TExpMain1::afterSearch);
    }
    m_find->show();
    m_find->raise();
}

void TExpMain1::afterSearch(const Outcome& o) {
    if (m_model) m_model->reload();
    showRow();
    report(o);
}

void TExpMain1::DuplicateBtnClick() {
    if (!flushFields()) return;
    const Outcome o = m_rules.duplicate();
    if (m_model) m_model->reload();
    showRow();
    report(o);
}

void TExpMain1::DeleteBtnClick() {
    m_amountEdited = false;
    const Outcome o = m_rules.deleteCurrent();
    if (m_model) m_model->reload();
    showRow();
    report(o);
}

void TExpMain1::copy() {
    // Both fields when both have a selection, the description first.
    for (QLineEdit* e : {DescEdit, PayeeEdit})
        if (e->hasSelectedText()) e->copy();
}

void TExpMain1::cut() {
    for (QLineEdit* e : {DescEdit, PayeeEdit}) {
        if (!e->hasSelectedText() || e->isHidden()) continue;
        e->cut();
        textEdited(e == DescEdit ? QStringLiteral("EXDESC") : QStringLiteral("EXPAYEE"), e->text());
    }
}

void TExpMain1::paste() {
    QLineEdit* e = m_lastTextField ? m_lastTextField : DescEdit;
    e->paste();
    textEdited(e == DescEdit ? QStringLiteral("EXDESC") : QStringLiteral("EXPAYEE"), e->text());
}

}  // namespace tb
