// Define Types of Expense Sources: the expense types in a grid and one type in fields, with its maximum and
// whether its expenses count in totals.
#pragma once

#include "core/incexp/ExpType.h"
#include "ui/shell/TDataWindow.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace tb {

class TGridModel;

class TExpType1 final : public TDataWindow {
    Q_OBJECT
public:
    explicit TExpType1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    ExpType& rules() { return m_rules; }

    QLineEdit* Edit1;  // name
    QLineEdit* Edit2;  // description
    QLineEdit* Edit3;  // maximum amount
    QCheckBox* CheckBox1;
    QLabel* Label20;
    QLabel* Label21;
    QToolButton* DeleteBtn;
    QToolBar* BindNavigator1;
    TDataGrid* Grid1;

    // The user's actions, as the buttons and keys call them.
    void insert();
    // Refresh drops an edit not yet posted rather than saving it.
    void refresh() override;
    void DeleteBtnClick();
    void gridDeleteKey();

protected:
    void onShown() override;
    bool onClosing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

    TableCursor* cursor() const override { return const_cast<ExpType&>(m_rules).types(); }
    void showRow() override;
    Outcome writeField(const QString& column, const QString& text) override { return m_rules.setField(column, text); }
    Outcome saveRow() override { return m_rules.save(); }
    void cancelRow() override { m_rules.cancel(); }
    void insertRow() override { insert(); }
    void deleteRow() override { gridDeleteKey(); }
    void choiceRefused() override { showRow(); }

private:
    ExpType m_rules;
};

}  // namespace tb
