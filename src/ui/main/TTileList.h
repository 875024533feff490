// One tab of the main window: large tiles that open the most used windows, in the user's colours.
#pragma once

#include "core/shell/MainCommands.h"

#include <QListWidget>
#include <QPixmap>
#include <QStyledItemDelegate>
#include <functional>

namespace tb {

class AppState;

class TTileList final : public QListWidget {
    Q_OBJECT
public:
    TTileList(const TileList& tiles, AppState& state, QWidget* parent = nullptr);

    // Repaints with the current tile colours (gradient, or solid when gradients are switched off).
    void applyColors();
    bool actsOnEveryClick() const { return m_everyClick; }
    Command commandAt(int row) const;
    // Tiles of commands that cannot be used (their windows are not there yet) are shown greyed and do
    // nothing on a click, as their menu items are disabled.
    void enableCommands(const std::function<bool(Command)>& enabled);
    bool tileEnabled(int row) const;
    // Lays the tiles out for the list's size: three rows of three per page.
    void layoutTiles();

    static constexpr int kPictureSide = 50;
    // The tile's picture, drawn to fill the 50 × 50 place whatever sizes the style's icon comes in.
    static QPixmap pictureFor(Command command);

signals:
    // A tile asked for its command: on every click for the Accounts list, on a change of the selected
    // tile for the others.
    void commandRequested(tb::Command command);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    AppState& m_state;
    bool m_everyClick;
    std::vector<TileEntry> m_tiles;
    int m_lastChosen = -1;
};

}  // namespace tb
