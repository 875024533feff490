// What the expense and the income window look and behave like alike: the tool bar, the form described by
// the rules, the payee (payer) list with its free field, the bank account list with the balance, the sort
// group, the search, the grid and the status line.
#pragma once

#include "core/incexp/TransactionRules.h"
#include "ui/shell/TDataWindow.h"

#include <array>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QMenu;
class QRadioButton;
class QVBoxLayout;

namespace tb {

class TTrnFind;
class TrnFind;

class TTransactionWindow : public TDataWindow {
    Q_OBJECT
public:
    using TDataWindow::TDataWindow;

    TTrnFind* findDialog() const { return m_find; }

    QToolButton* findButton = nullptr;
    QToolButton* duplicateButton = nullptr;
    QLineEdit* numberEdit = nullptr;
    QComboBox* typeList = nullptr;
    QLineEdit* descriptionEdit = nullptr;
    QComboBox* payeeList = nullptr;
    QLineEdit* payeeEdit = nullptr;  // the free payee (payer) field, shown in the list's place
    QLineEdit* payeeBookEdit = nullptr;
    QComboBox* bankList = nullptr;
    QLineEdit* bankNameEdit = nullptr;
    QGroupBox* sortGroup = nullptr;
    std::array<QRadioButton*, 4> sortButtons{};  // by TransactionRules::Sort
    QLabel* balanceLabel = nullptr;
    QLabel* statusLabel = nullptr;
    QMenu* editMenu = nullptr;  // Copy, Cut, Paste for the description and the free payee field

    void chooseSort(TransactionRules::Sort s);
    void find();
    void duplicate();
    // The free payee field (true) or the list (false), with the focus in it.
    void setPayeeFree(bool free);
    void copy();
    void cut();
    void paste();

    // Closing or the program ending: a refused save keeps the window (its error shows again in the status
    // line); changes not saved are asked about.
    bool settlePendingEdit() override;

protected:
    // What the two windows tell apart.
    struct Parts {
        const FieldTable& fields;
        std::vector<GridColumn> columns;
        QString payeeWord;  // "Payee" or "Payer", as the sort button says it
        QString sortHint;
        QString findHint;
        QString duplicateHint;
        QString stampUpdated;  // the update stamp column: "LastUpdate" or "LastUpdated"
        QString findTitle;
        bool findClickChoosesAll = false;  // see TTrnFind
        QSize size;
    };
    // Builds the window from its rules' description; the subclass's constructor calls it once. The tool
    // bar's row and the side column are returned so that a window may add its own (the income's Detail).
    void build(TransactionRules& rules, const Parts& parts, std::unique_ptr<TrnFind> find);
    TransactionRules& transactionRules() const { return *m_rules; }
    QHBoxLayout* toolRow() const { return m_toolRow; }
    QVBoxLayout* sideColumn() const { return m_side; }
    QGridLayout* form() const { return m_form; }
    // Puts `widget` in the form cell of `column`'s field, in its place while shown.
    void stackOn(const QString& column, QWidget* widget);

    // Fills the lists as the rules read them.
    virtual void fillLists();
    void opened() override;
    void showRow() override;
    bool onClosing() override;
    bool hasUnsavedChanges() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Activated: the balances shown are read again, so a save made in another window shows.
    bool event(QEvent* event) override;

private:
    TransactionRules* m_rules = nullptr;
    TTrnFind* m_find = nullptr;
    QHBoxLayout* m_toolRow = nullptr;
    QVBoxLayout* m_side = nullptr;
    QGridLayout* m_form = nullptr;
    QLineEdit* m_pasteTarget = nullptr;  // of the description and the free payee field: the last focused
};

}  // namespace tb
