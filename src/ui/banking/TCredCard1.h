// Credit Card Maintenance: the user's credit cards in a grid and one card in fields, added from the
// issuing bank's company contact.
#pragma once

#include "core/banking/CredCard.h"
#include "ui/shell/TDataWindow.h"

class QDateEdit;
class QLineEdit;

namespace tb {

class TCredCard1 final : public TDataWindow {
    Q_OBJECT
public:
    static const WindowLook& look();
    explicit TCredCard1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    CredCard& rules() { return m_rules; }

    QLineEdit* bookEdit;  // from the company contact
    QLineEdit* bankEdit;  // from the company contact
    QLineEdit* cardNameEdit;
    QLineEdit* cardNumberEdit;
    QLineEdit* descriptionEdit;
    QLineEdit* limitEdit;
    QDateEdit* expiryEdit;
    QLineEdit* balanceEdit;

protected:
    void onShown() override;

private:
    CredCard m_rules;
};

}  // namespace tb
