// Balance Sheet: the user's active bank accounts and all his investment accounts, each in a grid, their
// totals in the status line, and the same printed through the print preview.
#pragma once

#include "core/inquiries/BalanceSheet.h"
#include "ui/shell/TSecondaryWindow.h"

#include <QPointer>

class QLabel;
class QPushButton;
class QToolBar;

namespace tb {

class TDataGrid;
class TReportPreview;
class TRowsModel;

class TBalanceSheet1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TBalanceSheet1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);
    ~TBalanceSheet1() override;

    BalanceSheet& rules() { return m_rules; }

    // Opened for kPrintSubject: the balance sheet is displayed (on show) and its preview opened.
    void openFor(const WindowSubject& subject) override;

    // OK: the accounts recalculated and both lists and totals shown again.
    void display();
    // Print: the preview of the balance sheet as displayed; nullptr when refused.
    TReportPreview* print();
    TReportPreview* openPreview() const;

    QToolBar* bankNavigator = nullptr;
    TDataGrid* bankGrid = nullptr;
    TDataGrid* investGrid = nullptr;
    QLabel* bankTotalLabel = nullptr;
    QLabel* investTotalLabel = nullptr;
    QPushButton* okButton = nullptr;
    QPushButton* printButton = nullptr;
    QPushButton* cancelButton = nullptr;
    QPushButton* helpButton = nullptr;

protected:
    void onShown() override;
    bool onClosing() override;

private:
    void showLists();
    void moveBankRow(int position);

    BalanceSheet m_rules;
    TRowsModel* m_bankRows = nullptr;
    TRowsModel* m_investRows = nullptr;
    QPointer<TReportPreview> m_preview;
    bool m_printOnShow = false;
};

}  // namespace tb
