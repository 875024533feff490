// Test fixture: a user signed on to his own fresh database, keyed with TestDb's raw key, which the state
// already holds, so that neither the fixture nor any connection the rules open pays the slow password
// derivation. Tests whose subject is the password itself create their file with the password instead.
//
//   tbtest::SignedOnUser f;                  // "bob", password "pw", <folder>/bob/Tallybrook.mdb
//   f.seed.bankAccount({.account = "123"});  // rows through the test's own connection
//   BankMain bank{f.state, f.ask};           // rules connect as the program's windows do
//   f.scalar("SELECT BKBALNCE FROM BankAccounts");
#pragma once

#include "ScriptedAsker.h"
#include "Seed.h"
#include "TestDb.h"
#include "core/shell/AppState.h"

#include <QDir>
#include <QTemporaryDir>

namespace tbtest {

struct SignedOnUser {
    QTemporaryDir dir;
    tb::AppState state;
    tb::ScriptedAsker ask;
    tb::Database db;  // the test's own connection, open for the fixture's life
    Seed seed;

    explicit SignedOnUser(const QString& user = QStringLiteral("bob"), const QString& password = QStringLiteral("pw"))
        : state(dir.path()), db(signOn(state, user, password)), seed(db, user) {}

    // Another connection, as a window of the program opens it.
    tb::Database open() { return tb::Database::open(state.databasePath(), state.databaseKey()); }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) { return db.scalar(sql, params); }

private:
    static tb::Database signOn(tb::AppState& state, const QString& user, const QString& password) {
        state.USER_ID = user;
        state.PASSWORD = password;
        QDir().mkpath(state.userFolder());
        tb::Database created = TestDb::createUserDb(state.databasePath());
        state.rememberKey(TestDb::key());
        return created;
    }
};

}  // namespace tbtest
