/*
 * Defines the tables and indexes of five kinds of database files, each with its version stamp and,
 * for the user database only, upgrade steps. data() builds every kind's definitions once, on first
 * use, and the Schema accessors hand them out by reference. create writes a kind's tables, then
 * its indexes, then its version inside one transaction. migrate first copies the file to a backup
 * and checks that the copy opens with the same key, then runs one step per version in a
 * transaction. createIndexSql looks tables up by name through Schema::table, so an index naming an
 * undefined table throws.
 */
#include "storage/Schema.h"

#include "storage/DbError.h"
#include "storage/FileReplace.h"
#include "storage/Transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace tb {

namespace {

using C = ColType;

// Turns a braced list of columns into the vector a TableDef takes, so each layout can be written
// inline.
std::vector<ColumnDef> withColumns(std::initializer_list<ColumnDef> cols) { return cols; }

// The ten printed items of a check layout, each stored as flag, X, Y and width.
std::vector<ColumnDef> checkFileColumns() {
    // Column order is the order of this vector: these ten fixed columns first, the item columns
    // after them.
    std::vector<ColumnDef> cols = {
        {"CKUSER", C::Text},      {"CKBKBOOKID", C::Text}, {"CKBANK", C::Text},
        {"CKBKACCNT", C::Text},   {"CKPAPERTYP", C::Text}, {"CKCHECKTYP", C::Text},
        {"CKWIDTH", C::Integer},  {"CKHEIGHT", C::Integer}, {"CKFACTORX", C::Number},
        {"CKFACTORY", C::Number},
    };
    // Each item adds four columns, forty in all; e.g. "CKDATEF" adds CKDATEF, CKDATEFX, CKDATEFY
    // and CKDATEFSZ.
    for (const char* item : {"CKNUMBRF", "CKDATEF", "CKPAYLB", "CKPAYTO", "CKADOLLR", "CKDOLSGN", "CKNDOLLR",
                             "CKFORLB", "CKFORMEM", "CKSIGNTR"}) {
        const QString p = QString::fromLatin1(item);
        // The flag keeps the bare item name, so its three measures are named by adding X, Y or SZ
        // to it.
        cols.push_back({p, C::Boolean});
        cols.push_back({p + QStringLiteral("X"), C::Number});
        cols.push_back({p + QStringLiteral("Y"), C::Number});
        cols.push_back({p + QStringLiteral("SZ"), C::Number});
    }
    // These four close the layout, which then has 54 columns: 10 fixed, 40 for the items and these
    // 4.
    cols.push_back({"CKPERPAGE", C::Integer});
    cols.push_back({"CKLSTCHKNO", C::Number});
    cols.push_back({"DateCreated", C::DateTime});
    cols.push_back({"LastUpdate", C::DateTime});
    return cols;
}

// Shared by InvestTransact and InvestTranArch, so an archived transaction has exactly the columns
// of a live one.
std::vector<ColumnDef> investTransactColumns() {
    return {
        {"ID", C::Id},          {"VRUSER", C::Text},      {"VRBOOKID", C::Text},     {"VRCOMPANY", C::Text},
        {"VRACCOUNT", C::Text}, {"VRTRAN", C::Text},      {"VRTYPE", C::Text},       {"VRNAME", C::Text},
        {"VRDESC", C::Text},    {"VRYRMNTHDY", C::Text},  {"VRPRDATE", C::DateTime}, {"VRPQTY", C::Number},
        {"VRPRICE", C::Number}, {"VRAMOUNT", C::Number},  {"VRCLCPRICE", C::Number}, {"VRFRACTION", C::Text},
        {"VRTRANTYPE", C::Text}, {"VRRATE", C::Number},   {"VRCOMMSION", C::Number}, {"VRHISTTRAN", C::Text},
        {"VRSYMBOL", C::Text},  {"VRSYMBORG", C::Text},   {"DateCreated", C::DateTime},
        {"LastUpdated", C::DateTime},
    };
}

// Shared by InvestHistory and InvestHistArch in the same way.
std::vector<ColumnDef> investHistoryColumns() {
    return {
        {"ID", C::Id},           {"VHUSER", C::Text},      {"VHBOOKID", C::Text},     {"VHCOMPANY", C::Text},
        {"VHACCOUNT", C::Text},  {"VHTRAN", C::Text},      {"VHTYPE", C::Text},       {"VHNAME", C::Text},
        {"VHDESC", C::Text},     {"VHYRMNTHDY", C::Text},  {"VHPRDATE", C::DateTime}, {"VHPQTY", C::Number},
        {"VHPRICE", C::Number},  {"VHAMOUNT", C::Number},  {"VHCLCPRICE", C::Number}, {"VHFRACTION", C::Text},
        {"VHTRANTYPE", C::Text}, {"VHRATE", C::Number},    {"VHQRYMARK", C::Text},    {"VHPRSLTRAN", C::Text},
        {"VHSELECT", C::Text},   {"VHSYMBOL", C::Text},    {"DateCreated", C::DateTime},
        {"LastUpdated", C::DateTime},
    };
}

// The keys of the user's other encrypted files (his own contact file), kept inside his encrypted database
// so that they travel with it when its password changes.
const TableDef& fileKeysTable() {
    // Built once and returned by reference, so the user table list and the step from version 2
    // create this table from one definition.
    static const TableDef table("FileKeys", withColumns({{"ID", C::Id},
                                                         {"FKUSER", C::Text},
                                                         {"FKFILE", C::Text},
                                                         {"FKKEY", C::Blob},
                                                         {"DateCreated", C::DateTime}}));
    return table;
}

// One row for every transfer between two of the user's bank accounts, written with the two balances it moves,
// so that every balance stays explained by the rows that moved it.
const TableDef& bankTransfersTable() {
    // The same single definition serves the user table list and the step from version 5.
    static const TableDef table("BankTransfers", withColumns({{"ID", C::Id},
                                                              {"BTUSER", C::Text},
                                                              {"BTDATE", C::DateTime},
                                                              {"BTFRBANK", C::Text},
                                                              {"BTFRACCNT", C::Text},
                                                              {"BTTOBANK", C::Text},
                                                              {"BTTOACCNT", C::Text},
                                                              {"BTAMOUNT", C::Number},
                                                              {"DateCreated", C::DateTime}}));
    return table;
}

// Twenty-one tables; create makes them in this order, and find returns the first table of a name
// across all stores.
std::vector<TableDef> makeUserTables() {
    return {
        TableDef("Users", withColumns({{"ID", C::Id},
                                       {"UserName", C::Text},
                                       {"UserPassword", C::Text},
                                       {"UserDesc", C::Text},
                                       {"UserComments", C::LongText},
                                       {"DateCreated", C::DateTime},
                                       {"LastUpdated", C::DateTime}})),
        TableDef("Control", withColumns({{"CTUSER", C::Text},
                                         {"CTCPATH", C::Text},
                                         {"CTFPATH", C::Text},
                                         {"CTCBOOKID", C::Text},
                                         {"CTFBOOKID", C::Text},
                                         {"CTBOLDTYPE", C::Boolean},
                                         {"CTSAVEEXIT", C::Boolean},
                                         {"CTBRHORZGR", C::Boolean},
                                         {"CTBRVERTGR", C::Boolean},
                                         {"CTFONT", C::Text},
                                         {"DateCreated", C::DateTime},
                                         {"LastUpdated", C::DateTime}})),
        // Colours are unsigned 32-bit ARGB values, kept in 64-bit integers so the top bit survives.
        TableDef("ColorTable", withColumns({{"User_Name", C::Text},
                                            {"MainWinBack", C::Integer},
                                            {"MainWinFore", C::Integer},
                                            {"MainWinEnd", C::Integer},
                                            {"SelectedURLText", C::Integer},
                                            {"GridBack", C::Integer},
                                            {"GridEnd", C::Integer},
                                            {"GridFore", C::Integer},
                                            {"SelectedEMailText", C::Integer},
                                            {"EntryFieldFore", C::Integer},
                                            {"DispDate", C::DateTime}})),
        TableDef("BankAccounts", withColumns({{"BKUSER", C::Text},
                                              {"BKBOOKID", C::Text},
                                              {"BKBANK", C::Text},
                                              {"BKACCNT", C::Text},
                                              {"BKDESC", C::Text},
                                              {"BKTYPE", C::Text},
                                              {"BKBALNCE", C::Number},
                                              {"BKSTATUS", C::Text},
                                              {"BKCRTDATE", C::DateTime},
                                              {"DateCreated", C::DateTime},
                                              {"LastUpdated", C::DateTime}})),
        TableDef("CheckFile", checkFileColumns()),
        TableDef("CreditCards", withColumns({{"CRUSER", C::Text},
                                             {"CRBOOKID", C::Text},
                                             {"CRBANK", C::Text},
                                             {"CREDCDNAME", C::Text},
                                             {"CREDCARDNO", C::Text},
                                             {"CREDDESC", C::Text},
                                             {"CRMAXAMT", C::Number},
                                             {"CRBALNCE", C::Number},
                                             {"CREXPDATE", C::DateTime},
                                             {"DateCreated", C::DateTime},
                                             {"LastUpdated", C::DateTime}})),
        TableDef("PayerPayee", withColumns({{"ID", C::Id},
                                            {"PYUSER", C::Text},
                                            {"PYBOOKID", C::Text},
                                            {"PYPAYTYPE", C::Text},
                                            {"PYPAYNAME", C::Text},
                                            {"PYPAYNAM2", C::Text},
                                            {"PYFREQ", C::Text},
                                            {"DateCreated", C::DateTime},
                                            {"LastUpdate", C::DateTime}})),
        TableDef("Expenses", withColumns({{"ID", C::Id},
                                          {"EXUSER", C::Text},
                                          {"EXTRAN", C::Text},
                                          {"EXTYPE", C::Text},
                                          {"EXDESC", C::Text},
                                          {"EXBOOKID", C::Text},
                                          {"EXPAYEE", C::Text},
                                          {"EXAMOUNT", C::Number},
                                          {"EXBKBOOKID", C::Text},
                                          {"EXBKBANK", C::Text},
                                          {"EXBKACCNT", C::Text},
                                          {"EXCHKPRINT", C::Text},
                                          {"EXYRMNTH", C::Text},
                                          {"EXCHKNO", C::Text},
                                          {"EXCHKDATE", C::DateTime},
                                          {"EXCHKPRNVW", C::Boolean},
                                          {"EXCHKRECN", C::Boolean},
                                          {"EXCHKVOID", C::Boolean},
                                          {"EXCRBOOKID", C::Text},
                                          {"EXCRDCOMP", C::Text},
                                          {"EXCRDNAME", C::Text},
                                          {"EXCRDCDNO", C::Text},
                                          {"EXTOTLFLG", C::Boolean},
                                          {"DateCreated", C::DateTime},
                                          {"LastUpdate", C::DateTime}})),
        TableDef("Income", withColumns({{"ID", C::Id},
                                        {"INUSER", C::Text},
                                        {"INTRAN", C::Text},
                                        {"INTYPE", C::Text},
                                        {"INCKYRMNTH", C::Text},
                                        {"INDESC", C::Text},
                                        {"INTAXABLE", C::Boolean},
                                        {"INEXCLTOTL", C::Boolean},
                                        {"INAMOUNT", C::Number},
                                        {"INFEDWITH", C::Number},
                                        {"INSTEWITH", C::Number},
                                        {"INOTHRWITH", C::Number},
                                        {"INNETAMT", C::Number},
                                        {"INBANKBOOK", C::Text},
                                        {"INBANK", C::Text},
                                        {"INBKACCNT", C::Text},
                                        {"INPAYRBOOK", C::Text},
                                        {"INPAYER", C::Text},
                                        {"INDPDATE", C::DateTime},
                                        {"INCHKNO", C::Text},
                                        {"INCHKDATE", C::DateTime},
                                        {"DateCreated", C::DateTime},
                                        {"LastUpdated", C::DateTime}})),
        TableDef("IncomeDetail", withColumns({{"ID", C::Id},
                                              {"IDUSER", C::Text},
                                              {"IDICTRAN", C::Text},
                                              {"IDINVSTNAM", C::Text},
                                              {"IDCKYEARMN", C::Text},
                                              {"IDAMOUNT", C::Number},
                                              {"IDTAX", C::Boolean},
                                              {"LastUpdated", C::DateTime},
                                              {"DateCreated", C::DateTime}})),
        TableDef("IncomeType", withColumns({{"ID", C::Id},
                                            {"ITTYPE", C::Text},
                                            {"ITDESC", C::Text},
                                            {"ITFEDTAX", C::Boolean},
                                            {"ITSTETAX", C::Boolean},
                                            {"ITOTHTAX", C::Boolean},
                                            {"DateCreated", C::DateTime},
                                            {"LastUpdated", C::DateTime}})),
        TableDef("ExpenseType", withColumns({{"ETTYPE", C::Text},
                                             {"ETDESC", C::Text},
                                             {"ETMAXAMT", C::Number},
                                             {"ETTOTLFLG", C::Boolean},
                                             {"DateCreated", C::DateTime},
                                             {"LastUpdated", C::DateTime}})),
        TableDef("InvestAccounts", withColumns({{"ID", C::Id},
                                                {"VAUSER", C::Text},
                                                {"VABOOKID", C::Text},
                                                {"VACOMPANY", C::Text},
                                                {"VACOMPANY2", C::Text},
                                                {"VAACCOUNT", C::Text},
                                                {"VADESC", C::Text},
                                                {"VAMONYMK", C::Text},
                                                {"VABALNCE", C::Number},
                                                {"VASTATUS", C::Text},
                                                {"VASTRDATE", C::DateTime},
                                                {"VACLSDATE", C::DateTime},
                                                {"VAFRACCNT", C::Text},
                                                {"VAMNYMKBALC", C::Number},
                                                {"VACOMMENT", C::LongText},
                                                {"VATYPE", C::Text},
                                                {"DateCreated", C::DateTime},
                                                {"LastUpdate", C::DateTime}})),
        TableDef("InvestType", withColumns({{"ID", C::Id},
                                            {"VTTYPE", C::Text},
                                            {"VTDESC", C::Text},
                                            {"DateCreated", C::DateTime},
                                            {"LastUpdated", C::DateTime}})),
        TableDef("InvestTransact", investTransactColumns()),
        TableDef("InvestHistory", investHistoryColumns()),
        // The fifteenth column (VSCOMPANY) completes the layout that carries VSACCOUNT; nothing reads it.
        TableDef("InvestSummary", withColumns({{"ID", C::Id},
                                               {"VSUSER", C::Text},
                                               {"VSNAME", C::Text},
                                               {"VSACCOUNT", C::Text},
                                               {"VSSYMBOL", C::Text},
                                               {"VSTRDATE", C::Text},
                                               {"VSTYPE", C::Text},
                                               {"VSPQTY", C::Number},
                                               {"VSPRICE", C::Number},
                                               {"VSFRACTION", C::Text},
                                               {"VSCLCPRICE", C::Number},
                                               {"VSAMOUNT", C::Number},
                                               {"VSCOMPANY", C::Text},
                                               {"DateCreated", C::DateTime},
                                               {"LastUpdated", C::DateTime}})),
        TableDef("InvestTranArch", investTransactColumns()),
        TableDef("InvestHistArch", investHistoryColumns()),
        fileKeysTable(),
        bankTransfersTable(),
    };
}

// Only the table and the columns are set here; createIndexSql gives an index whose name is empty a
// name from its position.
IndexDef ix(const char* table, std::initializer_list<const char*> cols) {
    IndexDef d;
    d.table = QString::fromLatin1(table);
    for (const char* c : cols) d.columns << QString::fromLatin1(c);
    return d;
}

// Indexes also made by an upgrade step carry a fixed name: the step passes number 0 and create
// passes a position, and only the fixed name makes both produce the same index, which IF NOT
// EXISTS then leaves alone.
const IndexDef kExpenseDateIndex{QStringLiteral("Expenses"), {QStringLiteral("EXUSER"), QStringLiteral("EXYRMNTH")},
                                  false, QStringLiteral("ix_Expenses_EXUSER_EXYRMNTH")};
// Made together with the expense index by the step from version 1.
const IndexDef kIncomeDateIndex{QStringLiteral("Income"), {QStringLiteral("INUSER"), QStringLiteral("INCKYRMNTH")},
                                false, QStringLiteral("ix_Income_INUSER_INCKYRMNTH")};
// Version 4: one holding's transactions and history rows in date order, and an account's latest rows, each
// read straight from an index when a transaction is posted or an account's total is recalculated.
const IndexDef kHoldingTransactIndex{QStringLiteral("InvestTransact"),
                                     {QStringLiteral("VRUSER"), QStringLiteral("VRNAME"), QStringLiteral("VRCOMPANY"),
                                      QStringLiteral("VRACCOUNT"), QStringLiteral("VRYRMNTHDY"), QStringLiteral("VRTRAN")},
                                     false, QStringLiteral("ix_InvestTransact_holding")};
// Mirrors the transaction index above column for column, under the history table's names.
const IndexDef kHoldingHistoryIndex{QStringLiteral("InvestHistory"),
                                    {QStringLiteral("VHUSER"), QStringLiteral("VHNAME"), QStringLiteral("VHCOMPANY"),
                                     QStringLiteral("VHACCOUNT"), QStringLiteral("VHYRMNTHDY"), QStringLiteral("VHTRAN")},
                                    false, QStringLiteral("ix_InvestHistory_holding")};
// Version 5: the investment transaction window's date and company orders, read straight from an index
// instead of sorting every row of the user.
const IndexDef kInvestDateOrderIndex{QStringLiteral("InvestTransact"),
                                     {QStringLiteral("VRUSER"), QStringLiteral("VRYRMNTHDY"), QStringLiteral("VRCOMPANY"),
                                      QStringLiteral("VRACCOUNT"), QStringLiteral("VRNAME")},
                                     false, QStringLiteral("ix_InvestTransact_date_order")};
// Leads with user, company, account and name; the date order index above puts the date second
// instead.
const IndexDef kInvestCompanyOrderIndex{QStringLiteral("InvestTransact"),
                                        {QStringLiteral("VRUSER"), QStringLiteral("VRCOMPANY"),
                                         QStringLiteral("VRACCOUNT"), QStringLiteral("VRNAME")},
                                        false, QStringLiteral("ix_InvestTransact_company_order")};
// Made by the step from version 3 together with the two holding indexes.
const IndexDef kAccountLatestIndex{QStringLiteral("InvestHistory"),
                                   {QStringLiteral("VHUSER"), QStringLiteral("VHACCOUNT"), QStringLiteral("VHQRYMARK")},
                                   false, QStringLiteral("ix_InvestHistory_account_latest")};

// Version 6: the user's transfers, read newest first by row number; and an account's checks with their marks
// and amounts, so that the total still outstanding is summed from the index alone.
const IndexDef kBankTransfersIndex{QStringLiteral("BankTransfers"), {QStringLiteral("BTUSER")}, false,
                                   QStringLiteral("ix_BankTransfers_user")};
// Made with the transfers table and its index by the step from version 5.
const IndexDef kOutstandingChecksIndex{QStringLiteral("Expenses"),
                                       {QStringLiteral("EXUSER"), QStringLiteral("EXBKBANK"), QStringLiteral("EXBKACCNT"),
                                        QStringLiteral("EXCHKPRINT"), QStringLiteral("EXCHKRECN"),
                                        QStringLiteral("EXCHKVOID"), QStringLiteral("EXAMOUNT")},
                                       false, QStringLiteral("ix_Expenses_checks_outstanding")};

// Builds the CREATE INDEX text for one definition; `number` names the index only when it has no
// name of its own.
QString createIndexSql(const IndexDef& i, int number) {
    // Throws Misuse for a table no store defines; the columns are quoted through that table's
    // definition.
    const TableDef& t = Schema::table(i.table);
    QStringList cols;
    for (const auto& c : i.columns) cols << t.quoted(c);
    // e.g. the first user index, ix("Users", {"UserName"}), created with number 1, is named
    // ix_Users_1.
    const QString name = i.name.isEmpty() ? QStringLiteral("ix_%1_%2").arg(i.table).arg(number) : i.name;
    // IF NOT EXISTS makes the statement do nothing for an index of that name already in the file.
    return QStringLiteral("CREATE %1INDEX IF NOT EXISTS \"%2\" ON \"%3\" (%4)")
        .arg(i.unique ? QStringLiteral("UNIQUE ") : QString(), name, i.table, cols.join(QStringLiteral(", ")));
}

// Each step is keyed by the version it starts from and brings the file one version up; the step
// from 5 ends at 6, the user database's version, so a step added later must start from 6 and the
// version in data() must rise with it.
std::vector<Schema::Migration> makeUserMigrations() {
    return {
        {1, [](Database& db) {
             // Number 0 never reaches a name: every index created by a step has its own.
             db.exec(createIndexSql(kExpenseDateIndex, 0));
             db.exec(createIndexSql(kIncomeDateIndex, 0));
         }},
        {2, [](Database& db) { db.exec(fileKeysTable().createSql()); }},
        {3, [](Database& db) {
             // Step from 3: the two holding indexes and the account's latest rows.
             db.exec(createIndexSql(kHoldingTransactIndex, 0));
             db.exec(createIndexSql(kHoldingHistoryIndex, 0));
             db.exec(createIndexSql(kAccountLatestIndex, 0));
         }},
        {4, [](Database& db) {
             // Step from 4: the two order indexes of the investment transaction window.
             db.exec(createIndexSql(kInvestDateOrderIndex, 0));
             db.exec(createIndexSql(kInvestCompanyOrderIndex, 0));
         }},
        {5, [](Database& db) {
             // The table is created first because the engine needs it in place before an index can
             // be made on it.
             db.exec(bankTransfersTable().createSql());
             db.exec(createIndexSql(kBankTransfersIndex, 0));
             db.exec(createIndexSql(kOutstandingChecksIndex, 0));
         }},
    };
}

// Positions in this list number the unnamed indexes from 1 in create; inserting an entry changes
// the names of every unnamed index after it in files created afterwards.
std::vector<IndexDef> makeUserIndexes() {
    return {
        ix("Users", {"UserName"}),
        ix("Control", {"CTUSER"}),
        ix("ColorTable", {"User_Name"}),
        ix("BankAccounts", {"BKUSER", "BKACCNT"}),
        ix("BankAccounts", {"BKUSER", "BKBANK", "BKACCNT"}),
        ix("BankAccounts", {"BKUSER", "BKBOOKID", "BKBANK", "BKACCNT"}),
        ix("CheckFile", {"CKUSER", "CKBKACCNT"}),
        ix("CreditCards", {"CRUSER", "CREDCARDNO"}),
        ix("CreditCards", {"CRUSER", "CREDCDNAME"}),
        ix("PayerPayee", {"PYUSER", "PYPAYTYPE", "PYPAYNAME"}),
        ix("PayerPayee", {"PYUSER", "PYPAYNAME"}),
        ix("Expenses", {"EXUSER", "EXTRAN"}),
        ix("Expenses", {"EXUSER", "EXYRMNTH", "EXTRAN"}),
        ix("Expenses", {"EXUSER", "EXPAYEE", "EXYRMNTH"}),
        ix("Expenses", {"EXUSER", "EXBKBANK", "EXBKACCNT", "EXYRMNTH", "EXCHKNO"}),
        ix("Expenses", {"EXUSER", "EXBKBANK", "EXBKACCNT", "EXCHKPRINT", "EXYRMNTH", "EXCHKNO"}),
        ix("Expenses", {"EXUSER", "EXBKACCNT", "EXCHKPRINT", "EXYRMNTH"}),
        ix("Expenses", {"EXUSER", "EXTYPE", "EXYRMNTH"}),
        ix("Expenses", {"EXUSER", "EXCRDCDNO", "EXYRMNTH"}),
        ix("Income", {"INUSER", "INTRAN"}),
        ix("Income", {"INUSER", "INCKYRMNTH", "INTRAN"}),
        ix("Income", {"INUSER", "INPAYER", "INCKYRMNTH"}),
        ix("Income", {"INUSER", "INBANK", "INBKACCNT", "INCKYRMNTH", "INCHKNO"}),
        ix("Income", {"INUSER", "INTYPE", "INCKYRMNTH"}),
        ix("Income", {"INUSER", "INBKACCNT", "INCKYRMNTH"}),
        ix("IncomeDetail", {"IDUSER", "IDICTRAN", "IDINVSTNAM"}),
        ix("IncomeDetail", {"IDUSER", "IDCKYEARMN", "IDINVSTNAM"}),
        ix("IncomeDetail", {"IDUSER", "IDINVSTNAM", "IDCKYEARMN"}),
        ix("IncomeType", {"ITTYPE"}),
        ix("ExpenseType", {"ETTYPE"}),
        ix("InvestAccounts", {"VAUSER", "VASTATUS", "VABOOKID", "VACOMPANY", "VAACCOUNT"}),
        ix("InvestAccounts", {"VAUSER", "VACOMPANY", "VAACCOUNT"}),
        ix("InvestAccounts", {"VAUSER", "VAACCOUNT"}),
        ix("InvestType", {"VTTYPE"}),
        ix("InvestTransact", {"VRUSER", "VRTRAN"}),
        ix("InvestTransact", {"VRUSER", "VRBOOKID", "VRCOMPANY", "VRACCOUNT", "VRNAME", "VRYRMNTHDY", "VRTRAN"}),
        ix("InvestTransact", {"VRUSER", "VRACCOUNT", "VRTRAN"}),
        ix("InvestTransact", {"VRUSER", "VRTYPE"}),
        ix("InvestHistory", {"VHUSER", "VHCOMPANY", "VHACCOUNT", "VHYRMNTHDY", "VHTRAN"}),
        ix("InvestHistory", {"VHUSER", "VHCOMPANY", "VHACCOUNT", "VHTRAN"}),
        ix("InvestHistory", {"VHUSER", "VHTRAN"}),
        ix("InvestHistory", {"VHUSER", "VHNAME", "VHQRYMARK"}),
        ix("InvestSummary", {"VSUSER", "VSNAME"}),
        ix("InvestTranArch", {"VRUSER", "VRTRAN"}),
        ix("InvestTranArch", {"VRUSER", "VRBOOKID", "VRCOMPANY", "VRACCOUNT", "VRNAME", "VRYRMNTHDY", "VRTRAN"}),
        ix("InvestHistArch", {"VHUSER", "VHTRAN"}),
        ix("InvestHistArch", {"VHUSER", "VHCOMPANY", "VHACCOUNT", "VHYRMNTHDY", "VHTRAN"}),
        // Version 2: the date orders of the transaction windows ("EXUSER;EXYRMNTH", "INUSER;INCKYRMNTH")
        // read straight from an index instead of sorting every row of the user.
        kExpenseDateIndex,
        kIncomeDateIndex,
        kHoldingTransactIndex,
        kHoldingHistoryIndex,
        kAccountLatestIndex,
        kInvestDateOrderIndex,
        kInvestCompanyOrderIndex,
        kBankTransfersIndex,
        kOutstandingChecksIndex,
    };
}

// Address book files: the addresses and the names of their books.
std::vector<TableDef> makeAddressBookTables() {
    return {
        TableDef("Addresses", withColumns({{"ID", C::Id},
                                           {"ADBOOKID", C::Text},
                                           {"LASTNAME", C::Text},
                                           {"FIRSTNAME", C::Text},
                                           {"ADDRESS1", C::Text},
                                           {"ADDRESS2", C::Text},
                                           {"CITY", C::Text},
                                           {"STATE", C::Text},
                                           {"ZIP", C::Text},
                                           {"HOMEPHONE", C::Text},
                                           {"BUSIPHONE", C::Text},
                                           {"ADEMAIL1", C::Text},
                                           {"ADEMAIL2", C::Text},
                                           {"COMMENTS", C::LongText},
                                           {"BRTHCD", C::Boolean},
                                           {"BRTHGF", C::Boolean},
                                           {"XMASCD", C::Boolean},
                                           {"XMASGF", C::Boolean},
                                           {"ADTYPE", C::Text},
                                           {"SALUTATION", C::Text},
                                           {"DateCreated", C::DateTime},
                                           {"DateUpdated", C::DateTime}})),
        // The book name is the second column, the only one the program reads.
        TableDef("Addrbook", withColumns({{"ID", C::Id}, {"BOOKNAME", C::Text}, {"DateCreated", C::DateTime}})),
    };
}

// Position numbers make these ix_Addresses_1 and ix_Addrbook_2.
std::vector<IndexDef> makeAddressBookIndexes() {
    return {ix("Addresses", {"ADBOOKID", "LASTNAME"}), ix("Addrbook", {"BOOKNAME"})};
}

// Window size files: one table, indexed by window name.
std::vector<TableDef> makeWinSizesTables() {
    return {TableDef("WinSizes", withColumns({{"ID", C::Id},
                                              {"WindowName", C::Text},
                                              {"WindowHeight", C::Integer},
                                              {"WindowWidth", C::Integer},
                                              {"Windowleft", C::Integer},
                                              {"WindowTop", C::Integer},
                                              {"LastUpdated", C::DateTime}}))};
}

// Contact files; LastUpdated is a text column here, not a date-time, and Picture holds bytes.
std::vector<TableDef> makeContactFileTables() {
    return {TableDef("Contacts", withColumns({{"ID", C::Id},
                                              {"LastName", C::Text},
                                              {"FirstName", C::Text},
                                              {"MiddleName", C::Text},
                                              {"Salutation", C::Text},
                                              {"Address", C::Text},
                                              {"Address2", C::Text},
                                              {"City", C::Text},
                                              {"StateProv", C::Text},
                                              {"ZipCode", C::Text},
                                              {"Phone1", C::Text},
                                              {"Phone2", C::Text},
                                              {"Email1", C::Text},
                                              {"Email2", C::Text},
                                              {"Comments", C::LongText},
                                              {"Picture", C::Blob},
                                              {"LastUpdated", C::Text}}))};
}

// AddrBook differs from the address book's Addrbook only in case; the name comparison in find is
// case-sensitive, so they are two tables.
std::vector<TableDef> makeBookListTables() {
    return {TableDef("AddrBook", withColumns({{"ID", C::Id}, {"AddrBookName", C::Text}}))};
}

// Everything one kind of file needs, held in data()'s statics for the life of the program.
struct StoreData {
    std::vector<TableDef> tables;
    std::vector<IndexDef> indexes;
    // The stamp create writes and migrate upgrades to.
    int version;
    // Empty for every kind but the user database, so for those any older stamp finds no step and
    // throws.
    std::vector<Schema::Migration> migrations;
};

// Function-local statics: all five kinds are built once, on the first call, and the language makes
// that first construction thread-safe.
const StoreData& data(Schema::Store store) {
    // Version 6 matches the last step, the one from version 5.
    static const StoreData user{makeUserTables(), makeUserIndexes(), 6, makeUserMigrations()};
    // The other kinds stand at version 1 with no steps.
    static const StoreData book{makeAddressBookTables(), makeAddressBookIndexes(), 1, {}};
    static const StoreData win{makeWinSizesTables(), {ix("WinSizes", {"WindowName"})}, 1, {}};
    static const StoreData contact{makeContactFileTables(), {ix("Contacts", {"LastName"})}, 1, {}};
    static const StoreData books{makeBookListTables(), {ix("AddrBook", {"AddrBookName"})}, 1, {}};
    switch (store) {
    case Schema::Store::UserDb:
        return user;
    case Schema::Store::AddressBook:
        return book;
    case Schema::Store::WinSizes:
        return win;
    case Schema::Store::ContactFile:
        return contact;
    case Schema::Store::BookList:
        return books;
    }
    // Reached only for a value outside the enum; answers with the user database.
    return user;
}

}  // namespace

