// Define Types of Income Sources: the income types in a grid and one type in fields, with the
// withholdings an income of that type must state.
#pragma once

#include "core/incexp/IncType.h"
#include "ui/shell/TSecondaryWindow.h"

#include <QSet>

class QCheckBox;
class QLabel;
class QLineEdit;
class QToolBar;
class QToolButton;

namespace tb {

class TGridModel;

class TIncType1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    TIncType1(AppState& state, MainWindowHost& host, QWidget* parent = nullptr);

    IncType& rules() { return m_rules; }

    QLineEdit* Edit1;        // ITTYPE
    QLineEdit* Edit2;        // ITDESC
    QCheckBox* CHKFEDTAX;    // ITFEDTAX
    QCheckBox* CHKSTETAX;    // ITSTETAX
    QCheckBox* CHKOTHTAX;    // ITOTHTAX
    QToolButton* DeleteBtn;
    QToolBar* BindNavigator1;
    TDataGrid* Grid1;
    QLabel* Label20;         // "Date Created:"
    QLabel* Label21;         // "Last Updated:"

    void insert();
    bool post();
    void cancel();
    void refresh();
    void navigate(IncType::Move how);
    // The Delete button, the Delete key in the grid and the navigator's delete.
    void DeleteBtnClick();
    bool commitTyping();
    // Closing or the program ending: changes not saved yet are asked about (save, discard, stay).
    bool settlePendingEdit() override;

protected:
    void onShown() override;
    bool onClosing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void refreshView();
    void showRow();
    void report(const Outcome& o);

    IncType m_rules;
    TGridModel* m_model = nullptr;
    bool m_loading = false;
    QSet<QString> m_edited;
};

}  // namespace tb
