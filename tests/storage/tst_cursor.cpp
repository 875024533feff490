// The table cursor a window works through: the rows of one user in an order, navigation, exact look-up,
// and editing that keeps the view in the same order the engine would give on a fresh open.
#include "CursorFixture.h"

#include <QtTest>

using namespace tb;
using namespace cursortest;

// Each test runs against the ten fixture accounts. Alice's six, in BKUSER;BKACCNT order, are 12,
// 123, 1234, 555 (Mid), 555 (Aardvark) and 900, and most expected positions below are read off
// that list.
class TestCursor : public CursorFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init before every test function and every data row, and cleanup after it, so
    // each starts from a new database and no write carries over to the next.
    void init() { setUp(); }
    void cleanup() { tearDown(); }


    // The grid and the window's rules both follow the cursor: neither replaces the other, each stops
    // listening on its own, and one that stops another while being told does not get the other told.
    void severalListenersHearEveryMove() {
        // Declared outside the cursor's block so that it is still alive after the cursor is
        // destroyed; the reset after the block then acts on a subscription whose source is gone.
        Listeners<TableCursor&>::Subscription outlives;
        {
            TableCursor c(db(), QStringLiteral("BankAccounts"));
            int grid = 0, rules = 0;
            auto gridHears = c.scrolled.listen([&](TableCursor&) { ++grid; });
            Listeners<TableCursor&>::Subscription rulesHear;
            // Assigned rather than initialised, so that the stopper lambda below can capture it by
            // reference and reset it during a later notification.
            rulesHear = c.scrolled.listen([&](TableCursor&) { ++rules; });
            c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
            c.next();
            // open may already notify, so the check asks only that the grid heard something and
            // that rules heard exactly as often.
            QVERIFY(grid > 0);
            QCOMPARE(rules, grid);
            // Only the grid's subscription is dropped; the next move must still reach rules and
            // leave grid at its old count.
            gridHears.reset();
            const int before = grid;
            c.next();
            QCOMPARE(grid, before);
            QCOMPARE(rules, before + 1);
            // A listener that stops the one after it while being told.
            auto stopper = c.scrolled.listen([&](TableCursor&) { rulesHear.reset(); });
            // Added after the stopper and counting into grid too, so the first prior below
            // notifies rules, the stopper and this listener while the stopper changes the set
            // being notified.
            Listeners<TableCursor&>::Subscription late = c.scrolled.listen([&](TableCursor&) { ++grid; });
            // After the two nexts the cursor is on position 2, so both priors really move (to 1,
            // then to 0) and each would notify.
            c.prior();
            QCOMPARE(rules, before + 2);  // told before the stopper ran
            c.prior();
            // rulesHear was reset by the stopper during the previous notification, so this move
            // leaves rules unchanged.
            QCOMPARE(rules, before + 2);
            // The cursor goes out of scope right after this, while this subscription is still held
            // outside.
            outlives = c.scrolled.listen([](TableCursor&) {});
        }
        outlives.reset();  // the cursor is gone: nothing to take off, nothing broken
        QVERIFY(true);
    }

    void navigation() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        int scrolls = 0;
        const auto heard = c.scrolled.listen([&](TableCursor&) { ++scrolls; });
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QCOMPARE(c.count(), 6);
        // countRows counts the table under the filter without a cursor, and must agree with the
        // open view.
        QCOMPARE(TableCursor::countRows(db(), bank(), userFilter(kAlice)), 6);
        QCOMPARE(c.position(), 0);
        QVERIFY(c.bof());
        QVERIFY(!c.eof());

        const QStringList ascending{"12", "123", "1234", "555", "555", "900"};
        QStringList seen;
        // next at the last row sets eof without leaving that row, so the loop ends with position
        // 5.
        for (c.first(); !c.eof(); c.next()) seen << c.text("BKACCNT");
        QCOMPARE(seen, ascending);
        QCOMPARE(c.position(), 5);  // eof stays on the last row
        QCOMPARE(c.rowId(), m_id["a900"]);

        seen.clear();
        // prepend turns the backward walk into ascending order so the same expected list can be
        // used.
        for (c.last(); !c.bof(); c.prior()) seen.prepend(c.text("BKACCNT"));
        QCOMPARE(seen, ascending);
        QCOMPARE(c.position(), 0);

        // Moving past either end stays on the end row and does not report a scroll.
        c.first();
        // Counting starts after first(): prior at the first row and next at the last row both stay
        // put and must not notify, so last() is the only counted scroll.
        scrolls = 0;
        c.prior();
        QVERIFY(c.bof());
        QCOMPARE(c.position(), 0);
        c.last();
        QVERIFY(c.eof());
        c.next();
        QCOMPARE(c.position(), 5);
        QCOMPARE(scrolls, 1);  // only last() moved

        // One step back from 900 at position 5 is position 4, the second 555; a555aard was
        // inserted after a555mid, so its larger row number puts it second.
        c.prior();
        QVERIFY(!c.bof() && !c.eof());
        QCOMPARE(c.text("BKACCNT"), QStringLiteral("555"));
        QCOMPARE(c.rowId(), m_id["a555aard"]);  // equal keys keep the row-number order

        // Position 2 is 1234; moveTo refuses 6 (one past the last index) and -1 and leaves the
        // cursor where it was.
        QVERIFY(c.moveTo(2));
        QCOMPARE(c.text("BKACCNT"), QStringLiteral("1234"));
        QVERIFY(!c.moveTo(6));
        QVERIFY(!c.moveTo(-1));
        QCOMPARE(c.position(), 2);
        // a12 is the first row, so it is found at position 0; b123 is bob's, is not found, and the
        // position does not change.
        QVERIFY(c.moveToRowId(m_id["a12"]));
        QCOMPARE(c.position(), 0);
        QVERIFY(!c.moveToRowId(m_id["b123"]));  // another user's row is not in view
        QCOMPARE(c.position(), 0);
    }

    void emptyView() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(QStringLiteral("nobody")), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.isOpen());
        QCOMPARE(c.count(), 0);
        QVERIFY(c.bof() && c.eof());
        // With no rows the position is -1 and the row number 0, and a field reads as null.
        QCOMPARE(c.position(), -1);
        QCOMPARE(c.rowId(), 0);
        QVERIFY(c.isNull("BKACCNT"));
        // Every move on an empty view is a no-op and bof and eof both stay set.
        c.next();
        c.prior();
        c.last();
        c.first();
        QVERIFY(c.bof() && c.eof());
        QCOMPARE(c.position(), -1);
        QVERIFY(!c.locate({{"BKACCNT", "123"}}));
        // remove with no current row must leave all ten accounts in the table.
        c.remove();  // nothing to delete
        QCOMPARE(rowCount(db(), "BankAccounts"), 10);
        try {
            // edit needs a current row and fails as Misuse, while append below still works without
            // one.
            c.edit();
            QFAIL("edit without a row succeeded");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Misuse);
        }
        c.append();
        c.setValue("BKUSER", "nobody");
        c.setValue("BKACCNT", "1");
        // The posted row matches the "nobody" filter, so it becomes the view's only row at
        // position 0.
        QVERIFY(c.post());
        QCOMPARE(c.count(), 1);
        QCOMPARE(c.position(), 0);
        QVERIFY(!c.bof() && !c.eof());
    }

    // Each data row gives the order, the columns and values to look up, and the m_id key of the
    // expected row. The cursor starts on position 3, which is a123 in bank order and a555mid in
    // number order.
    void locate_data() {
        QTest::addColumn<QString>("order");
        QTest::addColumn<QStringList>("columns");
        QTest::addColumn<QVariantList>("values");
        QTest::addColumn<QString>("expected");  // key of the row found, empty when none

        // Most rows search BKACCNT in bank order, where Alice's numbers run 900, 555, 1234, 123,
        // 555, 12.
        const QStringList acc{"BKACCNT"};
        // In bank order "1234" (Alpha Bank) comes before "123" (First Bank): a prefix match would find it.
        QTest::newRow("123 is not 1234") << "BKBANK" << acc << QVariantList{"123"} << "a123";
        QTest::newRow("1234") << "BKBANK" << acc << QVariantList{"1234"} << "a1234";
        QTest::newRow("12 is not 123") << "BKUSER;BKACCNT" << acc << QVariantList{"12"} << "a12";
        // Only whole-value equality counts: "1", "123 " and "0123" each resemble a stored number,
        // but none equals one.
        QTest::newRow("prefix only") << "BKBANK" << acc << QVariantList{"1"} << "";
        QTest::newRow("trailing blank") << "BKBANK" << acc << QVariantList{"123 "} << "";
        QTest::newRow("leading zero") << "BKBANK" << acc << QVariantList{"0123"} << "";
        // The qint64 1234 is matched against the stored text "1234", so a number given for a text
        // column still finds a1234.
        QTest::newRow("number for a text column") << "BKBANK" << acc << QVariantList{qint64(1234)} << "a1234";
        // The stored bank is "First Bank"; the lower-case value finds nothing, so the match is
        // case sensitive.
        QTest::newRow("letter case") << "BKBANK" << QStringList{"BKBANK"} << QVariantList{"first bank"} << "";
        QTest::newRow("two columns") << "BKBANK" << QStringList{"BKBANK", "BKACCNT"} << QVariantList{"First Bank", "123"}
                                     << "a123";
        QTest::newRow("two columns, one differs") << "BKBANK" << QStringList{"BKBANK", "BKACCNT"}
                                                  << QVariantList{"First Bank", "1234"} << "";
        QTest::newRow("another user's account") << "BKBANK" << acc << QVariantList{"777"} << "";
        // Several matches: the first in the current order.
        QTest::newRow("duplicate, bank order") << "BKBANK" << acc << QVariantList{"555"} << "a555aard";
        // In number order a555mid comes first through its smaller row number, while in bank order
        // Aardvark sorts before Mid.
        QTest::newRow("duplicate, number order") << "BKUSER;BKACCNT" << acc << QVariantList{"555"} << "a555mid";
    }
    void locate() {
        QFETCH(QString, order);
        QFETCH(QStringList, columns);
        QFETCH(QVariantList, values);
        QFETCH(QString, expected);
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), order);
        QVERIFY(c.moveTo(3));
        // Remembered so that a failed locate can be checked to leave the cursor on the same row.
        const qint64 before = c.rowId();
        TableCursor::Keys keys;
        // Each Keys entry pairs a column name with its value; every data row gives as many values
        // as columns.
        for (int i = 0; i < columns.size(); ++i) keys.emplace_back(columns[i], values[i]);
        const bool found = c.locate(keys);
        QCOMPARE(found, !expected.isEmpty());
        QCOMPARE(c.rowId(), found ? m_id[expected] : before);
    }

    void quoteInUserId() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        // The quote in the user name is part of the value: the view lists exactly O'Brien's two
        // accounts, and as text "123" sorts before "42".
        c.open(userFilter(QStringLiteral("O'Brien")), QStringLiteral("BKUSER;BKACCNT"));
        QCOMPARE(columnOf(c, "BKACCNT"), QStringList({"123", "42"}));
        QVERIFY(c.locate({{"BKACCNT", "42"}}));
        QCOMPARE(c.rowId(), m_id["o42"]);
        // The filter is equality, not a prefix, so "O" matches no user.
        c.open(userFilter(QStringLiteral("O")), QStringLiteral("BKUSER;BKACCNT"));
        QCOMPARE(c.count(), 0);
        // With an empty filter all ten accounts are in view, so locate needs both user and number
        // to pick o123 out of the three "123" accounts.
        c.open({}, QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.locate({{"BKUSER", "O'Brien"}, {"BKACCNT", "123"}}));
        QCOMPARE(c.rowId(), m_id["o123"]);
        // A row appended for the user lands in that user's view.
        c.open(userFilter(QStringLiteral("O'Brien")), QStringLiteral("BKUSER;BKACCNT"));
        c.append();
        c.setValue("BKUSER", "O'Brien");
        c.setValue("BKACCNT", "100");
        // As text "100" sorts before "123", so the posted row becomes current at position 0.
        QVERIFY(c.post());
        QCOMPARE(columnOf(c, "BKACCNT"), QStringList({"100", "123", "42"}));
        QCOMPARE(c.position(), 0);
    }

    void appendAndPost() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        // onNewRecord runs on append and fills defaults. Values set there count as modified, so
        // they are written on post, while untouched columns such as BKDESC stay null and
        // unmodified.
        c.onNewRecord = [](TableCursor& t) {
            t.setValue("BKUSER", kAlice);
            t.setValue("BKSTATUS", "A");
            t.setValue("BKBALNCE", 0.0);
        };
        int afterPosts = 0;
        // afterPost runs once the row is stored and placed, so it sees Browse state, the new
        // number and a real row number.
        c.afterPost = [&](TableCursor& t) {
            ++afterPosts;
            // The hook sees the saved row, current and in its place.
            QCOMPARE(t.state(), TableCursor::State::Browse);
            QCOMPARE(t.text("BKACCNT"), QStringLiteral("5000"));
            QVERIFY(t.rowId() > 0);
        };
        c.open(userFilter(kAlice), QStringLiteral("BKBANK;BKACCNT"));
        QVERIFY(c.moveTo(4));
        c.append();
        QCOMPARE(c.state(), TableCursor::State::Insert);
        // A new row has no row number until it is posted, so rowId reads 0 in Insert state.
        QCOMPARE(c.rowId(), 0);
        QCOMPARE(c.text("BKSTATUS"), QStringLiteral("A"));
        QVERIFY(c.isModified("BKSTATUS"));
        QVERIFY(!c.isModified("BKDESC"));
        QVERIFY(c.isNull("BKDESC"));
        c.setValue("BKBANK", "Beta");
        c.setValue("BKACCNT", "5000");
        // The balance column converts the typed text when it is set, so value() already returns
        // the double 12.5 before the post.
        c.setValue("BKBALNCE", "12.50");  // typed text becomes the stored number
        QCOMPARE(c.value("BKBALNCE"), QVariant(12.5));
        QVERIFY(c.post());
        QCOMPARE(afterPosts, 1);
        QCOMPARE(c.state(), TableCursor::State::Browse);
        QCOMPARE(c.count(), 7);
        QCOMPARE(columnOf(c, "BKBANK"), QStringList({kNull, "Aardvark", "Alpha Bank", "Beta", "First Bank", "Mid", "Zeta"}));
        // Beta sorts after null, Aardvark and Alpha Bank, so the posted row is current at position
        // 3, not at position 4 where append started.
        QCOMPARE(c.position(), 3);
        const qint64 id = c.rowId();
        QCOMPARE(stored(db(), "BankAccounts", "BKACCNT", id).toString(), QStringLiteral("5000"));
        QCOMPARE(stored(db(), "BankAccounts", "BKBALNCE", id), QVariant(12.5));
        QCOMPARE(stored(db(), "BankAccounts", "BKSTATUS", id).toString(), QStringLiteral("A"));
        // Ten fixture accounts plus the posted one.
        QCOMPARE(rowCount(db(), "BankAccounts"), 11);
        checkOrder(c);
    }

    void beforePostDecides_data() {
        QTest::addColumn<bool>("inserting");
        QTest::newRow("new row") << true;
        QTest::newRow("edited row") << false;
    }
    void beforePostDecides() {
        QFETCH(bool, inserting);
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        bool allow = false;
        int afterPosts = 0;
        // beforePost vetoes while allow is false. Once allowed, it sets a column that is then
        // stored and shown with the row.
        c.beforePost = [&](TableCursor& t) {
            if (!allow) return false;
            t.setValue("LastUpdated", QStringLiteral("2024-05-06 07:08:09"));  // a derived column
            return true;
        };
        c.afterPost = [&](TableCursor&) { ++afterPosts; };
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.locate({{"BKACCNT", "1234"}}));
        const qint64 current = c.rowId();
        if (inserting) {
            c.append();
            c.setValue("BKUSER", kAlice);
            c.setValue("BKACCNT", "0001");
        } else {
            c.edit();
            c.setValue("BKACCNT", "0001");
        }
        c.setValue("BKDESC", "refused");

        // A refused post keeps Insert or Edit state and the typed values, calls no afterPost,
        // writes nothing, and leaves 1234 in view at position 2.
        QVERIFY(!c.post());
        QCOMPARE(c.state(), inserting ? TableCursor::State::Insert : TableCursor::State::Edit);
        QCOMPARE(c.text("BKDESC"), QStringLiteral("refused"));  // the user's typing is kept
        QCOMPARE(afterPosts, 0);
        QCOMPARE(rowCount(db(), "BankAccounts"), 10);
        QCOMPARE(stored(db(), "BankAccounts", "BKACCNT", current).toString(), QStringLiteral("1234"));
        QCOMPARE(c.count(), 6);
        QCOMPARE(c.position(), 2);

        allow = true;
        QVERIFY(c.post());
        QCOMPARE(afterPosts, 1);
        QCOMPARE(c.text("BKACCNT"), QStringLiteral("0001"));
        // As text "0001" sorts before "12", so the posted row moves to position 0; when editing,
        // it keeps the same row number.
        QCOMPARE(c.position(), 0);
        QCOMPARE(c.text("LastUpdated"), QStringLiteral("2024-05-06 07:08:09"));
        QCOMPARE(stored(db(), "BankAccounts", "BKDESC", c.rowId()).toString(), QStringLiteral("refused"));
        QCOMPARE(rowCount(db(), "BankAccounts"), inserting ? 11 : 10);
        if (!inserting) QCOMPARE(c.rowId(), current);
        checkOrder(c);
    }

    void editMovesRow_data() {
        QTest::addColumn<QString>("row");
        QTest::addColumn<QVariant>("newNumber");
        QTest::addColumn<QStringList>("expected");  // account numbers in view after the post
        QTest::newRow("first to last") << "a12" << QVariant("950") << QStringList{"123", "1234", "555", "555", "900", "950"};
        QTest::newRow("last to first") << "a900" << QVariant("0") << QStringList{"0", "12", "123", "1234", "555", "555"};
        QTest::newRow("within") << "a1234" << QVariant("556") << QStringList{"12", "123", "555", "555", "556", "900"};
        // a900 has a smaller row number than both 555 rows, so once it reads 555 it comes first of
        // the three.
        QTest::newRow("onto an equal key, earlier row") << "a900" << QVariant("555")
                                                        << QStringList{"12", "123", "1234", "555", "555", "555"};
        QTest::newRow("unchanged key") << "a555mid" << QVariant("555") << QStringList{"12", "123", "1234", "555", "555", "900"};
        // A null number sorts before every text and shows as "<null>".
        QTest::newRow("to null") << "a1234" << QVariant() << QStringList{kNull, "12", "123", "555", "555", "900"};
    }
    void editMovesRow() {
        QFETCH(QString, row);
        QFETCH(QVariant, newNumber);
        QFETCH(QStringList, expected);
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveToRowId(m_id[row]));
        c.edit();
        c.setValue("BKACCNT", newNumber);
        QVERIFY(c.post());
        QCOMPARE(columnOf(c, "BKACCNT"), expected);
        QCOMPARE(c.rowId(), m_id[row]);
        // shown maps both the cursor's null and the data row's invalid QVariant to the same text,
        // so the null case compares equal.
        QCOMPARE(shown(c.value("BKACCNT")), shown(newNumber));
        checkOrder(c);
        // The same view as a fresh open gives.
        TableCursor fresh(db(), QStringLiteral("BankAccounts"));
        fresh.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        // A second cursor opened on the same filter and order must list the same rows in the same
        // order as the edited one.
        QCOMPARE(keysOf(fresh), keysOf(c));
    }

    void postLeavingView_data() {
        QTest::addColumn<QString>("row");          // row edited, or empty to append one for bob
        QTest::addColumn<QString>("currentAfter"); // the row current after the post
        QTest::newRow("edited row in the middle") << "a1234" << "a555mid";
        QTest::newRow("edited last row") << "a900" << "a555aard";
        QTest::newRow("edited first row") << "a12" << "a123";
        QTest::newRow("appended row of another user") << "" << "a1234";
    }
    // Moving a row to bob takes it out of Alice's view on post. The row that followed becomes
    // current, or the new last row when it was last. A row appended for bob never joins the view,
    // so a1234 stays current and the count stays six.
    void postLeavingView() {
        QFETCH(QString, row);
        QFETCH(QString, currentAfter);
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveToRowId(row.isEmpty() ? m_id["a1234"] : m_id[row]));
        if (row.isEmpty()) {
            c.append();
            c.setValue("BKACCNT", "3");
        } else {
            c.edit();
        }
        c.setValue("BKUSER", "bob");
        QVERIFY(c.post());
        QCOMPARE(c.count(), row.isEmpty() ? 6 : 5);
        QCOMPARE(c.rowId(), m_id[currentAfter]);
        QVERIFY(!c.eof() && !c.bof());
        // bob had b123 and b777; the edited or appended row makes three.
        QCOMPARE(TableCursor::countRows(db(), bank(), userFilter("bob")), 3);
        if (!row.isEmpty()) QVERIFY(!keysOf(c).contains(m_id[row]));
        checkOrder(c);
    }

    void cancel_data() {
        QTest::addColumn<bool>("inserting");
        QTest::newRow("new row") << true;
        QTest::newRow("edited row") << false;
    }
    void cancel() {
        QFETCH(bool, inserting);
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveToRowId(m_id["a555mid"]));
        if (inserting) {
            c.append();
            c.setValue("BKUSER", kAlice);
        } else {
            c.edit();
        }
        c.setValue("BKACCNT", "1");
        // Cancelling from either Insert or Edit returns to Browse on a555mid, with its stored
        // number, and with no row added or changed.
        c.cancel();
        QCOMPARE(c.state(), TableCursor::State::Browse);
        QCOMPARE(c.rowId(), m_id["a555mid"]);
        QCOMPARE(c.text("BKACCNT"), QStringLiteral("555"));
        QCOMPARE(c.count(), 6);
        QCOMPARE(rowCount(db(), "BankAccounts"), 10);
        QCOMPARE(stored(db(), "BankAccounts", "BKACCNT", m_id["a555mid"]).toString(), QStringLiteral("555"));
        // Outside Insert or Edit, setValue is refused.
        QVERIFY_THROWS_EXCEPTION(DbError, c.setValue("BKACCNT", "2"));
    }

    // Moving while a row is being edited must never write the edit into the row moved to.
    void navigationWhileEditing_data() {
        QTest::addColumn<int>("move");
        const char* const names[] = {"next", "prior", "first", "last", "moveTo", "moveToRowId", "locate"};
        for (int m = 0; m < int(std::size(names)); ++m) QTest::newRow(names[m]) << m;
    }
    // A move while editing may throw Misuse or be carried out; either way, "edited" must end up on
    // no row but a1234, and no row may be added.
    void navigationWhileEditing() {
        QFETCH(int, move);
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveToRowId(m_id["a1234"]));
        c.edit();
        c.setValue("BKDESC", "edited");
        try {
            switch (move) {
            case 0: c.next(); break;
            case 1: c.prior(); break;
            case 2: c.first(); break;
            case 3: c.last(); break;
            case 4: c.moveTo(0); break;
            case 5: c.moveToRowId(m_id["a900"]); break;
            case 6: c.locate({{"BKACCNT", "12"}}); break;
            }
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Misuse);
        }
        // An edit still open after the move is posted, so whatever it holds reaches the table and
        // is counted below.
        if (c.isEditing()) c.post();
        const int wrongRows = int(db().scalar(QStringLiteral("SELECT count(*) FROM BankAccounts WHERE BKDESC = ? AND rowid <> ?"),
                                              {QStringLiteral("edited"), m_id["a1234"]})
                                      .toLongLong());
        QCOMPARE(wrongRows, 0);
        QCOMPARE(rowCount(db(), "BankAccounts"), 10);
        checkOrder(c);
    }

    void remove() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveTo(1));  // 123
        c.remove();
        // The row that followed takes the removed row's position.
        QCOMPARE(c.rowId(), m_id["a1234"]);  // the row that followed
        QCOMPARE(c.position(), 1);
        QVERIFY(!stored(db(), "BankAccounts", "BKACCNT", m_id["a123"]).isValid());
        QCOMPARE(stored(db(), "BankAccounts", "BKACCNT", m_id["b123"]).toString(), QStringLiteral("123"));  // bob's stays
        c.last();
        c.remove();
        // Removing the last row, 900, makes the previous one current, and four rows remain.
        QCOMPARE(c.rowId(), m_id["a555aard"]);  // the new last row
        QCOMPARE(c.count(), 4);
        checkOrder(c);
        while (!c.isEmpty()) c.remove();
        QVERIFY(c.bof() && c.eof());
        QCOMPARE(c.position(), -1);
        // Ten accounts less Alice's six leaves bob's two and O'Brien's two.
        QCOMPARE(rowCount(db(), "BankAccounts"), 4);
        QCOMPARE(TableCursor::countRows(db(), bank(), userFilter(kAlice)), 0);
    }

    void setOrderKeepsCurrentRow() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveToRowId(m_id["a1234"]));
        QCOMPARE(c.position(), 2);
        // setOrder re-sorts the view and keeps the same row current wherever it lands.
        c.setOrder(QStringLiteral("BKBANK;BKACCNT"));
        QCOMPARE(c.order(), QStringLiteral("BKBANK;BKACCNT"));
        QCOMPARE(c.rowId(), m_id["a1234"]);
        QCOMPARE(c.position(), 2);  // null, Aardvark, Alpha Bank
        checkOrder(c);
        // BKDESC holds the user and number, such as "alice 1234", so this order differs from the
        // others.
        c.setOrder(QStringLiteral("BKDESC"));
        QCOMPARE(c.rowId(), m_id["a1234"]);
        checkOrder(c);

        // Changing the order while a row is edited keeps the edit on that row.
        c.edit();
        c.setValue("BKDESC", "edited");
        // The open edit stays on a1234 across the re-sort, and the post below writes it to that
        // row only.
        c.setOrder(QStringLiteral("BKUSER;BKACCNT"));
        QCOMPARE(c.rowId(), m_id["a1234"]);
        QCOMPARE(c.position(), 2);
        QVERIFY(c.post());
        QCOMPARE(stored(db(), "BankAccounts", "BKDESC", m_id["a1234"]).toString(), QStringLiteral("edited"));
        QCOMPARE(db().scalar("SELECT count(*) FROM BankAccounts WHERE BKDESC = ?", {QStringLiteral("edited")}).toInt(), 1);
        c.setOrder(QStringLiteral("BKDESC"));

        // A bad order changes nothing.
        const QList<qint64> before = keysOf(c);
        // NOSUCH is not a column, so the whole order is refused and the order, rows and current
        // row stay as they were.
        QVERIFY_THROWS_EXCEPTION(DbError, c.setOrder(QStringLiteral("BKDESC;NOSUCH")));
        QCOMPARE(c.order(), QStringLiteral("BKDESC"));
        QCOMPARE(keysOf(c), before);
        QCOMPARE(c.rowId(), m_id["a1234"]);
    }

    void refreshAfterOutsideWrite() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveToRowId(m_id["a555mid"]));
        QCOMPARE(c.text("BKDESC"), QStringLiteral("alice 555"));
        {
            // Another connection, as another window or a second copy of the program would write.
            Database other = Database::open(m_t->path(), TestDb::key());
            TestDb::insert(other, "BankAccounts", {{"BKUSER", kAlice}, {"BKACCNT", "0"}});
            TestDb::insert(other, "BankAccounts", {{"BKUSER", "bob"}, {"BKACCNT", "1"}});
            other.run(QStringLiteral("UPDATE BankAccounts SET BKDESC = ? WHERE rowid = ?"), {QStringLiteral("changed"), m_id["a555mid"]});
            other.run(QStringLiteral("DELETE FROM BankAccounts WHERE rowid = ?"), {m_id["a12"]});
        }
        c.refresh();
        // Alice gains account 0 and loses account 12, so her count stays six; bob's new row is
        // outside the filter.
        QCOMPARE(c.count(), 6);
        QCOMPARE(c.rowId(), m_id["a555mid"]);
        QCOMPARE(c.text("BKDESC"), QStringLiteral("changed"));
        QCOMPARE(columnOf(c, "BKACCNT"), QStringList({"0", "123", "1234", "555", "555", "900"}));
        checkOrder(c);

        // The current row deleted elsewhere: the cursor stays at the same place in the view.
        db().run(QStringLiteral("DELETE FROM BankAccounts WHERE rowid = ?"), {m_id["a555mid"]});
        // a555mid was at position 3; after the refresh the cursor stays at position 3, which now
        // holds a555aard.
        c.refresh();
        QCOMPARE(c.count(), 5);
        QCOMPARE(c.position(), 3);
        QCOMPARE(c.rowId(), m_id["a555aard"]);
        checkOrder(c);
    }

    void nullsSortFirst() {
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKBANK"));
        QCOMPARE(columnOf(c, "BKBANK"), QStringList({kNull, "Aardvark", "Alpha Bank", "First Bank", "Mid", "Zeta"}));
        checkOrder(c);
        // An empty text is not null: it sorts after the nulls and before every other text.
        QVERIFY(c.moveToRowId(m_id["a12"]));
        c.edit();
        c.setValue("BKBANK", QString(""));
        QVERIFY(c.post());
        QVERIFY(c.moveToRowId(m_id["a1234"]));
        c.edit();
        c.setValue("BKBANK", QVariant());
        QVERIFY(c.post());
        // a1234 and a900 now both have null banks; a1234 has the smaller row number, so it comes
        // first.
        QCOMPARE(c.position(), 0);  // among the nulls, by row number: before row 5
        QCOMPARE(columnOf(c, "BKBANK"), QStringList({kNull, kNull, "", "Aardvark", "First Bank", "Mid"}));
        checkOrder(c);
        // Reopening gives the same list, so the order kept across posts agrees with a fresh read.
        c.open(userFilter(kAlice), QStringLiteral("BKBANK"));
        QCOMPARE(columnOf(c, "BKBANK"), QStringList({kNull, kNull, "", "Aardvark", "First Bank", "Mid"}));
    }

    void valueAtForGrid() {
        // Enough rows that a grid reads several blocks, in any order.
        const TableDef& ex = Schema::table(QStringLiteral("Expenses"));
        Transaction seeding(db());
        // Rows with i % 3 == 2 go to bob, so of 300 rows, 200 are Alice's.
        for (int i = 0; i < 300; ++i)
            m_t->insert("Expenses", {{"EXUSER", i % 3 == 2 ? QString("bob") : kAlice},
                                     {"EXTRAN", QString::number(i).rightJustified(10)},
                                     {"EXPAYEE", QStringLiteral("payee %1").arg((i * 37) % 101)},
                                     {"EXAMOUNT", i * 1.25}});
        seeding.commit();
        const Filter alice{{"EXUSER", FilterOp::Eq, kAlice}};
        TableCursor c(db(), ex);
        c.open(alice, QStringLiteral("EXUSER;EXPAYEE"));
        QCOMPARE(c.count(), 200);
        Statement st = db().prepare(
            QStringLiteral("SELECT rowid, EXTRAN, EXPAYEE, EXAMOUNT FROM Expenses WHERE EXUSER = ? ORDER BY EXUSER, EXPAYEE, rowid"));
        st.bind(1, kAlice);
        std::vector<QVariantList> rows;
        while (st.step()) rows.push_back({st.value(0), st.value(1), st.value(2), st.value(3)});
        QCOMPARE(int(rows.size()), 200);

        QList<int> positions;
        // 73 and 200 share no factor, so i*73 mod 200 visits each position once: 0, 73, 146, 19
        // (219 mod 200), and so on.
        for (int i = 0; i < 200; ++i) positions << (i * 73) % 200;  // scattered, every position once
        const int tran = ex.require("EXTRAN"), payee = ex.require("EXPAYEE"), amount = ex.require("EXAMOUNT"),
                  id = ex.require("ID");
        for (int p : positions) {
            // rowIdAt and valueAt read cells by position without moving the cursor, as a grid
            // does; the expected values come from the direct query above.
            QCOMPARE(c.rowIdAt(p), rows[size_t(p)][0].toLongLong());
            // The ID column reads the same as the row number.
            QCOMPARE(c.valueAt(p, id), rows[size_t(p)][0]);
            QCOMPARE(c.valueAt(p, tran), rows[size_t(p)][1]);
            QCOMPARE(c.valueAt(p, payee), rows[size_t(p)][2]);
            QCOMPARE(c.valueAt(p, amount), rows[size_t(p)][3]);
        }
        // A position outside 0 to 199, or an unknown column index, gives an invalid QVariant and
        // no error.
        QVERIFY(!c.valueAt(200, tran).isValid());
        QVERIFY(!c.valueAt(-1, tran).isValid());
        QVERIFY(!c.valueAt(0, 999).isValid());

        // While a row is edited the grid shows the edit at its place; the other rows are untouched.
        QVERIFY(c.moveTo(150));
        c.edit();
        c.setValue("EXPAYEE", "typing");
        // While editing, the edited row's cell shows the typed value at that row's position.
        QCOMPARE(c.valueAt(150, payee).toString(), QStringLiteral("typing"));
        QCOMPARE(c.valueAt(149, payee), rows[149][2]);
        c.cancel();
        QCOMPARE(c.valueAt(150, payee), rows[150][2]);
        // A new row is not in the view until it is posted: the grid still shows the stored rows.
        c.append();
        c.setValue("EXPAYEE", "new");
        // The appended row is not yet in the view, so position 150 still shows its stored payee,
        // while text() reads the new row.
        QCOMPARE(c.valueAt(150, payee), rows[150][2]);
        QCOMPARE(c.text("EXPAYEE"), QStringLiteral("new"));
        c.cancel();
    }

    void misuse_data() {
        QTest::addColumn<int>("action");
        const char* const names[] = {
            "open: unknown filter column", "open: unknown order column", "open: order with SQL in it",
            "open: lower-case column name", "setOrder: unknown column", "locate: unknown column",
            "value: unknown column", "setValue: unknown column", "setValue: not editing",
            "isModified: unknown column", "unknown table"};
        for (int i = 0; i < int(std::size(names)); ++i) QTest::newRow(names[i]) << i;
    }
    // A name that is not in the table's definition is refused before any SQL is built from it.
    void misuse() {
        // Each action passes a name the definitions do not hold and must fail as Misuse;
        // afterwards the view, order, position and tables are unchanged.
        QFETCH(int, action);
        TableCursor c(db(), QStringLiteral("BankAccounts"));
        c.open(userFilter(kAlice), QStringLiteral("BKUSER;BKACCNT"));
        QVERIFY(c.moveTo(2));
        const QList<qint64> before = keysOf(c);
        try {
            switch (action) {
            case 0: c.open({{"BKOWNER", FilterOp::Eq, kAlice}}, "BKUSER"); break;
            case 1: c.open(userFilter(kAlice), "BKUSER;BKNUMBER"); break;
            // The order text closes the quoted name and appends a statement; it is not a known
            // column and is refused.
            case 2: c.open(userFilter(kAlice), "BKUSER\" DESC; DROP TABLE \"BankAccounts"); break;
            // Column names are matched with their letter case, so lower-case names are refused.
            case 3: c.open(userFilter(kAlice), "bkuser;bkaccnt"); break;
            // rowid is not in the table's definition either, so setOrder refuses it.
            case 4: c.setOrder("BKUSER;rowid"); break;
            case 5: c.locate({{"BKACCNT", "123"}, {"BKNUMBER", "123"}}); break;
            case 6: c.value("BKNUMBER"); break;
            case 7: c.edit(); c.setValue("BKNUMBER", "1"); break;
            case 8: c.setValue("BKACCNT", "1"); break;
            case 9: c.isModified("BKNUMBER"); break;
            // The table name is checked when the cursor is built.
            case 10: TableCursor(db(), QStringLiteral("BankAccounts; DROP TABLE Users")); break;
            }
            QFAIL("a name outside the definitions was accepted");
        } catch (const DbError& e) {
            // The engine would report Generic ("no such column"): Misuse shows the check came first.
            QCOMPARE(e.kind(), DbError::Kind::Misuse);
        }
        // Case 7 enters Edit before failing; cancelling here lets the checks below see Browse.
        if (c.isEditing()) c.cancel();
        QVERIFY(c.isOpen());
        QCOMPARE(keysOf(c), before);
        QCOMPARE(c.order(), QStringLiteral("BKUSER;BKACCNT"));
        QCOMPARE(c.position(), 2);
        QCOMPARE(rowCount(db(), "BankAccounts"), 10);
        // The Users table still exists and is still empty.
        QCOMPARE(rowCount(db(), "Users"), 0);
    }
};

// Builds a main without a GUI application; the moc include after it is needed because TestCursor
// declares Q_OBJECT in this source file.
QTEST_GUILESS_MAIN(TestCursor)
#include "tst_cursor.moc"
