#include "ui/investments/TInvestAccount1.h"

#include "storage/Columns.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TDataGrid.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

namespace V = col::InvestAccounts;

namespace {
// The day a close date field shows as blank: the account has no close date.
const QDate kNoCloseDate(1899, 12, 31);
}  // namespace

const WindowLook TInvestAccount1::kLook{.title = QStringLiteral("Investment Account Maintenance"),
                                        .helpPage = QStringLiteral("maintaininvestaccounts.htm"),
                                        .size = {720, 680}};

TInvestAccount1::TInvestAccount1(AppState& state, MainWindowHost& host, QWidget* parent)
    : TRulesWindow(state, host, nullptr, kLook, parent) {
    makeNavigator();
    makeDeleteButton(QStringLiteral("Delete Account"));

    recalculateButton = toolButton(QStringLiteral("view-refresh"), QStyle::SP_BrowserReload, QStringLiteral("Recalculate"),
                                   QStringLiteral("Recalculate Totals for Account."), QStringLiteral("CalcBtn"));
    connect(recalculateButton, &QToolButton::clicked, this, [this] { actOnRow([this] { return m_rules.recalculate(); }); });

    allAccountsButton = toolButton(QStringLiteral("folder-open"), QStyle::SP_DirOpenIcon, QStringLiteral("All Accounts"),
                                   QStringLiteral("Toggle between Open and all Accounts"), QStringLiteral("AllAccntBtn"));
    connect(allAccountsButton, &QToolButton::clicked, this, [this] {
        actOnRow([this] { return m_rules.setShowAll(!m_rules.showAll); });
        showAllAccountsState();
    });

    auto* toolRow = new QHBoxLayout;
    toolRow->addWidget(deleteButton);
    toolRow->addStretch();
    toolRow->addWidget(navigator);
    toolRow->addSpacing(4);
    toolRow->addWidget(recalculateButton);
    toolRow->addWidget(allAccountsButton);
    toolRow->addStretch();

    const FormWidgets form = buildForm(InvestAccountRules::fields());
    bookEdit = form.lineEdit(V::VABOOKID);
    companyEdit = form.lineEdit(V::VACOMPANY);
    accountTypeEdit = form.lineEdit(V::VACOMPANY2);
    accountNumberEdit = form.lineEdit(V::VAACCOUNT);
    descriptionEdit = form.lineEdit(V::VADESC);
    moneyMarketAccountEdit = form.lineEdit(V::VAMONYMK);
    moneyMarketBalanceEdit = form.lineEdit(V::VAMNYMKBALC);
    balanceEdit = form.lineEdit(V::VABALNCE);
    originalAccountEdit = form.lineEdit(V::VAFRACCNT);
    startDateEdit = form.dateEdit(V::VASTRDATE);
    closeDateEdit = form.dateEdit(V::VACLSDATE);
    retirementList = form.comboBox(V::VATYPE);
    commentsEdit = form.memo(V::VACOMMENT);
    commentsEdit->setMaximumHeight(70);
    closeDateEdit->setMinimumDate(kNoCloseDate);
    closeDateEdit->setSpecialValueText(QStringLiteral(" "));

    // Leaving the account number shows at once the original number it fills in.
    connect(accountNumberEdit, &QLineEdit::editingFinished, this, [this] {
        if (!m_loading && hasEdits()) actOnRow([] { return Outcome::done(); });
    });

    closeAccountBox = new QCheckBox(QStringLiteral("Close Account"));
    closeAccountBox->setObjectName(QStringLiteral("CHKACCLOSE"));
    closeAccountBox->setToolTip(QStringLiteral("Close Zero Balance Account"));
    nameField(V::VASTATUS, closeAccountBox);
    connect(closeAccountBox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading) return;
        actOnRow([this, on] { return m_rules.setCloseAccount(on); });
        m_loading = true;
        closeAccountBox->setChecked(m_rules.closeAccount);
        m_loading = false;
    });

    makeStampLabels(V::DateCreated, V::LastUpdate);

    makeGrid(InvestAccountRules::gridColumns());

    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(closeAccountBox);
    statusRow->addStretch();

    auto* top = new QVBoxLayout(this);
    top->setContentsMargins(16, 8, 16, 8);
    top->addLayout(toolRow);
    top->addLayout(form.layout);
    top->addLayout(statusRow);
    top->addLayout(stampLine());
    top->addWidget(grid, 1);
    showAllAccountsState();
}

void TInvestAccount1::onShown() {
    m_rules.showAll = true;
    showAllAccountsState();
    TDataWindow::onShown();
}

void TInvestAccount1::showAllAccountsState() {
    // An open folder while every account is listed, a closed one while only open accounts are.
    allAccountsButton->setIcon(style()->standardIcon(m_rules.showAll ? QStyle::SP_DirOpenIcon : QStyle::SP_DirClosedIcon));
}

void TInvestAccount1::showRow() {
    TDataWindow::showRow();
    const QScopedValueRollback<bool> loading(m_loading, true);
    TableCursor* c = cursor();
    const bool has = c && c->isOpen() && (c->isEditing() || !c->isEmpty());
    // The list shows what the stored letter means.
    const QString type = has ? InvestAccountRules::typeName(c->text(V::VATYPE)) : QString();
    retirementList->setCurrentIndex(retirementList->findText(type));
    const QDateTime closed = has ? c->dateTime(V::VACLSDATE) : QDateTime();
    closeDateEdit->setDate(closed.isValid() ? closed.date() : kNoCloseDate);
    if (has && !c->dateTime(V::VASTRDATE).isValid()) startDateEdit->setDate(QDate::currentDate());
    closeAccountBox->setChecked(m_rules.closeAccount);
}

}  // namespace tb
