// Define Types of Expense Sources: the expense types shared by every user of the file, each with a
// maximum amount and a mark that leaves its expenses out of totals.
#pragma once

#include "core/incexp/ExpType.h"
#include "ui/shell/TDataWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace tb {

class TExpType1 final : public TDataWindow {
    Q_OBJECT
public:
    explicit TExpType1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    ExpType& rules() { return m_rules; }

    QLineEdit* nameEdit;
    QLineEdit* descriptionEdit;
    QLineEdit* maximumEdit;
    QCheckBox* excludeBox;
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
    ExpType m_rules;
};

}  // namespace tb
