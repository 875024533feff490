#include "ui/incexp/TIncDist1.h"

#include "core/shell/Asker.h"
#include "core/shell/Format.h"
#include "ui/shell/NavigatorButtons.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolBar>
#include <QVBoxLayout>

namespace tb {

TIncDist1::TIncDist1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent)
    : TSecondaryWindow(state, host, winSizes, QStringLiteral("Income Transaction Distribution Maintenance"),
                       QStringLiteral("entering_income_transactions.htm"), QStringLiteral("IncDist1"),
                       kDefaultTopOffset, parent),
      m_rules(state, asker()) {
    setWindowTitle(QStringLiteral("Income Transaction Distribution"));
    resize(720, 480);

    BindNavigator1 = new QToolBar;
    BindNavigator1->setObjectName(QStringLiteral("BindNavigator1"));
    const auto nav = [this](NavButton b, std::function<void()> f) { addNavButton(BindNavigator1, b, this, std::move(f)); };
    nav(NavButton::First, [this] { navigate(IncDist::Move::First); });
    nav(NavButton::Prior, [this] { navigate(IncDist::Move::Prior); });
    nav(NavButton::Next, [this] { navigate(IncDist::Move::Next); });
    nav(NavButton::Last, [this] { navigate(IncDist::Move::Last); });
    nav(NavButton::Insert, [this] { insert(); });
    nav(NavButton::Delete, [this] { deleteLine(); });
    nav(NavButton::Post, [this] { post(); });
    nav(NavButton::Cancel, [this] { cancel(); });

    TranEdit = new QLineEdit;
    TranEdit->setObjectName(QStringLiteral("IDICTRAN"));
    TranEdit->setToolTip(QStringLiteral("Income Transaction Number"));
    TranEdit->setReadOnly(true);
    InvestCombo = new QComboBox;
    InvestCombo->setObjectName(QStringLiteral("IDINVSTNAM"));
    InvestCombo->setToolTip(QStringLiteral("Investment Names paying Interest or Dividend"));
    SymbolLabel = new QLabel;
    SymbolLabel->setObjectName(QStringLiteral("SymbolLabel"));
    AmountEdit = new QLineEdit;
    AmountEdit->setObjectName(QStringLiteral("IDAMOUNT"));
    AmountEdit->setToolTip(QStringLiteral("Investment Interest or Dividend Amount"));
    AmountEdit->setAlignment(Qt::AlignRight);
    AmountEdit->installEventFilter(this);
    TaxableCheck = new QCheckBox(QStringLiteral("Income Transaction Taxable"));
    TaxableCheck->setObjectName(QStringLiteral("IDTAX"));

    auto* investRow = new QHBoxLayout;
    investRow->addWidget(InvestCombo, 1);
    investRow->addWidget(SymbolLabel);
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Transaction No.:"), TranEdit);
    form->addRow(QStringLiteral("Investment Name:"), investRow);
    form->addRow(QStringLiteral("Investment (Int/Div) Amount:"), AmountEdit);
    form->addRow(QString(), TaxableCheck);

    Grid1 = new TDataGrid;
    registerGrid(Grid1);
    connect(Grid1, &TDataGrid::rowChosen, this, [this](int pos) {
        TableCursor* c = m_rules.lines();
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

    AmountLabel = new QLabel;
    TotalLabel = new QLabel;
    DiffLabel = new QLabel;
    auto* status = new QHBoxLayout;
    for (QLabel* l : {AmountLabel, TotalLabel, DiffLabel}) {
        l->setFrameShape(QFrame::StyledPanel);
        status->addWidget(l, 1);
    }

    auto* top = new QVBoxLayout(this);
    top->addWidget(BindNavigator1);
    top->addLayout(form);
    top->addWidget(Grid1, 1);
    top->addLayout(status);

    connect(InvestCombo, &QComboBox::activated, this, [this](int i) {
        if (m_loading) return;
        m_rules.pickInvestment(i);
        SymbolLabel->setText(m_rules.symbolText());
    });
    connect(AmountEdit, &QLineEdit::textEdited, this, [this] {
        if (!m_loading) m_amountTyped = true;
    });
    connect(TaxableCheck, &QCheckBox::clicked, this, [this](bool on) {
        if (!m_loading) m_rules.setTaxable(on);
    });
}

bool TIncDist1::showFor(const QString& tran, double gross, const QString& yearMonth) {
    if (isListed()) {
        if (m_rules.tran() == tran) {
            showAgain();
            return true;
        }
        close();
        if (isListed()) return false;
    }
    const Outcome o = m_rules.open(tran, gross, yearMonth);
    if (!o.ok) {
        report(o);
        return false;
    }
    show();
    raise();
    return true;
}

void TIncDist1::onShown() {
    m_loading = true;
    InvestCombo->clear();
    for (const IncDist::Investment& i : m_rules.investments()) InvestCombo->addItem(i.name);
    m_loading = false;
    const std::vector<GridColumn> cols = {
        {{}, QStringLiteral("ID"), GridColumn::Integer, {}, true},
        {{}, QStringLiteral("IDUSER"), GridColumn::Text, {}, true},
        {QStringLiteral("Transaction"), QStringLiteral("IDICTRAN"), GridColumn::Text, {}, false, 100},
        {QStringLiteral("Source Name"), QStringLiteral("IDINVSTNAM"), GridColumn::Text, {}, false, 200},
        {{}, QStringLiteral("IDCKYEARMN"), GridColumn::Text, {}, true},
        {QStringLiteral("Amount"), QStringLiteral("IDAMOUNT"), GridColumn::Money, {}, false, 120},
        {QStringLiteral("Taxable"), QStringLiteral("IDTAX"), GridColumn::Bool, {}, false, 50},
        {QStringLiteral("Last Updated"), QStringLiteral("LastUpdated"), GridColumn::DateTime, {}, false, 110},
        {QStringLiteral("Date Created"), QStringLiteral("DateCreated"), GridColumn::DateTime, {}, false, 110},
    };
    if (!m_model) {
        m_model = new TGridModel(m_rules.lines(), cols, this);
        Grid1->setGridModel(m_model);
    } else {
        m_model->setTableCursor(m_rules.lines());
    }
    refreshView();
    AmountEdit->setFocus();
}

bool TIncDist1::settlePendingEdit() {
    if (!m_rules.isOpen()) return true;
    TableCursor* c = m_rules.lines();
    if (!m_amountTyped && !(c && c->isEditing() && m_rules.isDirty())) return true;
    switch (askAboutPendingEdit()) {
    case Asker::PendingEdit::Save:
        return post();
    case Asker::PendingEdit::Discard:
        m_amountTyped = false;
        cancel();
        return true;
    case Asker::PendingEdit::Stay:
        break;
    }
    return false;
}

bool TIncDist1::onClosing() {
    if (!m_rules.isOpen()) return true;
    if (!commitTyping()) return false;
    const Outcome o = m_rules.closeQuery();
    if (!o.ok) {
        report(o);
        refreshView();
        return false;
    }
    const QString tran = m_rules.tran();
    if (m_model) m_model->setTableCursor(nullptr);
    m_rules.close();
    emit distributionClosed(tran);
    return true;
}

bool TIncDist1::eventFilter(QObject* watched, QEvent* event) {
    if (watched == AmountEdit && event->type() == QEvent::FocusIn) m_rules.enterAmount();
    return TSecondaryWindow::eventFilter(watched, event);
}

void TIncDist1::refreshView() {
    if (m_model) m_model->reload();
    showLine();
}

void TIncDist1::showLine() {
    m_loading = true;
    TableCursor* c = m_rules.lines();
    const bool has = c && (c->isEditing() || !c->isEmpty());
    TranEdit->setText(m_rules.tran());
    InvestCombo->setCurrentIndex(has ? m_rules.investmentIndex() : -1);
    SymbolLabel->setText(m_rules.symbolText());
    AmountEdit->setText(has ? formatPicture(c->number(QStringLiteral("IDAMOUNT")), QStringLiteral("0.00")) : QString());
    TaxableCheck->setChecked(has ? c->boolean(QStringLiteral("IDTAX")) : m_rules.taxableForNew());
    AmountLabel->setText(m_rules.amountText());
    TotalLabel->setText(m_rules.totalText());
    DiffLabel->setText(m_rules.diffText());
    if (c && !c->isEmpty() && c->state() != TableCursor::State::Insert) Grid1->showPosition(c->position());
    m_amountTyped = false;
    m_loading = false;
}

bool TIncDist1::commitTyping() {
    if (!m_amountTyped) return true;
    const Outcome o = m_rules.setAmount(AmountEdit->text());
    if (!o.ok) {
        report(o);
        return false;
    }
    m_amountTyped = false;
    return true;
}

void TIncDist1::report(const Outcome& o) {
    if (!o.message.isEmpty()) asker().ok(o.message);
    if (!o.focus.isEmpty())
        if (QWidget* w = findChild<QWidget*>(o.focus)) w->setFocus();
}

bool TIncDist1::post() {
    if (!commitTyping()) return false;
    const Outcome o = m_rules.save();
    if (!o.ok) {
        report(o);
        return false;
    }
    refreshView();
    return true;
}

void TIncDist1::cancel() {
    m_rules.cancel();
    refreshView();
}

void TIncDist1::insert() {
    if (!commitTyping()) return;
    const Outcome o = m_rules.newLine();
    report(o);
    refreshView();
    if (o.ok) AmountEdit->setFocus();
}

void TIncDist1::deleteLine() {
    m_amountTyped = false;
    report(m_rules.deleteLine());
    refreshView();
}

void TIncDist1::navigate(IncDist::Move how) {
    if (!commitTyping()) return;
    const Outcome o = m_rules.move(how);
    if (!o.ok) {
        report(o);
        return;
    }
    refreshView();
}

}  // namespace tb
