// Define Types of Expense Sources: the expense types shared by every user of the file, each with a
// maximum amount and a mark that leaves its expenses out of totals.
#pragma once

#include "core/incexp/ExpType.h"
#include "ui/shell/TNameListWindow.h"
#include "ui/shell/TRulesWindow.h"

class QCheckBox;

namespace tb {

class TExpType1 final : public TRulesWindow<ExpType, TNameListWindow> {
    Q_OBJECT
public:
    static const WindowLook kLook;
    explicit TExpType1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);


    QLineEdit* maximumEdit;
    QCheckBox* excludeBox;

protected:
    // A row the user could not leave keeps showing what he typed.
    void choiceRefused() override { showRow(); }

private:
};

}  // namespace tb
