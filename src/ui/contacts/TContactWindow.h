// Contact Information: the layout both contact maintenance windows share, a book list, a grid of contacts and their fields.
#pragma once

#include "core/shell/Outcome.h"
#include "ui/contacts/TContactPanel.h"
#include "ui/shell/TDataWindow.h"

#include <memory>

class QComboBox;
class QLabel;

namespace tb {

class ContactMaintenance;
class TableCursor;

// Every command goes to the rules (ContactMaintenance) and the window then shows where the contacts
// stand. It is listed under "Windows" with its own entry text, while its caption is "Contact Information".
class TContactWindow : public TDataWindow {
    Q_OBJECT
public:
    static constexpr int kTopOffset = 50;
    static inline const QString kCaption = QStringLiteral("Contact Information");
    static inline const QString kHelpPage = QStringLiteral("creating_and_maintaining_names_a.htm");
    // What both contact windows are, under their own "Windows" entry.
    static WindowLook lookFor(const QString& windowsEntry) {
        return {.title = windowsEntry, .caption = kCaption, .helpPage = kHelpPage, .size = {760, 720},
                .topOffset = kTopOffset};
    }

    QLabel* bookLabel;  // "Select Address Book:"
    QComboBox* bookCombo;
    TContactPanel* contactPanel;

    // "Select Address Book:" chosen by the user.
    void chooseBook(int index);

protected:
    // `dateCreatedColumn` empty: the store keeps no creation stamp and "Date Created:" is not shown.
    // `updatedIsText`: the stamp is stored as the text the user reads, not as a date.
    TContactWindow(AppState& state, MainWindowHost& host, Asker& ask, std::unique_ptr<ContactMaintenance> rules,
                   TContactPanel::Store store, const WindowLook& look, const QString& dateCreatedColumn,
                   const QString& lastUpdatedColumn, bool updatedIsText, QWidget* parent);
    ~TContactWindow() override;
    ContactMaintenance& maintenance() const { return *m_rules; }

    void opened() override;
    void showRow() override;

public:
    // A new contact the user has not typed into is dropped rather than stored empty when another is begun.
    void insert() override;

private:
    void showBooks();

    std::unique_ptr<ContactMaintenance> m_rules;
    QString m_createdColumn;
    QString m_updatedColumn;
    bool m_updatedIsText;
};

}  // namespace tb
