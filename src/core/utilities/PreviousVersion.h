// Taking over the database a user kept with version 3.0 to 3.2 of the program, which lie in a per-user folder
// of their own installation beside the current data folder. The file is copied beside his database, proven and
// brought up to this version's tables before it replaces his database; his current database is kept as a copy.
#pragma once

#include "core/shell/Outcome.h"

#include <QString>

namespace tb {

class AppState;
class Asker;
class ProgressRunner;
class SetOptions;

class PreviousVersion final {
public:
    PreviousVersion(AppState& state, Asker& ask, SetOptions& options) : m_state(state), m_ask(ask), m_options(options) {}

    // The user's folder of the newest earlier installation beside the data folder ("Tallybrook3.2/<user>/",
    // then 3.1, then 3.0), with its separator; empty when none is there.
    QString proposedFolder() const;
    // A file picked in the dialog: the field shows its folder, with the separator.
    static QString folderOfChosenFile(const QString& file);

    // OK: `folder` holds the earlier version's "Tallybrook.mdb" of this user; `oldPassword` is the password
    // that file was kept under (blank: the user's own). Refused while other windows are open (`openWindows`
    // counts the Windows menu, this window included), for a folder without the file or of another user, for a
    // file that is not sound; asks the caution first.
    Outcome ok(const QString& folder, const QString& oldPassword, int openWindows, ProgressRunner& runner);

private:
    AppState& m_state;
    Asker& m_ask;
    SetOptions& m_options;
};

}  // namespace tb
