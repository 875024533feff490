// Define Types of Income Sources: the income types shared by every user of the file, with the taxes
// withheld from incomes of each type.
#pragma once

#include "core/incexp/IncType.h"
#include "ui/shell/TNameListWindow.h"

class QCheckBox;

namespace tb {

class TIncType1 final : public TNameListWindow {
    Q_OBJECT
public:
    static const WindowLook& look();
    TIncType1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    IncType& rules() { return m_rules; }

    QCheckBox* federalTaxBox;
    QCheckBox* stateTaxBox;
    QCheckBox* otherTaxBox;

private:
    IncType m_rules;
};

}  // namespace tb
