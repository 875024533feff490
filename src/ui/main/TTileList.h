// One tab of the main window: large tiles that open the most used windows, in the user's colours.
#pragma once

#include "core/shell/MainCommands.h"

#include <QListWidget>
#include <QStyledItemDelegate>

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