// Each accessor returns a part of data()'s static, so the references stay valid for the program's
// life.
int Schema::version(Store store) { return data(store).version; }
const std::vector<TableDef>& Schema::tables(Store store) { return data(store).tables; }
const std::vector<IndexDef>& Schema::indexes(Store store) { return data(store).indexes; }
const std::vector<Schema::Migration>& Schema::migrations(Store store) { return data(store).migrations; }

// Searches the stores in enum order and returns the first table with this exact name; e.g.
// "Addrbook" is found in the address book store, "AddrBook" in the book list.
const TableDef* Schema::find(const QString& name) {
    for (Store s : {Store::UserDb, Store::AddressBook, Store::WinSizes, Store::ContactFile, Store::BookList})
        for (const auto& t : tables(s))
            if (t.name() == name) return &t;
    // Null for a name no store defines; table() turns this into an error.
    return nullptr;
}

// The throwing form of find, for callers that need the table to exist.
const TableDef& Schema::table(const QString& name) {
    if (const TableDef* t = find(name)) return *t;
    throw DbError(DbError::Kind::Misuse, 0, QStringLiteral("no such table: %1").arg(name));
}

// Writes a kind's full layout into an empty database; all statements run in one transaction,
// committed only after the version is set.
void Schema::create(Database& db, Store store) {
    Transaction tx(db);
    // Tables first, since each index needs its table in place.
    for (const auto& t : tables(store)) db.exec(t.createSql());
    // Positions count from 1 across all the kind's indexes, giving unnamed ones
    // ix_<table>_<position>.
    int n = 0;
    for (const auto& i : indexes(store)) db.exec(createIndexSql(i, ++n));
    // Stamped inside the transaction, so the version and the layout are committed together.
    db.setUserVersion(version(store));
    tx.commit();
}

