/*
 * Turns the cursor's post and remove into outcomes with messages for the user, catching storage
 * errors so that a failed save or delete reaches the window as a refusal.
 */
#include "core/contacts/ContactEdits.h"

#include "core/shell/Asker.h"
#include "core/shell/StorageRefusal.h"
#include "storage/DbError.h"
#include "storage/TableCursor.h"

namespace tb {

QString ContactEdits::saveFailure(const QString& reason) {
    return QStringLiteral("The contact could not be saved: ") + reason;
}

QString ContactEdits::deleteFailure(const QString& reason) {
    return QStringLiteral("The contact could not be deleted: ") + reason;
}

void ContactEdits::beginEdit(TableCursor& c) {
    // Does nothing on a closed cursor or on one already editing, so an edit in progress is kept.
    if (!c.isOpen() || c.isEditing()) return;
    if (c.isEmpty())
        c.append();
    else
        c.edit();
}

Outcome ContactEdits::save(TableCursor& c) {
    if (!c.isEditing()) return Outcome::done();
    try {
        // A post that returns false without throwing is reported as refused, and the row stays in
        // editing.
        if (!c.post()) return Outcome::refused(saveFailure(QStringLiteral("it was refused.")));
    } catch (const DbError& e) {
        return Outcome::refused(saveFailure(storageFailureText(e)));
    }
    return Outcome::done();
}

Outcome ContactEdits::remove(TableCursor& c, Asker& ask) {
    if (!c.isOpen()) return Outcome::done();
    // An unposted new row has nothing stored, so it is dropped without asking.
    if (c.state() == TableCursor::State::Insert) {
        c.cancel();
        return Outcome::done();
    }
    if (c.isEmpty() || c.position() < 0) return Outcome::done();
    if (!ask.yes(kDeleteQuestion)) return Outcome::done();
    try {
        c.remove();
    } catch (const DbError& e) {
        return Outcome::refused(deleteFailure(storageFailureText(e)));
    }
    return Outcome::done();
}

}  // namespace tb

