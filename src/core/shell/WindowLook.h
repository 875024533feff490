// What a secondary window is, written once beside its class: its name under "Windows", caption, help page,
// remembered-geometry name, designed size and place below the main window's top.
#pragma once

#include <QSize>
#include <QString>

namespace tb {

// Each window class defines `static const WindowLook kLook` and hands it to its base; the base sets the
// caption and size from it and keeps the rest for every show and close. Written with designated
// initialisers, naming only what differs from the defaults:
//     {.title = "Credit Card Maintenance", .helpPage = "creating_and_maintaining_credit.htm", .size = {680, 600}}
struct WindowLook {
    static constexpr int kDefaultTopOffset = 80;

    // The window's entry under "Windows", and its caption unless `caption` is given.
    QString title{};
    // The caption when it differs from the "Windows" entry ("Bank Accounts" for "Bank Account Maintenance").
    QString caption{};
    // Shown in the main window's help pane on every show; empty for none.
    QString helpPage{};
    // The window's name in the geometry store ("IncMain1", "InvstTrn1"); empty when its place and size are
    // not remembered.
    QString geometryName{};
    // The size it opens with; empty leaves it to the layout (or to a part the window builds later).
    QSize size{};
    // How far below the main window's top it is placed.
    int topOffset = kDefaultTopOffset;

    const QString& shownCaption() const { return caption.isEmpty() ? title : caption; }
};

}  // namespace tb
