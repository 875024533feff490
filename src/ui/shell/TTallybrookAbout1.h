// About Tallybrook: what the program does and which version it is, over a turning globe.
#pragma once

#include "ui/shell/TSecondaryWindow.h"

class QLabel;

namespace tb {

class TSphereView;

// A secondary window (listed under "Windows" as "About Tallybrook", help page "about_tallybrook.htm"):
// a top panel with the program's description, and below it the globe, which starts turning a moment after
// each show and stops while the window is hidden.
class TTallybrookAbout1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static constexpr int kPanelHeight = 93;
    static constexpr int kStartDelayMs = 200;

    static const WindowLook kLook;
    TTallybrookAbout1(AppState& state, MainWindowHost& host, WinSizes* winSizes = nullptr, QWidget* parent = nullptr);

    static QString aboutText();

    QLabel* label() const { return m_label; }
    TSphereView* sphere() const { return m_sphere; }

protected:
    void onShown() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QLabel* m_label;
    TSphereView* m_sphere;
};

}  // namespace tb
