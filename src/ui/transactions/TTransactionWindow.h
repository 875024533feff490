// What every transaction window looks and behaves like, whatever its family: the tool row with the delete
// button and the navigator, the form described by the rules beside a side column with the " Sort " radio
// buttons, the stamps, the grid and the status line, a Copy / Cut / Paste menu for its text fields, and a
// refused save that keeps the window open until it is corrected or cancelled.
#pragma once

#include "core/transactions/TransactionRules.h"
#include "ui/shell/TDataWindow.h"

#include <QList>
#include <QSize>
#include <QStringList>
#include <vector>

class QGroupBox;
class QHBoxLayout;
class QMenu;
class QRadioButton;
class QVBoxLayout;

namespace tb {

class TTransactionWindow : public TDataWindow {
    Q_OBJECT
public:
    using TDataWindow::TDataWindow;

    QGroupBox* sortGroup = nullptr;
    std::vector<QRadioButton*> sortButtons;  // by the family's Sort
    QLabel* statusLabel = nullptr;
    QMenu* editMenu = nullptr;  // Copy, Cut, Paste for the fields makeEditMenu names

    // A " Sort " radio button: a refused change puts the button back on the order in force.
    void chooseSort(int order);
    // A find window's search: the rows in order `order`, on the first whose searched column begins with
    // `prefix` (what was typed is saved first); true when there is one.
    bool findIn(int order, const QString& prefix);
    void copy();
    void cut();
    void paste();

    // Closing or the program ending: a refused save keeps the window (its error shows again in the status
    // line); changes not saved are asked about.
    bool settlePendingEdit() override;

protected:
    // What a family's window tells the shared builder.
    struct Frame {
        const FieldTable& fields;
        std::vector<GridColumn> columns;
        QStringList sortCaptions;  // one radio button each, in the order of the family's Sort
        QStringList sortNames;     // their object names (none when empty)
        QString sortGroupName;
        QString sortHint;
        QString deleteName;  // the delete button's object name
        QString createdColumn, updatedColumn;
    };
    // Builds the tool row (the delete button and the navigator), the form, the side column with the sort
    // group, the stamp row, the grid and the status line, laid out one under the other; the subclass's
    // constructor calls it once, then adds its own parts to the rows returned below.
    void buildFrame(TransactionRules& rules, const Frame& frame);
    // The menu of `fields` (the first is where a paste goes before any has had the focus); only those in
    // `cuttable` can be cut.
    void makeEditMenu(const QList<QLineEdit*>& fields, const QList<QLineEdit*>& cuttable);

    TransactionRules& transactionRules() const { return *m_rules; }
    QHBoxLayout* toolRow() const { return m_toolRow; }
    QVBoxLayout* sideColumn() const { return m_side; }
    QHBoxLayout* stampRow() const { return m_stamps; }

    // Fills the lists as the rules read them.
    virtual void fillLists() {}
    // Text was pasted into `field`: a field the form does not write back hands it to the rules here.
    virtual void pasted(QLineEdit* field) { Q_UNUSED(field); }
    // The window was activated: what another window saved meanwhile is read again.
    virtual void activated() {}

    void opened() override { fillLists(); }
    // The row, the status line and the order in force.
    void showRow() override;
    bool hasUnsavedChanges() const override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    TransactionRules* m_rules = nullptr;
    QHBoxLayout* m_toolRow = nullptr;
    QVBoxLayout* m_side = nullptr;
    QHBoxLayout* m_stamps = nullptr;
    QList<QLineEdit*> m_editFields, m_cuttable;
    QLineEdit* m_pasteTarget = nullptr;  // of the edit menu's fields: the last focused
};

}  // namespace tb
