// The process the crash tests kill. Two kinds of work, chosen by the first argument:
//
// Passwords come on standard input, one a line, never on the command line.
//
//   crash_child books <data folder> <user> <seed>          (stdin: the user's password)
//       Signs on as the program does (the key derived once from the password), opens the expense and
//       income windows' rules side by side and enters, edits, moves, duplicates and deletes expenses and
//       incomes without end, each save committed with the disk waits of an ordinary save. Prints "ready"
//       once the windows are open, then one line per row that came or went: "+E <number>", "-E <number>",
//       "+I <number>", "-I <number>", written after the save or delete returned.
//
//   crash_child rekey <database file>                        (stdin: the old and the new password)
//       Changes the file's password as Lockwright's OK button does and prints its message.
//
//   crash_child copies <what> <data folder> <user> <target>  (stdin: the user's password, then for "import" the
//                                                             password of the old file)
//       Signs on (the key derived once), prints "ready", then does one whole-file job as its window's OK does:
//       "backup" to the folder <target>, "restore" from the folder or file <target>, "import" of the previous
//       version's folder <target>, "keep" (the copy kept at signing off; <target> unused), "csv" (every
//       column of the user's expenses, all their years, to the file <target>). Prints the message and ends with
//       0 when the job was done.
#include "core/incexp/ExpMain.h"
#include "core/incexp/IncMain.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/ProgressRunner.h"
#include "core/utilities/CsvExport.h"
#include "core/utilities/DatabaseCopies.h"
#include "core/utilities/OptionsRules.h"
#include "core/utilities/PreviousVersion.h"
#include "core/utilities/SetOptions.h"
#include "lockwright/PasswordTool.h"
#include "storage/Database.h"
#include "storage/TableCursor.h"

#include <QCoreApplication>

#include <cstdio>
#include <iostream>
#include <random>
#include <string>

using namespace tb;

