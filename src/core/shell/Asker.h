// How the rules ask the user something or tell him something: a modal warning with OK, or Yes and No.
#pragma once

#include <QString>

namespace tb {

// Asked by every window that holds changes not saved yet, when it closes or the program ends.
inline const QString kPendingEditQuestion =
    QStringLiteral("The Changes made in this Window have not been Saved. Do You want to Save them ?");

class Asker {
public:
    // The answers to a question about changes not saved yet.
    enum class PendingEdit { Save, Discard, Stay };

    virtual ~Asker() = default;
    // A warning with one "OK" button, text shown exactly as given.
    virtual void ok(const QString& text) = 0;
    // A warning with "Yes" and "No"; true for Yes.
    virtual bool yes(const QString& text) = 0;
    // A question with "Save", "Discard" and "Stay". An asker that offers only Yes and No saves on Yes
    // and discards on No.
    virtual PendingEdit saveDiscardOrStay(const QString& text) {
        return yes(text) ? PendingEdit::Save : PendingEdit::Discard;
    }
};

}  // namespace tb
