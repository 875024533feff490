// Credit Card Maintenance: the user's credit cards in a grid and one card in fields, added from the
// issuing bank's company contact.
#pragma once

#include "core/banking/CredCard.h"
#include "ui/shell/TRulesWindow.h"

namespace tb {

class TCredCard1 final : public TRulesWindow<CredCard> {
    Q_OBJECT
public:
    static const WindowLook kLook;
    explicit TCredCard1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

protected:
    void onShown() override;
};

}  // namespace tb
