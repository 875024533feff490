// The contact windows on screen: picking a company, keeping contacts by book, and switching the address book.
#include "ContactFixture.h"
#include "FakeHost.h"
#include "ScriptedAsker.h"
#include "core/contacts/AddressBookDb.h"
#include "core/utilities/SetOptions.h"
#include "storage/TableCursor.h"
#include "ui/contacts/TAddrSlct1.h"
#include "ui/contacts/TAddrSlct2.h"
#include "ui/contacts/TAddress1.h"
#include "ui/contacts/TAddress2.h"
#include "ui/contacts/TSelAdBk1.h"
#include "ui/shell/MainWindowHost.h"
#include "ui/shell/TDataGrid.h"
#include "ui/shell/TGridModel.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

using namespace tb;
using tbtest::ContactFixture;

namespace {


}  // namespace

// Tests of the contact windows, each built over the fixture's AppState, a FakeHost and a
// ScriptedAsker, then driven with QTest key and mouse events. Every test gets a fresh
// ContactFixture in init and drops it in cleanup. The host and the asker are members that outlive
// single tests, so init clears them. Checks look both at the widgets and at what reached the
// state, the table cursor or the files.
class TstContactWindows final : public QObject {
    Q_OBJECT

    std::unique_ptr<ContactFixture> m_f;
    // Window placement is checked against this host's values: a window's top lands 50 below 60,
    // and its right edge lands on 100 + 900.
    FakeHost m_host{900, {100, 60, 1000, 700}};
    // Records every message a window shows, so an empty list means no error was reported.
    ScriptedAsker m_ask;

    // Valid only between init and cleanup, while m_f holds a fixture.
    AppState& state() { return *m_f->state; }

private slots:
    // Each test starts on its own fixture, and leftover host windows and asker messages are
    // discarded before it runs.
    void init() {
        m_f = std::make_unique<ContactFixture>();
        m_host.windows.clear();
        m_ask = ScriptedAsker();
    }
    void cleanup() { m_f.reset(); }

    // The user types the start of a company's name in the list, presses Select, and the company comes
    // back in the hand-over fields.
    void selectionByTyping_data() {
        // Both rows expect *FINANCE back: one through TAddrSlct2 over a contact file, the other
        // through TAddrSlct1 over the database.
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<QString>("book");
        QTest::newRow("address-book database") << false << "*FINANCE";
        QTest::newRow("contact file") << true << "*FINANCE";
    }
    void selectionByTyping() {
        QFETCH(bool, fromFile);
        QFETCH(QString, book);
        const std::vector<tbtest::Contact> contacts = {
            {"*FINANCE", "First Bank", "11-1"}, {"*FINANCE", "Second Bank", "22-2"}, {"*FINANCE", "O'Hara & Co", "Gold"}};
        // Held through the shared base so the same checks run on either window.
        std::unique_ptr<TCompanySelect> w;
        if (fromFile) {
            // The contact file is registered in the state before the window is built, so the
            // window reads that file.
            m_f->useQuillpostFile(m_f->quillpostFile(contacts, {"*FINANCE"}));
            w = std::make_unique<TAddrSlct2>(state(), m_host, m_ask);
        } else {
            m_f->addressBook(contacts);
            w = std::make_unique<TAddrSlct1>(state(), m_host, m_ask);
        }
        w->open();  // shown modally without blocking the test
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QCOMPARE(w->windowTitle(), QStringLiteral("Company Selection"));
        // Worked placement: top 60 + 50 = 110, right edge 100 + 900 = 1000.
        QCOMPARE(w->y(), 60 + 50);
        QCOMPARE(w->x() + w->width(), 100 + 900);
        // The modal selection window adds no Windows entry, unlike TAddress1 below.
        QVERIFY(m_host.entries().isEmpty());
        QVERIFY(!w->chosen());
        QCOMPARE(w->gridModel()->rowCount(), 3);
        // The column index is asked per store because the last-name column sits at a different
        // place in each.
        QCOMPARE(w->gridModel()->headerData(TContactPanel::lastNameColumn(fromFile ? TContactPanel::Store::ContactFile
                                                                                   : TContactPanel::Store::Database),
                                            Qt::Horizontal),
                 QVariant(QStringLiteral("Last Name")));

        // Keys go to the grid only once it has focus; "Sec" matches only "Second Bank", so the
        // panel must move to it.
        w->Grid1->setFocus();
        QTest::keyClicks(w->Grid1, QStringLiteral("Sec"));
        // The database names columns in capitals, the contact file in mixed case.
        const QString lastCol = fromFile ? QStringLiteral("LastName") : QStringLiteral("LASTNAME");
        QCOMPARE(w->Fields->field(lastCol)->text(), QStringLiteral("Second Bank"));
        // The selection window only shows the contact; its fields cannot be edited.
        QVERIFY(w->Fields->field(lastCol)->isReadOnly());

        QTest::mouseClick(w->SelectBtn, Qt::LeftButton);
        QVERIFY(!w->isVisible());
        QCOMPARE(w->result(), int(QDialog::Accepted));
        QVERIFY(w->chosen());
        QCOMPARE(w->chosen()->bookId, book);
        QCOMPARE(w->chosen()->company, QStringLiteral("Second Bank"));
        // company2 carries the contact's third value, here "22-2".
        QCOMPARE(w->chosen()->company2, QStringLiteral("22-2"));
        QVERIFY(m_ask.shown.isEmpty());
    }

