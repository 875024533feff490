/*
 * The main window: menus and tabbed tile lists that both run commands from one table of handlers,
 * a help pane beside them, a ticking clock, and the signing on and off of users. Each command's
 * handler is registered by command number; menu actions and tiles both go through runCommand, and
 * updateEnabling greys actions, separators, four menus and the tiles from whether a handler exists
 * and from m_menusEnabled. Most windows are opened through m_registry; the contact windows are
 * made together on first need. Sign-on runs just after the first show, and START_FLG stays set
 * until a user's settings are loaded, so geometry is recorded only after that. Closing settles
 * unsaved edits, records the geometry, stops the file check and keeps the backup before the
 * program quits.
 */
#include "ui/main/TMain1.h"

#include "core/utilities/DatabaseCopies.h"
#include "ui/shell/TProgressRunner.h"

#include "core/inquiries/BalanceSheet.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Format.h"
#include "core/shell/Launcher.h"
#include "core/shell/MainSettings.h"
#include "core/shell/PageCheck.h"
#include "core/shell/StartupTrace.h"
#include "core/shell/WinSizes.h"
#include "ui/contacts/TAddrSlct1.h"
#include "ui/contacts/TAddrSlct2.h"
#include "ui/contacts/TAddress1.h"
#include "ui/contacts/TAddress2.h"
#include "ui/contacts/TSelAdBk1.h"
#include "ui/main/TTileList.h"
#include "ui/utilities/TSetOptn1.h"
#include "ui/main/WindowRegistry.h"
#include "ui/shell/FirstPaintMark.h"
#include "ui/shell/ScreenPlacement.h"
#include "ui/shell/TDBLogin1.h"
#include "ui/shell/TNewUser1.h"
#include "ui/shell/TSecondaryWindow.h"
#include "ui/utilities/TQuikStart1.h"

#include <utility>
#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QSplitter>
#include <QStatusBar>
#include <QTabWidget>
#include <QTextBrowser>
#include <QTimer>
#include <QUrl>

