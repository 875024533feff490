/*
 * Builds the investment account maintenance window on TRulesWindow over InvestAccountRules: a
 * navigator, a delete button, recalculate and all-accounts tool buttons, a form built from the
 * rules' view fields, a close-account check box, date stamps and a grid. The tool buttons and the
 * check box pass their rules call to actOnRow, which applies it to the row in view. showRow lets
 * TDataWindow fill the fields and then sets those that need translating. m_loading is raised while
 * the window sets widgets itself, so their handlers ignore those changes.
 */
#include "ui/investments/TInvestAccount1.h"

#include "storage/Columns.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QScopedValueRollback>
#include <QStyle>
#include <QToolButton>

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
        // showAll is flipped through the rules. The icon is then redrawn from whatever showAll
        // holds afterwards, so a refused toggle leaves the icon unchanged.
        actOnRow([this] { return m_rules.setShowAll(!m_rules.showAll); });
        showAllAccountsState();
    });

    const FormWidgets& form = buildForm(InvestAccountRules::view().fields);
    form.memo(V::VACOMMENT)->setMaximumHeight(70);
    // The close date shows blank while the account has none.
    QDateEdit* closeDateEdit = form.dateEdit(V::VACLSDATE);
    // QDateEdit shows its special value text when its date equals the minimum. Setting the minimum
    // to kNoCloseDate and the text to a single space therefore makes that date appear empty.
    closeDateEdit->setMinimumDate(kNoCloseDate);
    closeDateEdit->setSpecialValueText(QStringLiteral(" "));

    // Leaving the account number shows at once the original number it fills in.
    connect(form.lineEdit(V::VAACCOUNT), &QLineEdit::editingFinished, this, [this] {
        // Outcome::done does nothing by itself; the work is whatever actOnRow does with the edited
        // row around it. The handler is skipped while showRow fills fields and when there are no
        // edits.
        if (!m_loading && hasEdits()) actOnRow([] { return Outcome::done(); });
    });

    closeAccountBox = new QCheckBox(QStringLiteral("Close Account"));
    closeAccountBox->setObjectName(QStringLiteral("CHKACCLOSE"));
    closeAccountBox->setToolTip(QStringLiteral("Close Zero Balance Account"));
    nameField(V::VASTATUS, closeAccountBox);
    connect(closeAccountBox, &QCheckBox::toggled, this, [this](bool on) {
        if (m_loading) return;
        actOnRow([this, on] { return m_rules.setCloseAccount(on); });
        // The box is set back to what the rules kept, so a tick that setCloseAccount refused is
        // undone. m_loading stops this setChecked from re-entering the handler.
        m_loading = true;
        closeAccountBox->setChecked(m_rules.closeAccount);
        m_loading = false;
    });

    makeStampLabels(V::DateCreated, V::LastUpdate);
    makeGrid(InvestAccountRules::view().grid);

    auto* statusRow = new QHBoxLayout;
    statusRow->addWidget(closeAccountBox);
    statusRow->addStretch();

    stackWithGrid({centredToolRow({recalculateButton, allAccountsButton}), form.layout, statusRow, stampLine()});
    showAllAccountsState();
}

void TInvestAccount1::onShown() {
    // Every showing starts with all accounts listed and the icon to match, before TDataWindow's
    // own onShown runs.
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
    // The rollback restores m_loading's earlier value when showRow returns, so the handlers stay
    // quiet through the whole fill.
    const QScopedValueRollback<bool> loading(m_loading, true);
    TableCursor* c = cursor();
    // A row is in view when the cursor is open and either has rows or is editing a new row.
    const bool has = c && c->isOpen() && (c->isEditing() || !c->isEmpty());
    // The list shows what the stored letter means.
    const QString type = has ? InvestAccountRules::typeName(c->text(V::VATYPE)) : QString();
    QComboBox* retirementList = form().comboBox(V::VATYPE);
    // findText gives -1 for an empty or unknown type, and index -1 leaves the list with no
    // selection.
    retirementList->setCurrentIndex(retirementList->findText(type));
    const QDateTime closed = has ? c->dateTime(V::VACLSDATE) : QDateTime();
    form().dateEdit(V::VACLSDATE)->setDate(closed.isValid() ? closed.date() : kNoCloseDate);
    // An account with no stored start date shows today's date in the field.
    if (has && !c->dateTime(V::VASTRDATE).isValid()) form().dateEdit(V::VASTRDATE)->setDate(QDate::currentDate());
    closeAccountBox->setChecked(m_rules.closeAccount);
}

}  // namespace tb
