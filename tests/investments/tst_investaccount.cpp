// Investment accounts: accounts made from a company contact, the original number, the type list, typed
// amounts and dates, the checks before a post, closing, deleting, the money-market hand-over, the
// recalculation from the holdings and the open/all list.
#include "InvestFixture.h"
#include "SignedOnUser.h"
#include "core/banking/BankCodes.h"
#include "core/investments/InvestAccountRules.h"
#include "core/investments/InvestPosting.h"
#include "core/shell/AppState.h"

#include <QtTest>

using namespace tb;

namespace {

// Each test builds its own fixture on the signed-on user, so no rows carry over between tests.
// Rows the helpers write default to user "bob", and the tests treat that user as the one signed
// on.
struct Fixture : tbtest::SignedOnUser {
    // The rules share the fixture's ask, so a test sets the replies in `ask.answers` before a
    // question comes up and then reads every message and question in order from `ask.shown`.
    InvestAccountRules accounts{state, ask};

    // An account as the window leaves it after a save, with a number and a status.
    void account(const QString& number, double balance = 0, const QString& status = "A", const QString& user = {}) {
        // The original number (VAFRACCNT) is set equal to the number and the type to "P", as a
        // save through the window leaves them. An empty user falls back to "bob", so only rows for
        // another user have to name one.
        tbtest::TestDb::insert(db, "InvestAccounts",
                       {{"VAUSER", user.isEmpty() ? QString("bob") : user}, {"VABOOKID", "*FINANCE"},
                        {"VACOMPANY", "Granite Brokerage"}, {"VAACCOUNT", number}, {"VAFRACCNT", number},
                        {"VABALNCE", balance}, {"VAMNYMKBALC", 0.0}, {"VASTATUS", status}, {"VATYPE", "P"}});
    }
    // A bare transaction row holding only user, account and type is enough for the checks that
    // look for transactions on an account number.
    void transaction(const QString& account, const QString& user = "bob") {
        tbtest::TestDb::insert(db, "InvestTransact", {{"VRUSER", user}, {"VRACCOUNT", account}, {"VRTYPE", "Stock"}});
    }
    // A QVERIFY that fails here returns from this helper only, not from the calling test. The
    // account has to be in the list that open() shows. rowChanged() is what brings the close box
    // and the other per-row state in line with the row the cursor is on.
    void showAt(const QString& number) {
        accounts.open();
        QVERIFY(accounts.cursor());
        QVERIFY(accounts.cursor()->locate({{"VAACCOUNT", number}}));
        accounts.rowChanged();
    }
    // Replaces the company picker with one that always returns the same choice (book *FINANCE,
    // company, second name). newRow() then leaves the cursor in Insert with the fields filled in
    // and nothing written yet.
    Outcome fromContact(const QString& company = "Granite Brokerage", const QString& second = "Brokerage") {
        accounts.selectCompany = [company, second] {
            return std::optional<CompanyChoice>({"*FINANCE", company, second});
        };
        return accounts.newRow();
    }
    // The column name goes into the SQL text rather than being bound, so it must be a plain column
    // name. The row is matched by account number alone, and the value is read back as text.
    QString stored(const QString& column, const QString& number) {
        return scalar(QString("SELECT %1 FROM InvestAccounts WHERE VAACCOUNT = ?").arg(column), {number}).toString();
    }
    // Counts the rows of every user, not just those of the signed-on user.
    int rows() { return scalar("SELECT count(*) FROM InvestAccounts").toInt(); }
};

}  // namespace

