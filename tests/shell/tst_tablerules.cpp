// The rules of every one-table window: a save the file refuses keeps what the user typed, in editing,
// writes nothing, and goes through once the file takes writes again.
#include "NoLauncher.h"
#include "SignedOnUser.h"
#include "core/banking/BankMain.h"
#include "core/banking/CredCard.h"
#include "core/contacts/PayRee.h"
#include "core/incexp/ExpType.h"
#include "core/incexp/IncDist.h"
#include "core/incexp/IncType.h"
#include "core/investments/InvestAccountRules.h"
#include "core/investments/InvestTypeRules.h"
#include "core/shell/UserMain.h"
#include "storage/Columns.h"

#include <QtTest>

#include <functional>
#include <map>
#include <memory>

using namespace tb;

namespace {

using MakeRules = std::function<std::unique_ptr<TableRules>(AppState&, Asker&, Launcher&)>;

// Wraps a rules class whose constructor takes only the app state and the asker into a MakeRules
// factory, so the case table can hold every window in one form. The income distribution and user
// cases need their own lambdas.
template <typename Rules>
MakeRules make() {
    // The launcher is dropped here; of the cases, only UserMain's lambda passes it on.
    return [](AppState& state, Asker& ask, Launcher&) { return std::make_unique<Rules>(state, ask); };
}

// A window's rules, the table it keeps, the row stored before the window opens (none: the rules make it),
// and a field the user types over.
struct Case {
    MakeRules makeRules;
    QString table;
    QVariantMap stored;
    // This column and updatedColumn are the two left out when the other columns are compared after
    // the successful save.
    QString column;
    // Compared as text with both the cursor and the stored value, so it must read back unchanged.
    // For example, "62.5" typed over the stored 40.0 must come back as "62.5".
    QString typed;
    // Put before the storage error's text in the refusal.
    QString prefix;
    // Written with every post.
    QString updatedColumn;
    // Rows of other tables the window's row belongs to.
    std::vector<std::pair<QString, QVariantMap>> alsoStored = {};
};

// Matches the user signed on by the fixture and the owner columns of the stored rows, so the
// window's cursor sees exactly one row.
const QString kUser = QStringLiteral("bob");
// The trigger aborts with this text, and the refusal must equal prefix plus this text. The rules
// therefore hand the storage error's text on as it is.
const QString kFileError = QStringLiteral("the disk is full");

const std::map<QString, Case>& cases() {
    namespace B = col::BankAccounts;
    namespace C = col::CreditCards;
    namespace P = col::PayerPayee;
    namespace V = col::InvestAccounts;
    namespace E = col::ExpenseType;
    namespace I = col::IncomeType;
    namespace T = col::InvestType;
    namespace U = col::Users;
    namespace D = col::IncomeDetail;
    namespace N = col::Income;
    // A function-local static built on the first call. The std::map orders the data rows by name,
    // and each test run looks its Case up again by that name.
    static const std::map<QString, Case> all = {
        {"credit card",
         {make<CredCard>(), C::kTable,
          {{C::CRUSER, kUser}, {C::CREDCARDNO, "4111"}, {C::CREDCDNAME, "Gold"}, {C::CRBALNCE, 0.0}},
          C::CREDDESC, "Travel card", {}, C::LastUpdated}},
        {"bank account",
         {make<BankMain>(), B::kTable,
          {{B::BKUSER, kUser}, {B::BKACCNT, "123"}, {B::BKBANK, "First Bank"}, {B::BKTYPE, "2"},
           {B::BKSTATUS, "A"}, {B::BKBALNCE, 10.0}},
          B::BKDESC, "Household account", {}, B::LastUpdated}},
        {"payer/payee",
         {make<PayRee>(), P::kTable,
          {{P::PYUSER, kUser}, {P::PYPAYNAME, "Acme"}, {P::PYPAYTYPE, "1"}, {P::PYBOOKID, "*FINANCE"}},
          P::PYPAYNAM2, "Monthly rent", {}, P::LastUpdate}},
        {"investment account",
         {make<InvestAccountRules>(), V::kTable,
          {{V::VAUSER, kUser}, {V::VAACCOUNT, "BR-1"}, {V::VASTATUS, "A"}, {V::VABALNCE, 0.0},
           {V::VAMNYMKBALC, 0.0}, {V::VATYPE, "P"}},
          V::VADESC, "Retirement savings", {}, V::LastUpdate}},
        {"expense type",
         {make<ExpType>(), E::kTable, {{E::ETTYPE, "Food"}, {E::ETDESC, ""}}, E::ETDESC, "Groceries", {},
          E::LastUpdated}},
        {"income type",
         {make<IncType>(), I::kTable, {{I::ITTYPE, "Salary"}, {I::ITDESC, ""}}, I::ITDESC, "Monthly pay",
          "      The Income Type was not saved: ", I::LastUpdated}},
        {"investment type",
         {make<InvestTypeRules>(), T::kTable, {{T::VTTYPE, "Stock"}, {T::VTDESC, ""}}, T::VTDESC, "Shares", {},
          T::LastUpdated}},
        {"income distribution",
         {[](AppState& state, Asker& ask, Launcher&) {
              auto dist = std::make_unique<IncDist>(state, ask);
              // Ties the window to income "00001" with amount 100.0 and "202403", the same values
              // as the Income row in alsoStored and the IDICTRAN and IDCKYEARMN of the stored
              // line.
              dist->forIncome(QStringLiteral("00001"), 100.0, QStringLiteral("202403"));
              return dist;
          },
          D::kTable,
          {{D::IDUSER, kUser}, {D::IDICTRAN, "00001"}, {D::IDINVSTNAM, "Index Fund"}, {D::IDAMOUNT, 40.0},
           {D::IDTAX, true}, {D::IDCKYEARMN, "202403"}},
          D::IDAMOUNT, "62.5", "      The Distribution line was not saved: ", D::LastUpdated,
          {{N::kTable, {{N::INUSER, kUser}, {N::INTRAN, "00001"}, {N::INAMOUNT, 100.0}}}}}},
        {"user",
         {[](AppState& state, Asker& ask, Launcher& launcher) { return std::make_unique<UserMain>(state, ask, launcher); },
          U::kTable, {}, U::UserDesc, "Keeps the books", {}, U::LastUpdated}},
    };
    return all;
}

// Every stored row of `table`, each column but those left out, as text.
QStringList rowsOf(Database& db, const QString& table, const QStringList& leftOut = {}) {
    TableCursor rows(db, table);
    rows.open();
    rows.fetchAll();
    QStringList out;
    // Each row becomes one string of its kept values joined by '|'. Two snapshots are equal only
    // if every row and every kept value match, in the order the cursor fetches them.
    for (int r = 0; r < rows.count(); ++r) {
        QStringList values;
        for (int c = 0; c < rows.table().columnCount(); ++c)
            if (!leftOut.contains(rows.table().columns()[size_t(c)].name))
                values << rows.valueAt(r, c).toString();
        out << values.join(QLatin1Char('|'));
    }
    return out;
}

}  // namespace

