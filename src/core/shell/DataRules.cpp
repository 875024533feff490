/*
 * Gives the default bodies of DataRules' virtual methods, all working through the window's
 * TableCursor and treating a null cursor as nothing to do. Each move first calls savePending,
 * returns its outcome unchanged if it is refused, then moves and calls rowChanged.
 */
#include "core/shell/DataRules.h"

#include "storage/TableCursor.h"

namespace tb {

Outcome DataRules::cancel() {
    if (TableCursor* c = cursor(); c && c->isEditing()) c->cancel();
    rowChanged();
    return Outcome::done();
}

Outcome DataRules::beginEdit() {
    // An edit starts only on an open, non-empty cursor that is not already editing.
    if (TableCursor* c = cursor(); c && c->isOpen() && !c->isEditing() && !c->isEmpty()) c->edit();
    return Outcome::done();
}

bool DataRules::hasPendingEdit() {
    const TableCursor* c = cursor();
    return c && c->isEditing();
}

Outcome DataRules::savePending() {
    const TableCursor* c = cursor();
    if (!c || !c->isEditing()) return Outcome::done();
    // An edit begun but changing nothing is simply left.
    if (!hasPendingEdit()) return cancel();
    return save();
}

Outcome DataRules::navigate(Move how) {
    TableCursor* c = cursor();
    if (!c) return Outcome::done();
    if (Outcome o = savePending(); !o.ok) return o;
    switch (how) {
    case Move::First: c->first(); break;
    case Move::Prior: c->prior(); break;
    case Move::Next: c->next(); break;
    case Move::Last: c->last(); break;
    }
    rowChanged();
    return Outcome::done();
}

Outcome DataRules::moveTo(int position) {
    TableCursor* c = cursor();
    if (!c) return Outcome::done();
    // The row is the one chosen, wherever saving a new row before it moves it to.
    const qint64 chosen = position >= 0 && position < c->count() ? c->rowIdAt(position) : 0;
    if (Outcome o = savePending(); !o.ok) return o;
    // With no row ID, or one no longer found, the cursor falls back to the plain position.
    if (!chosen || !c->moveToRowId(chosen)) c->moveTo(position);
    rowChanged();
    return Outcome::done();
}

Outcome DataRules::refresh() {
    TableCursor* c = cursor();
    if (!c) return Outcome::done();
    if (Outcome o = savePending(); !o.ok) return o;
    c->refresh();
    rowChanged();
    return Outcome::done();
}

}  // namespace tb
