// What a window is opened for: one account, one holding, a chosen range, an inquiry's selection.
#pragma once

#include <QString>
#include <QVariant>
#include <QVariantMap>

namespace tb {

// A small value handed from whoever opens a window to the window: the caller fills it, the registry passes
// it on (TSecondaryWindow::openFor), the window reads what it needs. `kind` says what sort of thing it is
// ("bank account", "holding", "date range"), `key` which one (an account number, a symbol), and `values`
// anything more the window needs to find or show it (the bank's name, the book, the range's first and
// last day). A subject without a kind is no subject: the window opens as from the menu.
struct WindowSubject {
    QString kind{};
    QString key{};
    QVariantMap values{};

    bool isEmpty() const { return kind.isEmpty(); }
    QVariant value(const QString& name) const { return values.value(name); }
    bool operator==(const WindowSubject& other) const = default;
};

}  // namespace tb
