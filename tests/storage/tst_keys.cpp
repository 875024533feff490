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

    void foreignFileIsNotADatabase_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("withKey");
        const QByteArray text = QByteArrayLiteral("This is a letter, not a database.\nSecond line.\n");
        QTest::newRow("text file, no key") << text << false;
        QTest::newRow("text file, password") << text << true;
        QTest::newRow("text file of 5000 bytes, password") << text.repeated(110).left(5000) << true;
        for (int size : {10, 100, 1024, 4096, 4096 + 100, 8192}) {
            QTest::addRow("keyed file cut to %d bytes, password", size) << m_keyedBytes.left(size) << true;
            QTest::addRow("keyed file cut to %d bytes, no key", size) << m_keyedBytes.left(size) << false;
        }
    }
    void foreignFileIsNotADatabase() {
        QFETCH(QByteArray, content);
        QFETCH(bool, withKey);
        const QString path = m_dir.path(QStringLiteral("foreign.mdb"));
        writeBytes(path, content);
        const CipherKey key = withKey ? CipherKey::passphrase(kPassword) : CipherKey::none();
        for (Database::Mode mode : {Database::Mode::ReadWrite, Database::Mode::ReadOnly, Database::Mode::Create}) {
            const auto failure = openFailure(path, key, mode);
            QVERIFY2(failure.has_value(), "a foreign or damaged file opened as a database");
            QCOMPARE(*failure, DbError::Kind::NotADatabase);
            QCOMPARE(fileBytes(path), content);
            QVERIFY(!QFile::exists(path + QStringLiteral("-journal")));
        }
        QVERIFY(QFile::remove(path));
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

QTEST_GUILESS_MAIN(TestKeys)
#include "tst_keys.moc"
