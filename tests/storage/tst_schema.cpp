// The stored layout: every table and column the program reads exists in a new file with a usable type,
// the template is written unkeyed, and upgrades either complete after a proven backup or change nothing.
#include "TestDb.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <QFile>
#include <QtTest>

using namespace tb;
using tbtest::TestDb;
using Store = Schema::Store;

namespace {

// Column lists are written "NAME:t" with the kind of value the column must hold:
//   T text (also date keys and number texts), L long text, D date-time (ISO text), N floating number,
//   I integer, B boolean (0/1), X blob, A the automatic row number, # any number (integer or floating).
QStringList cols(const char* list) { return QString::fromLatin1(list).split(QLatin1Char(' '), Qt::SkipEmptyParts); }

// Compares the declared type, upper-cased, with one exact name per kind, so a type such as VARCHAR
// fails kind T. Kind A also needs the primary-key flag: "integer" with pk true fits, and with pk
// false does not. An unknown kind never fits.
bool typeFits(QChar kind, const QString& declared, bool pk) {
    const QString d = declared.toUpper();
    switch (kind.toLatin1()) {
    case 'T':
    case 'L':
    case 'D':
        return d == QLatin1String("TEXT");
    case 'N':
        return d == QLatin1String("REAL");
    case 'I':
    case 'B':
        return d == QLatin1String("INTEGER");
    case '#':
        return d == QLatin1String("INTEGER") || d == QLatin1String("REAL");
    case 'X':
        return d == QLatin1String("BLOB");
    case 'A':
        return d == QLatin1String("INTEGER") && pk;
    }
    return false;
}

struct ColumnInfo {
    int position;
    QString type;
    bool pk;
};

QHash<QString, ColumnInfo> tableInfo(Database& db, const QString& table, QStringList* order = nullptr) {
    // A pragma's argument cannot be bound; the table-valued form takes it as a parameter instead.
    Statement st = db.prepare(QStringLiteral("SELECT cid, name, type, pk FROM pragma_table_info(?)"));
    st.bind(1, table);
    QHash<QString, ColumnInfo> out;
    while (st.step()) {
        out.insert(st.text(1), {int(st.int64(0)), st.text(2), st.int64(3) != 0});
        if (order) order->append(st.text(1));
    }
    return out;
}

// Shared by InvestTransact and InvestTranArch: 24 columns, of which the first 18 (ID through
// VRRATE) must sit at positions 0 to 17.
const char* const kTransactCols =
    "ID:A VRUSER:T VRBOOKID:T VRCOMPANY:T VRACCOUNT:T VRTRAN:T VRTYPE:T VRNAME:T VRDESC:T VRYRMNTHDY:T "
    "VRPRDATE:D VRPQTY:N VRPRICE:N VRAMOUNT:N VRCLCPRICE:N VRFRACTION:T VRTRANTYPE:T VRRATE:N "
    "VRCOMMSION:N VRHISTTRAN:T VRSYMBOL:T VRSYMBORG:T DateCreated:D LastUpdated:D";
// Shared by InvestHistory and InvestHistArch: 24 columns, all of them at fixed positions 0 to 23.
const char* const kHistoryCols =
    "ID:A VHUSER:T VHBOOKID:T VHCOMPANY:T VHACCOUNT:T VHTRAN:T VHTYPE:T VHNAME:T VHDESC:T VHYRMNTHDY:T "
    "VHPRDATE:D VHPQTY:N VHPRICE:N VHAMOUNT:N VHCLCPRICE:N VHFRACTION:T VHTRANTYPE:T VHRATE:N "
    "VHQRYMARK:T VHPRSLTRAN:T VHSELECT:T VHSYMBOL:T DateCreated:D LastUpdated:D";

// Fourteen fixed columns, then four for each of the ten prefixes: a flag and its X, Y and SZ
// numbers. For example, CKNUMBRF adds "CKNUMBRF:B CKNUMBRFX:N CKNUMBRFY:N CKNUMBRFSZ:N", 54
// entries in all. Every entry is joined with a single space, so a plain split on ' ' yields no
// empty parts.
QString checkFileCols() {
    QString s = QStringLiteral(
        "CKUSER:T CKBKBOOKID:T CKBANK:T CKBKACCNT:T CKPAPERTYP:T CKCHECKTYP:T CKWIDTH:I CKHEIGHT:I "
        "CKFACTORX:N CKFACTORY:N CKPERPAGE:I CKLSTCHKNO:N DateCreated:D LastUpdate:D");
    for (const char* p : {"CKNUMBRF", "CKDATEF", "CKPAYLB", "CKPAYTO", "CKADOLLR", "CKDOLSGN", "CKNDOLLR", "CKFORLB",
                          "CKFORMEM", "CKSIGNTR"})
        s += QStringLiteral(" %1:B %1X:N %1Y:N %1SZ:N").arg(QLatin1String(p));
    return s;
}

// Opens the path in Create mode, by default with the test key, and lays down every table of the
// store. The connection is returned still open.
Database createStore(const QString& path, Store store, const CipherKey& key = TestDb::key()) {
    Database db = Database::open(path, key, Database::Mode::Create);
    Schema::create(db, store);
    return db;
}

int rowCount(Database& db, const QString& table) {
    // Counts rows in the table as the schema names it, quoted, rather than in the caller's
    // spelling.
    return int(db.scalar(QStringLiteral("SELECT count(*) FROM \"%1\"").arg(Schema::table(table).name())).toLongLong());
}

bool hasColumn(Database& db, const QString& table, const QString& column) {
    // The lookup is case-sensitive in the hash, so the column name must match its declared
    // spelling.
    return tableInfo(db, table).contains(column);
}

}  // namespace

