// Type of Investment: the investment type names shared by every user of the file, offered for each
// holding in the transaction window.
#pragma once

#include "core/investments/InvestTypeRules.h"
#include "ui/shell/TDataWindow.h"

class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace tb {

class TInvestType1 final : public TDataWindow {
    Q_OBJECT
public:
    explicit TInvestType1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    InvestTypeRules& rules() { return m_rules; }

    QLineEdit* nameEdit;
    QLineEdit* descriptionEdit;
    QLabel* createdLabel;
    QLabel* updatedLabel;
    QToolButton* deleteButton;
    QToolBar* navigator;
    TDataGrid* grid;

    // The Delete key in the grid.
    void gridDeleteKey();

protected:
    // A row the user could not leave keeps showing what he typed.
    void choiceRefused() override { showRow(); }

private:
    InvestTypeRules m_rules;
};

}  // namespace tb
