// What a window test starts from: a data folder with a signed-on user "bob" whose database is made new
// (unkeyed, so no key is derived), a stand-in main window, scripted answers and the geometry store; and
// the small steps the tests take on a window's widgets.
#pragma once

#include "FakeHost.h"
#include "ScriptedAsker.h"
#include "core/shell/AppState.h"
#include "core/shell/WinSizes.h"
#include "storage/Database.h"
#include "storage/Schema.h"

#include <QAction>
#include <QDir>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QToolBar>
#include <QtTest>

namespace tbtest {

struct WindowTestUser {
    QTemporaryDir dir;
    tb::AppState state{dir.path(), tb::Profile::SharedFile};
    tb::FakeHost host{1000};
    tb::ScriptedAsker ask;
    tb::WinSizes sizes{state};

    // The user's database is made before the fixture's own rows go in; the geometry store opens after them.
    WindowTestUser() {
        state.USER_ID = "bob";
        state.CURR_ADDRBOOK = "*HOME";
        QDir().mkpath(state.userFolder());
        tb::Database db = tb::Database::open(state.databasePath(), tb::CipherKey::none(), tb::Database::Mode::Create);
        tb::Schema::create(db, tb::Schema::Store::UserDb);
    }
    tb::Database open() { return tb::Database::open(state.databasePath(), tb::CipherKey::none()); }
};

// The navigator's action with the text given ("+", "Post" ...), or null.
// Replaces a field's text as a user does: focus, select all, delete, type.
inline void retype(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClick(e, Qt::Key_Delete);
    QTest::keyClicks(e, text);
}

inline QAction* navAction(QToolBar* bar, const QString& text) {
    for (QAction* a : bar->actions())
        if (a->text() == text) return a;
    return nullptr;
}

}  // namespace tbtest
