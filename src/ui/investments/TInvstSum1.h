// Investment Summary: the user's holdings per investment in a grid, the total of his bank, money-market
// and investment balances on the status line, and the buttons that rebuild the summary, repair the
// history's latest marks and bring the prices up to date from quotes. Made when asked for and destroyed
// when closed.
#pragma once

#include "core/investments/InvstSum.h"
#include "core/investments/QuoteClient.h"
#include "ui/shell/TDataWindow.h"

class QGroupBox;
class QLabel;
class QPushButton;
class QRadioButton;

namespace tb {

class TJobProgress;

struct InstallSettings;

class TInvstSum1 final : public TDataWindow {
    Q_OBJECT
public:
    // The quotes are asked of the server the installation's settings name.
    static const WindowLook kLook;
    TInvstSum1(AppState& state, MainWindowHost& host, const InstallSettings& settings, QWidget* parent = nullptr);
    ~TInvstSum1() override;

    InvstSum& rules() { return m_rules; }
    QuoteClient& quoteClient() { return m_quoteClient; }

    QPushButton* recalculateButton;
    QPushButton* rebuildButton;
    QPushButton* quotesButton;
    QPushButton* resetHistoryButton;
    QGroupBox* orderGroup;
    QRadioButton* byNameRadio;
    QRadioButton* byNameCompanyRadio;
    TJobProgress* quoteProgress;      // the quote run's progress and Cancel, while it goes on
    QLabel* quoteResultLabel;         // what the last quote run came to
    QLabel* statusLabel;              // the totals, the chosen row, each quote as it arrives

protected:
    void onShown() override;
    void acted() override;

private:
    // The status line, the order chosen, the quote run's progress and which buttons may be used now.
    void showState();
    void quotesReported();

    QuoteClient m_quoteClient;
    InvstSum m_rules;
};

}  // namespace tb
