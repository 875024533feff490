// What the void and reconciliation windows lay out alike: the tool row with the navigator, the Select and
// Help buttons, and the status bar of five labels along the bottom.
#pragma once

#include <QHBoxLayout>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>

#include <array>

namespace tb::checkwindow {

// The navigator in the middle with the two buttons at its right.
inline QHBoxLayout* toolRow(QToolBar* navigator, QToolButton* select, QToolButton* help) {
    auto* row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(navigator);
    row->addSpacing(4);
    row->addWidget(select);
    row->addWidget(help);
    row->addStretch();
    return row;
}

// "Label1" to "Label5", side by side in a sunken bar; the last takes the room left.
inline QHBoxLayout* statusBar(std::array<QLabel*, 5>& labels) {
    auto* row = new QHBoxLayout;
    for (size_t i = 0; i < labels.size(); ++i) {
        labels[i] = new QLabel;
        labels[i]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
        labels[i]->setFrameShape(QFrame::Panel);
        labels[i]->setFrameShadow(QFrame::Sunken);
        labels[i]->setMinimumWidth(90);
        row->addWidget(labels[i], i + 1 == labels.size() ? 1 : 0);
    }
    return row;
}

}  // namespace tb::checkwindow
