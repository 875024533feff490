/*
 * Gives each navigator button kind its short caption and hint, adds it to the toolbar as an
 * action, and connects its trigger to the function given. The connection is made in `context`, so
 * it ends when that object is destroyed.
 */
#include "ui/shell/NavigatorButtons.h"

#include <QAction>
#include <QToolBar>

namespace tb {

QAction* addNavButton(QToolBar* bar, NavButton button, QObject* context, std::function<void()> onClick) {
    QString text, tip;
    // A value outside the listed enumerators leaves the caption and hint empty.
    switch (button) {
    case NavButton::First: text = QStringLiteral("|<"); tip = QStringLiteral("First record"); break;
    case NavButton::Prior: text = QStringLiteral("<"); tip = QStringLiteral("Prior record"); break;
    case NavButton::Next: text = QStringLiteral(">"); tip = QStringLiteral("Next record"); break;
    case NavButton::Last: text = QStringLiteral(">|"); tip = QStringLiteral("Last record"); break;
    case NavButton::Insert: text = QStringLiteral("+"); tip = QStringLiteral("Insert record"); break;
    case NavButton::Delete: text = QStringLiteral("-"); tip = QStringLiteral("Delete record"); break;
    case NavButton::Edit: text = QStringLiteral("Edit"); tip = QStringLiteral("Edit record"); break;
    case NavButton::Post: text = QStringLiteral("Post"); tip = QStringLiteral("Post edit"); break;
    case NavButton::Cancel: text = QStringLiteral("Cancel"); tip = QStringLiteral("Cancel edit"); break;
    case NavButton::Refresh: text = QStringLiteral("Refresh"); tip = QStringLiteral("Refresh data"); break;
    }
    QAction* a = bar->addAction(text);
    a->setToolTip(tip);
    // Two buttons of the same kind on one bar would share this name, and a lookup by name finds
    // only one of them.
    a->setObjectName(tip);
    QObject::connect(a, &QAction::triggered, context, std::move(onClick));
    return a;
}

}  // namespace tb
