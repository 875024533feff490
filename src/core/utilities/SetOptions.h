// The user's options as the Options window shows them: paths, contact source, start-up book, colours.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace tb {

class AppState;

// The values the settings routines put into the Options window, kept apart from any widget so that the
// rules that fill and read them run without a display. The window shows and edits these fields; ticking a
// check box goes through the set... routines, which run its change action as a click would.
class SetOptions final {
public:
    explicit SetOptions(AppState& state) : m_state(state) {}

    // Text fields.
    QString addressBookPath;      // "Path to Address Book File"
    QString contactFilePath;      // "Path to Quillpost Addresses.cds File"
    QString localUserName;        // "Enter User Name Visible to other Users"
    QStringList addressBooks;     // "Startup Address Book:" entries
    int addressBookIndex = -1;    // selected entry, -1 for none

    // Check boxes, as shown.
    bool useQuillpostContacts = false;  // "Use Quillpost Contacts"
    bool useInternalContacts = false;   // "Use Internal Contact Table"
    bool useInvestMoneyMarket = false;  // "Use Investment Account Money Market in Investment Transactions"
    bool startupTips = true;            // "Display Startup Tips on App Start" (ticked at design)
    bool noGradients = false;           // "No Gradients on Tiles or Grids"

    // The eight colour settings: tile background, tile font, tile to-colour, tile selection, grid
    // background, grid to-colour, grid font, grid selection.
    std::array<quint32, 8> colors{};

    // Suppresses the change actions while the program itself sets controls.
    bool SKIP_FLG = false;

    // Ticking or unticking a check box, with its change action.
    void setUseQuillpostContacts(bool on);
    void setUseInternalContacts(bool on);
    void setUseInvestMoneyMarket(bool on);
    void setStartupTips(bool on);
    void setNoGradients(bool on);

    // Selects the first address book equal to `book`; false when there is none.
    bool selectAddressBook(const QString& book);

    // Supplied by the contacts side: the books of the address-book database, and of an external contact
    // file (empty when it cannot be opened or is not the other product's format).
    std::function<QStringList()> loadDatabaseBooks;
    std::function<QStringList(const QString& contactFile)> loadContactFileBooks;

private:
    AppState& m_state;
};

}  // namespace tb