class TestSchema : public QObject {
    Q_OBJECT

    TestDb m_dir;
    // Counts files made by newPath. It is never reset between tests, so each call gives a new name
    // (db1.mdb, db2.mdb, and so on) in the shared folder.
    int m_files = 0;
    QString newPath() { return m_dir.path(QStringLiteral("db%1.mdb").arg(++m_files)); }

    // A keyed file at version 1 with one Users row, as an older program version would have left it.
    QString m_oldFile;
    QString m_backup;
    // Sets m_oldFile and m_backup, which later checks read, so it must run before them. The file
    // gets the current user tables and one row for alice, then is stamped version 1, so only the
    // test steps passed to migrate run on it.
    Database openOld() {
        m_oldFile = newPath();
        m_backup = m_oldFile + QStringLiteral(".bak");
        Database db = TestDb::createUserDb(m_oldFile);
        TestDb::insert(db, QStringLiteral("Users"), {{"UserName", "alice"}});
        db.setUserVersion(1);
        return db;
    }

    // A single step, listed under version 1, that adds Extra to Users and sets it to "x" on every
    // existing row. Migrating to 2 needs only this step.
    static std::vector<Schema::Migration> addColumnStep() {
        return {{1, [](Database& db) {
                     db.exec(QStringLiteral("ALTER TABLE \"Users\" ADD COLUMN \"Extra\" TEXT"));
                     db.run(QStringLiteral("UPDATE \"Users\" SET \"Extra\" = ?"), {QStringLiteral("x")});
                 }}};
    }

private slots:
    // Every file of the suite is made inside this one folder.
    void initTestCase() { QVERIFY(m_dir.isValid()); }

