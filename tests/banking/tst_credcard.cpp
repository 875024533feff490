// Credit cards: cards made from a company contact, typed fields, posting, and deletion under the expense
// and balance rules.
#include "SignedOnUser.h"
#include "core/banking/CredCard.h"
#include "core/shell/AppState.h"

#include <QtTest>

using namespace tb;

namespace {

// Tests the rules of the CredCard model directly, with no window. Cards are filled in from a
// chosen company contact, each typed field is checked and converted, and posting refuses a card
// number the same user already has. Deletion is blocked by expenses on the card or a balance that
// is not zero, and a failed save keeps the user's edit. The Fixture signs in a user and owns one
// CredCard, and each test seeds rows through seed or db. showAt opens the cursor on a stored
// number. fromContact swaps the selectCompany callback for one that returns a fixed choice, then
// asks for a new row. The results are read back with scalar and compared with the Outcome flags,
// messages and focus.
struct Fixture : tbtest::SignedOnUser {
    CredCard cards{state, ask};

    explicit Fixture(const QString& user = "bob") : SignedOnUser(user) {}
    void showAt(const QString& number) {
        cards.open();
        // A QVERIFY failing inside this helper returns from the helper only, but QtTest still
        // records the failure for the running test.
        QVERIFY(cards.cursor());
        QVERIFY(cards.cursor()->locate({{"CREDCARDNO", number}}));
    }
    Outcome fromContact(const QString& company, const QString& second) {
        // newRow calls this callback to learn the company. Replacing it here lets each test pick
        // the bank and card name without a dialog.
        cards.selectCompany = [company, second] {
            return std::optional<CompanyChoice>({"*FINANCE", company, second});
        };
        return cards.newRow();
    }
};

}  // namespace

class TstCredCard : public QObject {
    Q_OBJECT
private slots:
    void cardFromCompanyContact() {
        Fixture f;
        f.cards.open();
        const QDate today = QDate::currentDate();
        const Outcome o = f.fromContact("First Bank", "Gold Card");
        QVERIFY(o.ok);
        QCOMPARE(o.focus, QString("CREDCARDNO"));  // the number is what the user types next
        TableCursor* c = f.cards.cursor();
        QCOMPARE(c->state(), TableCursor::State::Insert);
        QCOMPARE(c->text("CRUSER"), QString("bob"));
        QCOMPARE(c->text("CRBOOKID"), QString("*FINANCE"));
        QCOMPARE(c->text("CRBANK"), QString("First Bank"));
        QCOMPARE(c->text("CREDCDNAME"), QString("Gold Card"));
        // The description is made from the bank name plus " Description".
        QCOMPARE(c->text("CREDDESC"), QString("First Bank Description"));
        QVERIFY(c->text("CREDCARDNO").isEmpty());
        QCOMPARE(c->number("CRBALNCE"), 0.0);
        // The balance is stored as an explicit 0, not as NULL.
        QVERIFY(!c->isNull("CRBALNCE"));
        QCOMPARE(c->dateTime("CREXPDATE").date(), today);
        QCOMPARE(c->dateTime("DateCreated").date(), today);
        // newRow only fills the cursor's insert buffer. Nothing reaches the file until save.
        QCOMPARE(f.scalar("SELECT count(*) FROM CreditCards").toInt(), 0);  // left for the user to complete

        QVERIFY(f.cards.setField("CREDCARDNO", "4111 2222").ok);
        QVERIFY(f.cards.save().ok);
        QCOMPARE(f.scalar("SELECT CRUSER || '|' || CREDCARDNO || '|' || CRBALNCE FROM CreditCards").toString(),
                 QString("bob|4111 2222|0.0"));
        QCOMPARE(QDateTime::fromString(f.scalar("SELECT LastUpdated FROM CreditCards").toString(), "yyyy-MM-dd HH:mm:ss")
                     .date(),
                 today);
        QCOMPARE(c->count(), 1);
        QCOMPARE(c->text("CREDCARDNO"), QString("4111 2222"));
    }

