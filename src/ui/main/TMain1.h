// The main window: menus and tiles that open every other window, the help browser and the clock.
#pragma once

#include "core/shell/MainCommands.h"
#include "core/shell/SignOn.h"
#include "ui/main/WindowRegistry.h"
#include "ui/shell/MainWindowHost.h"

#include <QHash>
#include <QMainWindow>
#include <functional>
#include <memory>

class QLabel;
class QMenu;
class QSplitter;
class QTabWidget;
class QTextBrowser;
class QTimer;

namespace tb {

class PageCheck;

class AppState;
class Asker;
class Launcher;
class MainSettings;
class SetOptions;
class TAddrSlct1;
class TAddrSlct2;
class TAddress1;
class TAddress2;
class TSelAdBk1;
class TDBLogin1;
class TNewUser1;
class TQuikStart1;
class TSecondaryWindow;
class TTileList;
class WinSizes;

class TMain1 final : public QMainWindow, public MainWindowHost, public SignOnWindows {
    Q_OBJECT
public:
    // `login`: the sign-on window, when it was made (and shown) before the main window so that the user
    // sees it first; it must outlive the main window. Null: the main window makes its own.
    TMain1(AppState& state, Asker& ask, SetOptions& options, MainSettings& settings, WinSizes& winSizes,
           Launcher& launcher, TDBLogin1* login = nullptr, QWidget* parent = nullptr);
    ~TMain1() override;

    // A window that exists answers its command; commands without one stay disabled.
    void registerCommand(Command command, std::function<void()> handler);
    void runCommand(Command command);
    bool commandEnabled(Command command) const;
    QAction* actionFor(Command command) const;
    // Shown after the first sign-on when the start-up tips are on.
    std::function<void()> showGettingStarted;

    // MainWindowHost
    QRect mainGeometry() const override;
    int tabAreaWidth() const override;
    QAction* addWindowsMenuEntry(const QString& title, std::function<void()> onClick) override;
    void removeWindowsMenuEntry(QAction* entry) override;
    int windowsMenuCount() const override;
    std::optional<CompanyChoice> selectCompany() override;
    // Through the registry, as the command's own menu item would (nothing while no user is signed on).
    bool openWindow(Command command, const WindowSubject& subject) override;

    // SignOnWindows
    void showSignOnDialog() override;
    void showNewUserModal() override;
    void focusUserIdField() override;
    void EnableMenus() override;
    void DisableMenus() override;

    void SelectAnotherUser();
    void SetMainWinSize();
    void SaveMainWinSize();
    void SetTileColors();

    TDBLogin1* login() const { return m_login; }
    TNewUser1* newUser() const { return m_newUser; }
    // The window a command opens, made on first use (null for a command that opens none).
    TSecondaryWindow* window(Command command) { return m_registry.window(command); }
    WindowRegistry& registry() { return m_registry; }
    template <class Window>
    Window* window(Command command) {
        return qobject_cast<Window*>(window(command));
    }
    // Every window made so far.
    QList<TSecondaryWindow*> madeWindows() const;
    TQuikStart1* quikStart() const { return m_quikStart; }
    QTabWidget* tabs() const { return m_tabs; }
    TTileList* tileList(int i) const { return m_tiles.value(i); }
    QTextBrowser* helpBrowser() const { return m_help; }
    QLabel* clockLabel() const { return m_clock; }
    QMenu* windowsMenu() const { return m_windowsMenu; }
    bool menusEnabled() const { return m_menusEnabled; }
    bool startFlag() const { return START_FLG; }

    // The start-up sequence: defaults, sign-on, settings, caption, then the tile colours and tips.
    void firstShow();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildMenus();
    void buildBody();
    void updateEnabling();
    void loadUserSettings();
    void makeContactWindows();
    // Checks the whole file of the user just signed on, beside his work; a damaged page is told when found.
    void startPageCheck();
    // Signing off (another user, or the program's end): a copy of the user's database is kept in his folder.
    void keepBackupAtSignOff();

    AppState& m_state;
    Asker& m_ask;
    SetOptions& m_options;
    MainSettings& m_settings;
    WinSizes& m_winSizes;
    Launcher& m_launcher;
    SignOn m_signOn;

    bool START_FLG = false;
    // A user is signed on (his database is the one whose copy is kept when he signs off).
    bool m_signedOn = false;
    bool FIRSTTIME_FLG = false;
    bool m_firstShowDone = false;
    bool m_menusEnabled = false;

    QHash<int, std::function<void()>> m_handlers;
    QHash<int, QList<QAction*>> m_actions;
    QList<QAction*> m_userSeparators;
    QHash<QString, QMenu*> m_menus;
    QMenu* m_windowsMenu = nullptr;
    QAction* m_noWindowsEntry = nullptr;  // the Windows menu's greyed line while no window is open
    QTabWidget* m_tabs = nullptr;
    QList<TTileList*> m_tiles;
    QSplitter* m_splitter = nullptr;
    QTextBrowser* m_help = nullptr;
    QLabel* m_clock = nullptr;
    QTimer* m_clockTimer = nullptr;

    TDBLogin1* m_login = nullptr;
    TNewUser1* m_newUser = nullptr;
    WindowRegistry m_registry;
    TAddress1* m_address1 = nullptr;
    TAddress2* m_address2 = nullptr;
    TSelAdBk1* m_selAdBk = nullptr;
    TAddrSlct1* m_addrSlct1 = nullptr;
    TAddrSlct2* m_addrSlct2 = nullptr;
    TQuikStart1* m_quikStart = nullptr;
    std::unique_ptr<PageCheck> m_pageCheck;
};

}  // namespace tb
