// Opening encrypted files: which keys open a file, which fail and how, and that a failed open never
// changes or creates a file.
#include "TestDb.h"
#include "storage/CipherKey.h"
#include "storage/Database.h"
#include "storage/DbError.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QtTest>

using namespace tb;
using tbtest::TestDb;

namespace {

const QString kPassword = QStringLiteral("pw");
const QString kMarker = QStringLiteral("marker-7Qz");

QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(f.write(bytes), bytes.size());
}

// The error kind an open raises, or nullopt when it succeeds.
std::optional<DbError::Kind> openFailure(const QString& path, const CipherKey& key, Database::Mode mode) {
    try {
        Database db = Database::open(path, key, mode);
        return std::nullopt;
    } catch (const DbError& e) {
        return e.kind();
    }
}

}  // namespace

class TestKeys : public QObject {
    Q_OBJECT

    TestDb m_dir;
    QString m_keyed;       // created with the password, holds one marker row
    QByteArray m_keyedBytes;

    enum class Key { Password, DerivedRaw, WrongPassword, DerivedFromWrongPassword, None };
    CipherKey keyFor(Key k) const {
        switch (k) {
        case Key::Password:
            return CipherKey::passphrase(kPassword);
        case Key::DerivedRaw:
            return CipherKey::deriveForFile(m_keyed, kPassword);
        case Key::WrongPassword:
            return CipherKey::passphrase(QStringLiteral("Pw"));
        case Key::DerivedFromWrongPassword:
            return CipherKey::deriveForFile(m_keyed, QStringLiteral("pw "));
        case Key::None:
            return CipherKey::none();
        }
        return {};
    }

private slots:
    void initTestCase() {
        QVERIFY(m_dir.isValid());
        m_keyed = m_dir.path(QStringLiteral("keyed.mdb"));
        {
            Database db = TestDb::createUserDb(m_keyed, CipherKey::passphrase(kPassword));
            TestDb::insert(db, QStringLiteral("Users"), {{"UserName", kMarker}});
        }
        m_keyedBytes = fileBytes(m_keyed);
        QVERIFY(m_keyedBytes.size() > 4096);
    }

    void cleanup() {
        // No test may change the shared keyed file, not even by a failed open.
        QCOMPARE(fileBytes(m_keyed), m_keyedBytes);
    }