namespace tb {

// The registry gets the window makers and a context holding this window, so the windows it makes
// reach the shared state, asker, geometry store, options and launcher.
TMain1::TMain1(AppState& state, Asker& ask, SetOptions& options, MainSettings& settings, WinSizes& winSizes,
               Launcher& launcher, TDBLogin1* login, QWidget* parent)
    : QMainWindow(parent), m_state(state), m_ask(ask), m_options(options), m_settings(settings),
      m_winSizes(winSizes), m_launcher(launcher), m_signOn(state, ask),
      m_registry(windowMakers(), {state, *this, ask, winSizes, options, launcher, this}) {
    setWindowTitle(QStringLiteral("Tallybrook - "));
    placeOnScreen(*this, {100, 100}, {1242, 853});
    buildMenus();
    buildBody();

    // A sign-on dialog passed in is used as it is; otherwise one is made with this window as its
    // parent.
    m_login = login ? login : new TDBLogin1(m_state, m_ask, this);
    m_newUser = new TNewUser1(m_state, m_ask, m_options, this);
    // Out of the way of the dialog, but never beyond the screen (the help pane would be cut off).
    m_newUser->onShown = [this] { placeOnScreen(*this, {400, 400}); };
    // The new user's id and password go straight into the sign-on fields and the user switch runs,
    // which turns down the switch while any window is listed in the Windows menu.
    m_newUser->onCreated = [this](const QString& id, const QString& password) {
        m_login->userIdEdit->setText(id);
        m_login->passwordEdit->setText(password);
        SelectAnotherUser();
    };
    // Made on first use, then centred over the main window: a 400 by 300 window over a frame
    // centred at (721, 526) goes to (522, 377), since QRect's centre of a 400-wide rect is 199.
    showGettingStarted = [this] {
        if (!m_quikStart) m_quikStart = new TQuikStart1(this);
        placeOnScreen(*m_quikStart, frameGeometry().center() - m_quikStart->rect().center());
        m_quikStart->show();
        m_quikStart->raise();
    };
    // Contacts: both stores' windows are made together; the options say which one serves.
    registerCommand(Command::CompanyContacts, [this] {
        makeContactWindows();
        // The second contacts window serves when either USEQUILLPOSTCDS_FLG or USEINTRNLADDR_FLG
        // is set, the first one otherwise.
        if (m_state.USEQUILLPOSTCDS_FLG || m_state.USEINTRNLADDR_FLG)
            m_address2->showAgain();
        else
            m_address1->showAgain();
    });
    registerCommand(Command::SelectAddressBook, [this] {
        makeContactWindows();
        // With USEINTRNLADDR_FLG set the command runs but nothing opens.
        if (!m_state.USEINTRNLADDR_FLG) m_selAdBk->showAgain();
    });
    // Each command the registry has a maker for opens that maker's window.
    for (const WindowMaker& maker : m_registry.makers()) {
        const Command c = maker.command;
        registerCommand(c, [this, c] { m_registry.open(c); });
    }
    // The Reports menu's balance sheet is the balance sheet window, opened to print what it lists.
    registerCommand(Command::PrintBalanceSheet, [this] { m_registry.open(Command::BalanceSheet, {kPrintSubject}); });
    // The Options window's two commands name the tab it shows.
    registerCommand(Command::Options, [this] { m_registry.open(Command::Options, {kOptionsTabSubject, QStringLiteral("Options")}); });
    // Backup/Restore is the Options window opened on its Backup tab.
    registerCommand(Command::BackupRestore, [this] { m_registry.open(Command::Options, {kOptionsTabSubject, QStringLiteral("Backup")}); });

    // Exit closes the window, so closeEvent's settling, saving and backup run as for any other
    // close.
    registerCommand(Command::Exit, [this] { close(); });
    // Empty handlers still count as registered, so commandEnabled can turn on these menu entries
    // even though choosing them does nothing here.
    for (Command c : {Command::Copy, Command::Cut, Command::Paste}) registerCommand(c, [] {});
    registerCommand(Command::SelectAnotherUser, [this] { SelectAnotherUser(); });
    // Opened without modality here; showNewUserModal opens the same dialog modally.
    registerCommand(Command::CreateNewUser, [this] {
        m_newUser->setModal(false);
        m_newUser->show();
        m_newUser->raise();
    });
    // When no calculator is found nothing starts and nothing is said.
    registerCommand(Command::Calculator, [this] {
        const QString calc = findCalculator();
        if (!calc.isEmpty()) m_launcher.startDetached(calc, {});
    });
    registerCommand(Command::TableOfContents, [this] { m_state.DisplayHelpHTM(QStringLiteral("index.htm")); });

    connect(&m_state, &AppState::helpPageRequested, this,
            [this](const QString& path) { m_help->setSource(QUrl::fromLocalFile(path)); });
    connect(&m_state, &AppState::colorsChanged, this, [this] {
        for (TTileList* t : m_tiles) t->applyColors();
    });

    // The clock is set once by hand below so it is not blank during the timer's first second.
    m_clockTimer = new QTimer(this);
    m_clockTimer->setInterval(1000);
    connect(m_clockTimer, &QTimer::timeout, this,
            [this] { m_clock->setText(shortDateLongTime(QDateTime::currentDateTime())); });
    m_clockTimer->start();
    m_clock->setText(shortDateLongTime(QDateTime::currentDateTime()));
    updateEnabling();
}

TMain1::~TMain1() = default;

// False both when the command is greyed now and when the registry made no window.
bool TMain1::openWindow(Command command, const WindowSubject& subject) {
    if (!commandEnabled(command)) return false;
    return m_registry.open(command, subject) != nullptr;
}

// The contact windows are made outside the registry, so they are added here, each only once it
// exists; the two company-selection dialogs are not listed.
QList<TSecondaryWindow*> TMain1::madeWindows() const {
    QList<TSecondaryWindow*> all = m_registry.madeWindows();
    for (TSecondaryWindow* w : {static_cast<TSecondaryWindow*>(m_address1), static_cast<TSecondaryWindow*>(m_address2),
                                static_cast<TSecondaryWindow*>(m_selAdBk)})
        if (w) all << w;
    return all;
}

void TMain1::makeContactWindows() {
    // The five contact windows are always made together, so the first one standing for all of them
    // is enough; the address-book chooser needs both stores' rules and the book loaders installed
    // first.
    if (m_address1) return;
    m_address1 = new TAddress1(m_state, *this, m_ask, m_options, this);
    m_address2 = new TAddress2(m_state, *this, m_ask, m_options, this);
    m_address1->rules().installBookLoaders();
    m_selAdBk = new TSelAdBk1(m_state, *this, m_ask, m_options, m_address1->rules(), m_address2->rules(), this);
    m_addrSlct1 = new TAddrSlct1(m_state, *this, m_ask, this);
    m_addrSlct2 = new TAddrSlct2(m_state, *this, m_ask, this);
}

// Runs the dialog modally and returns its choice; only USEQUILLPOSTCDS_FLG picks which dialog
// asks.
std::optional<CompanyChoice> TMain1::selectCompany() {
    makeContactWindows();
    TCompanySelect* selection = m_state.USEQUILLPOSTCDS_FLG ? static_cast<TCompanySelect*>(m_addrSlct2)
                                                            : static_cast<TCompanySelect*>(m_addrSlct1);
    selection->exec();
    return selection->chosen();
}

// Menus are made in the order MainCommands lists them and kept by title, so entries and
// updateEnabling find them by the same title.
void TMain1::buildMenus() {
    for (const auto& [title, shortcut] : MainCommands::menus()) {
        QMenu* m = menuBar()->addMenu(title);
        if (!shortcut.isEmpty()) m->menuAction()->setShortcut(QKeySequence(shortcut));
        m_menus.insert(title, m);
        if (title == QLatin1String("Windows")) {
            m_windowsMenu = m;
            // A menu without items drops down as nothing, and after Escape the menu bar may not open it
            // again: while no window is open it holds one greyed line saying so.
            m_noWindowsEntry = m->addAction(QStringLiteral("No Windows Open"));
            m_noWindowsEntry->setEnabled(false);
        }
    }
    for (const MenuEntry& e : MainCommands::entries()) {
        QMenu* m = m_menus.value(e.menu);
        // An entry naming a menu that was not made is left out.
        if (!m) continue;
        // An entry with no text is a separator; unless marked always available it is greyed with
        // the menus.
        if (e.text.isEmpty()) {
            QAction* sep = m->addSeparator();
            if (!e.alwaysAvailable) m_userSeparators << sep;
            continue;
        }
        QAction* a = m->addAction(e.text);
        if (!e.shortcut.isEmpty()) a->setShortcut(QKeySequence(e.shortcut));
        const Command c = e.command;
        connect(a, &QAction::triggered, this, [this, c] { runCommand(c); });
        // One command may own several actions, one per place it appears; actionFor gives the
        // first.
        m_actions[int(c)] << a;
    }
}

// One tab per tile list, tabs along the bottom; the help pane opens the help index if one is
// found, whatever its letter case; the splitter's 820 and 422 add up to the 1242 width given at
// construction.
void TMain1::buildBody() {
    m_tabs = new QTabWidget;
    m_tabs->setTabPosition(QTabWidget::South);
    m_tabs->setMinimumWidth(400);
    for (const TileList& list : MainCommands::tileLists()) {
        auto* t = new TTileList(list, m_state);
        connect(t, &TTileList::commandRequested, this, [this](Command c) { runCommand(c); });
        m_tiles << t;
        m_tabs->addTab(t, list.tab);
    }
    m_tabs->setStyleSheet(QStringLiteral("QTabBar::tab { height: 30px; width: 133px; margin: 0px; padding: 0px; }"));
    m_help = new QTextBrowser;
    m_help->setOpenLinks(true);
    m_help->setOpenExternalLinks(false);
    const QString index = findFileIgnoringCase(m_state.ROOTPATH + QStringLiteral("/Help"), QStringLiteral("Index.htm"));
    if (!index.isEmpty()) m_help->setSource(QUrl::fromLocalFile(index));
    m_splitter = new QSplitter(Qt::Horizontal);
    m_splitter->setHandleWidth(10);
    m_splitter->addWidget(m_tabs);
    m_splitter->addWidget(m_help);
    m_splitter->setChildrenCollapsible(false);
    m_splitter->setSizes({820, 422});
    setCentralWidget(m_splitter);
    m_clock = new QLabel;
    m_clock->setMinimumWidth(235);
    m_clock->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    statusBar()->addPermanentWidget(m_clock);
    statusBar()->setFixedHeight(25);
}

// Enabling is refreshed on each registration, so a handler added after construction shows its
// entries enabled at once.
void TMain1::registerCommand(Command command, std::function<void()> handler) {
    m_handlers.insert(int(command), std::move(handler));
    updateEnabling();
}

// No handler means disabled whatever else holds; a command with a menu entry follows the entry's
// own rule for the menus' state, one without follows the menus' state alone.
bool TMain1::commandEnabled(Command command) const {
    const MenuEntry* e = MainCommands::entryFor(command);
    if (!m_handlers.contains(int(command))) return false;
    return e ? MainCommands::enabledWhen(*e, m_menusEnabled) : m_menusEnabled;
}

QAction* TMain1::actionFor(Command command) const {
    const auto list = m_actions.value(int(command));
    return list.isEmpty() ? nullptr : list.first();
}

// PRINT_FROM is set from the entry before the handler runs, so whatever the handler opens reads
// the entry's value.
void TMain1::runCommand(Command command) {
    if (!commandEnabled(command)) return;
    const MenuEntry* e = MainCommands::entryFor(command);
    if (e && !e->printFrom.isEmpty()) m_state.PRINT_FROM = e->printFrom;
    const auto handler = m_handlers.value(int(command));
    if (handler) handler();
}

// Besides each action, the Edit, Investments, Inquiry and Reports menus are greyed as a whole
// while the menus are off.
void TMain1::updateEnabling() {
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const bool on = commandEnabled(Command(it.key()));
        for (QAction* a : it.value()) a->setEnabled(on);
    }
    for (QAction* sep : m_userSeparators) sep->setEnabled(m_menusEnabled);
    for (const QString& name : {QStringLiteral("&Edit"), QStringLiteral("Investments"), QStringLiteral("Inquiry"),
                                QStringLiteral("Reports")})
        if (QMenu* m = m_menus.value(name)) m->menuAction()->setEnabled(m_menusEnabled);
    for (TTileList* t : m_tiles) {
        t->setEnabled(m_menusEnabled);
        t->enableCommands([this](Command c) { return commandEnabled(c); });
    }
}

