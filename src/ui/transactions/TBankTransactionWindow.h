// What the windows of the families that move money on bank accounts add to every transaction window (the
// expense and income windows now): the payee (payer) list with its free field, the bank account list with
// the balance, the Find and Duplicate buttons with the search dialog.
#pragma once

#include "core/transactions/BankTransactionRules.h"
#include "ui/transactions/TTransactionWindow.h"

#include <memory>

class QComboBox;

namespace tb {

class TTrnFind;
class TrnFind;

class TBankTransactionWindow : public TTransactionWindow {
    Q_OBJECT
public:
    using TTransactionWindow::TTransactionWindow;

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
    QLabel* balanceLabel = nullptr;

    void find();
    void duplicate();
    // The free payee field (true) or the list (false), with the focus in it.
    void setPayeeFree(bool free);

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
    };
    // Builds the window from its rules' description; the subclass's constructor calls it once. The tool
    // row and the side column (toolRow(), sideColumn()) take what a window adds (the income's Detail).
    void build(BankTransactionRules& rules, const Parts& parts, std::unique_ptr<TrnFind> find);
    BankTransactionRules& bankRules() const { return *m_rules; }
    // Puts `widget` in the form cell of `column`'s field, in its place while shown.
    void stackOn(const QString& column, QWidget* widget);

    void fillLists() override;
    void showRow() override;
    bool onClosing() override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Activated: the balances shown are read again, so a save made in another window shows.
    void activated() override;

private:
    BankTransactionRules* m_rules = nullptr;
    TTrnFind* m_find = nullptr;
};

}  // namespace tb
