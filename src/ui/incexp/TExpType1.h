// Define Types of Expense Sources: the expense types in a grid and one type in fields, with its maximum and
// whether its expenses count in totals.
#pragma once

#include "core/incexp/ExpType.h"
#include "ui/shell/TSecondaryWindow.h"

#include <QSet>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace tb {

class TGridModel;

class TExpType1 final : public TSecondaryWindow {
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
    bool post();
    void cancel();
    void refresh();
    void navigate(int how);  // 0 first, 1 prior, 2 next, 3 last
    void DeleteBtnClick();
    void gridDeleteKey();

protected:
    void onShown() override;
    bool onClosing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showRow();
    void fieldEdited(const QString& column);
    void report(const Outcome& o);

    ExpType m_rules;
    TGridModel* m_model = nullptr;
    bool m_loading = false;
    // Fields the user changed since the row was shown: only these are written back.
    QSet<QString> m_edited;
};

}  // namespace tb
