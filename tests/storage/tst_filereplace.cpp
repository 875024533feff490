// Whole-file copies and replacements: the destination is either the old file or the complete new one,
// and nothing is left beside it.
#include "storage/DbError.h"
#include "storage/FileReplace.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace tb;

namespace {

// Gives an empty array when the file cannot be opened, so a missing file reads the same as an
// empty one. Tests that must tell them apart also check entries().
QByteArray fileBytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// True only when the file opens and every byte is written.
bool writeBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Bytes that would show a lost, doubled or shifted block: every position has its own value.
QByteArray patterned(int size) {
    QByteArray b(size, Qt::Uninitialized);
    // Each loop step is a 32-bit xorshift (shifts 13, 17, 5). Only the low byte of the state is
    // stored at each position.
    quint32 x = 2463534242u;
    for (int i = 0; i < size; ++i) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        b[i] = char(x);
    }
    return b;
}

}  // namespace

class TestFileReplace : public QObject {
    Q_OBJECT

    std::unique_ptr<QTemporaryDir> m_dir;
    QString at(const QString& name) const { return m_dir->filePath(name); }
    // Lists plain and hidden files sorted by name, so a leftover temporary with a dotted name
    // still shows up and comparisons with fixed lists do not depend on directory order.
    QStringList entries() const { return QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden, QDir::Name); }

private slots:
    void init() {
        // A fresh folder for every test function, so entries() sees only the files of the running
        // test.
        m_dir = std::make_unique<QTemporaryDir>();
        QVERIFY(m_dir->isValid());
    }
    void cleanup() {
        const QString path = m_dir->path();
        // Owner read, write and search rights are restored on the folder before it is removed, so
        // changed permissions cannot block the removal.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_dir.reset();
    }

    void copiesExactly_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("destinationExists");
        // Covers empty, one byte, one 4096-byte page, exactly 65536, one byte past it, and three
        // times 65536 plus a 17-byte tail, so both exact multiples and remainders are copied.
        for (int size : {0, 1, 4096, 65536, 65536 + 1, 3 * 65536 + 17}) {
            QTest::addRow("%d bytes, new destination", size) << size << false;
            QTest::addRow("%d bytes, replacing a file", size) << size << true;
        }
    }
    void copiesExactly() {
        QFETCH(int, size);
        QFETCH(bool, destinationExists);
        const QByteArray content = patterned(size);
        QVERIFY(writeBytes(at("source.mdb"), content));
        // The old destination holds 100000 bytes, more than most sources. A copy that kept the old
        // length would leave trailing 'o' bytes and fail the comparison.
        if (destinationExists) QVERIFY(writeBytes(at("dest.mdb"), QByteArray(100000, 'o')));

        copyFileReplacing(at("source.mdb"), at("dest.mdb"));

        QCOMPARE(fileBytes(at("dest.mdb")), content);
        // The copy must leave its source unchanged.
        QCOMPARE(fileBytes(at("source.mdb")), content);
        // No temporary file is left beside the destination.
        QCOMPARE(entries(), QStringList({"dest.mdb", "source.mdb"}));
    }

    void missingSourceLeavesDestination() {
        QVERIFY(writeBytes(at("dest.mdb"), "old contents"));
        try {
            copyFileReplacing(at("missing.mdb"), at("dest.mdb"));
            QFAIL("copying a missing file succeeded");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::NotFound);
        }
        // A failed copy must leave the old destination byte for byte, with no partial file beside
        // it.
        QCOMPARE(fileBytes(at("dest.mdb")), QByteArray("old contents"));
        QCOMPARE(entries(), QStringList({"dest.mdb"}));
    }

    void unwritableFolderLeavesDestination() {
        QVERIFY(writeBytes(at("source.mdb"), "new contents"));
        QVERIFY(QDir(m_dir->path()).mkdir("locked"));
        const QString locked = at("locked");
        QVERIFY(writeBytes(locked + "/dest.mdb", "old contents"));
        // The subfolder keeps read and search rights but loses write, so no new entry can be
        // created in it, temporary or final.
        QVERIFY(QFile::setPermissions(locked, QFile::ReadOwner | QFile::ExeOwner));
        // Checked before the call: for a user that folder permissions do not bind (root), a
        // successful copy is skipped rather than failed.
        const bool ineffective = ::access(QFile::encodeName(locked).constData(), W_OK) == 0;
        try {
            copyFileReplacing(at("source.mdb"), locked + "/dest.mdb");
            // Write rights are restored on both paths before QSKIP, QFAIL or the later reads, so
            // the folder can be listed and removed.
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            if (ineffective) QSKIP("folder permissions do not apply to this user (root)");
            QFAIL("copying into a read-only folder succeeded");
        } catch (const DbError& e) {
            QFile::setPermissions(locked, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QCOMPARE(e.kind(), DbError::Kind::ReadOnly);
        }
        QCOMPARE(fileBytes(locked + "/dest.mdb"), QByteArray("old contents"));
        QCOMPARE(QDir(locked).entryList(QDir::Files | QDir::Hidden), QStringList({"dest.mdb"}));
    }

    void replaceFileRenamesOver() {
        QVERIFY(writeBytes(at("dest.mdb"), "old contents"));
        // The temporary must sit in the destination's own folder, because a rename can only
        // replace a file on the same file system.
        const QString tmp = temporaryBeside(at("dest.mdb"));
        QCOMPARE(QFileInfo(tmp).absolutePath(), QFileInfo(at("dest.mdb")).absolutePath());
        QVERIFY(tmp != at("dest.mdb"));
        const QByteArray content = patterned(10000);
        QVERIFY(writeBytes(tmp, content));

        replaceFile(tmp, at("dest.mdb"));

        QCOMPARE(fileBytes(at("dest.mdb")), content);
        // The temporary is consumed by the rename: only the destination remains.
        QCOMPARE(entries(), QStringList({"dest.mdb"}));
    }

    void replaceFileWithMissingTemporary() {
        QVERIFY(writeBytes(at("dest.mdb"), "old contents"));
        // A temporary that does not exist raises DbError, and the destination keeps its old
        // contents.
        QVERIFY_THROWS_EXCEPTION(DbError, replaceFile(at("dest.mdb.tmp1"), at("dest.mdb")));
        QCOMPARE(fileBytes(at("dest.mdb")), QByteArray("old contents"));
    }
};

QTEST_GUILESS_MAIN(TestFileReplace)
#include "tst_filereplace.moc"
