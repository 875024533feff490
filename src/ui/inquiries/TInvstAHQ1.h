// Archived Investment Transaction History Inquiry: the archived history in a grid on the left; on the right
// the row in view, read only, above the archived transactions of its holding; a navigator for each grid,
// the find window, the latest-rows view, the " Sort " buttons and the delete button.
#pragma once

#include "core/inquiries/ArchivedHistoryRules.h"
#include "ui/shell/TRulesWindow.h"
#include "ui/transactions/TTransactionWindow.h"

class QLabel;
class QToolBar;
class QToolButton;

namespace tb {

class TDataGrid;
class TInvstFind1;
class WinSizes;

class TInvstAHQ1 final : public TRulesWindow<ArchivedHistoryRules, TTransactionWindow> {
    Q_OBJECT
public:
    // `winSizes` is the signed-on user's geometry store (the window is kept there as "InvstAHQ1").
    static const WindowLook kLook;
    TInvstAHQ1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent = nullptr);

    QToolButton* findButton = nullptr;
    QToolButton* latestButton = nullptr;
    QToolBar* transactionsNavigator = nullptr;  // "BindNavigator2"
    TDataGrid* transactionsGrid = nullptr;      // "Grid2"
    QLabel* holdingLabel = nullptr;

    // The find window of this list (made on first use, kept with the window).
    void showFind();
    TInvstFind1* findWindow() const { return m_find; }

protected:
    void opened() override;
    void showRow() override;
    bool onClosing() override;

private:
    HoldingKey m_holdingShown;
    TableCursor* m_transactionsShown = nullptr;
    TInvstFind1* m_find = nullptr;
};

}  // namespace tb
