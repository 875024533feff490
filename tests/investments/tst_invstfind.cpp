// What a find window makes of what was typed before it searches: a number as stored, a date as the date key
// begins (with or without the slash), and refusals for what can never match; nothing found is said.
#include "core/investments/InvstFind.h"

#include <QtTest>

using namespace tb;

class TstInvstFind final : public QObject {
    Q_OBJECT
private slots:
    // An empty searched value means the search callback must never be called.
    void typedMadeToMatch_data() {
        QTest::addColumn<int>("by");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("searched");  // empty: refused
        QTest::addColumn<QString>("refusal");
        // A number is trimmed and right-aligned to ten characters, so " 17" becomes eight spaces
        // followed by 17.
        QTest::newRow("number") << int(FindBy::Number) << " 17" << "        17" << "";
        QTest::newRow("number in letters") << int(FindBy::Number) << "1x" << "" << kFindNumberDigits;
        // Slashes are dropped, so "2023/05/17" becomes "20230517"; a year alone stays "2023",
        // while month 13 or a date in words is refused.
        QTest::newRow("year and month with a slash") << int(FindBy::Date) << "2023/05" << "202305" << "";
        QTest::newRow("year and month without") << int(FindBy::Date) << "202305" << "202305" << "";
        QTest::newRow("a whole day") << int(FindBy::Date) << "2023/05/17" << "20230517" << "";
        QTest::newRow("a year") << int(FindBy::Date) << "2023" << "2023" << "";
        QTest::newRow("month 13") << int(FindBy::Date) << "2023/13" << "" << kFindDateDigits;
        QTest::newRow("a date in words") << int(FindBy::Date) << "May 2023" << "" << kFindDateDigits;
        // A company is only trimmed, never padded.
        QTest::newRow("a company as typed") << int(FindBy::Company) << " Gran " << "Gran" << "";
    }
    void typedMadeToMatch() {
        QFETCH(int, by);
        QFETCH(QString, typed);
        QFETCH(QString, searched);
        QFETCH(QString, refusal);
        QString asked;
        FindBy askedBy = FindBy::Name;
        // The callback records the field and prefix it was asked for and returns true, meaning
        // something was found.
        InvstFind find([&](FindBy b, const QString& prefix) {
            askedBy = b;
            asked = prefix;
            return true;
        });
        const Outcome o = find.find(FindBy(by), typed, QStringLiteral("Edit1"));
        QCOMPARE(o.message, refusal);
        QCOMPARE(asked, searched);
        // A refusal sends the focus to the widget name passed in; otherwise the field searched
        // must be the one chosen.
        if (!refusal.isEmpty()) QCOMPARE(o.focus, QStringLiteral("Edit1"));
        else QCOMPARE(int(askedBy), by);
    }

    void nothingFoundIsSaid() {
        // A callback that finds nothing still gives an ok outcome, with kFindNothing filled with
        // the typed text shown on the status line.
        InvstFind find([](FindBy, const QString&) { return false; });
        const Outcome o = find.find(FindBy::Name, QStringLiteral("Zinc"));
        QVERIFY(o.ok);
        QCOMPARE(o.channel, Outcome::Channel::StatusLine);
        QCOMPARE(o.message, kFindNothing.arg(QStringLiteral("Zinc")));
        // Company maps to sort index 2.
        QCOMPARE(InvstFind::sortIndexOf(FindBy::Company), 2);
    }
};

QTEST_GUILESS_MAIN(TstInvstFind)
#include "tst_invstfind.moc"
