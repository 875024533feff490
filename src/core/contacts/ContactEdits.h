// Saving, cancelling and deleting a contact, the same in both contact maintenance windows.
#pragma once

#include "core/shell/Outcome.h"

#include <QString>

namespace tb {

class Asker;
class TableCursor;

class ContactEdits final {
public:
    // The question asked before a contact is deleted.
    static inline const QString kDeleteQuestion = QStringLiteral("Delete record?");

    // Starts editing the current contact, or a new one when the list is empty.
    static void beginEdit(TableCursor& c);
    // Posts the contact being edited (its before-post stamps run). Refused, with the row still in editing,
    // when the file will not take it; the message says why.
    static Outcome save(TableCursor& c);
    // Deletes the current contact after the user said Yes; a contact not yet saved is only dropped.
    // A No, or a delete the file refuses, changes nothing.
    static Outcome remove(TableCursor& c, Asker& ask);

    static QString saveFailure(const QString& reason);
    static QString deleteFailure(const QString& reason);
};

}  // namespace tb
