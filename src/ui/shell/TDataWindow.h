// A window that edits one table: record navigator, grid and fields built from a description, driving its
// rules through the one contract every data window shares.
#pragma once

#include "core/shell/DataRules.h"
#include "core/shell/FieldSpec.h"
#include "core/shell/GridColumn.h"
#include "core/shell/Outcome.h"
#include "ui/shell/NavigatorButtons.h"
#include "ui/shell/TSecondaryWindow.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <functional>
#include <vector>

class QCheckBox;
class QComboBox;
class QDateEdit;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QToolBar;
class QToolButton;
class QVBoxLayout;

namespace tb {

// The widgets a described form was built with, each under the column it edits, and the form's layout.
// A window takes its handles from here once; asking for a column the form does not have, or as the
// wrong kind of widget, is a mistake in the window and stops a debug build.
class FormWidgets {
public:
    QGridLayout* layout = nullptr;

    QLineEdit* lineEdit(const QString& column) const;
    QDateEdit* dateEdit(const QString& column) const;
    QCheckBox* checkBox(const QString& column) const;
    QComboBox* comboBox(const QString& column) const;
    QPlainTextEdit* memo(const QString& column) const;
    QWidget* widget(const QString& column) const { return m_byColumn.value(column); }

private:
    friend class TDataWindow;
    template <class W>
    W* get(const QString& column) const;
    QHash<QString, QWidget*> m_byColumn;
};

class TableCursor;
class TGridModel;

// Every user action goes the same way: the fields the user typed into are written to the row, one rule
// runs, the grid and the fields show where the rows stand, and the outcome is shown (its message as a
// warning or on the status line, its focus on the widget of the column it names). A storage error ends
// there as a refusal; it never escapes through the event loop.
class TDataWindow : public TSecondaryWindow {
    Q_OBJECT
public:
    using TSecondaryWindow::TSecondaryWindow;

    using Nav = NavButton;

    // The parts every data window has, each made by its builder below (null until then). Tests, stored
    // layouts and scripts find them by their object names.
    QToolBar* navigator = nullptr;      // "BindNavigator1"
    QToolButton* deleteButton = nullptr; // "DeleteBtn" when made by makeDeleteButton
    QLabel* createdLabel = nullptr;     // "Date Created: " and the current row's stamp
    QLabel* updatedLabel = nullptr;     // "Last Updated: " and the current row's stamp
    TDataGrid* grid = nullptr;          // "Grid1" when made here

    QAction* navigatorAction(Nav button) const { return m_navActions.value(int(button)); }

    // The user's actions, as the navigator, keys and grid call them.
    bool post();
    void cancel();
    void refresh();
    void navigate(Nav how);
    virtual void insert();
    void deleteCurrent();
    void startEditing();

    // The widget that shows a column (a described or bound field), or a child of that object name.
    QWidget* fieldWidget(const QString& columnOrName) const;
    // The described form's widgets by column: what the window and its tests reach a field through.
    const FormWidgets& form() const { return m_form; }
    TGridModel* gridModel() const { return m_model; }

    // Closing or the program ending: a row with changes not saved yet is asked about (save, discard, stay).
    bool settlePendingEdit() override;

protected:
    // The rules this window drives; set once, in the subclass's constructor.
    void setRules(DataRules& rules) { m_rules = &rules; }
    DataRules& rules() const { return *m_rules; }
    TableCursor* cursor() const;

    // Runs one rule as a user action (see the class comment). False when it was refused.
    bool act(const std::function<Outcome()>& rule);
    // The same for a rule that works on the row being edited (a pick from a list, a key in a field): what
    // the user typed into the fields is written to the row first.
    bool actOnRow(const std::function<Outcome()>& rule);
    // The same for a rule that only marks the row being edited (a button of a choice, the start of an
    // edit): what the user typed stays in the fields as it is; only a storage error shows the rows as stored.
    bool actInPlace(const std::function<Outcome()>& rule);
    // Whether an action is running now (a message box it opened may bring other events in meanwhile).
    bool isActing() const { return m_actDepth > 0; }
    // Shows the current row as an action does afterwards, for a change the window did not start (the grid's
    // model telling of a move, another window choosing a book): a storage error is told the same way. The
    // grid is not read again; reload its model first when the rows changed.
    void showRowsAsActed();

    // The navigator: its buttons in the order given, with their usual texts and hints. Without buttons
    // given, those of a window whose rows are typed in and deleted with a delete button of their own: the
    // moves, Insert, Edit, Post, Cancel and Refresh.
    void makeNavigator(std::initializer_list<Nav> buttons = {Nav::First, Nav::Prior, Nav::Next, Nav::Last,
                                                             Nav::Insert, Nav::Edit, Nav::Post, Nav::Cancel,
                                                             Nav::Refresh});

    // Builds the described fields into a form of two equal columns, each caption over its field, and
    // binds them to their columns; the layout and the widgets it made are the window's form() from then on.
    const FormWidgets& buildForm(const FieldTable& fields);
    // A widget that is not bound but stands for a column (a check box that sets a status, say): an
    // outcome naming the column puts the focus there.
    void nameField(const QString& column, QWidget* widget) { m_widgets.insert(column, widget); }

