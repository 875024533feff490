// The find window of an investment list: four fields, the " Sort " buttons that say which one is searched,
// and OK, which orders the list by it and moves the list to the first row that begins with what was typed.
// It belongs to the list window that opens it; the same window serves the transactions, the history and
// the archived history, each with its own look.
#pragma once

#include "core/investments/InvstFind.h"
#include "ui/shell/TSecondaryWindow.h"

#include <array>

class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tb {

class TInvstFind1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static const WindowLook kTransactionsLook;  // "Find Investments"
    static const WindowLook kHistoryLook;       // "Find Investments in History"
    static const WindowLook kArchiveLook;       // "Find Investments in Archived History"

    TInvstFind1(AppState& state, MainWindowHost& host, const WindowLook& look, InvstFind::Search search,
                QWidget* parent = nullptr);

    // By FindBy: the field and the radio button of each search.
    std::array<QLineEdit*, 4> fields{};
    std::array<QRadioButton*, 4> sortButtons{};
    QPushButton* okButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;

    FindBy checked() const;
    void check(FindBy by);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void find();

    InvstFind m_rules;
};

}  // namespace tb