namespace {

// Says Yes to every question (the deletes) and shows nothing.
class YesAsker final : public Asker {
public:
    void ok(const QString&) override {}
    bool yes(const QString&) override { return true; }
};

QString readLine() {
    std::string line;
    std::getline(std::cin, line);
    return QString::fromStdString(line);
}

void say(const QString& line) {
    const QByteArray bytes = (line + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

class Books {
public:
    Books(AppState& state, unsigned seed) : m_exp(state, m_ask), m_inc(state, m_ask), m_rng(seed) {}

    bool open() {
        m_exp.open();
        m_inc.open();
        return m_exp.database() && m_inc.database() && !m_exp.accounts().empty() && !m_inc.accounts().empty();
    }

    [[noreturn]] void run() {
        for (;;) {
            switch (pick(11)) {
            case 0:
            case 1: newExpense(); break;
            case 2: editExpense(false); break;
            case 3: editExpense(true); break;
            case 4: duplicateExpense(); break;
            case 5: deleteExpense(); break;
            case 6:
            case 7: newIncome(); break;
            case 8: editIncome(false); break;
            case 9: editIncome(true); break;
            default: deleteIncome(); break;
            }
            if (m_exp.cursor()->isEditing()) m_exp.cancel();
            if (m_inc.cursor()->isEditing()) m_inc.cancel();
        }
    }

private:
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(m_rng); }
    QString amount(int maxCents) { return QString::number(pick(maxCents) / 100.0 + 0.01, 'f', 2); }
    static QString number(TableCursor* c, const char* column) {
        return c->text(QString::fromLatin1(column)).trimmed();
    }

    bool anyExpense() {
        TableCursor* c = m_exp.cursor();
        if (c->count() == 0) return false;
        return m_exp.moveTo(pick(c->count())).ok;
    }
    bool anyIncome() {
        TableCursor* c = m_inc.cursor();
        if (c->count() == 0) return false;
        return m_inc.moveTo(pick(c->count())).ok;
    }

    void newExpense() {
        if (!m_exp.newRow().ok) return;
        m_exp.pickType(pick(int(m_exp.types().size())));
        m_exp.pickAccount(pick(int(m_exp.accounts().size())));
        m_exp.setPayeeFree(false);
        m_exp.pickPayee(pick(int(m_exp.payees().size())));
        m_exp.setField(ExpField::Description, QStringLiteral("Groceries and such"));
        if (!m_exp.setField(ExpField::Amount, amount(30000)).ok) return;
        if (m_exp.save().ok) say(QStringLiteral("+E ") + number(m_exp.cursor(), "EXTRAN"));
    }
    // A new amount, or the expense moved to another account (sometimes with a new amount too).
    void editExpense(bool move) {
        if (!anyExpense()) return;
        if (move) m_exp.pickAccount(pick(int(m_exp.accounts().size())));
        if (!move || pick(2)) m_exp.setField(ExpField::Amount, amount(30000));
        m_exp.save();
    }
    void duplicateExpense() {
        if (!anyExpense() || !m_exp.duplicate().ok) return;
        if (m_exp.save().ok) say(QStringLiteral("+E ") + number(m_exp.cursor(), "EXTRAN"));
    }
    void deleteExpense() {
        if (!anyExpense()) return;
        const QString tran = number(m_exp.cursor(), "EXTRAN");
        if (m_exp.deleteCurrent().ok) say(QStringLiteral("-E ") + tran);
    }

    void newIncome() {
        if (!m_inc.newRow().ok) return;
        const int type = pick(int(m_inc.types().size()));
        m_inc.pickType(type);
        m_inc.pickAccount(pick(int(m_inc.accounts().size())));
        m_inc.setPayeeFree(false);
        m_inc.pickPayee(pick(int(m_inc.payees().size())));
        m_inc.setField(QStringLiteral("INAMOUNT"), amount(200000));
        // The withholdings the type asks for, and now and then one it does not.
        const IncomeTypeEntry& asks = m_inc.types()[size_t(type)];
        const QString none = QStringLiteral("0");
        m_inc.setField(QStringLiteral("INFEDWITH"), asks.federal || pick(2) ? amount(10000) : none);
        m_inc.setField(QStringLiteral("INSTEWITH"), asks.state ? amount(5000) : none);
        m_inc.setField(QStringLiteral("INOTHRWITH"), asks.other || pick(3) == 0 ? amount(3000) : none);
        if (m_inc.save().ok) say(QStringLiteral("+I ") + number(m_inc.cursor(), "INTRAN"));
    }
    void editIncome(bool move) {
        if (!anyIncome()) return;
        if (move) m_inc.pickAccount(pick(int(m_inc.accounts().size())));
        if (!move || pick(2)) m_inc.setField(QStringLiteral("INAMOUNT"), amount(200000));
        m_inc.save();
    }
    void deleteIncome() {
        if (!anyIncome()) return;
        const QString tran = number(m_inc.cursor(), "INTRAN");
        if (m_inc.deleteCurrent().ok) say(QStringLiteral("-I ") + tran);
    }

    YesAsker m_ask;
    ExpMain m_exp;
    IncMain m_inc;
    std::mt19937 m_rng;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("books")) {
        AppState state(args[2]);
        state.USER_ID = args[3];
        state.PASSWORD = readLine();
        Books books(state, args[4].toUInt());
        if (!books.open()) {
            say(QStringLiteral("the user's database did not open"));
            return 2;
        }
        say(QStringLiteral("ready"));
        books.run();
    }
    if (args.size() == 3 && args[1] == QLatin1String("rekey")) {
        const QString oldPassword = readLine();
        const QString newPassword = readLine();
        YesAsker ask;
        const PasswordTool::Result r = PasswordTool::change(args[2], oldPassword, newPassword, newPassword, ask);
        say(r.message);
        return r.ok ? 0 : 1;
    }
    if (args.size() == 6 && args[1] == QLatin1String("copies")) {
        AppState state(args[3]);
        state.USER_ID = args[4];
        state.PASSWORD = readLine();
        const QString what = args[2], target = args[5];
        const QString oldPassword = what == QLatin1String("import") ? readLine() : QString();
        state.databaseKey();
        YesAsker ask;
        SetOptions options(state);
        DirectRunner runner;
        say(QStringLiteral("ready"));
        Outcome o;
        if (what == QLatin1String("backup")) o = OptionsRules(state, ask, options).backup(target, runner);
        else if (what == QLatin1String("restore")) o = OptionsRules(state, ask, options).restore(target, 1, runner);
        else if (what == QLatin1String("import")) o = PreviousVersion(state, ask, options).ok(target, oldPassword, 1, runner);
        else if (what == QLatin1String("csv")) {
            Database db = Database::open(state.databasePath(), state.databaseKey(), Database::Mode::ReadOnly);
            CsvChoice choice{state.USER_ID, 1900, 1, 2999, 12, {}, CsvSort::Date};
            for (const QString& column : CsvExport::columnsOf(CsvExport::Expenses).mid(1))
                choice.columns << CsvExport::tableOf(CsvExport::Expenses) + QLatin1Char('.') + column;
            o = writeCsvFile(db, choice, target, {});
        }
        else o = keepAutomaticBackup(state, runner);
        say(o.ok ? QStringLiteral("done") : o.message);
        return o.ok ? 0 : 1;
    }
    std::fprintf(stderr, "usage: crash_child books <folder> <user> <seed> | rekey <file> | copies <what> <folder> <user> <target>\n");
    return 64;
}