    void columns_data() {
        QTest::addColumn<int>("store");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QStringList>("columns");
        // Where positions are fixed: the position of the first listed column and how many listed columns
        // must follow it in this order (-1: order is free).
        QTest::addColumn<int>("firstPosition");
        QTest::addColumn<int>("orderedCount");

        const int user = int(Store::UserDb);
        // The user's sign-on row is written by position after the (unnamed) automatic first column.
        QTest::newRow("Users") << user << "Users"
                               << cols("UserName:T UserPassword:T UserDesc:T UserComments:L DateCreated:D LastUpdated:D")
                               << 1 << 6;
        QTest::newRow("Control") << user << "Control"
                                 << cols("CTUSER:T CTCPATH:T CTFPATH:T CTCBOOKID:T CTFBOOKID:T CTBOLDTYPE:B "
                                         "CTSAVEEXIT:B CTBRHORZGR:B CTBRVERTGR:B CTFONT:T DateCreated:D LastUpdated:D")
                                 << -1 << 0;
        QTest::newRow("ColorTable") << user << "ColorTable"
                                    << cols("User_Name:T MainWinBack:# MainWinFore:# MainWinEnd:# SelectedURLText:# "
                                            "GridBack:# GridEnd:# GridFore:# SelectedEMailText:# EntryFieldFore:# "
                                            "DispDate:D")
                                    << -1 << 0;
        QTest::newRow("WinSizes") << int(Store::WinSizes) << "WinSizes"
                                  << cols("ID:A WindowName:T WindowHeight:I WindowWidth:I Windowleft:I WindowTop:I "
                                          "LastUpdated:D")
                                  << -1 << 0;
        QTest::newRow("BankAccounts") << user << "BankAccounts"
                                      << cols("BKUSER:T BKBOOKID:T BKBANK:T BKACCNT:T BKDESC:T BKTYPE:T BKBALNCE:N "
                                              "BKSTATUS:T BKCRTDATE:D DateCreated:D LastUpdated:D")
                                      << -1 << 0;
        // checkFileCols has no empty parts, so a plain split is enough here.
        QTest::newRow("CheckFile") << user << "CheckFile" << checkFileCols().split(QLatin1Char(' ')) << -1 << 0;
        QTest::newRow("CreditCards") << user << "CreditCards"
                                     << cols("CRUSER:T CRBOOKID:T CRBANK:T CREDCDNAME:T CREDCARDNO:T CREDDESC:T "
                                             "CRMAXAMT:N CRBALNCE:N CREXPDATE:D DateCreated:D LastUpdated:D")
                                     << -1 << 0;
        QTest::newRow("PayerPayee") << user << "PayerPayee"
                                    << cols("ID:A PYUSER:T PYBOOKID:T PYPAYTYPE:T PYPAYNAME:T PYPAYNAM2:T PYFREQ:T "
                                            "DateCreated:D LastUpdate:D")
                                    << -1 << 0;
        QTest::newRow("Addresses") << int(Store::AddressBook) << "Addresses"
                                   << cols("ADBOOKID:T LASTNAME:T FIRSTNAME:T ADDRESS1:T ADDRESS2:T CITY:T STATE:T ZIP:T "
                                           "HOMEPHONE:T BUSIPHONE:T ADEMAIL1:T ADEMAIL2:T COMMENTS:L BRTHCD:B BRTHGF:B "
                                           "XMASCD:B XMASGF:B ADTYPE:T SALUTATION:T DateCreated:D DateUpdated:D")
                                   << -1 << 0;
        QTest::newRow("Contacts") << int(Store::ContactFile) << "Contacts"
                                  << cols("ID:A LastName:T FirstName:T MiddleName:T Salutation:T Address:T Address2:T "
                                          "City:T StateProv:T ZipCode:T Phone1:T Phone2:T Email1:T Email2:T Comments:L "
                                          "Picture:X LastUpdated:T")
                                  << -1 << 0;
        QTest::newRow("AddrBook") << int(Store::BookList) << "AddrBook" << cols("AddrBookName:T") << -1 << 0;
        QTest::newRow("Expenses") << user << "Expenses"
                                  << cols("ID:A EXUSER:T EXTRAN:T EXTYPE:T EXDESC:T EXBOOKID:T EXPAYEE:T EXAMOUNT:N "
                                          "EXBKBOOKID:T EXBKBANK:T EXBKACCNT:T EXCHKPRINT:T EXYRMNTH:T EXCHKNO:T "
                                          "EXCHKDATE:D EXCHKPRNVW:B EXCHKRECN:B EXCHKVOID:B EXCRBOOKID:T EXCRDCOMP:T "
                                          "EXCRDNAME:T EXCRDCDNO:T EXTOTLFLG:B DateCreated:D LastUpdate:D")
                                  << -1 << 0;
        QTest::newRow("Income") << user << "Income"
                                << cols("ID:A INUSER:T INTRAN:T INTYPE:T INCKYRMNTH:T INDESC:T INTAXABLE:B INEXCLTOTL:B "
                                        "INAMOUNT:N INFEDWITH:N INSTEWITH:N INOTHRWITH:N INNETAMT:N INBANKBOOK:T INBANK:T "
                                        "INBKACCNT:T INPAYRBOOK:T INPAYER:T INDPDATE:D INCHKNO:T INCHKDATE:D "
                                        "DateCreated:D LastUpdated:D")
                                << -1 << 0;
        QTest::newRow("IncomeDetail") << user << "IncomeDetail"
                                      << cols("ID:A IDUSER:T IDICTRAN:T IDINVSTNAM:T IDCKYEARMN:T IDAMOUNT:N IDTAX:B "
                                              "LastUpdated:D DateCreated:D")
                                      << -1 << 0;
        QTest::newRow("IncomeType") << user << "IncomeType"
                                    << cols("ID:A ITTYPE:T ITDESC:T ITFEDTAX:B ITSTETAX:B ITOTHTAX:B DateCreated:D "
                                            "LastUpdated:D")
                                    << -1 << 0;
        QTest::newRow("ExpenseType") << user << "ExpenseType"
                                     << cols("ETTYPE:T ETDESC:T ETMAXAMT:N ETTOTLFLG:B DateCreated:D LastUpdated:D")
                                     << -1 << 0;
        QTest::newRow("InvestAccounts") << user << "InvestAccounts"
                                        << cols("ID:A VAUSER:T VABOOKID:T VACOMPANY:T VACOMPANY2:T VAACCOUNT:T VADESC:T "
                                                "VAMONYMK:T VABALNCE:N VASTATUS:T VASTRDATE:D VACLSDATE:D VAFRACCNT:T "
                                                "VAMNYMKBALC:N VACOMMENT:L VATYPE:T DateCreated:D LastUpdate:D")
                                        << -1 << 0;
        QTest::newRow("InvestType") << user << "InvestType"
                                    << cols("ID:A VTTYPE:T VTDESC:T DateCreated:D LastUpdated:D") << -1 << 0;
        // Transactions and history are archived and summed by position.
        QTest::newRow("InvestTransact") << user << "InvestTransact" << cols(kTransactCols) << 0 << 18;
        QTest::newRow("InvestHistory") << user << "InvestHistory" << cols(kHistoryCols) << 0 << 24;
        QTest::newRow("InvestTranArch") << user << "InvestTranArch" << cols(kTransactCols) << 0 << 18;
        QTest::newRow("InvestHistArch") << user << "InvestHistArch" << cols(kHistoryCols) << 0 << 24;
        QTest::newRow("BankTransfers") << user << "BankTransfers"
                                       << cols("ID:A BTUSER:T BTDATE:D BTFRBANK:T BTFRACCNT:T BTTOBANK:T BTTOACCNT:T "
                                               "BTAMOUNT:N DateCreated:D")
                                       << -1 << 0;
        QTest::newRow("InvestSummary") << user << "InvestSummary"
                                       << cols("ID:A VSUSER:T VSNAME:T VSACCOUNT:T VSSYMBOL:T VSTRDATE:T VSTYPE:T "
                                               "VSPQTY:N VSPRICE:N VSFRACTION:T VSCLCPRICE:N VSAMOUNT:N DateCreated:D "
                                               "LastUpdated:D")
                                       << -1 << 0;
    }
    // Checks the file the schema creates, not the definitions in code: a column missing from either the
    // definition or the created table fails here.
    void columns() {
        QFETCH(int, store);
        QFETCH(QString, table);
        QFETCH(QStringList, columns);
        QFETCH(int, firstPosition);
        QFETCH(int, orderedCount);

        // Every row builds a fresh file from its store, so what is checked is the layout actually
        // created.
        Database db = createStore(newPath(), Store(store));
        const QHash<QString, ColumnInfo> info = tableInfo(db, table);
        // An empty result can only mean the table is absent, since an existing table always has at
        // least one column.
        QVERIFY2(!info.isEmpty(), qPrintable(QStringLiteral("table %1 is missing").arg(table)));
        for (int i = 0; i < columns.size(); ++i) {
            // The name is the part before ':' and the kind is the first character after it.
            const QString name = columns[i].section(QLatin1Char(':'), 0, 0);
            const QChar kind = columns[i].section(QLatin1Char(':'), 1, 1).at(0);
            const auto it = info.constFind(name);
            QVERIFY2(it != info.constEnd(), qPrintable(QStringLiteral("%1.%2 is missing").arg(table, name)));
            QVERIFY2(typeFits(kind, it->type, it->pk),
                     qPrintable(QStringLiteral("%1.%2 is declared %3").arg(table, name, it->type)));
            // Only the first orderedCount listed columns are placed. The expected position is
            // firstPosition + i, so for Users UserName (i = 0) must be at 1 and LastUpdated (i =
            // 5) at 6.
            if (firstPosition >= 0 && i < orderedCount)
                QVERIFY2(it->position == firstPosition + i,
                         qPrintable(QStringLiteral("%1.%2 is at position %3").arg(table, name).arg(it->position)));
        }
        // The first column is the automatic row number where the table has one (Users: unnamed).
        if (table == QLatin1String("Users")) {
            QStringList order;
            // Asked again only to learn the column order. Users' first column has no listed name,
            // so it is found by position.
            const auto users = tableInfo(db, table, &order);
            QVERIFY(typeFits(QLatin1Char('A'), users[order.first()].type, users[order.first()].pk));
        }
    }