void TMain1::EnableMenus() {
    m_menusEnabled = true;
    updateEnabling();
}

void TMain1::DisableMenus() {
    m_menusEnabled = false;
    updateEnabling();
}

QRect TMain1::mainGeometry() const { return frameGeometry(); }

int TMain1::tabAreaWidth() const { return m_tabs->width(); }

// The placeholder hides as soon as one real entry exists.
QAction* TMain1::addWindowsMenuEntry(const QString& title, std::function<void()> onClick) {
    m_noWindowsEntry->setVisible(false);
    QAction* a = m_windowsMenu->addAction(title);
    connect(a, &QAction::triggered, this, [onClick = std::move(onClick)] {
        if (onClick) onClick();
    });
    return a;
}

// An entry not in the Windows menu, or null, is ignored.
void TMain1::removeWindowsMenuEntry(QAction* entry) {
    if (!entry || !m_windowsMenu->actions().contains(entry)) return;
    m_windowsMenu->removeAction(entry);
    entry->deleteLater();
    m_noWindowsEntry->setVisible(windowsMenuCount() == 0);
}

// The hidden placeholder stays among the menu's actions, hence the minus one: three actions mean
// two open windows.
int TMain1::windowsMenuCount() const { return int(m_windowsMenu->actions().size()) - 1; }

