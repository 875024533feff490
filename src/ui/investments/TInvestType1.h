// Type of Investment: the investment type names shared by every user of the file, offered for each
// holding in the transaction window.
#pragma once

#include "core/investments/InvestTypeRules.h"
#include "ui/shell/TNameListWindow.h"
#include "ui/shell/TRulesWindow.h"

namespace tb {

class TInvestType1 final : public TRulesWindow<InvestTypeRules, TNameListWindow> {
    Q_OBJECT
public:
    static const WindowLook kLook;
    explicit TInvestType1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);


protected:
    // A row the user could not leave keeps showing what he typed.
    void choiceRefused() override { showRow(); }

private:
};

}  // namespace tb
