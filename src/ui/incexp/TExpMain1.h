// Expense Transaction Maintenance: the user's expenses in a grid and one expense in fields, with the lists
// to pick its type, payee, bank account and credit card, and the balance of the account it is drawn on.
#pragma once

#include "core/incexp/ExpMain.h"
#include "ui/shell/TSecondaryWindow.h"

class QAction;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QGroupBox;
class QLabel;
class QLineEdit;
class QMenu;
class QRadioButton;
class QToolBar;
class QToolButton;

namespace tb {

class TExpTrnFind1;
class TGridModel;

class TExpMain1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static inline const QString kBankListHint = QStringLiteral("Bank Account where amount of transaction deposited");

    // `winSizes` is the signed-on user's geometry store (the window is kept there as "ExpMain1").
    TExpMain1(AppState& state, MainWindowHost& host, WinSizes* winSizes, QWidget* parent = nullptr);
    ~TExpMain1() override;

    ExpMain& rules() { return m_rules; }
    TExpTrnFind1* findWindow() const { return m_find; }

    QToolBar* BindNavigator1;
    QToolButton* FindBtn;
    QToolButton* DuplicateBtn;
    QToolButton* DeleteBtn;
    QLabel* TranLabel;
    QComboBox* TypeList;
    QLineEdit* DescEdit;
    QComboBox* PayeeList;
    QLineEdit* PayeeEdit;  // the free payee field, shown in the list's place
    QLineEdit* PayeeBookEdit;
    QComboBox* BankList;
    QLineEdit* BankNameEdit;
    QLabel* BankNameLabel;  // shown in the bank name field's place when the picked bank differs
    QLineEdit* AmountEdit;
    QLineEdit* CheckNoEdit;
    QDateEdit* CheckDateEdit;
    QComboBox* CardList;
    QLineEdit* CardNameEdit;
    QCheckBox* IssueCheckBox;
    QCheckBox* ExcludeBox;
    QGroupBox* SortGroup;
    QRadioButton* SortNumber;
    QRadioButton* SortDate;
    QRadioButton* SortPayee;
    QRadioButton* SortBank;
    QLabel* CreatedLabel;
    QLabel* UpdatedLabel;
    QLabel* BalanceLabel;
    QLabel* StatusLabel;
    TDataGrid* Grid1;
    QMenu* PopupMenu1;
    QAction* mnuCopy;
    QAction* mnuCut;
    QAction* mnuPaste;

    // The user's actions, as the buttons, keys and lists call them.
    bool post();
    void cancel();
    void insert();
    void navigate(ExpMain::Move how);
    void refresh();
    void chooseSort(ExpMain::Sort s);
    void FindBtnClick();
    void DuplicateBtnClick();
    void DeleteBtnClick();
    void copy();
    void cut();
    void paste();

    // Closing or the program ending: a refused save keeps the window; changes not saved are asked about.
    bool settlePendingEdit() override;

protected:
    void onShown() override;
    bool onClosing() override;
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Activated: the balances shown are read again, so a save made in another window shows.
    bool event(QEvent* event) override;

private:
    void buildForm();
    void fillLists();
    void showRow();
    // Puts a typed amount into the row; false (and the refusal shown) when it is not one.
    bool flushFields();
    void report(const Outcome& o);
    void afterSearch(const Outcome& o);
    void textEdited(const QString& column, const QString& text);

    ExpMain m_rules;
    TGridModel* m_model = nullptr;
    TExpTrnFind1* m_find = nullptr;
    QLineEdit* m_lastTextField = nullptr;  // of the description and the free payee field: where Paste goes
    bool m_loading = false;
    bool m_amountEdited = false;
    bool m_firstPaint = false;
};

}  // namespace tb
