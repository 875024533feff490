// Investment History Transactions: the history rows of the holding in view in the transaction window, with a
// navigator that steps through that window's transactions (the rows follow), a reason filter and a status
// line. It belongs to the transaction window, which shows it (its history button) and closes it with itself.
#pragma once

#include "ui/shell/TSecondaryWindow.h"

#include <functional>

class QComboBox;
class QToolBar;
class QToolButton;

namespace tb {

class InvestTransactionRules;
class TDataGrid;
class TGridModel;
enum class NavButton;

class TInvstHistView1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static const WindowLook kLook;
    // `rules` are the transaction window's; `move` moves that window (first, prior, next, last, refresh)
    // through its own way into them.
    TInvstHistView1(AppState& state, MainWindowHost& host, InvestTransactionRules& rules,
                    std::function<void(NavButton)> move, QWidget* parent = nullptr);

    TDataGrid* grid = nullptr;
    QToolBar* navigator = nullptr;
    QComboBox* reasonFilterList = nullptr;
    QToolButton* priceHistoryButton = nullptr;

    // The transaction window showed another row: the history follows.
    void showHistory();

protected:
    void onShown() override;
    bool onClosing() override;
    void changeEvent(QEvent* event) override;

private:
    InvestTransactionRules& m_rules;
    std::function<void(NavButton)> m_move;
    TGridModel* m_model = nullptr;
};

}  // namespace tb
