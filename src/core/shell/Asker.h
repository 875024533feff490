// How the rules ask the user something or tell him something: a modal warning with OK, or Yes and No.
#pragma once

#include <QString>

namespace tb {

class Asker {
public:
    virtual ~Asker() = default;
    // A warning with one "OK" button, text shown exactly as given.
    virtual void ok(const QString& text) = 0;
    // A warning with "Yes" and "No"; true for Yes.
    virtual bool yes(const QString& text) = 0;
};

}  // namespace tb