    // Closing the window without Select hands nothing over.
    void selectionCancelled() {
        m_f->addressBook({{"*FINANCE", "First Bank", "11-1"}});
        TAddrSlct1 w(state(), m_host, m_ask);
        w.open();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // Escape rejects the dialog without passing through Select.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(!w.isVisible());
        QVERIFY(!w.chosen());
        QVERIFY(w.rules().contacts() == nullptr);  // the table is closed with the window
    }

    // An address-book database that cannot be opened: its message, an empty list, and Select hands
    // nothing over.
    void selectionFromUnopenableDatabase() {
        // A text file where the database should be makes open fail with the kNotAddressBook
        // reason.
        const QString p = m_f->writeText(QStringLiteral("Quillpost.mdb"));
        TAddrSlct1 w(state(), m_host, m_ask);
        w.open();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        // The exact failure message reaches the asker, and the window still opens, with an empty
        // grid.
        QCOMPARE(m_ask.shown, QStringList{AddressBookDb::failureMessage(p, AddressBookDb::kNotAddressBook)});
        QCOMPARE(w.gridModel()->rowCount(), 0);
        // Select with no row still hands nothing over.
        QTest::mouseClick(w.SelectBtn, Qt::LeftButton);
        QVERIFY(!w.chosen());
    }

