// The sign-on routine: asks for ID and password until the user's database opens, or leads to a new user.
#pragma once

#include <QString>

namespace tb {

class AppState;
class Asker;
class Database;

// What the routine needs from the windows around it.
class SignOnWindows {
public:
    virtual ~SignOnWindows() = default;
    // Shows the sign-on dialog modally; OK or Cancel have updated the state when it returns.
    virtual void showSignOnDialog() = 0;
    // Shows Create New User modally.
    virtual void showNewUserModal() = 0;
    virtual void focusUserIdField() = 0;
    virtual void EnableMenus() = 0;
    virtual void DisableMenus() = 0;
};

class SignOn final {
public:
    SignOn(AppState& state, Asker& ask) : m_state(state), m_ask(ask) {}

    // True when a user has signed on and his Users row exists.
    bool SignOnUser(SignOnWindows& windows);

    enum class Attempt { Connected, AskAgain };
    // One try with the ID and password the dialog left in the state.
    Attempt tryConnect(SignOnWindows& windows);
    // The signed-on user's Users row exists.
    bool hasUsersRow();

private:
    // Shared-file profile: the user's row exists and the password typed matches its stored hash (or, in a
    // row written before hashing, the password itself, which is then replaced by its hash).
    bool passwordMatchesRow(Database& db);

    AppState& m_state;
    Asker& m_ask;
};

}  // namespace tb