    void investmentLayout() {
        Database db = createStore(newPath(), Store::UserDb);
        // The archives are copied column by column: the same names and types in the same order.
        const std::pair<const char*, const char*> archives[] = {{"InvestTransact", "InvestTranArch"},
                                                                {"InvestHistory", "InvestHistArch"}};
        for (const auto& [live, archive] : archives) {
            QStringList a, b;
            const auto ia = tableInfo(db, QLatin1String(live), &a);
            const auto ib = tableInfo(db, QLatin1String(archive), &b);
            // Comparing the name lists checks both the names and their order in one step.
            QCOMPARE(b, a);
            // The lists are equal, so every name in a is present in both hashes and the two types
            // can be compared directly.
            for (const QString& c : a) QCOMPARE(ib[c].type, ia[c].type);
        }
        // The summary layout that carries VSACCOUNT has fifteen columns.
        QCOMPARE(tableInfo(db, QStringLiteral("InvestSummary")).size(), 15);
    }

    void addressBookStore() {
        Database db = createStore(newPath(), Store::AddressBook);
        QStringList order;
        // Spelled "Addrbook" here and "AddrBook" in columns_data. SQLite matches table names
        // without regard to case, so both find the same table.
        const auto info = tableInfo(db, QStringLiteral("Addrbook"), &order);
        // The book name is read as the second column.
        QVERIFY(order.size() >= 2);
        // The second column is read by position, so its type matters and its name does not.
        QCOMPARE(info[order[1]].type, QStringLiteral("TEXT"));
        QVERIFY(!tableInfo(db, QStringLiteral("Addresses")).isEmpty());
        // The user's tables do not belong in the address book.
        QVERIFY(tableInfo(db, QStringLiteral("Expenses")).isEmpty());
    }

