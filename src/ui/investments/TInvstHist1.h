// Investment History: the user's history rows in a grid and one row in fields, the holding's transactions
// in a grid beneath, price points created, corrected and deleted, the latest-rows view, the reason filter,
// and price quotes for the holding in view or every holding held, with their progress and a way to stop.
#pragma once

#include "core/investments/InvestHistoryRules.h"
#include "ui/shell/TRulesWindow.h"
#include "ui/transactions/TTransactionWindow.h"

class QComboBox;
class QDateEdit;
class QToolButton;

namespace tb {

class TInvstFind1;

class TDataGrid;
class TJobProgress;
class WinSizes;

class TInvstHist1 final : public TRulesWindow<InvestHistoryRules, TTransactionWindow> {
    Q_OBJECT
public:
    // `winSizes` is the signed-on user's geometry store (the window is kept there as "InvstHist1").
    static const WindowLook kLook;
    TInvstHist1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent = nullptr);
    ~TInvstHist1() override;

    // Opened for a holding ("holding": the name as key, "account" and "company" as values): its latest row.
    void openFor(const WindowSubject& subject) override;

    QToolButton* findButton = nullptr;
    QToolButton* latestButton = nullptr;
    QToolButton* chartButton = nullptr;
    QToolButton* quoteButton = nullptr;
    QToolButton* allQuotesButton = nullptr;
    QComboBox* reasonFilterList = nullptr;
    TDataGrid* transactionsGrid = nullptr;
    TJobProgress* quoteProgress = nullptr;
    QLineEdit* priceEdit = nullptr;
    QLineEdit* fractionEdit = nullptr;
    QLineEdit* symbolEdit = nullptr;
    QLineEdit* descriptionEdit = nullptr;
    QDateEdit* transactionDateEdit = nullptr;

protected:
    void opened() override;
    void showRow() override;
    bool onClosing() override;

private:
    void showSubject();
    void quotesChanged();

    HoldingKey m_holdingShown;
    TableCursor* m_transactionsShown = nullptr;

public:
    // The find window of this list (made on first use, kept with the window).
    void showFind();
    TInvstFind1* findWindow() const { return m_find; }

private:
    TInvstFind1* m_find = nullptr;
};

}  // namespace tb
