/*
 * Maps the maintenance window's commands onto the cursor from cursor(). A null cursor gives a
 * finished outcome with no change, and the save and edit rules are left to ContactEdits.
 */
#include "core/contacts/ContactMaintenance.h"

#include "core/contacts/ContactEdits.h"
#include "storage/TableCursor.h"

namespace tb {

Outcome ContactMaintenance::newRow() {
    if (TableCursor* c = cursor(); c && c->isOpen()) c->append();
    return Outcome::done();
}

Outcome ContactMaintenance::beginEdit() {
    if (TableCursor* c = cursor()) ContactEdits::beginEdit(*c);
    return Outcome::done();
}

Outcome ContactMaintenance::setField(const QString& column, const QString& text) {
    // Typing is ignored unless a row is being edited, so beginEdit or newRow must come first.
    if (TableCursor* c = cursor(); c && c->isEditing()) c->setValue(column, text);
    return Outcome::done();
}

Outcome ContactMaintenance::save() {
    TableCursor* c = cursor();
    return c ? ContactEdits::save(*c) : Outcome::done();
}

Outcome ContactMaintenance::cancel() {
    if (TableCursor* c = cursor()) c->cancel();
    return Outcome::done();
}

Outcome ContactMaintenance::refresh() {
    if (TableCursor* c = cursor(); c && c->isOpen()) c->refresh();
    return Outcome::done();
}

}  // namespace tb
