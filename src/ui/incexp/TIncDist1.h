// Income Transaction Distribution: the lines that split one income over the investments that paid it,
// with the gross, the lines' total and the difference in the status line.
#pragma once

#include "core/incexp/IncDist.h"
#include "ui/shell/TSecondaryWindow.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QToolBar;

namespace tb {

class TGridModel;

class TIncDist1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    // Shown by the income window's Detail button through showFor(); `winSizes` keeps its geometry
    // under "IncDist1" and may be null.
    TIncDist1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent = nullptr);

    // Opens on the lines of the income numbered `tran` (padding included) and shows the window. A window
    // already showing another income is closed first (its question may keep it); nothing opens when the
    // user has no investments and the income no lines (the user is told why).
    bool showFor(const QString& tran, double gross, const QString& yearMonth);

    IncDist& rules() { return m_rules; }

    QLineEdit* TranEdit;        // IDICTRAN
    QComboBox* InvestCombo;     // IDINVSTNAM
    QLabel* SymbolLabel;
    QLineEdit* AmountEdit;      // IDAMOUNT
    QCheckBox* TaxableCheck;    // IDTAX
    QToolBar* BindNavigator1;
    TDataGrid* Grid1;
    QLabel* AmountLabel;        // "Amount: "
    QLabel* TotalLabel;         // "Total: "
    QLabel* DiffLabel;          // "Diff: "

    bool post();
    void cancel();
    void insert();
    void deleteLine();
    void navigate(IncDist::Move how);
    // Hands a typed amount to the rules; false (and the reason shown) when it is refused.
    bool commitTyping();
    // Closing or the program ending: a line changed and not saved yet is asked about (save, discard, stay).
    bool settlePendingEdit() override;

signals:
    // The window closed: the income window lists the lines of its current income again.
    void distributionClosed(const QString& tran);

protected:
    void onShown() override;
    bool onClosing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshView();
    void showLine();
    void report(const Outcome& o);

    IncDist m_rules;
    TGridModel* m_model = nullptr;
    bool m_loading = false;
    bool m_amountTyped = false;
};

}  // namespace tb
