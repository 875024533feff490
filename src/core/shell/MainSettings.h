// Loads and stores the signed-on user's options and colours, and keeps the colours the tiles and grids use.
#pragma once

#include <QString>

namespace tb {

class AppState;
class Asker;
class SetOptions;

inline const QString kColoursUnreadable = QStringLiteral(
    "Your tile and grid colours could not be read; the program's own colours are used until you choose others in the "
    "Options window.");

class MainSettings final {
public:
    MainSettings(AppState& state, Asker& ask, SetOptions& options)
        : m_state(state), m_ask(ask), m_options(options) {}

    // Reads the user's Control row into the state and the options. False when the file is missing
    // (after the warning), the connection fails (after the sign-on status), the user has no row yet
    // (then the internal contact table is chosen), or a column cannot be read (what was read stays).
    bool OpenControlDataBase();
    // Writes the Control row from the state and the options; false when it could not be written.
    bool UpdateControlTable();
    // Reads the colour row into the state and the options; false when the file is missing, the
    // connection fails or there is no row (the defaults stay). Other failures are silent.
    bool OpenColorTable();
    bool UpdateColorTable();
    // The default colours into the state and into the eight colour settings.
    void SetDefaultColors();
    // The state part of painting the tiles: the date-label size that goes with the style.
    void SetTileColors();

    // Restores a style name whose ".Style" ending lost its last one or two characters.
    static QString repairStyleName(const QString& name);

private:
    AppState& m_state;
    Asker& m_ask;
    SetOptions& m_options;
};

}  // namespace tb
