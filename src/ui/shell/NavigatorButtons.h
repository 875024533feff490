// The record navigator's buttons, with the texts and hints every data window shows.
#pragma once

#include <QString>
#include <functional>

class QAction;
class QObject;
class QToolBar;

namespace tb {

enum class NavButton { First, Prior, Next, Last, Insert, Delete, Edit, Post, Cancel, Refresh };

// Adds the button to the bar; its hint is also its object name, so that tests and the window find it.
QAction* addNavButton(QToolBar* bar, NavButton button, QObject* context, std::function<void()> onClick);

}  // namespace tb
