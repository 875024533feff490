// The OK, Cancel and Help buttons along the bottom of a small dialog (sign-on, new user, Lockwright).
// Header only and widgets only, so Lockwright, which links no part of the program's windows, shares it.
#pragma once

#include <QHBoxLayout>
#include <QPushButton>

namespace tb {

// Makes the three buttons and returns their row, pushed to the right; the dialog owns them once the row is
// in its layout.
inline QHBoxLayout* okCancelHelpRow(QPushButton*& ok, QPushButton*& cancel, QPushButton*& help) {
    ok = new QPushButton(QStringLiteral("OK"));
    cancel = new QPushButton(QStringLiteral("Cancel"));
    help = new QPushButton(QStringLiteral("Help"));
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    return row;
}

}  // namespace tb
