// The user's own contact file is as private as his database: encrypted under a key kept inside it.
#include "ContactFixture.h"
#include "ScriptedAsker.h"
#include "core/contacts/AddrSlctM2.h"
#include "core/contacts/AddressM2.h"
#include "core/contacts/ContactFileKey.h"
#include "core/utilities/SetOptions.h"
#include "storage/KeyedCopy.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

using namespace tb;
using tbtest::ContactFixture;

namespace {

// What a user keeps about one contact: a name, a phone number and a comment.
const QStringList kSecrets = {"Zebediah Quonsett", "555-0199", "gate code 4471"};

QByteArray bytesOf(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// What `strings` finds in the file (empty when the tool is not installed), and the raw bytes.
QByteArray readableText(const QString& path) {
    QByteArray text = bytesOf(path);
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("strings"));
    if (!tool.isEmpty()) {
        QProcess p;
        p.start(tool, {path});
        p.waitForFinished(30000);
        text += p.readAllStandardOutput();
    }
    return text;
}

bool onlyOwnerMayRead(const QString& path) {
    const QFileDevice::Permissions others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    return (QFile::permissions(path) & others) == 0;
}

void writeContact(TableCursor& c) {
    c.setValue(QStringLiteral("LastName"), kSecrets[0]);
    c.setValue(QStringLiteral("Phone1"), kSecrets[1]);
    c.setValue(QStringLiteral("Comments"), kSecrets[2]);
}

// The last names the company selection window lists from the contact file.
QStringList listed(ContactFixture& f) {
    AddrSlctM2 selection(*f.state);
    if (!selection.open().ok || !selection.contacts()) return {};
    QStringList names;
    TableCursor* c = selection.contacts();
    for (int p = 0; p < c->count(); ++p) names << c->valueAt(p, c->table().require(QStringLiteral("LastName"))).toString();
    return names;
}

}  // namespace

class TstContactFileKey final : public QObject {
    Q_OBJECT

private slots:
    // Nothing the user typed about a contact can be read in the file, whether the window made the file
    // or an earlier version left it in plain text; only its owner may read it at all; the windows read it.
    void contactTextIsNotReadable_data() {
        QTest::addColumn<bool>("leftPlain");
        QTest::newRow("made by the window") << false;
        QTest::newRow("left plain by an earlier version") << true;
    }
    void contactTextIsNotReadable() {
        QFETCH(bool, leftPlain);
        ContactFixture f;
        f.useInternalFile();
        const QString path = f.state->INFOFILE_PATH;
        if (leftPlain) {
            ContactFile::create(path);
            Database db = Database::open(path, CipherKey::none());
            TableCursor c(db, ContactFile::table());
            c.open();
            c.append();
            writeContact(c);
            QVERIFY(c.post());
            db.close();
            QVERIFY(readableText(path).contains(kSecrets[2].toUtf8()));  // as the earlier version left it
        }
        {
            ScriptedAsker ask;
            SetOptions options(*f.state);
            AddressM2 window(*f.state, ask, options);
            QVERIFY(window.open().ok);
            if (!leftPlain) {
                writeContact(*window.cursor());
                QVERIFY(window.save().ok);
            }
            window.close();
        }
        const QByteArray text = readableText(path);
        QVERIFY(!ContactFile::isPlain(path));
        for (const QString& secret : kSecrets) QVERIFY2(!text.contains(secret.toUtf8()), qPrintable(secret));
        QVERIFY(onlyOwnerMayRead(path));
        // No copy is left behind (the database's lock file stays beside it by design).
        QStringList files = QDir(f.state->userFolder()).entryList(QDir::Files);
        files.removeAll(QStringLiteral("Tallybrook.mdb.lock"));
        QCOMPARE(files, QStringList({"Addresses.cds", "Tallybrook.mdb"}));
        QCOMPARE(listed(f), QStringList{kSecrets[0]});
    }

    // The key lives in the user's database, so a password change (which re-encrypts the database with
    // everything in it, as Lockwright does) leaves the contact file readable under the new password.
    void keyFollowsPasswordChange() {
        ContactFixture f;
        f.state->PASSWORD = QStringLiteral("old pw");
        QDir().mkpath(f.state->userFolder());
        {
            Database db = Database::open(f.state->databasePath(), CipherKey::passphrase(f.state->PASSWORD), Database::Mode::Create);
            Schema::create(db, Schema::Store::UserDb);
        }
        f.useInternalFile();
        {
            ScriptedAsker ask;
            SetOptions options(*f.state);
            AddressM2 window(*f.state, ask, options);
            QVERIFY(window.open().ok);
            writeContact(*window.cursor());
            QVERIFY(window.save().ok);
            window.close();
        }
        changeKey(f.state->databasePath(), CipherKey::passphrase("old pw"), CipherKey::passphrase("new pw"));
        QVERIFY(onlyOwnerMayRead(f.state->databasePath()));  // the re-encrypted database too
        f.state->PASSWORD = QStringLiteral("new pw");
        f.state->forgetKey();
        QCOMPARE(listed(f), QStringList{kSecrets[0]});
    }

    // A database put back from a copy older than the key no longer holds it: the encrypted contact file is
    // reported and left exactly as it is, never given a new key that would lose it for good.
    void fileWithoutItsKeyIsLeftAlone() {
        ContactFixture f;
        f.useInternalFile();
        {
            ScriptedAsker ask;
            SetOptions options(*f.state);
            AddressM2 window(*f.state, ask, options);
            QVERIFY(window.open().ok);
            writeContact(*window.cursor());
            QVERIFY(window.save().ok);
            window.close();
        }
        const QByteArray before = bytesOf(f.state->INFOFILE_PATH);
        Database::open(f.state->databasePath(), CipherKey::none()).run(QStringLiteral("DELETE FROM FileKeys"));
        ScriptedAsker ask;
        SetOptions options(*f.state);
        AddressM2 window(*f.state, ask, options);
        const Outcome o = window.open();
        QVERIFY(!o.ok);
        QVERIFY2(o.message.contains("key that this user's database does not hold"), qPrintable(o.message));
        QVERIFY(ContactFileKey::secureInternalFile(*f.state));  // nothing to do: the file is not plain
        QCOMPARE(bytesOf(f.state->INFOFILE_PATH), before);
        QCOMPARE(Database::open(f.state->databasePath(), CipherKey::none()).scalar("SELECT count(*) FROM FileKeys").toInt(), 0);
    }

    // The shared-file profile keeps its one contact file beside its one unencrypted database.
    void sharedFileKeepsItsPlainFile() {
        QTemporaryDir dir;
        AppState state(dir.path(), Profile::SharedFile);
        state.USER_ID = QStringLiteral("alice");
        state.INFOFILE_PATH = state.internalContactFilePath();
        QVERIFY(ContactFileKey::forFile(state, state.INFOFILE_PATH).isNone());
        ContactFile file;
        QVERIFY(openContactFile(state, file, ContactFile::Missing::Create).ok);
        file.close();
        QVERIFY(ContactFile::isPlain(state.INFOFILE_PATH));
        QVERIFY(!QFileInfo::exists(state.databasePath()));  // no key needed, none stored
    }
};

QTEST_GUILESS_MAIN(TstContactFileKey)
#include "tst_contactfilekey.moc"
