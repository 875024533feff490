#include "ui/banking/TCredCard1.h"

#include "core/shell/AppState.h"
#include "core/shell/Format.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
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

// The money fields show two decimals.
QString amountText(double v) { return formatPicture(v, QStringLiteral("0.00")); }

}  // namespace

TCredCard1::TCredCard1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TDataWindow(state, host, nullptr, QStringLiteral("Credit Card Maintenance"),
                  QStringLiteral("creating_and_maintaining_credit.htm"), {}, kDefaultTopOffset, parent),
      m_rules(state, asker()) {
    resize(680, 600);

    BindNavigator1 = makeNavigator({Nav::First, Nav::Prior, Nav::Next, Nav::Last, Nav::Insert, Nav::Edit, Nav::Post,
                                    Nav::Cancel, Nav::Refresh});
    BindNavigator1->setObjectName(QStringLiteral("BindNavigator1"));

    DeleteBtn = new QToolButton;
    DeleteBtn->setObjectName(QStringLiteral("DeleteBtn"));
    DeleteBtn->setIcon(style()->standardIcon(QStyle::SP_TrashIcon));
    DeleteBtn->setToolTip(QStringLiteral("Delete Credit Card"));
    DeleteBtn->setAutoRaise(true);
    connect(DeleteBtn, &QToolButton::clicked, this, &TCredCard1::DeleteBtnClick);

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
    Edit4 = field(QStringLiteral("Edit4"));
    Edit5 = field(QStringLiteral("Edit5"));
    Edit6 = field(QStringLiteral("Edit6"));
    Edit7 = field(QStringLiteral("Edit7"));
    Edit6->setAlignment(Qt::AlignRight);
    Edit7->setAlignment(Qt::AlignRight);
    DateEdit1 = new QDateEdit(QDate::currentDate());
    DateEdit1->setObjectName(QStringLiteral("DateEdit1"));
    DateEdit1->setCalendarPopup(true);
    DateEdit1->setDisplayFormat(QLocale::system().dateFormat(QLocale::ShortFormat));

    Label20 = new QLabel;
    Label21 = new QLabel;
    registerDateLabel(Label20);
    registerDateLabel(Label21);

    Grid1 = new TDataGrid;
    Grid1->setObjectName(QStringLiteral("Grid1"));
    registerGrid(Grid1);

    // Two equal columns 6 apart inside margins of 16: each field is half the width less 19, the
    // description across both the width less 32, and each label stands over its field.
    auto* form = new QGridLayout;
    form->setHorizontalSpacing(6);
    form->setColumnStretch(0, 1);
    form->setColumnStretch(1, 1);
    const auto labelled = [form](const QString& text, QWidget* w, int row, int col, int span = 1) {
        form->addWidget(new QLabel(text), row, col, 1, span);
        form->addWidget(w, row + 1, col, 1, span);
    };
    labelled(QStringLiteral("Company Address Book"), Edit1, 0, 0);
    labelled(QStringLiteral("Company Bank Name"), Edit2, 0, 1);
    labelled(QStringLiteral("Credit Card Name"), Edit3, 2, 0);
    labelled(QStringLiteral("Credit Card Number"), Edit4, 2, 1);
    labelled(QStringLiteral("Credit Card Description"), Edit5, 4, 0, 2);
    labelled(QStringLiteral("Credit Card Max Amt."), Edit6, 6, 0);
    labelled(QStringLiteral("Expiration Date"), DateEdit1, 6, 1);
    labelled(QStringLiteral("Credit Card Balance"), Edit7, 8, 0);

    // The date labels take the user's date size; a large one is cut rather than widening its column.
    for (QLabel* l : {Label20, Label21}) l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    form->addWidget(Label20, 10, 0);
    form->addWidget(Label21, 10, 1);

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(16, 8, 16, 8);
    top->addLayout(toolRow);
    top->addLayout(form);
    top->addWidget(Grid1, 1);

    // Written in this order on save: the first field refused stops it there.
    bindField(Edit3, QStringLiteral("CREDCDNAME"));
    bindField(Edit4, QStringLiteral("CREDCARDNO"));
    bindField(Edit5, QStringLiteral("CREDDESC"));
    bindField(Edit6, QStringLiteral("CRMAXAMT"));
    bindField(Edit7, QStringLiteral("CRBALNCE"));
    bindField(DateEdit1, QStringLiteral("CREXPDATE"));
}