void TMain1::showSignOnDialog() {
    if (!m_login->isVisible()) {
        markFirstPaint(m_login, "sign-on window painted");
    } else {
        // Shown before the main window: kept in front of it, which came up later.
        m_login->raise();
        m_login->activateWindow();
    }
    m_login->ask();
}

void TMain1::showNewUserModal() {
    m_newUser->setModal(true);
    m_newUser->exec();
}

void TMain1::focusUserIdField() { m_login->userIdEdit->setFocus(); }

// Zero-delay timer: firstShow runs from the event loop after the show has finished, not inside
// this event.
void TMain1::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    if (!m_firstShowDone) {
        m_firstShowDone = true;
        // The sign-on dialogs are modal: they run once the main window is on screen.
        QTimer::singleShot(0, this, &TMain1::firstShow);
    }
}

void TMain1::loadUserSettings() {
    m_settings.OpenControlDataBase();
    m_settings.OpenColorTable();
    m_winSizes.OpenWinSizes();
    SetMainWinSize();
}

// START_FLG stays set if sign-on fails, so no settings are loaded and closeEvent records no
// geometry.
void TMain1::firstShow() {
    START_FLG = true;
    m_settings.SetDefaultColors();
    if (m_signOn.SignOnUser(*this)) {
        startup::mark("signed on");
        m_signedOn = true;
        markFirstPaint(this, "main window painted after sign-on");
        // The whole-file check reads beside the user's work: it waits until the window he works in is on
        // the screen rather than taking the processor from it while it is set up.
        afterFirstPaint(this, [this] {
            if (!m_pageCheck && !START_FLG) startPageCheck();
        });
        loadUserSettings();
        START_FLG = false;
    }
    setWindowTitle(QStringLiteral("Tallybrook - ") + m_state.USER_ID);
    m_tabs->setCurrentIndex(0);
    m_tabs->update();
    // FIRSTTIME_FLG is set only around the tile layout, the colours and the tips offer.
    FIRSTTIME_FLG = true;
    // What the first activation does: lay the tiles out again, paint them, offer the tips. The window keeps
    // the size it was given: widening it to make the tiles lay out would grow it at every start.
    for (TTileList* t : m_tiles) t->layoutTiles();
    SetTileColors();
    if (m_state.STARTUPTIPS_FLG && m_menusEnabled && showGettingStarted) showGettingStarted();
    FIRSTTIME_FLG = false;
    startup::mark("main window set up");
}

