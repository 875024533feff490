#include "ui/contacts/TPayree1.h"

#include "core/shell/AppState.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

namespace {

QLineEdit* field(const QString& name, bool readOnly = false) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    e->setReadOnly(readOnly);
    return e;
}

}  // namespace

TPayree1::TPayree1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TDataWindow(state, host, nullptr, QStringLiteral("Payer / Payee Maintenance"),
                  QStringLiteral("creating_and_maintaining_payer.htm"), {}, kDefaultTopOffset, parent),
      m_rules(state, asker()) {
    resize(680, 560);

    BindNavigator1 = makeNavigator({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Insert, Nav::Edit, Nav::Post,
                                    Nav::Cancel, Nav::Refresh});
    BindNavigator1->setObjectName(QStringLiteral("BindNavigator1"));

    DeleteBtn = new QToolButton;
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    DeleteBtn->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    DeleteBtn->setToolTip(QStringLiteral("Delete Payer / Payee"));
    DeleteBtn->setAutoRaise(true);
    connect(DeleteBtn, &QToolButton::clicked, this, &TPayree1::DeleteBtnClick);

    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(DeleteBtn);
    toolRow->addStretch();
    toolRow->addWidget(BindNavigator1);
    toolRow->addStretch();
    // Balances the delete button so that the navigator stands in the middle.
    toolRow->addSpacing(DeleteBtn->sizeHint().width());

    Edit1 = field(QStringLiteral("Edit1"), true);
    Edit2 = field(QStringLiteral("Edit2"), true);
    Edit3 = field(QStringLiteral("Edit3"));

    GRPCHKPERPAGE = new QGroupBox(PayRee::kGroupCaption);
    GRPCHKPERPAGE->setObjectName(QStringLiteral("GRPCHKPERPAGE"));
    GRPCHKPERPAGE->setToolTip(QStringLiteral("Select Payer, Payee or Both for Income and Expense Transactions"));
    RDPAYER = new QRadioButton(PayRee::typeText(PayRee::PayType::Payer));
    RDPAYEE = new QRadioButton(PayRee::typeText(PayRee::PayType::Payee));
    RDBOTH = new QRadioButton(PayRee::typeText(PayRee::PayType::Both));
    RDPAYER->setObjectName(QStringLiteral("RDPAYER"));
    RDPAYEE->setObjectName(QStringLiteral("RDPAYEE"));
    RDBOTH->setObjectName(QStringLiteral("RDBOTH"));
    RDPAYEE->setChecked(true);  // before the buttons report changes
    auto* options = new QHBoxLayout(GRPCHKPERPAGE);
    const std::pair<QRadioButton*, PayRee::PayType> buttons[] = {
        {RDPAYER, PayRee::PayType::Payer}, {RDPAYEE, PayRee::PayType::Payee}, {RDBOTH, PayRee::PayType::Both}};
    for (const auto& [button, type] : buttons) {
        options->addWidget(button);
        const PayRee::PayType t = type;
        connect(button, &QRadioButton::toggled, this, [this, t](bool on) {
            if (!on) return;
            // Buttons put in step with a row come back here under the skip mark and change nothing.
            report(m_rules.typeChosen(t));
            GRPCHKPERPAGE->setTitle(m_rules.groupCaption);
        });
    }

    CMBPAYFREQ = new QComboBox;
    CMBPAYFREQ->setObjectName(QStringLiteral("CMBPAYFREQ"));
    CMBPAYFREQ->addItems(PayRee::frequencies());
    CMBPAYFREQ->setCurrentIndex(-1);
    connect(CMBPAYFREQ, &QComboBox::activated, this, [this](int index) {
        if (m_loading) return;
        report(m_rules.setField(QStringLiteral("PYFREQ"), CMBPAYFREQ->itemText(index)));
    });

    Label20 = new QLabel;
    Label21 = new QLabel;
    registerDateLabel(Label20);
    registerDateLabel(Label21);

    Grid1 = new TDataGrid;
    Grid1->setObjectName(QStringLiteral("Grid1"));
    registerGrid(Grid1);

    // Two equal columns 6 apart inside margins of 16: each field is half the width less 19, and each
    // label stands over its field.
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setColumnStretch(0, 1);
    form->setColumnStretch(1, 1);
    const auto labelled = [form](const QString& text, QWidget* w, int row, int col) {
        form->addWidget(new QLabel(text), row, col);
        form->addWidget(w, row + 1, col);
    };
    labelled(QStringLiteral("Company Address Book"), Edit1, 0, 0);
    labelled(QStringLiteral("Payer/Payee Name"), Edit2, 0, 1);
    labelled(QStringLiteral("Payer/Payee Name Description"), Edit3, 2, 0);
    form->addWidget(GRPCHKPERPAGE, 4, 0, 2, 1);
    labelled(QStringLiteral("Payer / Payee Frequency:"), CMBPAYFREQ, 4, 1);

    // The date labels take the user's date size; a large one is cut rather than widening its column.
    for (QLabel* l : {Label20, Label21}) l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    form->addWidget(Label20, 6, 0);
    form->addWidget(Label21, 6, 1);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(16, 8, 16, 8);
    top->addLayout(toolRow);
    top->addLayout(form);
    top->addWidget(Grid1, 1);

    bindField(Edit3, QStringLiteral("PYPAYNAM2"));
}