    void colourValuesSurvive() {
        // Colours are unsigned 32-bit values; the top bit must not turn them negative or round them.
        Database db = createStore(newPath(), Store::UserDb);
        // 4294967295 fits in a 64-bit integer and must come back unchanged. Read through a signed
        // 32-bit value it would become -1.
        const qint64 white = 0xFFFFFFFFLL;
        TestDb::insert(db, QStringLiteral("ColorTable"), {{"User_Name", "alice"}, {"MainWinBack", white}, {"GridBack", 0}});
        QCOMPARE(db.scalar(QStringLiteral("SELECT MainWinBack FROM ColorTable")).toLongLong(), white);
        // Narrowed to an unsigned 32-bit value, the stored number must still be all ones.
        QCOMPARE(quint32(db.scalar(QStringLiteral("SELECT MainWinBack FROM ColorTable")).toLongLong()), 0xFFFFFFFFu);
    }

    void versionStamped_data() {
        QTest::addColumn<int>("store");
        QTest::newRow("user database") << int(Store::UserDb);
        QTest::newRow("address book") << int(Store::AddressBook);
        QTest::newRow("window sizes") << int(Store::WinSizes);
        QTest::newRow("contact file") << int(Store::ContactFile);
        QTest::newRow("book list") << int(Store::BookList);
    }
    void versionStamped() {
        QFETCH(int, store);
        const QString path = newPath();
        {
            Database db = createStore(path, Store(store));
            // The scope closes the creating connection before the reopen below reads the file.
            QVERIFY(Schema::version(Store(store)) >= 1);
        }
        Database again = Database::open(path, TestDb::key());
        QCOMPARE(again.userVersion(), Schema::version(Store(store)));
        // Every table of the store is there.
        for (const TableDef& t : Schema::tables(Store(store)))
            QVERIFY2(!tableInfo(again, t.name()).isEmpty(), qPrintable(t.name()));
        // A current file needs no upgrade and gets no backup.
        QVERIFY(!Schema::migrate(again, Store(store), path + QStringLiteral(".bak"), TestDb::key()));
        QVERIFY(!QFile::exists(path + QStringLiteral(".bak")));
    }