    void cancelledSelectionAddsNothing() {
        Fixture f;
        f.seed.card({.number = "1"});
        f.cards.open();
        // An empty optional stands for a cancelled dialog. newRow still reports ok but gives no
        // focus, and the cursor stays in Browse.
        f.cards.selectCompany = [] { return std::optional<CompanyChoice>(); };
        const Outcome o = f.cards.newRow();
        QVERIFY(o.ok);
        QVERIFY(o.focus.isEmpty());
        QCOMPARE(f.cards.cursor()->state(), TableCursor::State::Browse);
        QCOMPARE(f.cards.cursor()->count(), 1);
        // A save with nothing pending succeeds and writes nothing.
        QVERIFY(f.cards.save().ok);
        QCOMPARE(f.scalar("SELECT count(*) FROM CreditCards").toInt(), 1);
    }

    void insertPostsPendingEditFirst() {
        Fixture f;
        f.seed.card({.number = "1"});
        f.showAt("1");
        QVERIFY(f.cards.setField("CREDDESC", "typed").ok);
        // The edit pending on card 1 is written to the file before the new row replaces the
        // cursor's buffer.
        f.fromContact("Second Bank", "Blue");
        QCOMPARE(f.scalar("SELECT CREDDESC FROM CreditCards WHERE CREDCARDNO = '1'").toString(), QString("typed"));
        QCOMPARE(f.cards.cursor()->text("CRBANK"), QString("Second Bank"));
    }

