// The archive window's rules: the year and month refused before anything is asked, a month with nothing
// sold out told, the question saying what moves, No moving nothing, Yes running the archive as a job on a
// connection of its own and telling what it moved; an archive stopped at a step moving nothing.
#include "InvestFixture.h"
#include "SignedOnUser.h"
#include "core/investments/InvestPosting.h"
#include "core/investments/InvestArchive.h"
#include "core/investments/InvstArch.h"
#include "core/shell/LongJob.h"

#include <QSignalSpy>
#include <QtTest>

using namespace tb;

namespace {

// Cedar Fund bought and sold out in February 2023; Oak Corp bought and still held.
struct Fixture : tbtest::SignedOnUser {
    Fixture() {
        namespace A = tb::col::InvestAccounts;
        tbtest::TestDb::insert(db, A::kTable,
                               {{A::VAUSER, state.USER_ID}, {A::VABOOKID, QStringLiteral("*FINANCE")},
                                {A::VACOMPANY, QStringLiteral("Granite Brokerage")}, {A::VAACCOUNT, QStringLiteral("BR-1")},
                                {A::VABALNCE, 0.0}, {A::VASTATUS, QStringLiteral("A")}, {A::VAMNYMKBALC, 0.0}});
        post("Purchase", 100, "2023-01-10");
        post("Sell", 100, "2023-02-10");
        post("Purchase", 10, "2023-01-12", QStringLiteral("Oak Corp"));
    }
    void post(const char* reason, double quantity, const char* day, const QString& name = QStringLiteral("Cedar Fund")) {
        InvestTransaction t = tbtest::InvestFixture::tx(QString::fromLatin1(reason), quantity, 10, QString::fromLatin1(day), name);
        if (!InvestPosting(db, state).post(t).ok) qWarning("refused");
    }
    int count(const char* table) { return scalar(QStringLiteral("SELECT count(*) FROM ") + QString::fromLatin1(table)).toInt(); }
};

}  // namespace

class TstInvstArch final : public QObject {
    Q_OBJECT
private slots:
    void refusedBeforeAsking_data() {
        QTest::addColumn<QString>("year");
        QTest::addColumn<int>("month");
        QTest::addColumn<QString>("message");
        QTest::newRow("two digits") << "23" << 3 << kArchiveYear;
        QTest::newRow("no month") << "2023" << 0 << kArchiveMonth;
    }
    void refusedBeforeAsking() {
        QFETCH(QString, year);
        QFETCH(int, month);
        QFETCH(QString, message);
        Fixture f;
        InvstArch r(f.state, f.ask);
        const Outcome o = r.start(year, month);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        QVERIFY(f.ask.shown.isEmpty());
        QCOMPARE(f.count("InvestTranArch"), 0);
    }

    void askedThenArchived() {
        Fixture f;
        InvstArch r(f.state, f.ask);
        QCOMPARE(InvstArch::monthNames().size(), 12);
        QCOMPARE(InvstArch::monthNames().first(), QStringLiteral("January"));

        // Nothing sold out by January: said, nothing asked.
        QVERIFY(r.start(QStringLiteral("2023"), 1).ok);
        QVERIFY(f.ask.shown.isEmpty());
        QVERIFY(r.resultText().startsWith(QStringLiteral("No Investment was sold out through January 2023")));

        // No: nothing moves.
        QVERIFY(r.start(QStringLiteral("2023"), 3).ok);
        QCOMPARE(f.ask.shown.size(), 1);
        QVERIFY(f.ask.shown.first().startsWith(kArchiveQuestion));
        QVERIFY(f.ask.shown.first().contains(QStringLiteral("1 sold Investments through March 2023: 2 Transactions and 2 History Records")));
        QVERIFY(!r.isRunning());
        QCOMPARE(f.count("InvestTranArch"), 0);

        // Yes: the job moves them and tells what it moved.
        f.ask.answers = {true};
        QVERIFY(r.start(QStringLiteral("2023"), 3).ok);
        QVERIFY(r.isRunning());
        QSignalSpy finished(r.job(), &LongJob::finished);
        QVERIFY(finished.wait(10000));
        QCOMPARE(finished.first().first().toBool(), true);
        QCOMPARE(r.resultText(), InvstArch::doneText({1, 2, 2}));
        QCOMPARE(f.count("InvestTranArch"), 2);
        QCOMPARE(f.count("InvestHistArch"), 2);
        QCOMPARE(f.count("InvestTransact"), 1);

        // The same month again moves nothing.
        QVERIFY(r.start(QStringLiteral("2023"), 3).ok);
        QVERIFY(r.resultText().startsWith(QStringLiteral("No Investment was sold out")));
    }

    // Archived rows keep their numbers: the next transaction and history row are numbered above them.
    void numbersNotGivenAgain() {
        Fixture f;
        f.db.run(QStringLiteral("DELETE FROM InvestTransact WHERE VRNAME = 'Oak Corp'"));
        f.db.run(QStringLiteral("DELETE FROM InvestHistory WHERE VHNAME = 'Oak Corp'"));
        QVERIFY(InvestArchive(f.db, f.state.USER_ID).archive(QStringLiteral("20231231")).ok);
        QCOMPARE(f.count("InvestTransact"), 0);
        f.post("Purchase", 5, "2024-01-10", QStringLiteral("Pine Fund"));
        QCOMPARE(f.scalar(QStringLiteral("SELECT VRTRAN FROM InvestTransact")).toString(), QStringLiteral("         3"));
        QCOMPARE(f.scalar(QStringLiteral("SELECT VHTRAN FROM InvestHistory")).toString(), QStringLiteral("         3"));
    }

    void stoppedArchiveMovesNothing() {
        Fixture f;
        const QString before = QString::number(f.count("InvestTransact")) + QString::number(f.count("InvestHistory"));
        ArchivePlan moved;
        const Outcome o = InvestArchive(f.db, f.state.USER_ID).archive(QStringLiteral("20231231"), &moved,
                                                                        [](int, int) { return false; });
        QVERIFY(!o.ok);
        QCOMPARE(o.message, kArchiveStopped);
        QCOMPARE(QString::number(f.count("InvestTransact")) + QString::number(f.count("InvestHistory")), before);
        QCOMPARE(f.count("InvestHistArch"), 0);
    }
};

QTEST_GUILESS_MAIN(TstInvstArch)
#include "tst_invstarch.moc"
