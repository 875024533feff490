#include "ui/banking/TCredCard1.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QAction>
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
    : TSecondaryWindow(state, host, nullptr, QStringLiteral("Credit Card Maintenance"),
                       QStringLiteral("creating_and_maintaining_credit.htm"), {}, kDefaultTopOffset, parent),
      m_rules(state, asker()) {
    resize(680, 600);

    BindNavigator1 = new QToolBar;
    BindNavigator1->setObjectName(QStringLiteral("BindNavigator1"));
    const auto nav = [this](const QString& text, const QString& tip, std::function<void()> f) {
        QAction* a = BindNavigator1->addAction(text);
        a->setToolTip(tip);
        a->setObjectName(tip);
        connect(a, &QAction::triggered, this, std::move(f));
    };
    nav(QStringLiteral("|<"), QStringLiteral("First record"), [this] { navigate(0); });
    nav(QStringLiteral("<"), QStringLiteral("Prior record"), [this] { navigate(1); });
    nav(QStringLiteral(">"), QStringLiteral("Next record"), [this] { navigate(2); });
    nav(QStringLiteral(">|"), QStringLiteral("Last record"), [this] { navigate(3); });
    nav(QStringLiteral("+"), QStringLiteral("Insert record"), [this] { insert(); });
    nav(QStringLiteral("Edit"), QStringLiteral("Edit record"), [this] { startEditing(); });
    nav(QStringLiteral("Post"), QStringLiteral("Post edit"), [this] { post(); });
    nav(QStringLiteral("Cancel"), QStringLiteral("Cancel edit"), [this] { cancel(); });
    nav(QStringLiteral("Refresh"), QStringLiteral("Refresh data"), [this] { refresh(); });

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
    connect(Grid1, &TDataGrid::rowChosen, this, [this](int pos) {
        TableCursor* c = m_rules.cards();
        if (!c) return;
        if (c->isEditing() && !post()) {
            // The grid goes back to the row still being edited, its fields as the user left them.
            if (c->state() == TableCursor::State::Edit) Grid1->showPosition(c->position());
            return;
        }
        c->moveTo(pos);
        showRow();
    });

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

    const std::pair<QLineEdit*, const char*> bound[] = {
        {Edit3, "CREDCDNAME"}, {Edit4, "CREDCARDNO"}, {Edit5, "CREDDESC"}, {Edit6, "CRMAXAMT"}, {Edit7, "CRBALNCE"},
    };
    for (const auto& [edit, column] : bound) {
        const QString col = QString::fromLatin1(column);
        connect(edit, &QLineEdit::textEdited, this, [this, col] { fieldEdited(col); });
    }
    connect(DateEdit1, &QDateEdit::userDateChanged, this, [this] { fieldEdited(QStringLiteral("CREXPDATE")); });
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
    if (!m_model) {
        m_model = new TGridModel(m_rules.cards(), cols, this);
        Grid1->setGridModel(m_model);
    } else {
        m_model->setTableCursor(m_rules.cards());
    }
    m_model->reload();
    showRow();
}

bool TCredCard1::onClosing() {
    if (TableCursor* c = m_rules.cards(); c && c->isEditing()) c->cancel();
    if (m_model) m_model->setTableCursor(nullptr);
    m_rules.onClose();
    m_edited.clear();
    return true;
}

void TCredCard1::showRow() {
    m_loading = true;
    m_edited.clear();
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
    const auto stamp = [c, has](const char* col) {
        const QDateTime dt = has ? c->dateTime(QString::fromLatin1(col)) : QDateTime();
        return dt.isValid() ? shortDateLongTime(dt) : QString();
    };
    Label20->setText(QStringLiteral("Date Created: ") + stamp("DateCreated"));
    Label21->setText(QStringLiteral("Last Updated: ") + stamp("LastUpdated"));
    if (c && !c->isEmpty() && c->state() != TableCursor::State::Insert) Grid1->showPosition(c->position());
    m_loading = false;
}

void TCredCard1::fieldEdited(const QString& column) {
    if (m_loading) return;
    TableCursor* c = m_rules.cards();
    if (!c || (c->isEmpty() && !c->isEditing())) return;
    m_edited.insert(column);
    startEditing();
}

void TCredCard1::startEditing() {
    TableCursor* c = m_rules.cards();
    if (c && !c->isEditing() && !c->isEmpty()) c->edit();
}

void TCredCard1::report(const Outcome& o) {
    if (!o.ok && !o.message.isEmpty() && o.channel == Outcome::Channel::Dialog) asker().ok(o.message);
    if (!o.focus.isEmpty())
        if (auto* w = findChild<QWidget*>(o.focus)) w->setFocus();
}

void TCredCard1::insert() {
    const Outcome o = m_rules.addFromCompanyContact(showCompanySelection);
    if (m_model) m_model->reload();
    showRow();
    report(o);
}

bool TCredCard1::post() {
    TableCursor* c = m_rules.cards();
    if (!c || !c->isEditing()) return true;
    // What the user changed goes into the row first; a field that is not what it should be stops the
    // save there, with the row still being edited.
    const std::pair<QString, QString> fields[] = {
        {QStringLiteral("CREDCDNAME"), Edit3->text()},
        {QStringLiteral("CREDCARDNO"), Edit4->text()},
        {QStringLiteral("CREDDESC"), Edit5->text()},
        {QStringLiteral("CRMAXAMT"), Edit6->text()},
        {QStringLiteral("CRBALNCE"), Edit7->text()},
        {QStringLiteral("CREXPDATE"), DateEdit1->date().toString(Qt::ISODate)},
    };
    for (const auto& [column, text] : fields) {
        if (!m_edited.contains(column)) continue;
        const Outcome o = m_rules.setField(column, text);
        if (!o.ok) {
            report(o);
            return false;
        }
    }
    const Outcome o = m_rules.save();
    if (!o.ok) {
        report(o);
        if (!c->isEditing()) {
            // The save failed in the file: the rows are shown as they are stored.
            m_model->reload();
            showRow();
        }
        return false;
    }
    m_model->reload();
    showRow();
    return true;
}

void TCredCard1::cancel() {
    m_rules.cancel();
    showRow();
}

void TCredCard1::refresh() {
    TableCursor* c = m_rules.cards();
    if (!c) return;
    if (c->isEditing() && !post()) return;
    c->refresh();
    m_model->reload();
    showRow();
}

void TCredCard1::navigate(int how) {
    TableCursor* c = m_rules.cards();
    if (!c) return;
    if (c->isEditing() && !post()) return;
    switch (how) {
    case 0:
        c->first();
        break;
    case 1:
        c->prior();
        break;
    case 2:
        c->next();
        break;
    default:
        c->last();
        break;
    }
    showRow();
}

void TCredCard1::DeleteBtnClick() {
    report(m_rules.deleteButton());
    if (m_model) m_model->reload();
    showRow();
}

}  // namespace tb
