// Typed seeders: the rows a test needs, written with the columns' own names and sensible defaults, so
// that a test says what it stands on, not how the row is stored.
//
//   tbtest::Seed seed{db};                                  // rows for user "bob" on this connection
//   seed.bankAccount({.account = "123", .balance = 100});
//   seed.payee({.name = "Grocer", .kind = tb::payee::kBoth});
//   seed.expense({.bankAccount = "123", .amount = 12.5});
//
// Fields left out keep their defaults; an optional field left out stays NULL in the row, as a row the
// program wrote without it would.
#pragma once

#include "TestDb.h"
#include "core/banking/BankCodes.h"
#include "core/contacts/PayeeCodes.h"
#include "storage/Columns.h"

#include <QVariantMap>
#include <optional>

namespace tbtest {

class Seed {
public:
    explicit Seed(tb::Database& db, QString user = QStringLiteral("bob")) : m_db(db), m_user(std::move(user)) {}

    struct BankAccount {
        QString account;
        double balance = 0.0;
        QString status = tb::bank::kOpen;
        QString type = tb::bank::kChecking;
        QString bank = QStringLiteral("First Bank");
        std::optional<QString> book = {};
        std::optional<QString> description = {};
        std::optional<QString> created = {};  // BKCRTDATE, stored text
        QString user = {};                    // the seeder's user when empty
    };
    qint64 bankAccount(const BankAccount& r) {
        namespace C = tb::col::BankAccounts;
        QVariantMap v{{C::BKUSER, who(r.user)}, {C::BKACCNT, r.account}, {C::BKBALNCE, r.balance},
                      {C::BKSTATUS, r.status},  {C::BKTYPE, r.type},     {C::BKBANK, r.bank}};
        put(v, C::BKBOOKID, r.book);
        put(v, C::BKDESC, r.description);
        put(v, C::BKCRTDATE, r.created);
        return TestDb::insert(m_db, C::kTable, v);
    }

    struct Card {
        QString number;
        double balance = 0.0;
        QString name = QStringLiteral("Gold");
        QString bank = QStringLiteral("First Bank");
        std::optional<QString> book = {};
        std::optional<double> limit = {};
        std::optional<QString> expires = {};  // CREXPDATE, stored text
        QString user = {};
    };
    qint64 card(const Card& r) {
        namespace C = tb::col::CreditCards;
        QVariantMap v{{C::CRUSER, who(r.user)}, {C::CREDCARDNO, r.number}, {C::CRBALNCE, r.balance},
                      {C::CREDCDNAME, r.name},  {C::CRBANK, r.bank}};
        put(v, C::CRBOOKID, r.book);
        put(v, C::CRMAXAMT, r.limit);
        put(v, C::CREXPDATE, r.expires);
        return TestDb::insert(m_db, C::kTable, v);
    }

    struct Payee {
        QString name;
        QString kind = tb::payee::kPayee;
        QString book = QStringLiteral("*FINANCE");
        std::optional<QString> description = {};
        std::optional<QString> frequency = {};
        QString user = {};
    };
    qint64 payee(const Payee& r) {
        namespace C = tb::col::PayerPayee;
        QVariantMap v{{C::PYUSER, who(r.user)}, {C::PYPAYNAME, r.name}, {C::PYPAYTYPE, r.kind}, {C::PYBOOKID, r.book}};
        put(v, C::PYPAYNAM2, r.description);
        put(v, C::PYFREQ, r.frequency);
        return TestDb::insert(m_db, C::kTable, v);
    }

    // An expense charged to a bank account, a card or neither, paid to a payee or to nobody in particular.
    struct Expense {
        std::optional<QString> bankAccount = {};
        std::optional<QString> card = {};
        std::optional<QString> payee = {};
        double amount = 5.0;
        QString tran = QStringLiteral("         1");  // the transaction number as stored, right-aligned
        QString user = {};
        // The check: the bank's name, its number, status ("M", "A", "P"), month key and marks.
        std::optional<QString> bank = {};
        std::optional<QString> checkNumber = {};
        std::optional<QString> checkStatus = {};
        std::optional<QString> month = {};
        std::optional<bool> reconciled = {};
        std::optional<bool> voided = {};
    };
    qint64 expense(const Expense& r) {
        namespace C = tb::col::Expenses;
        QVariantMap v{{C::EXUSER, who(r.user)}, {C::EXTRAN, r.tran}, {C::EXAMOUNT, r.amount}};
        put(v, C::EXBKACCNT, r.bankAccount);
        put(v, C::EXCRDCDNO, r.card);
        put(v, C::EXPAYEE, r.payee);
        put(v, C::EXBKBANK, r.bank);
        put(v, C::EXCHKNO, r.checkNumber);
        put(v, C::EXCHKPRINT, r.checkStatus);
        put(v, C::EXYRMNTH, r.month);
        put(v, C::EXCHKRECN, r.reconciled);
        put(v, C::EXCHKVOID, r.voided);
        if (r.voided) v.insert(C::EXTOTLFLG, *r.voided);
        return TestDb::insert(m_db, C::kTable, v);
    }

    struct Income {
        std::optional<QString> bankAccount = {};
        std::optional<QString> payer = {};
        double amount = 5.0;
        QString tran = QStringLiteral("         1");
        QString user = {};
    };
    qint64 income(const Income& r) {
        namespace C = tb::col::Income;
        QVariantMap v{{C::INUSER, who(r.user)}, {C::INTRAN, r.tran}, {C::INAMOUNT, r.amount}};
        put(v, C::INBKACCNT, r.bankAccount);
        put(v, C::INPAYER, r.payer);
        return TestDb::insert(m_db, C::kTable, v);
    }

    // An investment account, here as the holder of a bank account's money market.
    struct InvestAccount {
        std::optional<QString> account = {};
        std::optional<QString> moneyMarket = {};  // the bank account number it names
        std::optional<double> moneyMarketBalance = {};
        std::optional<QString> status = {};
        std::optional<QString> type = {};
        QString user = {};
    };
    qint64 investAccount(const InvestAccount& r) {
        namespace C = tb::col::InvestAccounts;
        QVariantMap v{{C::VAUSER, who(r.user)}};
        put(v, C::VAACCOUNT, r.account);
        put(v, C::VAMONYMK, r.moneyMarket);
        put(v, C::VAMNYMKBALC, r.moneyMarketBalance);
        put(v, C::VASTATUS, r.status);
        put(v, C::VATYPE, r.type);
        return TestDb::insert(m_db, C::kTable, v);
    }

private:
    QString who(const QString& user) const { return user.isEmpty() ? m_user : user; }
    template <typename T>
    static void put(QVariantMap& v, const QString& column, const std::optional<T>& value) {
        if (value) v.insert(column, *value);
    }

    tb::Database& m_db;
    QString m_user;
};

}  // namespace tbtest