    void openWithKey_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("opens");
        QTest::newRow("same password") << int(Key::Password) << true;
        QTest::newRow("raw key derived from the password") << int(Key::DerivedRaw) << true;
        QTest::newRow("wrong password (case)") << int(Key::WrongPassword) << false;
        QTest::newRow("raw key derived from a wrong password") << int(Key::DerivedFromWrongPassword) << false;
        QTest::newRow("no key") << int(Key::None) << false;
    }
    void openWithKey() {
        QFETCH(int, key);
        QFETCH(bool, opens);
        const CipherKey k = keyFor(Key(key));
        for (Database::Mode mode : {Database::Mode::ReadWrite, Database::Mode::ReadOnly}) {
            if (opens) {
                Database db = Database::open(m_keyed, k, mode);
                QCOMPARE(db.scalar(QStringLiteral("SELECT UserName FROM Users")).toString(), kMarker);
            } else {
                const auto failure = openFailure(m_keyed, k, mode);
                QVERIFY2(failure.has_value(), "a wrong key opened the file");
                QCOMPARE(*failure, DbError::Kind::NotADatabase);
            }
        }
    }

    void derivedKeyIsTheEnginesOwn() {
        // The raw key is the engine's derivation over the file's salt: the same bytes for the same
        // password and file, different for another password.
        const QByteArray salt = m_keyedBytes.left(16);
        const QByteArray a = CipherKey::derive(kPassword.toUtf8(), salt);
        QCOMPARE(a.size(), 32);
        QCOMPARE(CipherKey::deriveForFile(m_keyed, kPassword).engineKey(), CipherKey::raw(a).engineKey());
        QVERIFY(CipherKey::derive(QByteArrayLiteral("pw2"), salt) != a);
        QVERIFY(CipherKey::derive(kPassword.toUtf8(), QByteArray(16, '\0')) != a);
    }

    void newFileKeyOpensWithThePassword() {
        // A file keyed once with a fresh salt and the derived key opens later with the password alone, and
        // the key derived from its header is the one it was written with.
        const QString path = m_dir.path(QStringLiteral("fresh.db"));
        const CipherKey key = CipherKey::forNewFile(kPassword);
        TestDb::createUserDb(path, key);
        Database::open(path, CipherKey::passphrase(kPassword), Database::Mode::ReadOnly);
        QCOMPARE(CipherKey::deriveForFile(path, kPassword).engineKey().left(66), key.engineKey().left(66));
        QVERIFY(CipherKey::forNewFile(kPassword).engineKey() != key.engineKey());  // a new salt every time
    }

    // A file that does not open says why: the key does not fit (NotADatabase), or the key fits and the
    // file is damaged (Damaged). Every encrypted database is a whole number of pages, so a keyed open of
    // a file of any other length is damaged whatever the key; a page that passes its check proves the key.
    void foreignFileIsNotADatabase_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("expected");
        const int notDb = int(DbError::Kind::NotADatabase), damaged = int(DbError::Kind::Damaged);
        const int password = int(Key::Password), wrong = int(Key::WrongPassword), none = int(Key::None);
        const QByteArray text = QByteArrayLiteral("This is a letter, not a database.\nSecond line.\n");
        QTest::newRow("text file, no key") << text << none << notDb;
        QTest::newRow("text file, password") << text << password << damaged;
        QTest::newRow("text file of 5000 bytes, password") << text.repeated(110).left(5000) << password << damaged;
        QTest::newRow("text file of 8192 bytes, password") << text.repeated(200).left(8192) << password << notDb;
        for (int size : {10, 100, 1024, 4096, 4096 + 100, 8192}) {
            QTest::addRow("keyed file cut to %d bytes, password", size) << m_keyedBytes.left(size) << password << damaged;
            QTest::addRow("keyed file cut to %d bytes, no key", size) << m_keyedBytes.left(size) << none << notDb;
        }
        QTest::newRow("keyed file cut to 8192 bytes, wrong password") << m_keyedBytes.left(8192) << wrong << notDb;
        QByteArray firstPage = m_keyedBytes;
        firstPage[1000] = char(firstPage[1000] ^ 0x55);
        QTest::newRow("first page damaged, password") << firstPage << password << damaged;
        QTest::newRow("first page damaged, wrong password") << firstPage << wrong << notDb;
        QByteArray salt = m_keyedBytes;
        salt[3] = char(salt[3] ^ 0x55);  // the salt makes the key: nothing of the file can prove it any more
        QTest::newRow("salt damaged, password") << salt << password << notDb;
        QTest::newRow("unencrypted database, password") << QByteArray() << password << notDb;
    }
    void foreignFileIsNotADatabase() {
        QFETCH(QByteArray, content);
        QFETCH(int, key);
        QFETCH(int, expected);
        const QString path = m_dir.path(QStringLiteral("foreign.mdb"));
        if (content.isEmpty()) {
            TestDb::createUserDb(path, CipherKey::none());
            content = fileBytes(path);
        } else {
            writeBytes(path, content);
        }
        for (Database::Mode mode : {Database::Mode::ReadWrite, Database::Mode::ReadOnly, Database::Mode::Create}) {
            const auto failure = openFailure(path, keyFor(Key(key)), mode);
            QVERIFY2(failure.has_value(), "a foreign or damaged file opened as a database");
            QCOMPARE(int(*failure), expected);
            QCOMPARE(fileBytes(path), content);
            QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        }
        QVERIFY(QFile::remove(path));
    }

    // A page past those the opening reads: the file opens, and the page check finds the damage.
    void damagedPageIsFoundByThePageCheck() {
        const QString path = m_dir.path(QStringLiteral("bulky.mdb"));
        {
            Database db = TestDb::createUserDb(path);
            for (int i = 0; i < 200; ++i)
                TestDb::insert(db, QStringLiteral("Users"), {{"UserComments", QString(100, QChar('a' + i % 26))}});
            db.checkPages();
        }
        QByteArray bytes = fileBytes(path);
        QVERIFY(bytes.size() % 4096 == 0 && bytes.size() > 8 * 4096);
        bytes[bytes.size() - 2000] = char(bytes[bytes.size() - 2000] ^ 0x55);  // inside the last page of rows
        writeBytes(path, bytes);
        Database db = Database::open(path, TestDb::key());
        try {
            db.checkPages();
            QFAIL("a damaged page passed the page check");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Damaged);
        }
        try {
            db.scalar(QStringLiteral("SELECT count(*), max(length(UserComments)) FROM Users"));
            QFAIL("a damaged page was read");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::Damaged);
        }
    }

    // The first wrong key of a run prints nothing on the terminal: a fresh process whose very first
    // connection is a wrong-key open writes nothing to its error output.
    void wrongKeyPrintsNothing() {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--open-once"), m_keyed});
        QVERIFY(child.waitForFinished(60000));
        QCOMPARE(child.exitCode(), 0);
        QCOMPARE(QString::fromLocal8Bit(child.readAllStandardError()), QString());
    }

    void missingFile_data() {
        QTest::addColumn<int>("mode");
        QTest::newRow("read-write") << int(Database::Mode::ReadWrite);
        QTest::newRow("read-only") << int(Database::Mode::ReadOnly);
    }
    void missingFile() {
        QFETCH(int, mode);
        const QString path = m_dir.path(QStringLiteral("missing.mdb"));
        for (const CipherKey& key : {CipherKey::none(), CipherKey::passphrase(kPassword), TestDb::key()}) {
            const auto failure = openFailure(path, key, Database::Mode(mode));
            QVERIFY(failure.has_value());
            QCOMPARE(*failure, DbError::Kind::NotFound);
            QVERIFY2(!QFile::exists(path), "opening a missing file created it");
        }
        try {
            CipherKey::deriveForFile(path, kPassword);
            QFAIL("deriving a key for a missing file succeeded");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::NotFound);
        }
        QVERIFY(!QFile::exists(path));
    }

    void createdFileIsEncrypted() {
        // Nothing of the schema or the data is readable in the file's bytes.
        QVERIFY(!m_keyedBytes.startsWith("SQLite format 3"));
        QVERIFY(!m_keyedBytes.contains(kMarker.toUtf8()));
        QVERIFY(!m_keyedBytes.contains("BankAccounts"));
        QVERIFY(!m_keyedBytes.contains("CREATE TABLE"));
    }

    // The engine's own command-line shell, independent of this program's code, cannot read the file
    // without the key and reads it with the password.
    void commandLineShellNeedsTheKey() {
        const QString tool = QStandardPaths::findExecutable(QStringLiteral("sqlcipher"));
        if (tool.isEmpty()) QSKIP("the sqlcipher command-line shell is not installed");
        const QByteArray query = "SELECT UserName FROM Users;\n";

        const auto runShell = [&](const QByteArray& input, QByteArray& out, QByteArray& err) {
            QProcess p;
            p.start(tool, {m_keyed});  // the password goes to stdin only, never on the command line
            QVERIFY(p.waitForStarted());
            p.write(input);
            p.closeWriteChannel();
            QVERIFY(p.waitForFinished(60000));
            out = p.readAllStandardOutput();
            err = p.readAllStandardError();
        };

        QByteArray out, err;
        runShell(query, out, err);
        QVERIFY2(!out.contains(kMarker.toUtf8()), out.constData());
        QVERIFY2(err.contains("not a database"), err.constData());

        runShell("PRAGMA key='" + kPassword.toUtf8() + "';\n" + query, out, err);
        QVERIFY2(out.contains(kMarker.toUtf8()), (out + err).constData());

        runShell("PRAGMA key='wrong';\n" + query, out, err);
        QVERIFY(!out.contains(kMarker.toUtf8()));
        QVERIFY2(err.contains("not a database"), err.constData());
    }
};

// "--open-once <file>": the child of wrongKeyPrintsNothing. Its first and only connection is a wrong-key open.
int main(int argc, char** argv) {
    if (argc == 3 && qstrcmp(argv[1], "--open-once") == 0) {
        const auto failure = openFailure(QString::fromLocal8Bit(argv[2]), CipherKey::passphrase(QStringLiteral("wrong")),
                                         Database::Mode::ReadOnly);
        return failure == DbError::Kind::NotADatabase ? 0 : 1;
    }
    QCoreApplication app(argc, argv);
    TestKeys test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_keys.moc"
