// Lockwright's window as the user meets it: removing a password asks first, and a wrong old password is
// told in words with the old password's field to correct.
#include "ScriptedAsker.h"
#include "lockwright/PasswordTool.h"
#include "lockwright/TLockwright1.h"
#include "storage/Database.h"
#include "storage/DbError.h"
#include "storage/Schema.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

using namespace tb;

namespace {
// Creates a database locked with the passphrase and holding the user schema, and returns the path
// for the window to work on.
QString makeDb(const QString& path, const QString& pw) {
    Database db = Database::open(path, CipherKey::passphrase(pw), Database::Mode::Create);
    Schema::create(db, Schema::Store::UserDb);
    return path;
}
// Tries a read-only open, with no key when the password is empty; a DbError means the password did
// not match.
bool opens(const QString& path, const QString& pw) {
    try {
        Database::open(path, pw.isEmpty() ? CipherKey::none() : CipherKey::passphrase(pw), Database::Mode::ReadOnly);
        return true;
    } catch (const DbError&) {
        return false;
    }
}
}  // namespace

class TstLockwrightWindow : public QObject {
    Q_OBJECT
private slots:
    void removingThePassword_data() {
        QTest::addColumn<bool>("answer");
        QTest::newRow("Yes") << true;
        QTest::newRow("No") << false;
    }
    // Typing only the old password, with both new fields left empty, is taken as a request to
    // remove the password, which must be confirmed first.
    void removingThePassword() {
        QFETCH(bool, answer);
        QTemporaryDir dir;
        const QString db = makeDb(dir.path() + "/Tallybrook.mdb", "pw");
        TLockwright1 w(db);
        ScriptedAsker ask;
        // One scripted answer; the asker records every message it is shown.
        ask.answers = {answer};
        w.setAsker(&ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClicks(w.Text3, "pw");
        QTest::mouseClick(w.OKBtn, Qt::LeftButton);
        QCOMPARE(ask.shown.value(0), PasswordTool::removeQuestion(db));
        if (answer) {
            QCOMPARE(ask.shown, (QStringList{PasswordTool::removeQuestion(db),
                                             "Password Security Changed for - " + db + " ."}));
            QVERIFY(opens(db, ""));
            // After a removal the old password field is cleared.
            QVERIFY(w.Text3->text().isEmpty());
        } else {
            QCOMPARE(ask.shown.size(), 1);  // No: nothing changed, nothing more to say
            QVERIFY(opens(db, "pw"));
            QVERIFY(!opens(db, ""));
            // After No the focus moves to the first new password field.
            QCOMPARE(w.focusWidget(), w.Text4);
        }
    }

    void wrongOldPassword() {
        QTemporaryDir dir;
        const QString db = makeDb(dir.path() + "/Tallybrook.mdb", "pw");
        TLockwright1 w(db);
        ScriptedAsker ask;
        w.setAsker(&ask);
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTest::keyClicks(w.Text3, "wrong");
        QTest::keyClicks(w.Text4, "new");
        QTest::keyClicks(w.Text5, "new");
        QTest::mouseClick(w.OKBtn, Qt::LeftButton);
        // The wrong old password is reported in words, with no question asked before it.
        QCOMPARE(ask.shown, QStringList{"Error      -      The Old Password is not right for this file ."});
        // Focus returns to the old password field for correction, and the file still opens with
        // the original password.
        QCOMPARE(w.focusWidget(), w.Text3);
        QVERIFY(opens(db, "pw"));
    }
};

// The window needs a full widget application, unlike the GUI-less quote tests.
QTEST_MAIN(TstLockwrightWindow)
#include "tst_lockwrightwindow.moc"
