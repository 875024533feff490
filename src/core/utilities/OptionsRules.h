// Tallybrook Options: the rules of its four tabs without a widget. A style clicked is applied at once with the
// colours it gives the tiles and grids, and kept only on OK; the options' check boxes act as they are ticked
// (SetOptions); the eight colours and the printout font size take effect at once; OK stores, by the tab in
// view, and the window opens on the tab it had when last closed.
#pragma once

#include "core/shell/Outcome.h"

#include <QList>
#include <QString>

#include <memory>
#include <optional>
#include <utility>

namespace tb {

class AppState;
class Asker;
class ExchangeEndpoint;
class ProgressRunner;
class SetOptions;

inline const QString kSelectAddressBook = QStringLiteral("You must Select an Address Book.");
inline const QString kSelectAddressesFile = QStringLiteral("You must select a file named Addresses.cds.");
inline const QString kAddressBookFileName = QStringLiteral("Quillpost.mdb");
inline const QString kContactFileName = QStringLiteral("Addresses.cds");
// "The style file Air.Style cannot be read: the look stays as it was."
QString styleUnreadable(const QString& fileName);
// "The Address Book File /x/Quillpost.mdb does not exist."
QString addressBookMissing(const QString& path);

class OptionsRules final {
public:
    enum class Tab { Styles, Options, Colors, Backup };
    static QString tabName(Tab tab);
    static std::optional<Tab> tabNamed(const QString& name);
    static constexpr int kFontSizeLow = 4, kFontSizeHigh = 12;

    OptionsRules(AppState& state, Asker& ask, SetOptions& options);
    ~OptionsRules();
    OptionsRules(const OptionsRules&) = delete;
    OptionsRules& operator=(const OptionsRules&) = delete;

    // The window is shown: the address books read (the program's own two when none can be), the style of
    // the user selected, the network name drawn; the tab it shows is the one it had when last closed, else
    // `named` (the command's), else "Options".
    Tab show(std::optional<Tab> named);
    // The window closes on `active`: the tab it shows next time.
    void closing(Tab active) { m_held = active; }

    // ---- Styles ----
    // The user's style in the list (-1 when it is none of them).
    int styleIndex() const;
    // A style clicked: its sheet applied and its colours taken by the tiles and grids (gradients switched
    // off), now; the user's style changes only on OK. A style whose file is missing or unreadable changes
    // nothing and says so.
    Outcome chooseStyle(int index);
    int chosenStyle() const { return m_chosenStyle; }

    // ---- Options ----
    // The name other copies on the network see: "Tallybrook:" and the user's network name with a number.
    const QString& networkName() const { return m_networkName; }
    // The printout font size, 4 to 12, for this run.
    void setFontSize(int size);
    // A file picked for the address-book path: taken, and shown only when it is the address-book database.
    // Returns the text the field shows.
    QString addressBookFileChosen(const QString& path);
    // A file picked for the contact-file path: refused unless it is named Addresses.cds.
    Outcome contactFileChosen(const QString& path);

    // ---- Colors ----
    // Colour picker `n` (0 to 7, the eight colour settings in the options' order) set to `argb`: at once.
    void setColour(int n, quint32 argb);

    // OK on the tab in view (not Backup): what the tab holds stored, the colours and options written to the
    // user's database. Refused, with the window left open, when the Options tab has no address book while
    // the internal contact table is not used, or names an address-book file that does not exist.
    Outcome ok(Tab active);

    // The Backup tab's source: the user's folder.
    QString backupSource() const;
    // Backup: the user's database copied, as it stands and proven, to "Tallybrook.MDB" in a folder named after
    // him in `destination` (made when missing). Done tells where; `backupDestination` then holds that folder,
    // which the field shows.
    Outcome backup(const QString& destination, ProgressRunner& runner);
    const QString& backupDestination() const { return m_backupDestination; }
    // Restore from `source`: a folder holding "Tallybrook.MDB", or a backup file itself (one of the copies kept
    // at signing off). The folder must be named after the user; the caution is asked; other windows must be
    // closed (`openWindows` counts the Windows menu, this window included). The current database is kept as
    // a copy in his folder.
    Outcome restore(const QString& source, int openWindows, ProgressRunner& runner);
    // The copies kept at signing off and before a restore, newest first: what the list shows and the file each is.
    QList<std::pair<QString, QString>> keptBackups() const;

    // ---- the exchange with another copy ----
    // The pairing secret typed (never stored): this copy then listens for the copies that know it, and can
    // look for them. Refused for a secret too short, or when the exchange ports are in use.
    Outcome setPairingSecret(const QString& secret);
    // This copy's end of the exchange while a secret is set; null otherwise.
    ExchangeEndpoint* exchange() const { return m_exchange.get(); }
    // Find: the copies that answer come with the endpoint's `found`.
    Outcome findPeers();
    // Send the user's database to the copy found at `peer`, as "Tallybrook.mdb2"; refused while other
    // windows are open (`openWindows` counts the Windows menu, this window included).
    Outcome sendTo(int peer, int openWindows);
    // A database arrived whole: asks whether to replace the user's data with it and does so when it is sound.
    Outcome receivedFile(const QString& path, int openWindows);
    void stopExchange();

private:
    AppState& m_state;
    Asker& m_ask;
    SetOptions& m_options;
    std::optional<Tab> m_held;
    int m_chosenStyle = -1;
    QString m_networkName;
    std::unique_ptr<ExchangeEndpoint> m_exchange;
    QString m_backupDestination;

    void reloadSettings();
};

}  // namespace tb
