// Define Types of Income Sources: the income types shared by every user of the file, with the taxes
// withheld from incomes of each type.
#pragma once

#include "core/incexp/IncType.h"
#include "ui/shell/TDataWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace tb {

class TIncType1 final : public TDataWindow {
    Q_OBJECT
public:
    TIncType1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    IncType& rules() { return m_rules; }

    QLineEdit* nameEdit;
    QLineEdit* descriptionEdit;
    QCheckBox* federalTaxBox;
    QCheckBox* stateTaxBox;
    QCheckBox* otherTaxBox;
    QToolButton* deleteButton;
    QToolBar* navigator;
    TDataGrid* grid;
    QLabel* createdLabel;
    QLabel* updatedLabel;

private:
    IncType m_rules;
};

}  // namespace tb