    // `shown` becomes the grid over the rules' cursor, with its column descriptions; choosing a row saves
    // a pending edit first.
    void bindGrid(TDataGrid* shown, const std::vector<GridColumn>& columns);
    // A grid over a cursor the rules keep beside their own (the transactions of the holding in view): it
    // only shows, and is let go of with the rules' cursor when the window closes. The window shows the
    // cursor in it with showSideGrid whenever the rules have read other rows into it.
    TDataGrid* makeSideGrid(const std::vector<GridColumn>& columns, const QString& objectName);
    void showSideGrid(TDataGrid* side, TableCursor* rows);
    // A navigator of its own for a side grid (first, prior, next, last, refresh): it moves the rows the
    // side grid shows, never the window's.
    QToolBar* makeSideNavigator(TDataGrid* side, const QString& objectName);
    // The grid made and bound here; the Delete key in it runs `onDeleteKey` when one is given.
    void makeGrid(const std::vector<GridColumn>& columns, std::function<void()> onDeleteKey = {});
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The delete button ("DeleteBtn"): a tool-row button with the trash icon, the word "Delete" and the
    // hint given; it runs deleteCurrent unless told otherwise.
    void makeDeleteButton(const QString& hint, std::function<void()> onClick = {});
    // A button of a tool bar row: its icon (the theme's, or the style's `fallback` StandardPixmap) and its
    // word beside it, at the platform's tool-bar size, with its hint. Every tool-row button of every data
    // window is made here, so that sibling windows look alike.
    QToolButton* toolButton(const QString& themeIcon, int fallback, const QString& text, const QString& hint,
                            const QString& objectName = {});
    // The stamp labels, showing the current row's `createdColumn` and `updatedColumn` with every row.
    void makeStampLabels(const QString& createdColumn, const QString& updatedColumn);
    // The same, one under the other on rows of their own under the form.
    void addStampRow(QGridLayout* form, const QString& createdColumn, const QString& updatedColumn);
    // The stamp labels on a line of their own, one at each end.
    QHBoxLayout* stampLine() const;
    // The same for a narrow window: one under the other, each with the window's width for its date.
    QVBoxLayout* stampLines() const;
    // The row above the form: the delete button at the left edge and the navigator in the middle of the
    // window, balanced by a space as wide as the button; buttons of the window's own stand right of the
    // navigator, the two kept together in the middle.
    QHBoxLayout* centredToolRow(std::initializer_list<QWidget*> besideNavigator = {}) const;
    // One row of a window's column: a layout or a widget.
    struct WindowRow {
        WindowRow(QLayout* l) : layout(l) {}
        WindowRow(QWidget* w) : widget(w) {}
        QLayout* layout = nullptr;
        QWidget* widget = nullptr;
    };
    // Lays the window out as one column: the rows given, top to bottom, then the grid taking the height
    // left, within the margins every table window has.
    void stackWithGrid(std::initializer_list<WindowRow> rows);

    // Shows the current row in every described field and stamp label, and makes it the grid's current row.
    // A window with more to show overrides this and calls it first.
    virtual void showRow();
    // A row chosen in the grid while the pending edit could not be saved: the grid goes back to the row
    // being edited (a new row is not in the grid yet).
    virtual void choiceRefused();

    // Show: the rules open, the grid follows their cursor, the row is shown. Close: the rules decide
    // whether the window may close, then let everything go.
    void onShown() override;
    bool onClosing() override;
    // After the rules opened, before the row is shown: windows with lists fill them here.
    virtual void opened() {}
    // After every user action, once the grid, the fields and the outcome show where the rows stand: a
    // window with follow-up work on a save (a password change) does it here.
    virtual void acted() {}
    // The grid lets go of the rules' cursor, and follows the one they hold now: for rules that close and
    // open their table again by themselves (for a password change).
    void detachCursor();
    void attachCursor();

    // Hand-placed fields: typing starts editing and marks the column, whose text is written back on the
    // next save. Only columns the user touched are written, so a stored amount or date the user did not
    // change keeps its exact value.
    void bindField(QLineEdit* field, const QString& column);
    void bindField(QDateEdit* field, const QString& column);
    void bindField(QPlainTextEdit* field, const QString& column);
    void bindField(QCheckBox* field, const QString& column);  // written as "1" or "0"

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
    bool act(const std::function<Outcome()>& rule, int flags);
    // The grid could not read its rows: told through act, unless the action that met it told it already.
    void gridReadFailed(const QString& message);
    void fieldEdited(const QString& column);
    void addField(const QString& column, QWidget* widget, std::function<QString()> text);
    Outcome flushFields();

    DataRules* m_rules = nullptr;
    FieldTable m_described;
    FormWidgets m_form;
    TGridModel* m_model = nullptr;
    std::vector<TGridModel*> m_sideModels;
    std::function<void()> m_gridDeleteKey;
    QHash<int, QAction*> m_navActions;
    QHash<QString, QWidget*> m_widgets;  // by column
    // The bound fields in the order they were bound, which is the order they are written in.
    QList<QPair<QString, std::function<QString()>>> m_fieldText;
    QSet<QString> m_edited;
    bool m_showsStamps = false;
    // The storage failure the last action told, until an action succeeds: the grid meeting the same one
    // while it paints does not tell it again.
    QString m_storageFailureTold;
    int m_actDepth = 0;
    QSet<QString> m_toldInAction;  // refusals told since the outermost action began
    QString m_createdColumn, m_updatedColumn;
};

}  // namespace tb
