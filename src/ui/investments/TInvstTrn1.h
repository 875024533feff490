// Investment Transaction Maintenance: the user's purchases, sales, dividends, splits and transfers in a
// grid and one transaction in fields, with the holding's average cost and the account's money market.
#pragma once

#include "core/investments/InvestTransactionRules.h"
#include "ui/transactions/TTransactionWindow.h"
#include "ui/shell/TRulesWindow.h"

namespace tb {

class TInvstFind1;
class TInvstHistView1;
class TInvstMerg1;
class TInvstRenm1;

class WinSizes;

class TInvstTrn1 final : public TRulesWindow<InvestTransactionRules, TTransactionWindow> {
    Q_OBJECT
public:
    // `winSizes` is the signed-on user's geometry store (the window is kept there as "InvstTrn1").
    static const WindowLook kLook;
    TInvstTrn1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent = nullptr);


    QToolButton* findButton = nullptr;
    QToolButton* renameButton = nullptr;
    QToolButton* mergeButton = nullptr;
    QToolButton* historyButton = nullptr;
    QToolButton* synchronizeButton = nullptr;
    QToolButton* bypassButton = nullptr;
    QLineEdit* numberEdit = nullptr;
    QComboBox* typeList = nullptr;
    QLineEdit* companyEdit = nullptr;
    QComboBox* accountList = nullptr;
    QComboBox* nameList = nullptr;
    QLineEdit* descriptionEdit = nullptr;
    QLineEdit* quantityEdit = nullptr;
    QLineEdit* priceEdit = nullptr;
    QLineEdit* fractionEdit = nullptr;
    QLineEdit* symbolEdit = nullptr;
    QLineEdit* originalSymbolEdit = nullptr;
    QDateEdit* transactionDateEdit = nullptr;
    QLineEdit* rateEdit = nullptr;
    QLineEdit* commissionEdit = nullptr;
    QComboBox* reasonList = nullptr;
    QLineEdit* totalEdit = nullptr;
    QLabel* averageCostLabel = nullptr;
    QLabel* moneyMarketLabel = nullptr;

    void synchronize();
    void toggleBypass();

protected:
    void fillLists() override;
    void showRow() override;
    // A name pasted goes to the row at once, as a name typed does.
    void pasted(QLineEdit* field) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    // Activated: the lists and the money market are read again, so what another window saved shows.
    void activated() override;

private:
    // The name typed in the name list's own field goes to the row as it is typed: the rules know of it
    // even when no other field was touched.
    void nameTyped(const QString& text);


public:
    // The find window of this list (made on first use, kept with the window).
    void showFind();
    TInvstFind1* findWindow() const { return m_find; }
    // The history quick view of the holding in view (made on first use).
    void showHistoryView();
    TInvstHistView1* historyView() const { return m_historyView; }
    // The rename and merge windows of the holding in view (made on first use).
    void showRename();
    void showMerge();
    TInvstRenm1* renameWindow() const { return m_rename; }
    TInvstMerg1* mergeWindow() const { return m_merge; }

protected:
    bool onClosing() override;

private:
    TInvstFind1* m_find = nullptr;
    TInvstHistView1* m_historyView = nullptr;
    TInvstRenm1* m_rename = nullptr;
    TInvstMerg1* m_merge = nullptr;
};

}  // namespace tb
