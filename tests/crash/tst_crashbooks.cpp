// Crash safety of the books: a process entering, editing, moving, duplicating and deleting expenses and
// incomes through the windows' rules is killed (SIGKILL) at random moments, a few dozen times. After every
// kill the user's database opens, passes the engine's integrity check and adds up: each account holds its
// opening balance less its expenses plus the net amounts of its incomes, and every save the process had
// finished is there.
//
// The delays come from one seed, printed at the start; TB_CRASH_SEED=<seed> runs the same delays again.
#include "ChildRun.h"
#include "DiskChecks.h"
#include "core/shell/Money.h"
#include "storage/Schema.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <random>

using namespace tb;
using namespace tbtest;

namespace {

constexpr int kKills = 32;
const QString kUser = QStringLiteral("crash");
const QString kPassword = QStringLiteral("old pass word");

struct OpeningBalance {
    const char* bank;
    const char* account;
    qint64 cents;
};
constexpr OpeningBalance kAccounts[] = {
    {"First Bank", "CHK-1001", 500000},
    {"First Bank", "SAV-2002", 800000},
    {"Harbor Credit Union", "CHK-3003", 300000},
};

}  // namespace

class TstCrashBooks : public QObject {
    Q_OBJECT

    unsigned m_seed = 0;

private slots:
    void initTestCase() {
        m_seed = ChildRun::seed();
        qInfo("crash harness seed %u (TB_CRASH_SEED=%u replays these delays)", m_seed, m_seed);
    }

