// The rules of the account-number, rename and merge windows: the lists they offer, a refusal before any
// question, No changing nothing, Yes running the change as a job on a connection of its own and saying
// what was done.
#include "InvestFixture.h"
#include "SignedOnUser.h"
#include "core/investments/InvestPosting.h"
#include "core/investments/InvestRegroupRules.h"
#include "core/shell/LongJob.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tb;

namespace {

// BR-1 holds Cedar Fund and Oak Corp; BR-2 is empty.
struct Fixture : tbtest::SignedOnUser {
    // Two accounts of one user: BR-1 gets both purchases, 100 of Cedar Fund and 10 of Oak Corp,
    // and BR-2 stays empty so that it can be a merge or renumber target on file.
    Fixture() {
        account(QStringLiteral("BR-1"), QStringLiteral("Granite Brokerage"));
        account(QStringLiteral("BR-2"), QStringLiteral("Aspen Securities"));
        post(QStringLiteral("Cedar Fund"), 100);
        post(QStringLiteral("Oak Corp"), 10);
    }
    void account(const QString& number, const QString& company) {
        namespace A = tb::col::InvestAccounts;
        tbtest::TestDb::insert(db, A::kTable,
                               {{A::VAUSER, state.USER_ID}, {A::VABOOKID, QStringLiteral("*FINANCE")}, {A::VACOMPANY, company},
                                {A::VAACCOUNT, number}, {A::VABALNCE, 0.0}, {A::VASTATUS, QStringLiteral("A")},
                                {A::VAMNYMKBALC, 0.0}});
    }
    void post(const QString& name, double quantity) {
        InvestTransaction t = tbtest::InvestFixture::tx(QStringLiteral("Purchase"), quantity, 10, QStringLiteral("2023-01-10"), name);
        // A refused post only warns here, so a broken fixture shows up later as a wrong
        // transaction count rather than stopping the constructor.
        if (!InvestPosting(db, state).post(t).ok) qWarning("refused");
    }
    // The condition is pasted into the SQL as it stands; it counts rows of InvestTransact over all
    // users.
    int count(const QString& where) { return scalar(QStringLiteral("SELECT count(*) FROM InvestTransact WHERE ") + where).toInt(); }
};

// The running check comes first: with No answered, or the job already done, no finished signal
// will come and waiting would time out. Returns false after 10 seconds, which QVERIFY turns into a
// failure.
bool waitFor(RegroupRules& r) {
    if (!r.isRunning()) return true;
    QSignalSpy finished(r.job(), &LongJob::finished);
    return finished.wait(10000);
}

const HoldingKey kCedar{QStringLiteral("Granite Brokerage"), QStringLiteral("BR-1"), QStringLiteral("Cedar Fund")};

}  // namespace

