// A window that edits one table: record navigator, grid and bound fields, with the save, cancel and
// navigation every such window shares.
#pragma once

#include "core/shell/Outcome.h"
#include "ui/shell/NavigatorButtons.h"
#include "ui/shell/TSecondaryWindow.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <functional>

class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;

namespace tb {

class TableCursor;
class TGridModel;

class TDataWindow : public TSecondaryWindow {
    Q_OBJECT
public:
    using TSecondaryWindow::TSecondaryWindow;

    using Nav = NavButton;

    // The navigator's buttons in the order given, with their usual texts and hints.
    QToolBar* makeNavigator(std::initializer_list<Nav> buttons);
    QAction* navigatorAction(Nav button) const { return m_navActions.value(int(button)); }

    // The user's actions, as the navigator, keys and grid call them.
    bool post();
    void cancel();
    // A window whose rules drop a pending edit on refresh, rather than save it, replaces this.
    virtual void refresh();
    void navigate(Nav how);
    void startEditing();

    // Closing or the program ending: a row with changes not saved yet is asked about (save, discard, stay).
    bool settlePendingEdit() override;

protected:
    // What each window supplies.
    virtual TableCursor* cursor() const = 0;
    virtual void showRow() = 0;                                              // fields from the row
    virtual Outcome writeField(const QString& column, const QString& text) = 0;  // a typed field into the row
    virtual Outcome saveRow() = 0;                                           // the window's save rules
    virtual void cancelRow() = 0;
    virtual void rowMoved() {}                                               // the current row changed
    virtual void insertRow() {}                                              // the navigator's insert
    virtual void deleteRow() {}                                              // the navigator's delete
    // A row chosen in the grid while the pending edit could not be saved: the grid goes back to the row
    // being edited.
    virtual void choiceRefused();

    // Binds a field to a column: typing in it starts editing and marks the column, whose text is
    // written back on the next save. Only columns the user touched are written, so a stored amount or
    // date the user did not change keeps its exact value.
    void bindField(QLineEdit* field, const QString& column);
    void bindField(QDateEdit* field, const QString& column);
    void bindField(QPlainTextEdit* field, const QString& column);
    void bindField(QCheckBox* field, const QString& column);  // written as "1" or "0"
    // The grid over the cursor: choosing a row saves a pending edit first.
    void bindGrid(TDataGrid* grid, TGridModel* model);
    TGridModel* gridModel() const { return m_model; }
    // "Date Created: " and "Last Updated: " with the current row's stamps; empty without a row.
    void showStamps(QLabel* created, QLabel* updated, const QString& createdColumn, const QString& updatedColumn);

    // Shows an outcome: its message as a warning (status-line messages go to `statusLine`), its field focused.
    void report(const Outcome& o);
    std::function<void(const QString&)> statusLine;

    // While true, changes made by the window itself to its fields are not edits.
    bool m_loading = false;
    // A new row takes every bound field on save, typed into or not: its rules see the whole row.
    bool m_newRowTakesAllFields = false;
    // Forget the touched columns (the row was shown anew).
    void clearEdits() { m_edited.clear(); }
    // Whether the user has typed into a field since the row was shown.
    bool hasEdits() const { return !m_edited.isEmpty(); }
    // Whether the row being edited holds changes not saved yet: a field typed into, or (for a stored row)
    // a column the window changed for the user, a pick from a list say.
    virtual bool hasUnsavedChanges() const;

private:
    void fieldEdited(const QString& column);

    TGridModel* m_model = nullptr;
    TDataGrid* m_grid = nullptr;
    QHash<int, QAction*> m_navActions;
    // The bound fields in the order they were bound, which is the order they are written in.
    QList<QPair<QString, std::function<QString()>>> m_fieldText;
    QSet<QString> m_edited;
};

}  // namespace tb
