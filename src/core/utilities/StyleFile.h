// The program's looks: the style names the Options window lists, where each one's file is, and the colours a
// style gives to the tiles and the grids, which its file carries in one comment line:
//   /* Tallybrook colours: tile-from #rrggbb; tile-to #rrggbb; tile-font #rrggbb; tile-selection #rrggbb;
//      grid-from #rrggbb; grid-to #rrggbb; grid-font #rrggbb; grid-selection #rrggbb */   (on one line)
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tb {

class AppState;

// The 36 styles, in the order the list shows them.
const QStringList& styleNames();

// The eight colours of the tiles and grids (0xAARRGGBB), in the state's order: tile from, tile to, tile font,
// tile selection, grid from, grid to, grid font, grid selection.
struct StyleColours {
    std::array<quint32, 8> colours{};
    // Puts them into the state's colour fields.
    void applyTo(AppState& state) const;
};

// The colours of a style file's text; nothing when its colour line is missing or any colour is not #rrggbb.
std::optional<StyleColours> styleColoursOf(const QString& styleText);

// The file of style `name` ("Air" or "Air.Style") in the state's style folder, found whatever its letter case;
// empty when there is none.
QString styleFileOf(const AppState& state, const QString& name);

// A style read from its file: the sheet and its colours; nothing when the file cannot be read or is empty.
struct StyleSheet {
    QString text;
    std::optional<StyleColours> colours;
};
std::optional<StyleSheet> readStyle(const QString& path);

}  // namespace tb