class TstInvestRegroupRules final : public QObject {
    Q_OBJECT
private slots:
    void accountNumberChanged() {
        Fixture f;
        InvstAccTrn r(f.state, f.ask);
        // load fills the account list that accounts() and companyOf answer from.
        QVERIFY(r.load().ok);
        QCOMPARE(int(r.accounts().size()), 2);
        QCOMPARE(r.companyOf(QStringLiteral("BR-2")), QStringLiteral("Aspen Securities"));

        // Two blanks count as blank: the change is refused with its message before any question.
        const Outcome blank = r.change(QStringLiteral("BR-1"), QStringLiteral("  "));
        QCOMPARE(blank.message, kChangeToBlank);
        QVERIFY(f.ask.shown.isEmpty());

        // No answer is queued, so the question is answered No; the outcome is still ok, but the
        // count below shows no row moved.
        QVERIFY(r.change(QStringLiteral("BR-1"), QStringLiteral("BR-9")).ok);  // No
        // The two purchases of BR-1 are counted in the question.
        QVERIFY(f.ask.shown.last().startsWith(QStringLiteral("Change Investment Account BR-1 to BR-9 ? 2 Transactions")));
        QCOMPARE(f.count(QStringLiteral("VRACCOUNT = 'BR-9'")), 0);

        f.ask.answers = {true};
        QVERIFY(r.change(QStringLiteral("BR-1"), QStringLiteral("BR-9")).ok);
        QVERIFY(waitFor(r));
        QVERIFY(r.succeeded());
        QCOMPARE(r.resultText(), QStringLiteral("Account: BR-1 Changed to: BR-9"));
        QCOMPARE(f.count(QStringLiteral("VRACCOUNT = 'BR-9'")), 2);
        // The renumbered account keeps its company.
        QCOMPARE(r.companyOf(QStringLiteral("BR-9")), QStringLiteral("Granite Brokerage"));

        // Into a number on file: asked as the two accounts becoming one.
        f.ask.answers = {true};
        QVERIFY(r.change(QStringLiteral("BR-9"), QStringLiteral("BR-2")).ok);
        QVERIFY(f.ask.shown.last().contains(QStringLiteral("the two Accounts become one")));
        QVERIFY(waitFor(r));
        QCOMPARE(f.count(QStringLiteral("VRACCOUNT = 'BR-2'")), 2);
        // Two accounts became one, so the list shrinks from 2 to 1.
        QCOMPARE(int(r.accounts().size()), 1);
    }

    void renamedAndMerged() {
        Fixture f;
        InvstRenm rename(f.state, f.ask);
        QVERIFY(rename.load().ok);
        // Renaming to the name it already has is refused with kNewNameSame.
        const Outcome same = rename.rename(kCedar, QStringLiteral("Cedar Fund"));
        QCOMPARE(same.message, kNewNameSame);
        f.ask.answers = {true};
        QVERIFY(rename.rename(kCedar, QStringLiteral("Cedar Growth Fund")).ok);
        QVERIFY(waitFor(rename));
        QCOMPARE(rename.resultText(), QStringLiteral("Renamed From Cedar Fund To: = Cedar Growth Fund"));
        // The rename is recorded as one Rename row under the new name.
        QCOMPARE(f.count(QStringLiteral("VRTRANTYPE = 'Rename' AND VRNAME = 'Cedar Growth Fund'")), 1);

        InvstMerg merge(f.state, f.ask);
        QVERIFY(merge.load().ok);
        // With true the list holds only the two names BR-1 now holds, in name order; with false it
        // still includes the old Cedar Fund.
        QCOMPARE(merge.names(QStringLiteral("BR-1"), true),
                 (QStringList{QStringLiteral("Cedar Growth Fund"), QStringLiteral("Oak Corp")}));
        QVERIFY(merge.names(QStringLiteral("BR-1"), false).contains(QStringLiteral("Cedar Fund")));
        // Oak Corp of BR-1 into Oak Corp of BR-1 is the holding itself and is refused.
        const Outcome itself = merge.merge({kCedar.company, kCedar.account, QStringLiteral("Oak Corp")}, QStringLiteral("BR-1"),
                                           QStringLiteral("Oak Corp"), false);
        QCOMPARE(itself.message, kMergeIntoItself);
        f.ask.answers = {true};
        // True moves the whole account, so no target name is given; the question counts both
        // investments of BR-1.
        QVERIFY(merge.merge({kCedar.company, kCedar.account, QStringLiteral("Oak Corp")}, QStringLiteral("BR-2"), {}, true).ok);
        QCOMPARE(f.ask.shown.last(), QStringLiteral("Do you want to Merge BR-1 into BR-2 ? 2 Investments move."));
        QVERIFY(waitFor(merge));
        QCOMPARE(merge.resultText(), kMergeComplete);
        // Each of the two moved investments gets a Merger row on BR-2.
        QCOMPARE(f.count(QStringLiteral("VRTRANTYPE = 'Merger' AND VRACCOUNT = 'BR-2'")), 2);
    }
};

// The rules are tested without widgets, so no GUI application is needed.
QTEST_GUILESS_MAIN(TstInvestRegroupRules)
#include "tst_investregrouprules.moc"