void TPayree1::onShown() {
    m_rules.onShow();
    const QStringList columns = PayRee::gridColumns();
    const QStringList headers = PayRee::gridHeaders();
    std::vector<GridColumn> cols;
    for (int i = 0; i < columns.size(); ++i) {
        GridColumn g{headers[i], columns[i]};
        if (columns[i] == QLatin1String("ID")) g.format = GridColumn::Integer;
        if (columns[i] == QLatin1String("DateCreated") || columns[i] == QLatin1String("LastUpdate"))
            g.format = GridColumn::DateTime;
        g.hidden = columns[i] == QLatin1String("ID") || columns[i] == QLatin1String("PYUSER") ||
                   columns[i] == QLatin1String("PYPAYNAM2");
        cols.push_back(g);
    }
    if (!gridModel())
        bindGrid(Grid1, new TGridModel(m_rules.payees(), cols, this));
    else
        gridModel()->setTableCursor(m_rules.payees());
    gridModel()->reload();
    showRow();
}

bool TPayree1::onClosing() {
    if (TableCursor* c = m_rules.payees(); c && c->isEditing()) c->cancel();
    if (gridModel()) gridModel()->setTableCursor(nullptr);
    m_rules.onClose();
    return true;
}

void TPayree1::showType() {
    m_rules.rowChanged([this](PayRee::PayType t) {
        switch (t) {
        case PayRee::PayType::Payer:
            RDPAYER->setChecked(true);
            break;
        case PayRee::PayType::Payee:
            RDPAYEE->setChecked(true);
            break;
        case PayRee::PayType::Both:
            RDBOTH->setChecked(true);
            break;
        }
    });
}

void TPayree1::showRow() {
    showType();
    m_loading = true;
    clearEdits();
    TableCursor* c = m_rules.payees();
    const bool has = c && (c->isEditing() || !c->isEmpty());
    const auto text = [c, has](const char* col) { return has ? c->text(QString::fromLatin1(col)) : QString(); };
    Edit1->setText(text("PYBOOKID"));
    Edit2->setText(text("PYPAYNAME"));
    Edit3->setText(text("PYPAYNAM2"));
    CMBPAYFREQ->setCurrentIndex(PayRee::frequencies().indexOf(text("PYFREQ")));
    GRPCHKPERPAGE->setTitle(m_rules.groupCaption);
    showStamps(Label20, Label21, QStringLiteral("DateCreated"), QStringLiteral("LastUpdate"));
    if (c && !c->isEmpty() && c->state() != TableCursor::State::Insert) Grid1->showPosition(c->position());
    m_loading = false;
}

void TPayree1::choiceRefused() {
    // A new payer/payee is not in the grid yet.
    TableCursor* c = m_rules.payees();
    if (c->state() == TableCursor::State::Edit) Grid1->showPosition(c->position());
}

void TPayree1::insert() {
    const Outcome o = m_rules.addFromCompanyContact(showCompanySelection);
    if (gridModel()) gridModel()->reload();
    showRow();
    report(o);
}

void TPayree1::DeleteBtnClick() {
    report(m_rules.deleteButton());
    if (gridModel()) gridModel()->reload();
    showRow();
}

}  // namespace tb
