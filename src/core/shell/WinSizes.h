// Remembers where the user left the main window and the large data windows, per user.
#pragma once

#include "storage/Database.h"

#include <QString>
#include <optional>

namespace tb {

class AppState;

struct WindowGeometry {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

// The store is a small file in the user's folder, keyed by window name ("Main1", "BankRecn1", "IncDist1",
// "IncMain1", "ExpMain1", "InvstTrn1", "InvstHist1"). It stays open for the whole sign-on.
class WinSizes final {
public:
    explicit WinSizes(AppState& state) : m_state(state) {}

    // Opens the store of the signed-on user, creating an empty one when missing. Always true, as the
    // windows then simply keep their designed places when the folder cannot be written.
    bool OpenWinSizes();
    void close();
    bool isOpen() const { return m_db.has_value(); }

    enum class Restore { FileMissing, NoRow, Restored };
    // Restores the named window's geometry into `g` (a negative left edge becomes 25). When the store's
    // file is missing, `message` gets the text to show and `g` is left alone.
    Restore restore(const QString& windowName, WindowGeometry& g, QString* message = nullptr);
    // Records the geometry; only when the file exists and the store is open.
    bool record(const QString& windowName, const WindowGeometry& g);

    // The message shown when the store's file is missing at restore time.
    static QString missingFileMessage(const QString& windowName);

private:
    AppState& m_state;
    std::optional<Database> m_db;
    QString m_path;
};

}  // namespace tb
