// Expense Transaction Maintenance: the user's expenses in a grid and one expense in fields, with the lists
// to pick its type, payee, bank account and credit card, and the balance of the account it is drawn on.
#pragma once

#include "core/incexp/ExpMain.h"
#include "ui/transactions/TBankTransactionWindow.h"
#include "ui/shell/TRulesWindow.h"

namespace tb {

class TExpMain1 final : public TRulesWindow<ExpMain, TBankTransactionWindow> {
    Q_OBJECT
public:
    static inline const QString kBankListHint = QStringLiteral("Bank Account where amount of transaction deposited");

    // `winSizes` is the signed-on user's geometry store (the window is kept there as "ExpMain1").
    static const WindowLook kLook;
    TExpMain1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent = nullptr);


    QLineEdit* amountEdit;
    QLineEdit* checkNumberEdit;
    QDateEdit* checkDateEdit;
    QComboBox* cardList;
    QLineEdit* cardNameEdit;
    QLabel* bankNameLabel;  // shown in the bank name field's place when the picked bank differs
    QCheckBox* issueCheckBox;
    QCheckBox* excludeBox;

protected:
    void fillLists() override;
    void showRow() override;
    void onShown() override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool m_firstPaint = false;
};

}  // namespace tb
