/*
 * Builds the income maintenance window on the shared transaction layout. It adds the withholding
 * and date fields, a Detail button, and a side list of the current income's distribution lines. It
 * owns one TIncDist1 window: showDistribution() has the rules prepare the income, reads its
 * number, gross and year-month from the cursor, then calls showFor(). When that window closes, its
 * distributionClosed signal rereads only the distribution and refreshes the side list. onClosing()
 * closes the distribution window first, so its question is answered before the income window goes.
 */
#include "ui/incexp/TIncMain1.h"

#include "ui/incexp/TIncDist1.h"
#include "core/incexp/IncTrnFind.h"
#include "storage/Columns.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

namespace I = col::Income;

const WindowLook TIncMain1::kLook{.title = QStringLiteral("Income Transaction Maintenance"),
                                  .helpPage = QStringLiteral("entering_income_transactions.htm"),
                                  .geometryName = QStringLiteral("IncMain1"),
                                  .size = {940, 740}};

TIncMain1::TIncMain1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent)
    : TRulesWindow(state, host, winSizes, kLook, parent) {
    // The income window's search also takes a click in the number or payer field for a choice.
    build(m_rules,
          {IncMain::view().fields, IncMain::view().grid, QStringLiteral("Payer"),
           QStringLiteral("Sort all Income Transactions by Date, Bank Account, etc."), QStringLiteral("Find Inome Transactions"),
           QStringLiteral("Duplicate Current Income Transaction"), I::LastUpdated,
           QStringLiteral("Income Transaction Search"), true},
          std::make_unique<IncTrnFind>(m_rules));
    grossEdit = form().lineEdit(I::INAMOUNT);
    netEdit = form().lineEdit(I::INNETAMT);
    federalEdit = form().lineEdit(I::INFEDWITH);
    stateEdit = form().lineEdit(I::INSTEWITH);
    otherEdit = form().lineEdit(I::INOTHRWITH);
    checkDateEdit = form().dateEdit(I::INCHKDATE);
    depositDateEdit = form().dateEdit(I::INDPDATE);
    taxableBox = form().checkBox(I::INTAXABLE);
    excludeBox = form().checkBox(I::INEXCLTOTL);

    // Added after build(), so Detail comes last in the tool row, after Find and Duplicate.
    detailButton = toolButton(QStringLiteral("document-properties"), QStyle::SP_FileDialogDetailedView,
                              QStringLiteral("Detail"), QStringLiteral("View Inome Transaction Detail "));
    connect(detailButton, &QToolButton::clicked, this, &TIncMain1::showDistribution);
    toolRow()->addWidget(detailButton);
    distributionList = new QListWidget;
    distributionList->setObjectName(QStringLiteral("DistList"));
    // The list only displays lines; they are changed in the distribution window.
    distributionList->setSelectionMode(QAbstractItemView::NoSelection);
    sideColumn()->addWidget(new QLabel(QStringLiteral("Income Transaction Distribution")));
    sideColumn()->addWidget(distributionList, 1);

    // Created once, with this window as parent, and reused for every income; it keeps its geometry
    // in the same winSizes.
    m_dist = new TIncDist1(state, host, winSizes, this);
    // The income being typed stays as it is; only its list of lines is read again.
    connect(m_dist, &TIncDist1::distributionClosed, this, [this] {
        actInPlace([this] {
            m_rules.reloadDistribution();
            return Outcome::done();
        });
        // The list is refilled after the reload, so it shows the lines just saved.
        showDistributionList();
    });
}

void TIncMain1::showDistributionList() {
    distributionList->clear();
    for (const DistributionEntry& e : m_rules.distribution()) distributionList->addItem(e.text);
}

void TIncMain1::showRow() {
    TBankTransactionWindow::showRow();
    showDistributionList();
    const TableCursor* c = cursor();
    // Detail is off only without a cursor, or when the table is empty and no row is being typed,
    // so an income still being entered can open its distribution.
    detailButton->setEnabled(c && (c->isEditing() || !c->isEmpty()));
}

void TIncMain1::showDistribution() {
    QString tran, yearMonth;
    // gross starts at 0; the three values are only used when the action succeeded.
    double gross = 0;
    // The income saved is read in the same action: a row another program deleted meanwhile is told there.
    const bool ready = actOnRow([&] {
        const Outcome o = m_rules.prepareDistribution();
        if (!o.ok) return o;
        const TableCursor* c = cursor();
        tran = c->text(I::INTRAN);
        gross = c->number(I::INAMOUNT);
        yearMonth = c->text(I::INCKYRMNTH);
        return o;
    });
    // showFor reports its own refusals, such as an income with nothing to distribute, so its
    // result is not checked here.
    if (ready) m_dist->showFor(tran, gross, yearMonth);
}

bool TIncMain1::onClosing() {
    // The distribution belongs to the income shown: it is settled first, and its question may keep both.
    if (m_dist->isListed()) {
        m_dist->close();
        // Still listed after close() means its closing question kept it, and then the income
        // window stays open too.
        if (m_dist->isListed()) return false;
    }
    return TBankTransactionWindow::onClosing();
}

}  // namespace tb
