// Income Transaction Maintenance: the user's incomes in a grid and one income in fields, with its
// withholdings, the account it was deposited to and its distribution over investments.
#pragma once

#include "core/incexp/IncMain.h"
#include "ui/shell/TSecondaryWindow.h"

#include <QSet>

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QDateTimeEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QRadioButton;
class QStackedWidget;
class QToolBar;
class QToolButton;

namespace tb {

class TGridModel;
class TIncDist1;
class TIncTrnFind1;

class TIncMain1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    // `winSizes` keeps the window's geometry under "IncMain1" and the distribution window's under
    // "IncDist1"; it may be null. The main window shows it with show() (or showAgain()).
    TIncMain1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent = nullptr);
    ~TIncMain1() override;

    IncMain& rules() { return m_rules; }
    TIncDist1* distributionWindow() const { return m_dist; }
    TIncTrnFind1* findDialog() const { return m_find; }

    QToolBar* BindNavigator1;
    QToolButton* FindBtn;
    QToolButton* DetailBtn;
    QToolButton* DuplicateBtn;
    QToolButton* DeleteBtn;
    QLineEdit* TranEdit;       // INTRAN
    QComboBox* TypeCombo;      // INTYPE
    QLineEdit* DescEdit;       // INDESC
    QLineEdit* GrossEdit;      // INAMOUNT
    QLineEdit* NetEdit;        // INNETAMT (worked out on save)
    QLineEdit* FedEdit;        // INFEDWITH
    QLineEdit* StateEdit;      // INSTEWITH
    QLineEdit* OtherEdit;      // INOTHRWITH
    QStackedWidget* PayerStack;
    QComboBox* PayerCombo;     // INPAYER from the list
    QLineEdit* PayerEdit;      // INPAYER typed freely
    QLineEdit* PayerBookEdit;  // INPAYRBOOK
    QComboBox* BankCombo;      // INBKACCNT
    QLineEdit* BankNameEdit;   // INBANK
    QLineEdit* CheckNoEdit;    // INCHKNO
    QDateTimeEdit* CheckDateEdit;  // INCHKDATE
    QDateEdit* DepositDateEdit;    // INDPDATE
    QCheckBox* TaxableCheck;   // INTAXABLE
    QCheckBox* ExcludeCheck;   // INEXCLTOTL
    QListWidget* DistList;
    QGroupBox* SortGroup;
    QRadioButton* RDTRAN;
    QRadioButton* RDDATE;
    QRadioButton* RDPAYER;
    QRadioButton* RDBANK;
    QLabel* CreatedLabel;
    QLabel* UpdatedLabel;
    QLabel* BalanceLabel;
    QLabel* StatusLine;
    TDataGrid* Grid1;
    QMenu* PopupMenu1;

    // The user's actions, as the buttons, keys and the search call them.
    bool post();
    void cancel();
    void insert();
    void navigate(IncMain::Move how);
    void DeleteBtnClick();
    void DuplicateBtnClick();
    void DetailBtnClick();
    void FindBtnClick();
    void chooseSort(IncMain::SortOrder s);
    void setFreePayerMode(bool on);
    // Hands whatever was typed to the rules; false (and the reason shown) when something is refused.
    bool commitTyping();
    // Shows the rules' row, lists and marks again (after a move the rules made).
    void refreshView();

    // Closing or the program ending: a refused save keeps the window; changes not saved are asked about.
    bool settlePendingEdit() override;

protected:
    void onShown() override;
    bool onClosing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Activated: the balances shown are read again, so a save made in another window shows.
    bool event(QEvent* event) override;

private:
    void buildForm();
    void loadCombos();
    void showRow();
    void report(const Outcome& o);
    void focusField(const QString& column);
    void copyOrCut(bool cut);
    void paste();

    IncMain m_rules;
    WinSizes* m_winSizes;
    TGridModel* m_model = nullptr;
    TIncDist1* m_dist = nullptr;
    TIncTrnFind1* m_find = nullptr;
    bool m_loading = false;
    QSet<QString> m_edited;        // columns typed since the row was shown
    QLineEdit* m_lastPasteTarget = nullptr;
};

}  // namespace tb
