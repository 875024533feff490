// Payer / Payee Maintenance: the names incomes come from and expenses go to, each added from a company
// contact and marked payer, payee or both, with how often money moves.
#pragma once

#include "core/contacts/PayRee.h"
#include "ui/shell/TRulesWindow.h"

class QGroupBox;
class QRadioButton;

namespace tb {

class TPayree1 final : public TRulesWindow<PayRee> {
    Q_OBJECT
public:
    static const WindowLook kLook;
    explicit TPayree1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    QGroupBox* typeGroup;
    QRadioButton* payerButton;
    QRadioButton* payeeButton;
    QRadioButton* bothButton;

protected:
    // The option buttons follow the row, then the fields.
    void showRow() override;
};

}  // namespace tb
