#include "ui/incexp/TIncMain1.h"

#include "ui/incexp/TIncDist1.h"
#include "core/incexp/IncTrnFind.h"

#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace tb {

const WindowSpec& TIncMain1::spec() {
    static const WindowSpec s{.title = QStringLiteral("Income Transaction Maintenance"),
                              .helpPage = QStringLiteral("entering_income_transactions.htm"),
                              .geometryName = QStringLiteral("IncMain1")};
    return s;
}

TIncMain1::TIncMain1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent)
    : TTransactionWindow(state, host, winSizes, spec(), parent),
      m_rules(state, asker()) {
    // The income window's search also takes a click in the number or payer field for a choice.
    build(m_rules,
          {IncMain::fields(), IncMain::gridColumns(), QStringLiteral("Payer"),
           QStringLiteral("Sort all Income Transactions by Date, Bank Account, etc."), QStringLiteral("Find Inome Transactions"),
           QStringLiteral("Duplicate Current Income Transaction"), QStringLiteral("LastUpdated"),
           QStringLiteral("Income Transaction Search"), true, {940, 740}},
          std::make_unique<IncTrnFind>(m_rules));
    grossEdit = lineEdit(QStringLiteral("INAMOUNT"));
    netEdit = lineEdit(QStringLiteral("INNETAMT"));
    federalEdit = lineEdit(QStringLiteral("INFEDWITH"));
    stateEdit = lineEdit(QStringLiteral("INSTEWITH"));
    otherEdit = lineEdit(QStringLiteral("INOTHRWITH"));
    checkDateEdit = dateEdit(QStringLiteral("INCHKDATE"));
    depositDateEdit = dateEdit(QStringLiteral("INDPDATE"));
    taxableBox = checkBox(QStringLiteral("INTAXABLE"));
    excludeBox = checkBox(QStringLiteral("INEXCLTOTL"));

    detailButton = toolButton(QStringLiteral("document-properties"), QStyle::SP_FileDialogDetailedView,
                              QStringLiteral("Detail"), QStringLiteral("View Inome Transaction Detail "));
    connect(detailButton, &QToolButton::clicked, this, &TIncMain1::showDistribution);
    toolRow()->addWidget(detailButton);
    distributionList = new QListWidget;
    distributionList->setObjectName(QStringLiteral("DistList"));
    distributionList->setSelectionMode(QAbstractItemView::NoSelection);
    sideColumn()->addWidget(new QLabel(QStringLiteral("Income Transaction Distribution")));
    sideColumn()->addWidget(distributionList, 1);

    m_dist = new TIncDist1(state, host, winSizes, this);
    connect(m_dist, &TIncDist1::distributionClosed, this, [this] {
        m_rules.reloadDistribution();
        showDistributionList();
    });
}

void TIncMain1::showDistributionList() {
    distributionList->clear();
    for (const DistributionEntry& e : m_rules.distribution()) distributionList->addItem(e.text);
}

void TIncMain1::showRow() {
    TTransactionWindow::showRow();
    showDistributionList();
    const TableCursor* c = cursor();
    detailButton->setEnabled(c && (c->isEditing() || !c->isEmpty()));
}

void TIncMain1::showDistribution() {
    if (!actOnRow([this] { return m_rules.prepareDistribution(); })) return;
    const TableCursor* c = cursor();
    m_dist->showFor(c->text(QStringLiteral("INTRAN")), c->number(QStringLiteral("INAMOUNT")),
                    c->text(QStringLiteral("INCKYRMNTH")));
}

bool TIncMain1::onClosing() {
    // The distribution belongs to the income shown: it is settled first, and its question may keep both.
    if (m_dist->isListed()) {
        m_dist->close();
        if (m_dist->isListed()) return false;
    }
    return TTransactionWindow::onClosing();
}

}  // namespace tb