// Each slot works on a fresh database through its own Fixture. The *_data slots feed one row of
// values to the slot of the same name for each case.
class TstInvestAccount : public QObject {
    Q_OBJECT
private slots:
    // A save the file refuses (full disk, a lock) writes nothing and keeps what the user typed, so that he
    // can post again or cancel.
    void failedSaveKeepsWhatWasTyped() {
        Fixture f;
        // The trigger makes every insert into InvestAccounts abort with "read only". The test then
        // expects save() to pass that text on as its outcome message.
        f.db.exec("CREATE TRIGGER t BEFORE INSERT ON InvestAccounts BEGIN SELECT RAISE(ABORT, 'read only'); END");
        f.accounts.open();
        QVERIFY(f.fromContact().ok);
        QVERIFY(f.accounts.setField("VAACCOUNT", "BR-9").ok);
        const Outcome o = f.accounts.save();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, QString("read only"));
        QVERIFY(f.accounts.cursor()->isEditing());
        QCOMPARE(f.accounts.cursor()->text("VAACCOUNT"), QString("BR-9"));
        QCOMPARE(f.rows(), 0);
        // Once the file takes writes again, the same post goes through.
        f.db.exec("DROP TRIGGER t");
        QVERIFY(f.accounts.save().ok);
        QCOMPARE(f.stored("VASTATUS", "BR-9"), QString("A"));
        QCOMPARE(f.rows(), 1);
    }

    void accountFromCompanyContact() {
        Fixture f;
        f.accounts.open();
        // open() sets the bank money-account sync flag to the invest-window value, and close() at
        // the end of this test clears it again.
        QCOMPARE(f.state.SYNCHBKMNYACCTN_FLG, bank::kSyncFromInvestWindow);
        const QDate today = QDate::currentDate();
        const Outcome o = f.fromContact("Granite Brokerage", "Brokerage");
        QVERIFY(o.ok);
        QCOMPARE(o.focus, QString("VAACCOUNT"));
        TableCursor* c = f.accounts.cursor();
        QCOMPARE(c->state(), TableCursor::State::Insert);
        QCOMPARE(c->text("VABOOKID"), QString("*FINANCE"));
        QCOMPARE(c->text("VACOMPANY"), QString("Granite Brokerage"));
        QCOMPARE(c->text("VACOMPANY2"), QString("Brokerage"));
        // The description is built from the company name followed by " Account Description".
        QCOMPARE(c->text("VADESC"), QString("Granite Brokerage Account Description"));
        QVERIFY(!c->isNull("VABALNCE") && !c->isNull("VAMNYMKBALC"));
        QCOMPARE(c->number("VABALNCE"), 0.0);
        QCOMPARE(c->dateTime("VASTRDATE").date(), today);
        QCOMPARE(c->dateTime("DateCreated").date(), today);
        QCOMPARE(f.rows(), 0);  // left for the user to complete

        QVERIFY(f.accounts.setField("VAACCOUNT", "BR-7").ok);
        QVERIFY(f.accounts.save().ok);
        // Balances read back as "0.0", which shows they were stored as reals rather than left
        // null. VAFRACCNT takes the typed number because the row is new.
        QCOMPARE(f.scalar("SELECT VAUSER || '|' || VAACCOUNT || '|' || VAFRACCNT || '|' || VASTATUS || '|' || VATYPE || '|' "
                          "|| VABALNCE || '|' || VAMNYMKBALC FROM InvestAccounts")
                     .toString(),
                 QString("bob|BR-7|BR-7|A|P|0.0|0.0"));
        // LastUpdate is stored as text in "yyyy-MM-dd HH:mm:ss" form. Only the date is compared,
        // so the result does not depend on the time of day.
        QCOMPARE(QDateTime::fromString(f.stored("LastUpdate", "BR-7"), "yyyy-MM-dd HH:mm:ss").date(), today);

        f.accounts.close();
        QVERIFY(f.state.SYNCHBKMNYACCTN_FLG.isEmpty());
    }

    void cancelledSelectionAddsNothing() {
        Fixture f;
        f.account("BR-1");
        f.accounts.open();
        f.accounts.selectCompany = [] { return std::optional<CompanyChoice>(); };
        const Outcome o = f.accounts.newRow();
        // Cancelling the picker still counts as success, but no focus field is given and the
        // cursor stays in Browse on the one stored row.
        QVERIFY(o.ok && o.focus.isEmpty());
        QCOMPARE(f.accounts.cursor()->state(), TableCursor::State::Browse);
        QCOMPARE(f.accounts.cursor()->count(), 1);
    }

    void onlyTheUsersAccountsOpenFirst() {
        Fixture f;
        f.account("Z-OPEN");
        f.account("A-CLOSED", 0, "C");
        f.account("ANN-1", 0, "A", "ann");
        f.accounts.open();
        TableCursor* c = f.accounts.cursor();
        // Two rows, because ann's account is left out. Z-OPEN comes before A-CLOSED even though
        // its number sorts later, because status "A" sorts ahead of "C".
        QCOMPARE(c->count(), 2);
        c->first();
        QCOMPARE(c->text("VAACCOUNT"), QString("Z-OPEN"));  // "A" sorts before "C"
        // Toggled to open accounts and back.
        QVERIFY(f.accounts.setShowAll(false).ok);
        QCOMPARE(c->count(), 1);
        QVERIFY(f.accounts.setShowAll(true).ok);
        QCOMPARE(c->count(), 2);
    }

    void originalNumber_data() {
        QTest::addColumn<bool>("inserting");
        QTest::addColumn<QString>("original");  // of the stored account
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("new account") << true << "" << "NEW-2" << "NEW-2";
        QTest::newRow("stored without one") << false << "" << "NEW-2" << "NEW-2";
        // A stored original number takes precedence over a new one typed in; an empty original is
        // replaced by the typed number.
        QTest::newRow("stored with one") << false << "OLD-1" << "NEW-2" << "OLD-1";
        // Posts look the number up as it is stored: blanks typed around it would leave every post refused.
        QTest::newRow("typed with blanks around it") << true << "" << " NEW-2 " << "NEW-2";
    }
    void originalNumber() {
        QFETCH(bool, inserting);
        QFETCH(QString, original);
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        Fixture f;
        // The row goes in directly with a possibly empty VAFRACCNT, so the rules see the original
        // exactly as the test gives it.
        tbtest::TestDb::insert(f.db, "InvestAccounts", {{"VAUSER", "bob"}, {"VAACCOUNT", "OLD-1"}, {"VAFRACCNT", original},
                                                {"VASTATUS", "A"}});
        f.showAt("OLD-1");
        // In the inserting cases newRow() starts a fresh row on top of OLD-1, so the stored
        // original plays no part there.
        if (inserting) QVERIFY(f.fromContact().ok);
        QVERIFY(f.accounts.setField("VAACCOUNT", typed).ok);
        QCOMPARE(f.accounts.cursor()->text("VAFRACCNT"), expected);
        QVERIFY(f.accounts.save().ok);
        QCOMPARE(f.stored("VAFRACCNT", "NEW-2"), expected);
        QCOMPARE(f.stored("VAACCOUNT", "NEW-2"), QStringLiteral("NEW-2"));
    }

    void typeList_data() {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("code");
        // The list shows display entries, and the saved code is "P" or "I". typeName() converts a
        // code back to its entry.
        QTest::newRow("personal") << kPersonalAccount << "P";
        QTest::newRow("retirement") << kRetirementAccount << "I";
    }
    void typeList() {
        QFETCH(QString, entry);
        QFETCH(QString, code);
        Fixture f;
        tbtest::TestDb::insert(f.db, "InvestAccounts", {{"VAUSER", "bob"}, {"VAACCOUNT", "BR-1"}, {"VASTATUS", "A"}});
        f.showAt("BR-1");
        QVERIFY(f.accounts.setField("VATYPE", entry).ok);
        QVERIFY(f.accounts.save().ok);
        QCOMPARE(f.stored("VATYPE", "BR-1"), code);
        QCOMPARE(InvestAccountRules::typeName(code), entry);
        // A row never saved through the window has no null balances left once it is.
        QCOMPARE(f.scalar("SELECT typeof(VABALNCE) || typeof(VAMNYMKBALC) FROM InvestAccounts").toString(), QString("realreal"));
    }

    void badInputRefused_data() {
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        // Each message begins with six blanks, and the outcome's focus names the column that was
        // refused.
        QTest::newRow("money market not an amount") << "VAMNYMKBALC" << "12,3x"
                                                    << "      Money Market Balance must be an amount, such as 1250.00";
        QTest::newRow("money market below zero") << "VAMNYMKBALC" << "-5" << "      Money Market Balance cannot be below zero.";
        QTest::newRow("balance not an amount") << "VABALNCE" << "abc" << "      Account Balance must be an amount, such as 1250.00";
        QTest::newRow("start date") << "VASTRDATE" << "31/31/31x" << "      Start Account Date must be a date between 1900 and 2099";
        QTest::newRow("close date after 2099") << "VACLSDATE" << "2150-01-01" << "      Close Date must be a date between 1900 and 2099";
    }
    void badInputRefused() {
        QFETCH(QString, column);
        QFETCH(QString, text);
        QFETCH(QString, message);
        Fixture f;
        f.account("BR-1", 10);
        f.showAt("BR-1");
        const Outcome o = f.accounts.setField(column, text);
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        QCOMPARE(o.focus, column);
        // cancel() throws away the refused edit, so the stored balance is still 10.
        f.accounts.cancel();
        QCOMPARE(f.stored("VABALNCE", "BR-1").toDouble(), 10.0);
    }

    void amountsAndDatesStored() {
        Fixture f;
        f.account("BR-1");
        f.showAt("BR-1");
        QVERIFY(f.accounts.setField("VAMNYMKBALC", "1250.456").ok);
        QVERIFY(f.accounts.setField("VACLSDATE", "2024-06-30").ok);
        QVERIFY(f.accounts.save().ok);
        // 1250.456 is rounded to cents and saved as 1250.46.
        QCOMPARE(f.stored("VAMNYMKBALC", "BR-1").toDouble(), 1250.46);
        QCOMPARE(f.accounts.cursor()->dateTime("VACLSDATE").date(), QDate(2024, 6, 30));
        // An emptied close date leaves the account without one.
        QVERIFY(f.accounts.setField("VACLSDATE", "").ok);
        QVERIFY(f.accounts.save().ok);
        // Clearing the date stores SQL NULL, not an empty string.
        QVERIFY(f.scalar("SELECT VACLSDATE IS NULL FROM InvestAccounts").toBool());
    }

    void postRefused_data() {
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("message");
        // A number of blanks only trims to nothing. "BR-2 " trims to BR-2, which bob already has.
        // BR-9 is free, but BR-1 has a transaction, so renumbering it is refused.
        QTest::newRow("no number") << "  " << "      Current Account No. must be entered.";
        QTest::newRow("number taken") << "BR-2 " << "      Investment Account No. - BR-2 already present.";
        QTest::newRow("renumbered with transactions")
            << "BR-9" << "   BR-1 uses Investment Transaction Table - Please use Change Investment Account Number.";
    }
    void postRefused() {
        QFETCH(QString, number);
        QFETCH(QString, message);
        Fixture f;
        f.account("BR-1");
        f.account("BR-2");
        // Ann's BR-3 never appears in the results, which shows the duplicate check only looks at
        // bob's accounts.
        f.account("BR-3", 0, "A", "ann");  // another user's numbers are his own
        f.transaction("BR-1");
        f.showAt("BR-1");
        QVERIFY(f.accounts.setField("VAACCOUNT", number).ok);
        const Outcome o = f.accounts.save();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, message);
        QCOMPARE(o.focus, QString("VAACCOUNT"));
        QVERIFY(f.accounts.cursor()->isEditing());
        // Nothing was written: bob still holds exactly the two accounts he started with.
        QCOMPARE(f.scalar("SELECT group_concat(VAACCOUNT, ',') FROM InvestAccounts WHERE VAUSER = 'bob'").toString(),
                 QString("BR-1,BR-2"));
    }

    void renumberedWithoutTransactions() {
        Fixture f;
        f.account("BR-1");
        f.account("BR-3", 0, "A", "ann");
        f.transaction("BR-3", "ann");
        f.showAt("BR-1");
        QVERIFY(f.accounts.setField("VAACCOUNT", "BR-3").ok);
        QVERIFY(f.accounts.save().ok);
        // Renumbering is allowed here because BR-3 and its transaction belong to ann. The row
        // keeps BR-1 as its original number.
        QCOMPARE(f.stored("VAFRACCNT", "BR-3"), QString("BR-1"));  // the original number stays
    }

    void closeAccount_data() {
        QTest::addColumn<double>("balance");
        QTest::addColumn<bool>("transaction");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("shown");  // messages and questions, in order
        QTest::addColumn<QString>("status");     // stored after the save
        // A balance or a transaction blocks closing before any question is asked. Only an account
        // with a zero balance and no transactions gets the question, and only a yes answer closes
        // it.
        QTest::newRow("balance left") << 0.5 << false << true
                                      << QStringList{"   BR-1" + kAccountHasBalance} << "A";
        QTest::newRow("archived-away transaction left") << 0.0 << true << true
                                                        << QStringList{"   BR-1" + kAccountUsesTransactions} << "A";
        QTest::newRow("answered no") << 0.0 << false << false << QStringList{kCloseAccountQuestion + "BR-1 ?"} << "A";
        QTest::newRow("closed") << 0.0 << false << true << QStringList{kCloseAccountQuestion + "BR-1 ?"} << "C";
    }
    void closeAccount() {
        QFETCH(double, balance);
        QFETCH(bool, transaction);
        QFETCH(bool, answer);
        QFETCH(QStringList, shown);
        QFETCH(QString, status);
        Fixture f;
        f.account("BR-1", balance);
        // The transaction's account is written with blanks around it, and it still counts against
        // BR-1.
        if (transaction) f.transaction(" BR-1 ");
        f.showAt("BR-1");
        f.ask.answers = {answer};
        const Outcome o = f.accounts.setCloseAccount(true);
        // Refusals come back as the outcome message and are not shown by the rules themselves.
        // Passing them to ask.ok() puts them into the same shown list as the questions.
        if (!o.message.isEmpty()) f.ask.ok(o.message);  // as the window shows it
        QCOMPARE(f.ask.shown, shown);
        QCOMPARE(f.accounts.closeAccount, status == "C");
        // Every case saves without error; the status only changes to "C" after a yes answer.
        QVERIFY(f.accounts.save().ok);
        QCOMPARE(f.stored("VASTATUS", "BR-1"), status);
        // Shown only in the list of all accounts once closed.
        QVERIFY(f.accounts.setShowAll(false).ok);
        QCOMPARE(f.accounts.cursor()->count(), status == "C" ? 0 : 1);
    }

    void reopenAndBoxFollowsRow() {
        Fixture f;
        f.account("BR-1", 0, "C");
        f.account("BR-2", 0, "A");
        f.showAt("BR-1");
        QVERIFY(f.accounts.closeAccount);
        QVERIFY(f.accounts.setCloseAccount(false).ok);
        // Unticking the box on a closed account reopens it without asking anything.
        QVERIFY(f.ask.shown.isEmpty());  // no question to reopen
        QVERIFY(f.accounts.save().ok);
        QCOMPARE(f.stored("VASTATUS", "BR-1"), QString("A"));
        QVERIFY(f.accounts.cursor()->locate({{"VAACCOUNT", "BR-2"}}));
        // Moving to BR-2 and calling rowChanged() resets the box to match BR-2's open status.
        f.accounts.rowChanged();
        QVERIFY(!f.accounts.closeAccount);
    }

    void closingRecheckedOnSave() {
        // The box was ticked while the account held nothing; a purchase saved meanwhile gave it a balance.
        Fixture f;
        f.account("BR-1");
        f.showAt("BR-1");
        f.ask.answers = {true};
        QVERIFY(f.accounts.setCloseAccount(true).ok);
        // The balance changes underneath the form after the box was ticked. save() must check the
        // stored row again, not rely on the answer given earlier.
        f.db.run("UPDATE InvestAccounts SET VABALNCE = 125 WHERE VAACCOUNT = 'BR-1'");
        const Outcome o = f.accounts.save();
        QVERIFY(!o.ok);
        QCOMPARE(o.message, "   BR-1" + kAccountHasBalance);
        QCOMPARE(f.stored("VASTATUS", "BR-1"), QString("A"));
    }

    void deleteAccount_data() {
        QTest::addColumn<QString>("uses");  // "transaction", "history" or ""
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("left");
        QTest::newRow("transaction") << "transaction" << true << "   BR-1" + kAccountUsesTransactions << 1;
        QTest::newRow("price history")
            << "history" << true << "   BR-1 uses Investment History Table - Please Delete Investment History First." << 1;
        QTest::newRow("answered no") << "" << false << kDeleteAccountQuestion + "BR-1 ?" << 1;
        QTest::newRow("deleted") << "" << true << kDeleteAccountQuestion + "BR-1 ?" << 0;
    }
    void deleteAccount() {
        QFETCH(QString, uses);
        QFETCH(bool, answer);
        QFETCH(QString, shown);
        QFETCH(int, left);
        Fixture f;
        f.account("BR-1");
        // Ann's transaction on the same number must not stop bob's delete. Only the cases that add
        // bob's own rows are refused.
        f.transaction("BR-1", "ann");  // another user's account of the same number
        if (uses == "transaction") f.transaction("BR-1");
        // A history row with only user, account and type is enough to block the delete.
        if (uses == "history")
            tbtest::TestDb::insert(f.db, "InvestHistory", {{"VHUSER", "bob"}, {"VHACCOUNT", "BR-1"}, {"VHTRANTYPE", "Chart"}});
        f.showAt("BR-1");
        f.ask.answers = {answer};
        // deleteCurrent() succeeds only when the row is actually removed. Both refusals and a no
        // answer report not ok.
        QCOMPARE(f.accounts.deleteCurrent().ok, left == 0);
        QCOMPARE(f.ask.shown, QStringList{shown});
        QCOMPARE(f.rows(), left);
    }

    void moneyMarketHandOver_data() {
        QTest::addColumn<bool>("option");
        QTest::addColumn<bool>("typed");
        QTest::addColumn<double>("bank");
        QTest::newRow("typed, option on") << true << true << 300.0;
        QTest::newRow("stored value, option on") << true << false << 80.0;
        QTest::newRow("option off") << false << true << 5.0;
    }
    void moneyMarketHandOver() {
        QFETCH(bool, option);
        QFETCH(bool, typed);
        QFETCH(double, bank);
        Fixture f;
        // With the option on, the save copies the money-market balance into the bank account named
        // in VAMONYMK. The leading blank in " MM-1" still finds MM-1.
        f.state.USEINVSTACCNTMM_FLG = option;
        f.seed.bankAccount({.account = "MM-1", .balance = 5});
        tbtest::TestDb::insert(f.db, "InvestAccounts", {{"VAUSER", "bob"}, {"VAACCOUNT", "BR-1"}, {"VAMONYMK", " MM-1"},
                                                {"VAMNYMKBALC", 50.0}, {"VASTATUS", "A"}});
        f.showAt("BR-1");
        if (typed) QVERIFY(f.accounts.setField("VAMNYMKBALC", "300").ok);
        else QVERIFY(f.accounts.setField("VADESC", "Cash and funds").ok);
        // A transaction posted in another window moves the money market while this one edits the row.
        f.db.run("UPDATE InvestAccounts SET VAMNYMKBALC = 80");
        QVERIFY(f.accounts.save().ok);
        QCOMPARE(f.scalar("SELECT BKBALNCE FROM BankAccounts").toDouble(), bank);
        QCOMPARE(f.stored("VAMNYMKBALC", "BR-1").toDouble(), typed ? 300.0 : 80.0);
    }

    void recalculateFromHoldings() {
        Fixture f;
        f.account("BR-1");
        InvestPosting posting(f.db, f.state);
        auto buy = tbtest::InvestFixture::tx("Purchase", 10, 12.5, "2021-03-01", "Cedar Fund", "BR-1");
        QVERIFY(posting.post(buy).ok);
        auto other = tbtest::InvestFixture::tx("Purchase", 4, 25, "2021-03-02", "Oak Bond", "BR-1");
        QVERIFY(posting.post(other).ok);
        f.db.run("UPDATE InvestAccounts SET VABALNCE = 9999");  // drifted
        f.showAt("BR-1");
        QVERIFY(f.accounts.recalculate().ok);
        // Taken from the holdings' latest history rows: 10 × 12.5 = 125 plus 4 × 25 = 100 gives
        // 225. This replaces the drifted 9999 both in the table and in the cursor.
        QCOMPARE(f.stored("VABALNCE", "BR-1").toDouble(), 225.0);
        QCOMPARE(f.accounts.cursor()->number("VABALNCE"), 225.0);

        // All sold: the latest rows carry 0.
        auto sell = tbtest::InvestFixture::tx("Sell", 10, 14, "2021-04-01", "Cedar Fund", "BR-1");
        QVERIFY(posting.post(sell).ok);
        auto sellOther = tbtest::InvestFixture::tx("Sell", 4, 20, "2021-04-01", "Oak Bond", "BR-1");
        QVERIFY(posting.post(sellOther).ok);
        f.db.run("UPDATE InvestAccounts SET VABALNCE = 17");
        // Both holdings now have 0 on their latest rows, so the recalculation replaces the 17 with
        // 0.
        QVERIFY(f.accounts.recalculate().ok);
        QCOMPARE(f.stored("VABALNCE", "BR-1").toDouble(), 0.0);
    }

    void recalculateSavesPendingEditFirst() {
        Fixture f;
        f.account("BR-1", 40);
        f.showAt("BR-1");
        QVERIFY(f.accounts.setField("VADESC", "Retirement savings").ok);
        // recalculate() saves the open edit first, so the description is kept. The balance then
        // comes from holdings, and with none it is 0, not the stored 40. The cursor is out of
        // editing afterwards.
        QVERIFY(f.accounts.recalculate().ok);
        QCOMPARE(f.stored("VADESC", "BR-1"), QString("Retirement savings"));
        QCOMPARE(f.stored("VABALNCE", "BR-1").toDouble(), 0.0);
        QVERIFY(!f.accounts.cursor()->isEditing());
    }
};

// Runs the test class without a GUI application object.
QTEST_GUILESS_MAIN(TstInvestAccount)
#include "tst_investaccount.moc"