    void typedFields_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("stored");  // as read back from the file
        QTest::addColumn<QString>("focus");
        QTest::newRow("name") << "CREDCDNAME" << "Platinum" << true << "Platinum" << "";
        QTest::newRow("number") << "CREDCARDNO" << "5555" << true << "5555" << "";
        QTest::newRow("description") << "CREDDESC" << "Travel" << true << "Travel" << "";
        QTest::newRow("limit") << "CRMAXAMT" << "2500.50" << true << "2500.5" << "";
        // Group separators are accepted in amounts. The value reads back as the double 2500.5.
        QTest::newRow("limit with groups") << "CRMAXAMT" << "2,500.50" << true << "2500.5" << "";
        QTest::newRow("balance negative") << "CRBALNCE" << "-12.25" << true << "-12.25" << "";
        // An emptied balance is stored as 0, not left empty or NULL.
        QTest::newRow("balance emptied") << "CRBALNCE" << "" << true << "0" << "";
        // A rejected value never reaches the cursor, so the save after it writes back the seeded
        // 100 and 7.
        QTest::newRow("limit not a number") << "CRMAXAMT" << "12abc" << false << "100" << "CRMAXAMT";
        QTest::newRow("balance not a number") << "CRBALNCE" << "x" << false << "7" << "CRBALNCE";
        QTest::newRow("expiry iso") << "CREXPDATE" << "2031-05-31" << true << "2031-05-31 00:00:00" << "";
        QTest::newRow("expiry not a date") << "CREXPDATE" << "soon" << false << "2030-01-01 00:00:00" << "CREXPDATE";
        // The bank and book come from the contact only.
        QTest::newRow("bank") << "CRBANK" << "Other" << false << "First Bank" << "";
        // The bank and owner are refused without moving focus, while a badly typed amount or date
        // sends focus back to its own field.
        QTest::newRow("owner") << "CRUSER" << "ann" << false << "bob" << "";
    }
    void typedFields() {
        QFETCH(QString, column);
        QFETCH(QString, typed);
        QFETCH(bool, accepted);
        QFETCH(QString, stored);
        QFETCH(QString, focus);
        Fixture f;
        f.seed.card({.number = "9", .balance = 7.0});
        // Only one card is seeded, so this unfiltered UPDATE sets the limit and expiry that the
        // rejected cases read back.
        f.db.run("UPDATE CreditCards SET CRMAXAMT = 100, CREXPDATE = '2030-01-01 00:00:00'");
        f.showAt("9");
        const Outcome o = f.cards.setField(column, typed);
        QCOMPARE(o.ok, accepted);
        QCOMPARE(o.focus, focus);
        // Messages for badly typed fields begin with six spaces, the same lead that the duplicate
        // and balance messages shown elsewhere use.
        if (!accepted && !focus.isEmpty()) QVERIFY(o.message.startsWith("      "));
        // The save must still succeed after a refusal, because the stored value is what the last
        // column of each row checks.
        QVERIFY(f.cards.save().ok);
        QCOMPARE(f.scalar(QString("SELECT %1 FROM CreditCards").arg(column)).toString(), stored);
    }

    void duplicateNumberRefused() {
        Fixture f;
        f.seed.card({.number = "123"});
        // Uniqueness is checked per user. Ann's card 77 is no clash for bob, which the retype
        // below shows.
        f.seed.card({.number = "77", .name = "Other", .user = "ann"});  // another user's card does not count
        f.cards.open();
        f.fromContact("First Bank", "Gold");
        QVERIFY(f.cards.setField("CREDCARDNO", "123").ok);
        const Outcome o = f.cards.save();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString("      Credit Card No. - 123 already present."));
        QCOMPARE(o.focus, QString("CREDCARDNO"));
        // A refused save leaves the row in editing, so the number can be retyped and posted
        // without starting over.
        QVERIFY(f.cards.cursor()->isEditing());
        QVERIFY(f.cards.setField("CREDCARDNO", "77").ok);
        QVERIFY(f.cards.save().ok);
        // Bob now has 123 and 77.
        QCOMPARE(f.scalar("SELECT count(*) FROM CreditCards WHERE CRUSER = 'bob'").toInt(), 2);
        // Posting a card again under its own number is no duplicate.
        QVERIFY(f.cards.setField("CREDDESC", "again").ok);
        QVERIFY(f.cards.save().ok);
    }

    void deletion_data() {
        // "-" seeds an expense with an empty card, "ann:" puts an expense on the number after it
        // under ann, and any other text is the card of one of bob's expenses.
        QTest::addColumn<QString>("expenseCard");  // the card an expense names, "" for none
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<bool>("deleted");
        const QString q = "Do You want to Delete this Credit Card Account - Gold ?";
        QTest::newRow("free, yes") << "" << 0.0 << true << QStringList{q} << true;
        QTest::newRow("free, no") << "" << 0.0 << false << QStringList{q} << false;
        // 0.004 counts as zero once rounded to cents, so the card may be deleted. 0.01 blocks the
        // delete.
        QTest::newRow("balance rounds to zero") << "" << 0.004 << true << QStringList{q} << true;
        // When an expense names the card, the message shown is kCardExpensesPresent instead of the
        // question. It wins over a balance as well, as the next row shows.
        QTest::newRow("named by an expense") << "123" << 0.0 << true << QStringList{kCardExpensesPresent} << false;
        QTest::newRow("named, balance too") << "123" << 12.0 << true << QStringList{kCardExpensesPresent} << false;
        // A balance that is not zero blocks the delete with no message and no question.
        QTest::newRow("balance, silent") << "" << 12.0 << true << QStringList{} << false;
        QTest::newRow("balance cent, silent") << "" << 0.01 << true << QStringList{} << false;
        // The number is matched exactly: an expense on "1234" does not stand in the way of "123".
        QTest::newRow("longer number used") << "1234" << 0.0 << true << QStringList{q} << true;
        QTest::newRow("shorter number used") << "12" << 0.0 << true << QStringList{q} << true;
        // An expense without a card is no use of any card.
        QTest::newRow("expense without card") << "-" << 0.0 << true << QStringList{q} << true;
        // Another user's expense on the same number in a shared file.
        QTest::newRow("other user's expense") << "ann:123" << 0.0 << true << QStringList{q} << true;
    }
    void deletion() {
        QFETCH(QString, expenseCard);
        QFETCH(double, balance);
        QFETCH(bool, answer);
        QFETCH(QStringList, shown);
        QFETCH(bool, deleted);
        Fixture f;
        f.seed.card({.number = "123", .balance = balance});
        // A second card, 1234, is always there, so the exact-match rows have a near miss. The
        // check below makes sure it survives every case.
        f.seed.card({.number = "1234", .name = "Other"});
        if (expenseCard == "-")
            f.seed.expense({.card = ""});
        else if (expenseCard.startsWith("ann:"))
            f.seed.expense({.card = expenseCard.mid(4), .user = "ann"});
        else if (!expenseCard.isEmpty())
            f.seed.expense({.card = expenseCard});
        f.showAt("123");
        // The asker's one answer is used only when the question is asked. The rows that block the
        // delete never reach it.
        f.ask.answers = {answer};
        const Outcome o = f.cards.deleteCurrent();
        QCOMPARE(o.ok, deleted);
        QCOMPARE(f.ask.shown, shown);
        QCOMPARE(f.scalar("SELECT count(*) FROM CreditCards WHERE CREDCARDNO = '123'").toInt(), deleted ? 0 : 1);
        QCOMPARE(f.scalar("SELECT count(*) FROM CreditCards WHERE CREDCARDNO = '1234'").toInt(), 1);
        // Expenses are never removed by deleting a card, whatever the outcome.
        QCOMPARE(f.scalar("SELECT count(*) FROM Expenses").toInt(), expenseCard.isEmpty() ? 0 : 1);
        QCOMPARE(f.cards.cursor()->count(), deleted ? 1 : 2);
    }

    // The number a card is stored under decides, not one typed but not posted, and not the blanks around it.
    void deletionLooksAtStoredNumber_data() {
        QTest::addColumn<QString>("storedNumber");
        QTest::addColumn<QString>("typedNumber");
        QTest::addColumn<QString>("expenseCard");
        QTest::newRow("typed over a used number") << "123" << "999" << "123";
        // Leading and trailing blanks are ignored on both the stored number and the expense's
        // card.
        QTest::newRow("stored with blanks, expense trimmed") << " 123 " << "" << "123";
        QTest::newRow("stored with blanks, expense as stored") << " 123 " << "" << " 123 ";
    }
    void deletionLooksAtStoredNumber() {
        QFETCH(QString, storedNumber);
        QFETCH(QString, typedNumber);
        QFETCH(QString, expenseCard);
        Fixture f;
        f.seed.card({.number = storedNumber});
        f.seed.expense({.card = expenseCard});
        f.showAt(storedNumber);
        // The typed number is not posted, so the check uses the stored 123 and the delete is still
        // refused.
        if (!typedNumber.isEmpty()) QVERIFY(f.cards.setField("CREDCARDNO", typedNumber).ok);
        f.ask.answers = {true};
        QVERIFY(!f.cards.deleteCurrent().ok);
        QCOMPARE(f.ask.shown, QStringList{kCardExpensesPresent});
        QCOMPARE(f.scalar("SELECT CREDCARDNO FROM CreditCards").toString(), storedNumber);
        // A refused delete also drops the pending edit. The cursor leaves editing, and the stored
        // number stays as it was.
        QVERIFY(!f.cards.cursor()->isEditing());
    }

    void deletingUnpostedCardDropsIt() {
        Fixture f;
        f.cards.open();
        f.fromContact("First Bank", "Gold");
        // Deleting a row that was never posted only abandons the insert. No question is asked and
        // nothing is written.
        QVERIFY(f.cards.deleteCurrent().ok);
        QVERIFY(f.ask.shown.isEmpty());
        QCOMPARE(f.cards.cursor()->state(), TableCursor::State::Browse);
        QCOMPARE(f.scalar("SELECT count(*) FROM CreditCards").toInt(), 0);
        // With no rows left, there is nothing to delete, so the call fails.
        QVERIFY(!f.cards.deleteCurrent().ok);  // nothing left to delete
    }

    // The file keeps the stored card; the card typed stays in editing, to be saved again or cancelled.
    void failedSaveKeepsStoredCardAndTypedOne() {
        Fixture f;
        f.seed.card({.number = "123", .balance = 10.0});
        // The trigger makes any update of the balance abort with 'disk full'. The model passes
        // that database text on as its message.
        f.db.exec("CREATE TRIGGER fail_card BEFORE UPDATE OF CRBALNCE ON CreditCards "
                      "BEGIN SELECT RAISE(ABORT, 'disk full'); END");
        f.showAt("123");
        QVERIFY(f.cards.setField("CRBALNCE", "500").ok);
        const Outcome o = f.cards.save();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString("disk full"));
        QCOMPARE(f.scalar("SELECT CRBALNCE FROM CreditCards").toDouble(), 10.0);
        QVERIFY(f.cards.cursor()->isEditing());
        QCOMPARE(f.cards.cursor()->number("CRBALNCE"), 500.0);
        // Cancel puts the cursor back to the stored 10 and drops the typed 500.
        QVERIFY(f.cards.cancel().ok);
        QCOMPARE(f.cards.cursor()->number("CRBALNCE"), 10.0);
    }

    void gridHeaders() {
        // Headed in words, never by the column codes; every column is one of the table's.
        QStringList headers;
        const TableDef& t = Schema::table("CreditCards");
        for (const GridColumn& g : CredCard::view().grid) {
            headers << g.header;
            // Every grid column must exist in the CreditCards schema. The failure message names
            // the column that does not.
            QVERIFY2(t.has(g.column), qPrintable(g.column));
        }
        QCOMPARE(headers, (QStringList{"Book ID", "Credit Bank", "Card Name", "Card Number", "Description",
                                       "Maximum Amount", "Balance", "Expiration", "Date Created", "Last Updated"}));
    }

    void quotedUserSeesOnlyHisCards() {
        // The signed-on name contains a quote, to show that the user filter copes with quotes in
        // names.
        Fixture f("O'Brien");
        f.seed.card({.number = "1", .name = "Mine"});
        f.seed.card({.number = "2", .name = "Bob's", .user = "bob"});
        // An owner name made of quotes and an OR clause is just one more user, and its card stays
        // hidden.
        f.seed.card({.number = "3", .name = "Other", .user = "O'Brien' OR '1'='1"});
        f.seed.expense({.card = "1", .user = "bob"});  // another user's expense on the same number
        f.cards.open();
        // Of the three cards, only the one owned by O'Brien is shown.
        QCOMPARE(f.cards.cursor()->count(), 1);
        QCOMPARE(f.cards.cursor()->text("CREDCDNAME"), QString("Mine"));
        f.fromContact("Quote's Bank", "Q");
        // Bob also has a card 2, but uniqueness is per user, so this save goes through.
        QVERIFY(f.cards.setField("CREDCARDNO", "2").ok);  // bob's number is not his
        QVERIFY(f.cards.save().ok);
        // The name is passed as a bound parameter, so its quote needs no escaping in this query.
        QCOMPARE(f.scalar("SELECT CREDDESC FROM CreditCards WHERE CRUSER = ? AND CREDCARDNO = '2'", {"O'Brien"}).toString(),
                 QString("Quote's Bank Description"));
        QVERIFY(f.cards.cursor()->locate({{"CREDCARDNO", "1"}}));
        f.ask.answers = {true};
        // Bob's expense on number 1 does not block O'Brien's card 1. That leaves bob's 2, the odd
        // owner's 3 and O'Brien's new 2.
        QVERIFY(f.cards.deleteCurrent().ok);
        QCOMPARE(f.scalar("SELECT count(*) FROM CreditCards").toInt(), 3);
    }
};

QTEST_GUILESS_MAIN(TstCredCard)
#include "tst_credcard.moc"
