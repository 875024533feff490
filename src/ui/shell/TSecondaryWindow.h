// A window opened from the main window: placed beside its tiles, listed under "Windows" while open, with its help page.
#pragma once

#include "core/shell/Asker.h"
#include "core/shell/Outcome.h"
#include "core/shell/WindowSubject.h"
#include "core/shell/WindowLook.h"

#include <QList>
#include <QPointer>
#include <QRect>
#include <QString>
#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

#include <functional>

#include <memory>

class QAction;
class QLabel;

namespace tb {

class AppState;
class MainWindowHost;
class TDataGrid;
class WinSizes;

// The conventions every secondary window follows, written once. On each show: placed at the main
// window's top + offset with its right edge on the right edge of the main window's tab area; listed
// under "Windows" with its title (a click on the entry shows it again); its help page shown; its grids
// and date labels in the user's colours and date size; a named window's remembered geometry restored.
// On close: a named window's geometry recorded, the "Windows" entry removed, the window hidden (windows
// are kept for the next show, never destroyed on close, unless the registry made them for one request).
// Subclasses hook in through onShown and onClosing, and a window opened for one thing through openFor.
class TSecondaryWindow : public QWidget {
    Q_OBJECT
public:
    static constexpr int kLeftWhenOffScreen = 25;

    // `look` is what the window is (its class's kLook): the caption and size are set from it here.
    // `winSizes` may be null (nothing is restored or recorded then).
    TSecondaryWindow(AppState& state, MainWindowHost& host, WinSizes* winSizes, const WindowLook& look,
                     QWidget* parent = nullptr);
    ~TSecondaryWindow() override;

    AppState& state() const { return m_state; }
    MainWindowHost& host() const { return m_host; }
    const WindowLook& windowLook() const { return m_look; }
    const QString& title() const { return m_look.title; }
    const QString& helpPage() const { return m_look.helpPage; }
    const QString& geometryName() const { return m_look.geometryName; }
    int topOffset() const { return m_look.topOffset; }

    // The window is opened for one thing (an account, a holding, a chosen range): the registry calls this
    // before showing it, each time it is opened with a subject, also when it is already on the screen. The
    // base keeps the subject (`subject()`); a window that shows something else for each subject overrides
    // this, calls the base, and shows the new subject itself when it is already open.
    virtual void openFor(const WindowSubject& subject) { m_subject = subject; }
    // What the window was last opened for; empty when it never was.
    const WindowSubject& subject() const { return m_subject; }
    // The status line of a window that is no data window (none when it has none): see perform().
    QLabel* statusText = nullptr;
    // True from a show until the following close: the window has its entry under "Windows".
    bool isListed() const { return m_listed; }

    // How the window asks and tells the user: a modal warning box unless another asker was set
    // (nullptr returns to the warning box). The asker must outlive the window or be reset.
    // The reference stays the same when another asker is set, so rules classes may keep it.
    Asker& asker() const { return *m_forward; }
    void setAsker(Asker* asker);

    // Grids and date labels that take the user's grid colours and date size on every show and whenever
    // the colours change.
    void registerGrid(TDataGrid* grid);
    void registerDateLabel(QLabel* label);
    void applyColors();

    // Shows the window again and brings it to the front (the click on its "Windows" entry).
    void showAgain();

    // Settles what the user changed and has not saved, before the window closes or the program ends:
    // asks whether to save it, discard it or stay. False keeps the window as it is (the user stays, or
    // the save was refused and the window says why). A window without such changes answers true.
    virtual bool settlePendingEdit() { return true; }
    // The program is ending: every open window of `owner` settles its pending edit, each brought to the
    // front while it asks. False as soon as one stays: the program then goes on.
    static bool settlePendingEdits(const QObject* owner);

    // Where the window goes on show before any remembered geometry: `topOffset` below the main window's
    // top, right edge on the tab area's right edge, and 25 from the left when that would be off screen.
    // On show this place, or the remembered one, is moved onto the screen when the window would leave it.
    static QPoint designedPosition(const QRect& mainGeometry, int tabAreaWidth, int ownWidth, int topOffset);

signals:
    void shown();
    void closed();

protected:
    // After the conventions of a show: the subclass opens its data here.
    virtual void onShown() {}
    // Before the conventions of a close, once the pending edit is settled; false keeps the window open.
    virtual bool onClosing() { return true; }
    // The one question about changes not saved yet, asked through the window's asker.
    Asker::PendingEdit askAboutPendingEdit();
    // Runs one of the rules' actions for a window that is no data window (a dialog of a few fields; a data
    // window has TDataWindow::act): a storage error ends here as its message; a refusal is told through the
    // asker, or in `statusText` when it goes to the status line, where a done action's status shows too;
    // the widget named by the outcome's focus gets the focus. True when the action went through.
    bool perform(const std::function<Outcome()>& rule);
    // The parts every small window has alike: the status line (`statusText`, wrapping its words), and OK,
    // Cancel and Help along the bottom with their hints, Cancel closing the window and Help showing its
    // page; what OK does is the window's own.
    QLabel* makeStatusText();
    QHBoxLayout* okCancelHelp(QPushButton*& ok, QPushButton*& cancel, QPushButton*& help, const QString& okHint,
                              const QString& helpHint = {});

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    // The remembered geometry into `place`; false (place unchanged) when none is remembered.
    bool restoreWindowGeometry(QRect& place);
    void recordWindowGeometry();
    void leave();

    AppState& m_state;
    MainWindowHost& m_host;
    WinSizes* m_winSizes;
    const WindowLook m_look;
    WindowSubject m_subject;
    bool m_listed = false;
    // This window's entry under "Windows" while it is listed.
    QPointer<QAction> m_windowsEntry;
    std::unique_ptr<Asker> m_ownAsker;
    Asker* m_asker;
    std::unique_ptr<Asker> m_forward;
    QList<QPointer<TDataGrid>> m_grids;
    QList<QPointer<QLabel>> m_dateLabels;
};

}  // namespace tb
