// Writes storage/Columns.h and Columns.cpp: every table's column names as C++ constants, taken from the
// table definitions, so that code naming a column the tables do not have fails to compile. The header only
// declares them and the one source defines them: half the program includes the header, and ~480 string
// constants made again in every one of those files took seconds each to compile. A file is rewritten only
// when its text changes, so a change elsewhere in the storage layer rebuilds nothing that includes it.
//
//   tb_make_columns <output header> <output source>
#include "storage/Schema.h"

#include <QFile>
#include <QFileInfo>
#include <QDir>
#include <QRegularExpression>
#include <QTextStream>

#include <cstdio>
#include <map>

using namespace tb;

namespace {

bool isIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return re.match(name).hasMatch();
}

// Writes `text` to `path` unless it holds it already, through a file beside it renamed over it.
bool writeIfChanged(const QString& path, const QString& text) {
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text.toUtf8()) return true;
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    const QString next = path + QStringLiteral(".new");
    QFile file(next);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 || !file.flush()) {
        std::fprintf(stderr, "tb_make_columns: cannot write %s\n", qPrintable(next));
        return false;
    }
    file.close();
    // rename() puts the new file in the old one's place in one step.
    if (std::rename(QFile::encodeName(next).constData(), QFile::encodeName(path).constData()) != 0) {
        std::fprintf(stderr, "tb_make_columns: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tb_make_columns <output header> <output source>\n");
        return 2;
    }
    // A table of the same name in two kinds of file gets the columns of both.
    std::map<QString, QStringList> tables;
    for (Schema::Store store : {Schema::Store::UserDb, Schema::Store::AddressBook, Schema::Store::WinSizes,
                                Schema::Store::ContactFile, Schema::Store::BookList}) {
        for (const TableDef& t : Schema::tables(store)) {
            QStringList& columns = tables[t.name()];
            for (const ColumnDef& c : t.columns())
                if (!columns.contains(c.name)) columns << c.name;
        }
    }

    QString header, source;
    QTextStream h(&header), cpp(&source);
    h << "// Written by tb_make_columns from the table definitions of src/storage/Schema.cpp: do not edit.\n"
         "// Each table's column names as constants, col::BankAccounts::BKBALNCE being \"BKBALNCE\", and its\n"
         "// name as kTable: a misspelt column does not compile. Defined in Columns.cpp: use them inside\n"
         "// functions, never in the initialiser of another constant outside one.\n"
         "#pragma once\n\n#include <QString>\n\nnamespace tb::col {\n";
    cpp << "// Written by tb_make_columns from the table definitions of src/storage/Schema.cpp: do not edit.\n"
           "#include \"storage/Columns.h\"\n\nnamespace tb::col {\n";
    for (const auto& [table, columns] : tables) {
        if (!isIdentifier(table)) {
            std::fprintf(stderr, "tb_make_columns: table name %s is not an identifier\n", qPrintable(table));
            return 1;
        }
        h << "\nnamespace " << table << " {\n";
        cpp << "\nnamespace " << table << " {\n";
        h << "extern const QString kTable;\n";
        cpp << "const QString kTable = QStringLiteral(\"" << table << "\");\n";
        for (const QString& c : columns) {
            if (!isIdentifier(c) || c == QLatin1String("kTable")) {
                std::fprintf(stderr, "tb_make_columns: column %s.%s cannot be named in C++\n", qPrintable(table),
                             qPrintable(c));
                return 1;
            }
            h << "extern const QString " << c << ";\n";
            cpp << "const QString " << c << " = QStringLiteral(\"" << c << "\");\n";
        }
        h << "}  // namespace " << table << "\n";
        cpp << "}  // namespace " << table << "\n";
    }
    h << "\n}  // namespace tb::col\n";
    cpp << "\n}  // namespace tb::col\n";
    h.flush();
    cpp.flush();
    return writeIfChanged(QString::fromLocal8Bit(argv[1]), header) &&
                   writeIfChanged(QString::fromLocal8Bit(argv[2]), source)
               ? 0
               : 1;
}
