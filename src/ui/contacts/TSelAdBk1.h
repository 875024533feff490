// Select Address Book: the address books, each with its icon; Select makes the chosen one current.
#pragma once

#include "core/contacts/SelAdBk.h"
#include "ui/shell/TSecondaryWindow.h"

class QListWidget;
class QPushButton;

namespace tb {

class AddressM;
class AddressM2;
class SetOptions;

// Opened from "Select Address Book" while the internal contact table is not in use. Its background is
// the user's tile colour. The books and the switch belong to the contact maintenance windows' rules, so
// a switch shows at once in an open contacts window.
class TSelAdBk1 final : public TSecondaryWindow {
    Q_OBJECT
public:
    static inline const QString kTitle = QStringLiteral("Select Address Book");
    static inline const QString kHelpPage = QStringLiteral("creating_and_maintaining_names_a.htm");

    static const WindowLook kLook;
    TSelAdBk1(AppState& state, MainWindowHost& host, Asker& ask, SetOptions& options, AddressM& addressM,
              AddressM2& addressM2, QWidget* parent = nullptr);

    QListWidget* ListBox1;
    QPushButton* SelectBtn;
    QPushButton* HelpBtn;

    SelAdBk& rules() { return m_rules; }

    // Select with the book chosen in the list; the window closes. Nothing happens with no book chosen.
    void select();

protected:
    void onShown() override;

private:
    void applyTileColor();

    Asker& m_ask;
    SelAdBk m_rules;
};

}  // namespace tb
