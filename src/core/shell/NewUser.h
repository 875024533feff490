// Create New User: checks the ID and password, then makes the user's own protected database.
#pragma once

#include "core/shell/Outcome.h"

namespace tb {

class AppState;
class Asker;
class SetOptions;

class NewUser final {
public:
    NewUser(AppState& state, Asker& ask, SetOptions& options) : m_state(state), m_ask(ask), m_options(options) {}

    // Field names used for the focus: "UserId", "Password", "ConfPassword".
    void onShow();  // the window counts as cancelled until a user is made
    void cancel();
    // The checks in order; the first that fails gives its message and field.
    Outcome validate(const QString& id, const QString& password, const QString& confirmation) const;
    // Validates and creates. When it succeeds the new user's ID and password are in the state.
    Outcome ok(const QString& id, const QString& password, const QString& confirmation);

    // The explanatory text of the window for the profile in force.
    QString explanation() const;

    QString CURRENTPATH;

private:
    Outcome CreateNewUser(const QString& id, const QString& password);

    AppState& m_state;
    Asker& m_ask;
    SetOptions& m_options;
};

inline const QString kNewUserNotice = QStringLiteral(
    "    Your Personal Finance Database will now be created and protected with the Password you entered. "
    "Keep the Password safe: without it the database cannot be opened. Click OK to continue.");

}  // namespace tb