    // The database contact window: its caption and Windows entry, the books, switching books, and a new
    // contact typed in and posted.
    void databaseMaintenance() {
        // The second list adds "Family" to the program's two books, which gives the three combo
        // entries.
        m_f->addressBook({{"*FINANCE", "First Bank", "11-1"}, {"Family", "Aunt May", "May"}, {"Family", "Uncle Bob", "Bob"}},
                         {"Family"});
        SetOptions options(state());
        TAddress1 w(state(), m_host, m_ask, options);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Contact Information"));
        QCOMPARE(m_host.entries(), QStringList{"Contact Maintenance"});
        QCOMPARE(w.y(), 60 + 50);
        QCOMPARE(w.bookCombo->count(), 3);
        // The combo shows display names while the options keep ids, so "*Finance" is shown for
        // "*FINANCE".
        QCOMPARE(w.bookCombo->currentText(), QStringLiteral("*Finance"));
        QCOMPARE(options.addressBooks, (QStringList{"*FINANCE", "*DEFAULT", "Family"}));
        // The grid holds only the current book's one contact.
        QCOMPARE(w.gridModel()->rowCount(), 1);
        QVERIFY(w.grid->isColumnHidden(0));
        QVERIFY(w.grid->isColumnHidden(1));

        // setCurrentIndex alone does not emit activated, which Qt sends only on user choice, so
        // the test emits it to run the window's handler.
        w.bookCombo->setCurrentIndex(2);
        emit w.bookCombo->activated(2);
        // Switching writes the book into the state and refilters to Family's two contacts, with
        // Aunt May shown first.
        QCOMPARE(state().CURR_ADDRBOOK, QStringLiteral("Family"));
        QCOMPARE(w.gridModel()->rowCount(), 2);
        QCOMPARE(w.contactPanel->field(QStringLiteral("LASTNAME"))->text(), QStringLiteral("Aunt May"));

        // Insert empties the panel; the quotes in the typed name check that text is stored exactly
        // as typed.
        w.navigatorAction(TDataWindow::Nav::Insert)->trigger();
        QLineEdit* last = w.contactPanel->field(QStringLiteral("LASTNAME"));
        QVERIFY(last->text().isEmpty());
        QTest::keyClicks(last, QStringLiteral("Cousin \"Vinny\""));
        QTest::keyClicks(w.contactPanel->field(QStringLiteral("CITY")), QStringLiteral("Brooklyn"));
        w.navigatorAction(TDataWindow::Nav::Post)->trigger();
        QVERIFY(m_ask.shown.isEmpty());
        QCOMPARE(w.gridModel()->rowCount(), 3);
        TableCursor* c = w.rules().cursor();
        // After Post the cursor rests on the new row, whose ADBOOKID came from the current book,
        // not from typing.
        QCOMPARE(c->text(QStringLiteral("LASTNAME")), QStringLiteral("Cousin \"Vinny\""));
        QCOMPARE(c->text(QStringLiteral("ADBOOKID")), QStringLiteral("Family"));
        // Only the length is checked: each label must hold some date text after its prefix.
        QVERIFY(w.createdLabel->text().size() > QStringLiteral("Date Created: ").size());
        QVERIFY(w.updatedLabel->text().size() > QStringLiteral("Last Updated: ").size());

        // Closing removes the Windows entry and releases the cursor.
        w.close();
        QVERIFY(m_host.entries().isEmpty());
        QVERIFY(w.rules().cursor() == nullptr);
    }