// Raises the file's version to `target` one step at a time and answers false when it is already
// there; the backup is written and checked before any step runs.
bool Schema::migrate(Database& db, const QString& backupPath, const CipherKey& key, int target,
                     const std::vector<Migration>& steps) {
    // Read before anything else so the backup can be checked against it.
    const int current = db.userVersion();
    // No backup is made for a file that is already current.
    if (current == target) return false;
    // A higher stamp is refused rather than stepped down.
    if (current > target)
        throw DbError(DbError::Kind::Misuse, 0,
                      QStringLiteral("The database was written by a newer version of the program."));
    // The copy is taken while no write is open, and must open with the same key before anything changes.
    copyFileReplacing(db.path(), backupPath);
    {
        // The backup must open with the same key and show the version the live file had, so a bad
        // copy stops the upgrade before anything changes.
        Database check = Database::open(backupPath, key, Database::Mode::ReadOnly);
        if (check.userVersion() != current)
            throw DbError(DbError::Kind::Generic, 0, QStringLiteral("backup copy could not be verified"));
    }
    // All steps and the new stamp commit together in this one transaction.
    Transaction tx(db);
    // e.g. current 4, target 6: the steps from 4 and from 5 run, then 6 is stamped.
    for (int v = current; v < target; ++v) {
        bool found = false;
        // Steps may be listed in any order; with two for one version, the first listed runs.
        for (const auto& m : steps) {
            if (m.from == v) {
                m.apply(db);
                found = true;
                break;
            }
        }
        // A gap, such as a user database stamped 0, throws Misuse; the backup taken above stays
        // where it was written.
        if (!found)
            throw DbError(DbError::Kind::Misuse, 0, QStringLiteral("no upgrade step from version %1").arg(v));
    }
    // Set only after every step has run.
    db.setUserVersion(target);
    tx.commit();
    // True tells the caller the file changed and a backup now exists at backupPath.
    return true;
}

// Uses the store's own version and steps; every kind but the user database has no steps.
bool Schema::migrate(Database& db, Store store, const QString& backupPath, const CipherKey& key) {
    return migrate(db, backupPath, key, version(store), migrations(store));
}

// Writes an unkeyed user database beside `path` and puts it in place, like the template
// createFromTemplate reads without a key.
void Schema::writeTemplate(const QString& path) {
    // e.g. "/t/template.db" is first written as "/t/template.db.new", in the same folder, so the
    // rename in replaceFile stays on one file system.
    const QString tmp = path + QStringLiteral(".new");
    // Any file left under the temporary name is removed so the layout is written into a fresh
    // file.
    QFile::remove(tmp);
    {
        // The block ends the connection's life before replaceFile syncs and renames the file.
        Database db = Database::open(tmp, CipherKey::none(), Database::Mode::Create);
        create(db, Store::UserDb);
    }
    // replaceFile syncs the new file, renames it over `path` and syncs the folder.
    replaceFile(tmp, path);
}

}  // namespace tb
