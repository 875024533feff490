// Income Transaction Distribution: the lines that split one income over the investments that paid it,
// with the gross, the lines' total and the difference in the status line.
#pragma once

#include "core/incexp/IncDist.h"
#include "ui/shell/TRulesWindow.h"

namespace tb {

class TIncDist1 final : public TRulesWindow<IncDist> {
    Q_OBJECT
public:
    // Shown by the income window's Detail button through showFor(); `winSizes` keeps its geometry
    // under "IncDist1" and may be null.
    static const WindowLook kLook;
    TIncDist1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent = nullptr);

    // Opens on the lines of the income numbered `tran` (padding included) and shows the window. A window
    // already showing another income is closed first (its question may keep it); nothing opens when the
    // user has no investments and the income no lines (the user is told why).
    bool showFor(const QString& tran, double gross, const QString& yearMonth);


    QLineEdit* tranEdit;
    QComboBox* investmentList;
    QLabel* symbolLabel;
    QLineEdit* amountEdit;
    QCheckBox* taxableBox;
    QLabel* amountLabel;  // "Amount: "
    QLabel* totalLabel;   // "Total: "
    QLabel* diffLabel;    // "Diff: "

signals:
    // The window closed: the income window lists the lines of its current income again.
    void distributionClosed(const QString& tran);

protected:
    void opened() override;
    void showRow() override;
    bool onClosing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
};

}  // namespace tb
