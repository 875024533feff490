// Define Types of Income Sources: the income types shared by every user of the file, with the taxes
// withheld from incomes of each type.
#pragma once

#include "core/incexp/IncType.h"
#include "ui/shell/TNameListWindow.h"
#include "ui/shell/TRulesWindow.h"

class QCheckBox;

namespace tb {

class TIncType1 final : public TRulesWindow<IncType, TNameListWindow> {
    Q_OBJECT
public:
    static const WindowLook kLook;
    TIncType1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);


    QCheckBox* federalTaxBox;
    QCheckBox* stateTaxBox;
    QCheckBox* otherTaxBox;

private:
};

}  // namespace tb