    // The books add up after every kill and no finished save is lost.
    void booksSurviveKills() {
        QTemporaryDir root;
        QVERIFY(QDir(root.path()).mkpath(kUser));
        const QString path = root.filePath(kUser + QStringLiteral("/Tallybrook.mdb"));
        {
            // The user's own keyed file, as Create New User leaves it; the child signs on with the password.
            Database db = Database::open(path, CipherKey::passphrase(kPassword), Database::Mode::Create);
            Schema::create(db, Schema::Store::UserDb);
            for (const OpeningBalance& a : kAccounts)
                db.run(QStringLiteral("INSERT INTO BankAccounts (BKUSER, BKBOOKID, BKBANK, BKACCNT, BKTYPE, BKBALNCE, "
                                      "BKSTATUS) VALUES (?, '*FINANCE', ?, ?, '2', ?, 'A')"),
                       {kUser, QString::fromLatin1(a.bank), QString::fromLatin1(a.account), double(a.cents) / 100.0});
            for (const char* type : {"Groceries", "Utilities", "Travel"})
                db.run(QStringLiteral("INSERT INTO ExpenseType (ETTYPE, ETTOTLFLG, ETMAXAMT) VALUES (?, 0, 0)"),
                       {QString::fromLatin1(type)});
            db.run(QStringLiteral("INSERT INTO IncomeType (ITTYPE, ITDESC, ITFEDTAX, ITSTETAX, ITOTHTAX) "
                                  "VALUES ('Wages', 'Pay', 1, 0, 0), ('Interest', 'Bank interest', 0, 0, 0)"));
            // Pay type "0" payer, "1" payee, "2" both.
            for (const auto& [name, type] : {std::pair{"Northgate Works", "0"}, std::pair{"Corner Grocer", "1"},
                                             std::pair{"City Power", "1"}, std::pair{"First Bank", "2"}})
                db.run(QStringLiteral("INSERT INTO PayerPayee (PYUSER, PYBOOKID, PYPAYTYPE, PYPAYNAME) "
                                      "VALUES (?, '*FINANCE', ?, ?)"),
                       {kUser, QString::fromLatin1(type), QString::fromLatin1(name)});
        }
        // Derived once here, so that every check opens the file without the slow derivation.
        const CipherKey key = CipherKey::deriveForFile(path, kPassword);

        std::mt19937 rng(m_seed);
        std::uniform_int_distribution<int> delayMs(5, 600);
        QSet<QString> expenses, incomes;  // the rows the child said it saved and did not delete since
        int killedInTransaction = 0, rowsCameOrWent = 0;
        for (int round = 1; round <= kKills; ++round) {
            const QString where = QStringLiteral("kill %1 (seed %2)").arg(round).arg(m_seed);
            ChildRun child({QStringLiteral("books"), root.path(), kUser, QString::number(m_seed + unsigned(round))},
                           {kPassword});
            QVERIFY2(child.started(), qPrintable(where));
            QVERIFY2(child.waitForLine("ready"), qPrintable(where + QStringLiteral(": the child did not start: ") +
                                                            child.errors()));
            QThread::msleep(unsigned(delayMs(rng)));
            QVERIFY2(child.running(), qPrintable(where + QStringLiteral(": the child ended by itself: ") + child.errors()));
            child.kill();

            for (const QByteArray& line : child.lines()) {
                if (line != "ready") ++rowsCameOrWent;
                const QString number = QString::fromUtf8(line.mid(3));
                if (line.startsWith("+E ")) expenses.insert(number);
                if (line.startsWith("-E ")) expenses.remove(number);
                if (line.startsWith("+I ")) incomes.insert(number);
                if (line.startsWith("-I ")) incomes.remove(number);
            }
            // A write cut short leaves its journal; the next opening rolls it back.
            if (QFileInfo::exists(path + QStringLiteral("-journal"))) ++killedInTransaction;

            Database db = Database::open(path, key, Database::Mode::ReadWrite);
            QVERIFY2(integrityOf(db) == QLatin1String("ok"), qPrintable(where + QStringLiteral(": ") + integrityOf(db)));
            for (const OpeningBalance& a : kAccounts) {
                const QString account = QString::fromLatin1(a.account);
                qint64 spent = 0, received = 0;
                Statement e = db.prepare(QStringLiteral("SELECT EXAMOUNT FROM Expenses WHERE EXUSER = ? AND EXBKACCNT = ?"));
                e.bindAll({kUser, account});
                while (e.step()) spent += toCents(e.real(0));
                Statement i = db.prepare(QStringLiteral("SELECT INNETAMT FROM Income WHERE INUSER = ? AND INBKACCNT = ?"));
                i.bindAll({kUser, account});
                while (i.step()) received += toCents(i.real(0));
                const qint64 stored = toCents(db.scalar(QStringLiteral("SELECT BKBALNCE FROM BankAccounts WHERE BKUSER = ? "
                                                                       "AND BKACCNT = ?"),
                                                        {kUser, account}).toDouble());
                QVERIFY2(stored == a.cents - spent + received,
                         qPrintable(QStringLiteral("%1: %2 holds %3 cents, expected %4")
                                        .arg(where, account).arg(stored).arg(a.cents - spent + received)));
            }
            QVERIFY2(db.scalar(QStringLiteral("SELECT count(*) FROM Income WHERE round((INAMOUNT - INFEDWITH - INSTEWITH - "
                                              "INOTHRWITH) * 100) <> round(INNETAMT * 100)")).toInt() == 0,
                     qPrintable(where + QStringLiteral(": an income's net amount is not its gross less withholdings")));

            // Every finished save is there; at most the one the kill interrupted after its commit differs.
            auto stored = [&db](const QString& sql) {
                QSet<QString> numbers;
                Statement st = db.prepare(sql);
                st.bind(1, kUser);
                while (st.step()) numbers.insert(st.text(0).trimmed());
                return numbers;
            };
            const QSet<QString> storedExpenses = stored(QStringLiteral("SELECT EXTRAN FROM Expenses WHERE EXUSER = ?"));
            const QSet<QString> storedIncomes = stored(QStringLiteral("SELECT INTRAN FROM Income WHERE INUSER = ?"));
            const auto differing = [](const QSet<QString>& a, const QSet<QString>& b) {
                return (a - b).size() + (b - a).size();
            };
            const qsizetype apart = differing(expenses, storedExpenses) + differing(incomes, storedIncomes);
            QVERIFY2(apart <= 1, qPrintable(QStringLiteral("%1: %2 rows differ from the saves the child finished")
                                                .arg(where).arg(apart)));
            // The next run starts from what is stored.
            expenses = storedExpenses;
            incomes = storedIncomes;
        }
        qInfo("books: %d kills survived, %d of them inside a write transaction; %d rows saved or deleted in all, "
              "%lld expenses and %lld incomes stored at the end",
              kKills, killedInTransaction, rowsCameOrWent, qlonglong(expenses.size()), qlonglong(incomes.size()));
        QVERIFY(!expenses.isEmpty());
        QVERIFY(!incomes.isEmpty());
    }
};

QTEST_GUILESS_MAIN(TstCrashBooks)
#include "tst_crashbooks.moc"
