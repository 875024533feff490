// Test fixture for the income windows' rules: a signed-on user "bob" with a fresh database (no key, so
// no slow derivation), helpers to add accounts, types, payers, investments and lines, and to read back.
#pragma once

#include "ScriptedAsker.h"
#include "core/shell/AppState.h"
#include "core/shell/Money.h"
#include "storage/Database.h"
#include "storage/Schema.h"

#include <QDir>
#include <QTemporaryDir>

#include <optional>

namespace tbtest {

// Member order matters: members are built in declaration order, so dir exists before state takes
// its path, and db, an optional, stays empty until the constructor body opens it.
struct IncFixture {
    QTemporaryDir dir;
    // Built from the temporary directory's path, which exists here only because dir is declared
    // above state.
    tb::AppState state{dir.path()};
    tb::ScriptedAsker ask;
    // Held in an optional so it opens only after USER_ID is set and the user's folder exists.
    std::optional<tb::Database> db;  // the test's own connection

    IncFixture() {
        // USER_ID is set and the folder dir/bob is made before databasePath() is read for the open
        // below.
        state.USER_ID = QStringLiteral("bob");
        QDir().mkpath(dir.path() + QStringLiteral("/bob"));
        // Mode::Create with no key makes a new plain database file at the user's path.
        db.emplace(tb::Database::open(state.databasePath(), tb::CipherKey::none(), tb::Database::Mode::Create));
        // Creates the user tables, so every insert helper below finds its table.
        tb::Schema::create(*db, tb::Schema::Store::UserDb);
    }

    void account(const QString& number, double balance, const QString& status = QStringLiteral("A"),
                 const QString& user = QStringLiteral("bob"), const QString& bank = QStringLiteral("First Bank")) {
        // Book id is fixed to '*BANKS' and type to '2'. The user parameter lets a test add the
        // same account number for a second user.
        db->run(QStringLiteral("INSERT INTO BankAccounts (BKUSER, BKBOOKID, BKBANK, BKACCNT, BKTYPE, BKBALNCE, BKSTATUS) "
                               "VALUES (?, '*BANKS', ?, ?, '2', ?, ?)"),
                {user, bank, number, balance, status});
    }
    void type(const QString& name, bool fed = false, bool ste = false, bool oth = false) {
        // Each tax flag is stored as 1 or 0, and the description is always empty.
        db->run(QStringLiteral("INSERT INTO IncomeType (ITTYPE, ITDESC, ITFEDTAX, ITSTETAX, ITOTHTAX) VALUES (?, '', ?, ?, ?)"),
                {name, fed ? 1 : 0, ste ? 1 : 0, oth ? 1 : 0});
    }
    // Pay type "0" payer, "1" payee, "2" both.
    void payer(const QString& name, const QString& book = QStringLiteral("*PAYERS"), const QString& payType = QStringLiteral("0")) {
        // The user is fixed to 'bob'. With the defaults, the row is a payer ("0") in the '*PAYERS'
        // book.
        db->run(QStringLiteral("INSERT INTO PayerPayee (PYUSER, PYBOOKID, PYPAYTYPE, PYPAYNAME) VALUES ('bob', ?, ?, ?)"),
                {book, payType, name});
    }
    void investment(const QString& name, const QString& symbol, const QString& account = QStringLiteral("IRA")) {
        db->run(QStringLiteral("INSERT INTO InvestSummary (VSUSER, VSNAME, VSSYMBOL, VSACCOUNT) VALUES ('bob', ?, ?, ?)"),
                {name, symbol, account});
    }
    void line(const QString& tran, const QString& investment, double amount, bool tax = true) {
        // Every line is dated year-month '202401' for 'bob'. tax is stored as 1 or 0.
        db->run(QStringLiteral("INSERT INTO IncomeDetail (IDUSER, IDICTRAN, IDINVSTNAM, IDCKYEARMN, IDAMOUNT, IDTAX) "
                               "VALUES ('bob', ?, ?, '202401', ?, ?)"),
                {tran, investment, amount, tax ? 1 : 0});
    }
    QVariant scalar(const QString& sql, const QVariantList& params = {}) { return db->scalar(sql, params); }
    double balance(const QString& account) {
        // Matches on the account number only, not the user. With no matching row, the null
        // QVariant converts to 0.0.
        return scalar(QStringLiteral("SELECT BKBALNCE FROM BankAccounts WHERE BKACCNT = ?"), {account}).toDouble();
    }
    int count(const QString& table) {
        // The caller passes a schema key, and Schema::table maps it to the stored table name,
        // which is quoted as an identifier.
        return scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(tb::Schema::table(table).name())).toInt();
    }
};

}  // namespace tbtest