// Replaces any running check; only a Damaged result is reported, in the status bar and as a
// message, and other results are ignored.
void TMain1::startPageCheck() {
    m_pageCheck = std::make_unique<PageCheck>(m_state, [this](PageCheck::Result result) {
        if (result != PageCheck::Result::Damaged) return;
        statusBar()->showMessage(kDamagedDatabase);
        m_ask.ok(kDamagedDatabase);
    });
}

void TMain1::SetTileColors() {
    m_settings.SetTileColors();
    for (TTileList* t : m_tiles) t->applyColors();
}

// If the geometry file is missing the message is shown and the window stays where it is; a stored
// size of zero in either direction keeps the current size.
void TMain1::SetMainWinSize() {
    WindowGeometry g{x(), y(), width(), height()};
    QString message;
    if (m_winSizes.restore(QStringLiteral("Main1"), g, &message) == WinSizes::Restore::FileMissing) {
        m_ask.ok(message);
        return;
    }
    // Where the user left it, unless that is off the screen now (a smaller screen, a monitor unplugged).
    placeOnScreen(*this, {g.left, g.top}, g.width > 0 && g.height > 0 ? QSize(g.width, g.height) : size());
}

void TMain1::SaveMainWinSize() { m_winSizes.record(QStringLiteral("Main1"), {x(), y(), width(), height()}); }

// std::exchange clears the flag as it reads it, so a switch of user followed by a close keeps the
// backup only once per sign-on; a cancelled job is not reported.
void TMain1::keepBackupAtSignOff() {
    // Only a user who signed on has data of his own to keep.
    if (!std::exchange(m_signedOn, false)) return;
    TProgressRunner runner(this);
    const Outcome kept = keepAutomaticBackup(m_state, runner);
    if (!kept.ok && kept.message != kJobCancelled) m_ask.ok(kept.message);
}

// Refused while any window is open; otherwise the leaving user's geometry is recorded (only once
// settings were loaded), his check stopped and his backup kept before the next sign-on; if that
// sign-on fails no check runs and no backup is kept later.
void TMain1::SelectAnotherUser() {
    if (windowsMenuCount() > 0) {
        m_ask.ok(QStringLiteral("Please Close all Windows except this Window."));
        return;
    }
    if (!START_FLG) {
        m_state.FRMENUSR_FLG = true;
        if (!m_winSizes.isOpen()) m_winSizes.OpenWinSizes();
        SaveMainWinSize();
    }
    // The check of the user signing off has nothing more to tell.
    m_pageCheck.reset();
    keepBackupAtSignOff();
    if (m_signOn.SignOnUser(*this)) {
        m_signedOn = true;
        startPageCheck();
        m_settings.OpenControlDataBase();
        m_settings.OpenColorTable();
        setWindowTitle(QStringLiteral("Tallybrook - ") + m_state.USER_ID);
        // The geometry store is closed and opened again so it serves the user now signed on.
        m_winSizes.close();
        m_winSizes.OpenWinSizes();
        SetMainWinSize();
        // Settings are loaded for a user now, so the geometry is his to record at the end.
        START_FLG = false;
    }
}

// The geometry store is closed first, then reopened just to record the window once a user's
// settings were loaded and the window has been shown, and closed again before the check stops, the
// backup is kept and the program quits.
void TMain1::closeEvent(QCloseEvent* event) {
    // Exit (its shortcut too) and the window's own close: every open window first settles the changes it
    // has not saved, with the same question as its own close; one that stays keeps the program running.
    if (!TSecondaryWindow::settlePendingEdits(this)) {
        event->ignore();
        return;
    }
    m_winSizes.close();
    if (!START_FLG && m_firstShowDone) {
        m_winSizes.OpenWinSizes();
        SaveMainWinSize();
        m_winSizes.close();
    }
    m_pageCheck.reset();
    keepBackupAtSignOff();
    event->accept();
    QApplication::quit();
}

}  // namespace tb