class TstTableRules : public QObject {
    Q_OBJECT
private slots:
    void refusedSaveKeepsTheTypedRow_data() {
        QTest::addColumn<QString>("rules");
        // One data row per case, named by its key; only the name travels, and the test fetches the
        // Case with it.
        for (const auto& [name, c] : cases()) QTest::newRow(qPrintable(name)) << name;
    }
    void refusedSaveKeepsTheTypedRow() {
        QFETCH(QString, rules);
        const Case& c = cases().at(rules);
        tbtest::SignedOnUser f(kUser);
        if (!c.stored.isEmpty()) tbtest::TestDb::insert(f.db, c.table, c.stored);
        for (const auto& [table, row] : c.alsoStored) tbtest::TestDb::insert(f.db, table, row);
        NoLauncher launcher;
        const std::unique_ptr<TableRules> r = c.makeRules(f.state, f.ask, launcher);
        QVERIFY(r->open().ok);
        QVERIFY(r->cursor() && r->cursor()->count() == 1);
        // A snapshot of every column, taken before the edit, so the refused save can be shown to
        // have written nothing at all.
        const QStringList before = rowsOf(f.db, c.table);
        const QStringList untouched = {c.column, c.updatedColumn};
        const QStringList othersBefore = rowsOf(f.db, c.table, untouched);

        QVERIFY(r->setField(c.column, c.typed).ok);
        QVERIFY(r->cursor()->isEditing());
        // The file refuses every write of the table, as a full disk or a read-only file would.
        const QString quoted = QLatin1Char('"') + c.table + QLatin1Char('"');
        // BEFORE UPDATE with RAISE(ABORT) fails only updates. The refusal therefore depends on the
        // save updating the row that open() loaded, not on inserting a new one.
        f.db.exec(QStringLiteral("CREATE TRIGGER refuse_write BEFORE UPDATE ON %1 BEGIN SELECT RAISE(ABORT, '%2'); END")
                      .arg(quoted, kFileError));
        const Outcome refused = r->save();
        QVERIFY(!refused.ok);
        QCOMPARE(refused.message, c.prefix + kFileError);
        QVERIFY(r->cursor()->isEditing());
        QCOMPARE(r->cursor()->text(c.column), c.typed);
        QCOMPARE(rowsOf(f.db, c.table), before);
        QVERIFY(f.ask.shown.isEmpty());

        // Once the file takes writes again, the same row is saved as typed, and nothing else changes.
        f.db.exec(QStringLiteral("DROP TRIGGER refuse_write"));
        // The same rules object retries with nothing retyped, which proves the edit survived the
        // refused save.
        QVERIFY(r->save().ok);
        QVERIFY(!r->cursor()->isEditing());
        QCOMPARE(r->cursor()->text(c.column), c.typed);
        // The query has no WHERE clause, so it relies on the table holding only the one row the
        // window edits.
        QCOMPARE(f.db.scalar(QStringLiteral("SELECT \"%1\" FROM %2").arg(c.column, quoted)).toString(), c.typed);
        // Only the typed column and the update stamp may differ from the snapshot taken after
        // open().
        QCOMPARE(rowsOf(f.db, c.table, untouched), othersBefore);
        QVERIFY(f.ask.shown.isEmpty());
        r->close();
    }
};

// Runs the tests with a QCoreApplication, so no GUI is needed.
QTEST_GUILESS_MAIN(TstTableRules)
#include "tst_tablerules.moc"