    // Typing into a book that has no contacts yet begins one, which Post saves into that book.
    void typingIntoAnEmptyBook() {
        m_f->addressBook({{"*FINANCE", "First Bank", "11-1"}});
        // Set before the window is built, so it opens on a book with no rows.
        state().CURR_ADDRBOOK = QStringLiteral("*DEFAULT");
        SetOptions options(state());
        TAddress1 w(state(), m_host, m_ask, options);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.gridModel()->rowCount(), 0);
        // Typing alone begins the new contact; no Insert is triggered.
        QTest::keyClicks(w.contactPanel->field(QStringLiteral("LASTNAME")), QStringLiteral("New Co"));
        QTest::keyClicks(w.contactPanel->field(QStringLiteral("FIRSTNAME")), QStringLiteral("Checking"));
        w.navigatorAction(TDataWindow::Nav::Post)->trigger();
        QVERIFY(m_ask.shown.isEmpty());
        QCOMPARE(w.gridModel()->rowCount(), 1);
        TableCursor* c = w.rules().cursor();
        QCOMPARE(c->text(QStringLiteral("LASTNAME")), QStringLiteral("New Co"));
        QCOMPARE(c->text(QStringLiteral("FIRSTNAME")), QStringLiteral("Checking"));
        QCOMPARE(c->text(QStringLiteral("ADBOOKID")), QStringLiteral("*DEFAULT"));
        // ADTYPE is filled with "Friend" though nothing was typed into it.
        QCOMPARE(c->text(QStringLiteral("ADTYPE")), QStringLiteral("Friend"));
    }

    // The contact-file window on first use of the internal contact file: a new contact is waiting to be
    // typed; once posted it carries its "Last Updated" text.
    void internalContactsFirstUse() {
        // The internal file is the one counted later through state().INFOFILE_PATH.
        m_f->useInternalFile();
        SetOptions options(state());
        TAddress2 w(state(), m_host, m_ask, options);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(m_host.entries(), QStringList{"Contact Maintenance 2"});
        QCOMPARE(w.windowTitle(), QStringLiteral("Contact Information"));
        // The contact file has no creation column, so the created label stays hidden.
        QVERIFY(!w.createdLabel->isVisible());
        TableCursor* c = w.rules().cursor();
        QVERIFY(c);
        QCOMPARE(c->state(), TableCursor::State::Insert);
        // Asking for another new contact drops the untouched one instead of storing it empty.
        w.navigatorAction(TDataWindow::Nav::Insert)->trigger();
        QCOMPARE(c->state(), TableCursor::State::Insert);
        // Nothing was written to the file by the dropped, untouched contact.
        QCOMPARE(m_f->rows(state().INFOFILE_PATH, QStringLiteral("Contacts")), 0);
        QTest::keyClicks(w.contactPanel->field(QStringLiteral("LastName")), QStringLiteral("Hardware Shop"));
        // The field's limit equals the file's ZipCode width of 10.
        QCOMPARE(w.contactPanel->field(QStringLiteral("ZipCode"))->maxLength(), 10);
        w.navigatorAction(TDataWindow::Nav::Post)->trigger();
        QCOMPARE(w.gridModel()->rowCount(), 1);
        // The label is the prefix followed by the stored LastUpdated text.
        QCOMPARE(w.updatedLabel->text(), QStringLiteral("Last Updated: ") + c->text(QStringLiteral("LastUpdated")));
        w.close();
        // The row is counted on disk after the window closes.
        QCOMPARE(m_f->rows(state().INFOFILE_PATH, QStringLiteral("Contacts")), 1);
    }

    // Select Address Book: the books with their icon, the current one selected; Select switches the
    // book, and an open contacts window follows.
    void selectAddressBook() {
        m_f->addressBook({{"*FINANCE", "First Bank", "11-1"}, {"Family", "Aunt May", "May"}}, {"Family"});
        QDir(m_f->root()).mkpath(QStringLiteral("Bmps"));
        QImage icon(16, 16, QImage::Format_ARGB32);
        icon.fill(Qt::darkGreen);
        // PNG data under an .ICO name; haveIcon guards the icon check in case saving fails.
        const bool haveIcon = icon.save(m_f->path(QStringLiteral("Bmps/Investment3.ICO")), "PNG");
        // An ARGB value that the selector window must use as its background.
        state().TILEFRMCLR = 0xFF336699;
        SetOptions options(state());
        TAddress1 contacts(state(), m_host, m_ask, options);
        contacts.show();
        QVERIFY(QTest::qWaitForWindowExposed(&contacts));
        AddressM2 fileContacts(state(), m_ask, options);
        // The selector gets the open TAddress1's rules; through them the chosen book reaches that
        // window, as checked below.
        TSelAdBk1 w(state(), m_host, m_ask, options, contacts.rules(), fileContacts);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Select Address Book"));
        QCOMPARE(w.palette().color(QPalette::Window), QColor::fromRgba(0xFF336699));
        QCOMPARE(w.ListBox1->count(), 3);
        // Row 0 is selected because the current book is *FINANCE.
        QCOMPARE(w.ListBox1->currentRow(), 0);
        if (haveIcon) QVERIFY(!w.ListBox1->item(0)->icon().isNull());

        // Row 2 is Family, the third of the three books.
        w.ListBox1->setCurrentRow(2);
        QTest::mouseClick(w.SelectBtn, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(state().CURR_ADDRBOOK, QStringLiteral("Family"));
        // The open contacts window follows the switch: its combo, grid and panel all show Family.
        QCOMPARE(contacts.bookCombo->currentText(), QStringLiteral("Family"));
        QCOMPARE(contacts.gridModel()->rowCount(), 1);
        QCOMPARE(contacts.contactPanel->field(QStringLiteral("LASTNAME"))->text(), QStringLiteral("Aunt May"));
    }
};

// QTEST_MAIN rather than the GUI-less form, since these tests show widgets.
QTEST_MAIN(TstContactWindows)
#include "tst_contactwindows.moc"
