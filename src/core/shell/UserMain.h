// User Maintenance: shows the signed-on user's row and changes his password on request.
#pragma once

#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <memory>
#include <optional>

namespace tb {

class AppState;
class Asker;
class Launcher;

class UserMain final {
public:
    UserMain(AppState& state, Asker& ask, Launcher& launcher) : m_state(state), m_ask(ask), m_launcher(launcher) {}

    // Connects and shows the user's row, creating it when missing. False leaves the window empty.
    bool OpenUserTable();
    void close();
    TableCursor* users() { return m_users.get(); }

    // The unbound password field: what the user typed as his new password.
    QString passwordField;

    // The question asked before a row with a new password is saved.
    static QString changeQuestion(const QString& newPassword);

private:
    bool beforePost(TableCursor& c);

    AppState& m_state;
    Asker& m_ask;
    Launcher& m_launcher;
    std::optional<Database> m_db;
    std::unique_ptr<TableCursor> m_users;
};

}  // namespace tb