    void templateIsUnkeyed() {
        const QString path = m_dir.path(kTemplateFile);
        // An older template is replaced in place.
        {
            // Non-database bytes are written at the path first, so writeTemplate must replace an
            // existing file rather than create a new one.
            QFile old(path);
            QVERIFY(old.open(QIODevice::WriteOnly));
            old.write("an older template");
        }
        Schema::writeTemplate(path);
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        // An unkeyed SQLite file starts with this 16-byte header, NUL included. An encrypted file
        // does not.
        QVERIFY(f.read(16) == QByteArray("SQLite format 3\0", 16));
        f.close();
        // No ".new" file may be left beside the template.
        QVERIFY(!QFile::exists(path + QStringLiteral(".new")));

        // Opening read-only with no key succeeds only because the template is unencrypted.
        Database db = Database::open(path, CipherKey::none(), Database::Mode::ReadOnly);
        QCOMPARE(db.userVersion(), Schema::version(Store::UserDb));
        for (const TableDef& t : Schema::tables(Store::UserDb)) {
            QVERIFY2(!tableInfo(db, t.name()).isEmpty(), qPrintable(t.name()));
            // The template carries the full current schema and no rows in any table.
            QCOMPARE(rowCount(db, t.name()), 0);
        }
    }

    void migrationUpgradesAfterBackup() {
        Database db = openOld();
        // This overload takes the target version and the steps explicitly, and returns true when
        // it upgraded.
        QVERIFY(Schema::migrate(db, m_backup, TestDb::key(), 2, addColumnStep()));
        QCOMPARE(db.userVersion(), 2);
        QCOMPARE(db.scalar(QStringLiteral("SELECT Extra FROM Users WHERE UserName = ?"), {QStringLiteral("alice")}).toString(),
                 QStringLiteral("x"));
        // The upgrade's transaction must be finished, neither left open nor pending.
        QVERIFY(!db.inTransaction());

        // The backup is the file as it was: keyed with the same key, the old version, the old data.
        QVERIFY(QFile::exists(m_backup));
        {
            QFile f(m_backup);
            QVERIFY(f.open(QIODevice::ReadOnly));
            // The backup's first bytes are not the plain header, so it is encrypted.
            QVERIFY(!f.read(16).startsWith("SQLite format 3"));
        }
        // Opening the backup with the same key proves that it is keyed as the original was, and it
        // still shows version 1, no Extra and alice's single row.
        Database backup = Database::open(m_backup, TestDb::key(), Database::Mode::ReadOnly);
        QCOMPARE(backup.userVersion(), 1);
        QVERIFY(!hasColumn(backup, QStringLiteral("Users"), QStringLiteral("Extra")));
        QCOMPARE(rowCount(backup, QStringLiteral("Users")), 1);

        // Reopened, the upgraded file stays upgraded and needs nothing more.
        db.close();
        Database again = Database::open(m_oldFile, TestDb::key());
        QCOMPARE(again.userVersion(), 2);
        QVERIFY(hasColumn(again, QStringLiteral("Users"), QStringLiteral("Extra")));
        // Already at version 2, so migrate reports that it did nothing.
        QVERIFY(!Schema::migrate(again, m_backup, TestDb::key(), 2, addColumnStep()));
    }