void TCredCard1::onShown() {
    m_loading = true;
    DateEdit1->setDate(QDate::currentDate());
    m_loading = false;
    m_rules.onShow();
    const QStringList columns = CredCard::gridColumns();
    const QStringList headers = CredCard::gridHeaders();
    std::vector<GridColumn> cols;
    for (int i = 0; i < columns.size(); ++i) {
        GridColumn g{headers[i], columns[i]};
        if (columns[i] == QLatin1String("CRMAXAMT") || columns[i] == QLatin1String("CRBALNCE")) g.format = GridColumn::Money;
        if (columns[i] == QLatin1String("CREXPDATE")) g.format = GridColumn::Date;
        if (columns[i] == QLatin1String("DateCreated") || columns[i] == QLatin1String("LastUpdated"))
            g.format = GridColumn::DateTime;
        g.hidden = i < 2;  // the book and the bank are in the fields above
        cols.push_back(g);
    }
    if (!gridModel())
        bindGrid(Grid1, new TGridModel(m_rules.cards(), cols, this));
    else
        gridModel()->setTableCursor(m_rules.cards());
    gridModel()->reload();
    showRow();
}

bool TCredCard1::onClosing() {
    if (TableCursor* c = m_rules.cards(); c && c->isEditing()) c->cancel();
    if (gridModel()) gridModel()->setTableCursor(nullptr);
    m_rules.onClose();
    clearEdits();
    return true;
}

void TCredCard1::showRow() {
    m_loading = true;
    clearEdits();
    TableCursor* c = m_rules.cards();
    const bool has = c && (c->isEditing() || !c->isEmpty());
    const auto text = [c, has](const char* col) { return has ? c->text(QString::fromLatin1(col)) : QString(); };
    Edit1->setText(text("CRBOOKID"));
    Edit2->setText(text("CRBANK"));
    Edit3->setText(text("CREDCDNAME"));
    Edit4->setText(text("CREDCARDNO"));
    Edit5->setText(text("CREDDESC"));
    Edit6->setText(has && !c->isNull(QStringLiteral("CRMAXAMT")) ? amountText(c->number(QStringLiteral("CRMAXAMT")))
                                                                 : QString());
    Edit7->setText(has ? amountText(c->number(QStringLiteral("CRBALNCE"))) : QString());
    if (has && c->dateTime(QStringLiteral("CREXPDATE")).isValid())
        DateEdit1->setDate(c->dateTime(QStringLiteral("CREXPDATE")).date());
    showStamps(Label20, Label21, QStringLiteral("DateCreated"), QStringLiteral("LastUpdated"));
    if (c && !c->isEmpty() && c->state() != TableCursor::State::Insert) Grid1->showPosition(c->position());
    m_loading = false;
}

void TCredCard1::choiceRefused() {
    // The grid goes back to the row still being edited, its fields as the user left them; a new card
    // is not in the grid yet.
    TableCursor* c = m_rules.cards();
    if (c->state() == TableCursor::State::Edit) Grid1->showPosition(c->position());
}

void TCredCard1::insert() {
    const Outcome o = m_rules.addFromCompanyContact(showCompanySelection);
    if (gridModel()) gridModel()->reload();
    showRow();
    report(o);
}

void TCredCard1::DeleteBtnClick() {
    report(m_rules.deleteButton());
    if (gridModel()) gridModel()->reload();
    showRow();
}

}  // namespace tb
