// What every data window asks of its rules: open and close its table, edit, save, delete and move through
// its rows. The window drives this one contract; each window's rules say only what is particular to it.
#pragma once

#include "core/shell/Outcome.h"

#include <QString>

namespace tb {

class TableCursor;

class DataRules {
public:
    enum class Move { First, Prior, Next, Last };

    virtual ~DataRules() = default;

    // The window is shown: connect, open the table and load the lists. A connection that fails follows the
    // sign-on status rule and leaves the window without rows; that is not a refusal.
    virtual Outcome open() = 0;
    // The window is closed: every cursor and the connection are let go.
    virtual void close() = 0;
    // The table the window's grid and fields show; null while closed.
    virtual TableCursor* cursor() = 0;

    // A field typed by the user (column name, text as typed). Starts editing the current row when needed.
    virtual Outcome setField(const QString& column, const QString& text) = 0;
    // The user starts changing the current row (types into a field, or the navigator's Edit): the row is
    // read afresh as stored and held for editing. A row another copy of the program deleted meanwhile
    // cannot be edited; the storage error says so, and the window shows the rows as they are stored.
    virtual Outcome beginEdit();
    // The navigator's insert. Rules whose rows come from elsewhere (a company contact) refuse quietly.
    virtual Outcome newRow() { return Outcome::done(); }
    // Writes the row being edited with everything it moves, in one transaction; nothing while browsing.
    virtual Outcome save() = 0;
    // Drops the pending edit.
    virtual Outcome cancel();
    virtual Outcome deleteCurrent() = 0;

    // Moves: a pending edit is saved first (a refused save keeps the row and says why).
    virtual Outcome navigate(Move how);
    virtual Outcome moveTo(int position);
    // Reads the rows again as they are stored.
    virtual Outcome refresh();
    // Whether the window may close now; refused while the rules keep the window open (an error pending).
    virtual Outcome canClose() { return Outcome::done(); }

    // Whether the current row holds a change not yet saved.
    virtual bool hasPendingEdit();
    // The current row changed (a move, a save, a refresh): window state derived from the row follows.
    virtual void rowChanged() {}

protected:
    // Saves a pending edit before a move; done when there is none.
    Outcome savePending();
    // A check box's text as setField receives it: "1" (or "true") when ticked.
    static bool ticked(const QString& text) {
        return text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    }
};

}  // namespace tb