    // A file from before the investment order indexes gets them on upgrade, and the transaction window's
    // date and company orders then read the user's rows from an index rather than sorting them all.
    void investmentOrdersUpgradeToAnIndex() {
        const QString path = newPath();
        // A current file is turned into one from version 4: both order indexes are dropped, and
        // BankTransfers is dropped as well, so the file matches version 4 for every later step
        // too.
        Database db = TestDb::createUserDb(path);
        db.exec(QStringLiteral("DROP INDEX \"ix_InvestTransact_date_order\""));
        db.exec(QStringLiteral("DROP INDEX \"ix_InvestTransact_company_order\""));
        db.exec(QStringLiteral("DROP TABLE \"BankTransfers\""));
        db.setUserVersion(4);
        QVERIFY(Schema::migrate(db, Store::UserDb, path + QStringLiteral(".bak"), TestDb::key()));
        QCOMPARE(db.userVersion(), Schema::version(Store::UserDb));
        // The two ORDER BY lists are the transaction window's date order and company order, each
        // ending in rowid.
        for (const char* order : {"VRYRMNTHDY, VRCOMPANY, VRACCOUNT, VRNAME", "VRCOMPANY, VRACCOUNT, VRNAME"}) {
            QString plan;
            Statement st = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT rowid FROM \"InvestTransact\" "
                                                     "WHERE \"VRUSER\" = ? ORDER BY %1, rowid LIMIT 50")
                                          .arg(QString::fromLatin1(order)));
            st.bindAll({QStringLiteral("bob")});
            while (st.step()) plan += st.text(3) + QLatin1Char('\n');
            // The plan must read one of the ix_InvestTransact_ indexes and must not build a
            // temporary B-tree, which appears when rows have to be sorted after they are read.
            QVERIFY2(plan.contains(QStringLiteral("INDEX ix_InvestTransact_")) && !plan.contains(QStringLiteral("TEMP B-TREE")),
                     qPrintable(plan));
        }
    }

    // A file from before transfers were kept gets their table on upgrade, its rows untouched: the transfer
    // window reads a user's transfers newest first straight from the table's index, and the reconciliation
    // window sums an account's outstanding checks from an index alone.
    void bankingComesWithTheUpgrade() {
        const QString path = newPath();
        // A current file is stamped version 5 after losing BankTransfers and the
        // outstanding-checks index, as a file from before transfers would look.
        Database db = TestDb::createUserDb(path);
        db.exec(QStringLiteral("DROP TABLE \"BankTransfers\""));
        db.exec(QStringLiteral("DROP INDEX \"ix_Expenses_checks_outstanding\""));
        db.setUserVersion(5);
        // Written before the upgrade, so the checks below can show that the upgrade left existing
        // rows alone.
        TestDb::insert(db, QStringLiteral("BankAccounts"), {{"BKUSER", "bob"}, {"BKACCNT", "1"}, {"BKBALNCE", 10.0}});
        QVERIFY(Schema::migrate(db, Store::UserDb, path + QStringLiteral(".bak"), TestDb::key()));
        QCOMPARE(db.userVersion(), Schema::version(Store::UserDb));
        QCOMPARE(db.scalar(QStringLiteral("SELECT BKBALNCE FROM BankAccounts")).toDouble(), 10.0);
        // The new table must accept rows right after the upgrade.
        TestDb::insert(db, QStringLiteral("BankTransfers"), {{"BTUSER", "bob"}, {"BTAMOUNT", 5.0}});
        QCOMPARE(db.scalar(QStringLiteral("SELECT count(*) FROM BankTransfers")).toInt(), 1);
        QString plan;
        Statement st = db.prepare(QStringLiteral("EXPLAIN QUERY PLAN SELECT * FROM \"BankTransfers\" "
                                                 "WHERE \"BTUSER\" = ? ORDER BY \"ID\" DESC"));
        st.bindAll({QStringLiteral("bob")});
        while (st.step()) plan += st.text(3) + QLatin1Char('\n');
        // Newest-first for one user must come straight from ix_BankTransfers_user, with no sort
        // step.
        QVERIFY2(plan.contains(QStringLiteral("INDEX ix_BankTransfers_user")) && !plan.contains(QStringLiteral("TEMP B-TREE")),
                 qPrintable(plan));
        plan.clear();
        Statement sum = db.prepare(QStringLiteral(
            "EXPLAIN QUERY PLAN SELECT SUM(CAST(ROUND(IFNULL(\"EXAMOUNT\", 0) * 100) AS INTEGER)) FROM \"Expenses\" "
            "WHERE \"EXUSER\" = ? AND \"EXBKBANK\" = ? AND \"EXBKACCNT\" = ? AND \"EXCHKPRINT\" > ? "
            "AND IFNULL(\"EXCHKRECN\", 0) = 0 AND IFNULL(\"EXCHKVOID\", 0) = 0"));
        sum.bindAll({QStringLiteral("bob"), QStringLiteral("First Bank"), QStringLiteral("1"), QStringLiteral("A")});
        while (sum.step()) plan += sum.text(3) + QLatin1Char('\n');
        // A covering index means the sum reads only the index and never the table's rows.
        QVERIFY2(plan.contains(QStringLiteral("COVERING INDEX ix_Expenses_checks_outstanding")), qPrintable(plan));
    }

    void failedMigrationChangesNothing_data() {
        QTest::addColumn<int>("target");
        QTest::addColumn<int>("failure");  // 0: a step throws after writing, 1: bad SQL, 2: no step for a version
        QTest::newRow("second step throws after writing") << 3 << 0;
        QTest::newRow("second step has bad SQL") << 3 << 1;
        QTest::newRow("no step from version 2") << 3 << 2;
    }
    void failedMigrationChangesNothing() {
        QFETCH(int, target);
        QFETCH(int, failure);
        Database db = openOld();
        std::vector<Schema::Migration> steps = addColumnStep();
        // Failure 0: the step for version 2 writes a row for bob and then throws, so a row written
        // mid-upgrade must be undone. Failure 1 makes the engine itself fail. Failure 2 adds no
        // step for version 2, so target 3 cannot be reached.
        if (failure == 0)
            steps.push_back({2, [](Database& d) {
                                 TestDb::insert(d, QStringLiteral("Users"), {{"UserName", "bob"}});
                                 throw DbError(DbError::Kind::Generic, 0, QStringLiteral("step failed"));
                             }});
        else if (failure == 1)
            steps.push_back({2, [](Database& d) { d.exec(QStringLiteral("ALTER TABLE \"NoSuchTable\" ADD COLUMN x")); }});

        // Every row targets version 3, which the step for version 1 alone cannot reach.
        QVERIFY_THROWS_EXCEPTION(DbError, Schema::migrate(db, m_backup, TestDb::key(), target, steps));
        QVERIFY(!db.inTransaction());
        // Version 1, no Extra column and still one row: the first step's column and bob's row were
        // both undone, so the upgrade counts as one unit.
        QCOMPARE(db.userVersion(), 1);
        QVERIFY(!hasColumn(db, QStringLiteral("Users"), QStringLiteral("Extra")));
        QCOMPARE(rowCount(db, QStringLiteral("Users")), 1);

        // Also on disk, seen by a fresh connection.
        db.close();
        Database again = Database::open(m_oldFile, TestDb::key());
        QCOMPARE(again.userVersion(), 1);
        QVERIFY(!hasColumn(again, QStringLiteral("Users"), QStringLiteral("Extra")));
        QCOMPARE(rowCount(again, QStringLiteral("Users")), 1);
    }

    void backupMustOpenBeforeAnyChange() {
        // A backup that cannot be proven to open with the key stops the upgrade before it starts.
        Database db = openOld();
        // A raw 32-byte key that is not TestDb::key().
        const CipherKey wrong = CipherKey::raw(QByteArray(32, '\x01'));
        try {
            // The backup cannot be proven to open with this key, so migrate raises NotADatabase.
            // The version and columns checked below show that no step ran.
            Schema::migrate(db, m_backup, wrong, 2, addColumnStep());
            QFAIL("the upgrade ran without a verified backup");
        } catch (const DbError& e) {
            QCOMPARE(e.kind(), DbError::Kind::NotADatabase);
        }
        QCOMPARE(db.userVersion(), 1);
        QVERIFY(!hasColumn(db, QStringLiteral("Users"), QStringLiteral("Extra")));
    }

    void newerFileRefused() {
        Database db = openOld();
        // Version 5 is above the target of 2, so the file is newer than the code knows.
        db.setUserVersion(5);
        try {
            Schema::migrate(db, m_backup, TestDb::key(), 2, addColumnStep());
            QFAIL("a newer file was accepted");
        } catch (const DbError& e) {
            // A newer file is refused with Misuse, and its version is left as it was.
            QCOMPARE(e.kind(), DbError::Kind::Misuse);
        }
        QCOMPARE(db.userVersion(), 5);
        QVERIFY(!hasColumn(db, QStringLiteral("Users"), QStringLiteral("Extra")));
        // The refusal comes before any backup is made.
        QVERIFY(!QFile::exists(m_backup));
    }
};

QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
