// Sign-on dialog rules: what it shows when it comes up, and what OK and Cancel do.
#pragma once

#include "core/shell/Outcome.h"

namespace tb {

class AppState;

class DBLogin final {
public:
    explicit DBLogin(AppState& state) : m_state(state) {}

    struct Activation {
        QString password;    // put into the password field
        bool focusPassword;  // else the user-ID field gets the focus
    };
    // On activation: the password field is refilled and CANCEL_FLG cleared.
    Activation activate(const QString& userIdText);
    // OK (also the Enter key in either field). Refused with "User Name cannot be Blank" and the focus on
    // "UserID" for a blank ID; otherwise USER_ID and PASSWORD take the fields as typed.
    Outcome ok(const QString& userIdText, const QString& passwordText);
    void cancel();

private:
    AppState& m_state;
};

}  // namespace tb
