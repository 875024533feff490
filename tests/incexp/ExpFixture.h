// Test fixture for the expense rules: one database file for every user (no key to derive) with bob's
// accounts, payees, cards and types, helpers to add rows and read them back, and a typed new expense.
#pragma once

#include "ScriptedAsker.h"
#include "core/incexp/ExpMain.h"
#include "core/shell/AppState.h"
#include "storage/Database.h"
#include "storage/Schema.h"

#include <QTemporaryDir>
#include <QtTest>

namespace tbtest {

using namespace tb;

// One database file for every user (no key to derive), holding bob's accounts, payees, cards and types.
struct ExpFixture {
    QTemporaryDir dir;
    AppState state{dir.path(), Profile::SharedFile};
    ScriptedAsker ask;
    ExpMain exp{state, ask};

    ExpFixture() {
        state.USER_ID = "bob";
        state.CURR_ADDRBOOK = "*HOME";
        Database db = Database::open(state.databasePath(), CipherKey::none(), Database::Mode::Create);
        Schema::create(db, Schema::Store::UserDb);
    }
    Database open() { return Database::open(state.databasePath(), CipherKey::none()); }
    QVariant scalar(const QString& sql, const QVariantList& p = {}) { return open().scalar(sql, p); }
    void run(const QString& sql, const QVariantList& p = {}) { open().run(sql, p); }

    void account(const QString& number, double balance, const QString& bank = "First Bank", const QString& status = "A",
                 const QString& user = "bob") {
        run("INSERT INTO BankAccounts (BKUSER, BKBOOKID, BKBANK, BKACCNT, BKTYPE, BKBALNCE, BKSTATUS) "
            "VALUES (?, '*FIN', ?, ?, '2', ?, ?)",
            {user, bank, number, balance, status});
    }
    void payee(const QString& name, const QString& type = "1", const QString& book = "*SHOPS") {
        run("INSERT INTO PayerPayee (PYUSER, PYBOOKID, PYPAYTYPE, PYPAYNAME) VALUES ('bob', ?, ?, ?)", {book, type, name});
    }
    void card(const QString& number, const QString& name, const QString& bank) {
        run("INSERT INTO CreditCards (CRUSER, CRBOOKID, CRBANK, CREDCDNAME, CREDCARDNO, CRBALNCE) "
            "VALUES ('bob', '*CARDS', ?, ?, ?, 0)",
            {bank, name, number});
    }
    void type(const QString& name, bool excluded = false) {
        run("INSERT INTO ExpenseType (ETTYPE, ETTOTLFLG, ETMAXAMT) VALUES (?, ?, 0)", {name, excluded ? 1 : 0});
    }
    void expense(const QString& tran, const QString& account, double amount, const QString& payee = "Grocer",
                 const QString& user = "bob", const QString& ym = "202401", const QString& bank = "First Bank") {
        run("INSERT INTO Expenses (EXUSER, EXTRAN, EXBKACCNT, EXBKBANK, EXBKBOOKID, EXAMOUNT, EXPAYEE, EXYRMNTH, "
            "EXCHKDATE, EXCHKPRINT, EXCRDCDNO, EXCHKNO) VALUES (?, ?, ?, ?, '*FIN', ?, ?, ?, ?, 'M', '', '')",
            {user, tran, account, bank, amount, payee, ym, ym.left(4) + "-" + ym.mid(4) + "-15 10:00:00"});
    }
    double balance(const QString& number) {
        return scalar("SELECT BKBALNCE FROM BankAccounts WHERE BKACCNT = ?", {number}).toDouble();
    }
    int rows() { return scalar("SELECT count(*) FROM Expenses").toInt(); }

    int bankAt(const QString& number) const { return findAccount(exp.accounts(), number); }
    // A new expense on `account` paid to a payee typed in the free field.
    Outcome enter(const QString& account, const QString& amount, const QString& payee = "Grocer") {
        if (const Outcome o = exp.newRow(); !o.ok) return o;
        exp.pickAccount(bankAt(account));
        exp.setPayeeFree(true);
        exp.setField("EXPAYEE", payee);
        if (const Outcome o = exp.setField("EXAMOUNT", amount); !o.ok) return o;
        return exp.save();
    }
    // Moves to the expense with this number.
    void showTran(int n) {
        QVERIFY(exp.cursor()->locate({{"EXTRAN", QString::number(n).rightJustified(10, ' ')}}));
    }
};

}  // namespace tbtest
