// Asks the user with a modal warning box: one "OK" button for a message, "Yes" and "No" for a question,
// "Save", "Discard" and "Stay" for changes not saved yet.
#pragma once

#include "core/shell/Asker.h"

#include <QPointer>
#include <QWidget>

namespace tb {

class MessageAsker final : public Asker {
public:
    explicit MessageAsker(QWidget* parent = nullptr) : m_parent(parent) {}

    void ok(const QString& text) override;
    bool yes(const QString& text) override;
    PendingEdit saveDiscardOrStay(const QString& text) override;

private:
    QPointer<QWidget> m_parent;  // the box centres on it; a window closed meanwhile leaves it unparented
};

}  // namespace tb
