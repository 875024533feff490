// Writes storage/Columns.h: every table's column names as C++ constants, taken from the table definitions,
// so that code naming a column the tables do not have fails to compile. The file is rewritten only when
// its text changes, so a change elsewhere in the storage layer rebuilds nothing that includes it.
//
//   tb_make_columns <output header>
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

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: tb_make_columns <output header>\n");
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

    QString text;
    QTextStream out(&text);
    out << "// Written by tb_make_columns from the table definitions of src/storage/Schema.cpp: do not edit.\n"
           "// Each table's column names as constants, col::BankAccounts::BKBALNCE being \"BKBALNCE\", and its\n"
           "// name as kTable: a misspelt column does not compile. Use them inside functions (they are\n"
           "// initialised with the program, like every other constant string of a header).\n"
           "#pragma once\n\n#include <QString>\n\nnamespace tb::col {\n";
    for (const auto& [table, columns] : tables) {
        if (!isIdentifier(table)) {
            std::fprintf(stderr, "tb_make_columns: table name %s is not an identifier\n", qPrintable(table));
            return 1;
        }
        out << "\nnamespace " << table << " {\n";
        out << "inline const QString kTable = QStringLiteral(\"" << table << "\");\n";
        for (const QString& c : columns) {
            if (!isIdentifier(c) || c == QLatin1String("kTable")) {
                std::fprintf(stderr, "tb_make_columns: column %s.%s cannot be named in C++\n", qPrintable(table),
                             qPrintable(c));
                return 1;
            }
            out << "inline const QString " << c << " = QStringLiteral(\"" << c << "\");\n";
        }
        out << "}  // namespace " << table << "\n";
    }
    out << "\n}  // namespace tb::col\n";
    out.flush();

    const QString path = QString::fromLocal8Bit(argv[1]);
    QFile existing(path);
    if (existing.open(QIODevice::ReadOnly) && existing.readAll() == text.toUtf8()) return 0;
    existing.close();
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path + QStringLiteral(".new"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0 || !file.flush()) {
        std::fprintf(stderr, "tb_make_columns: cannot write %s\n", qPrintable(file.fileName()));
        return 1;
    }
    file.close();
    QFile::remove(path);
    if (!QFile::rename(file.fileName(), path)) {
        std::fprintf(stderr, "tb_make_columns: cannot write %s\n", qPrintable(path));
        return 1;
    }
    return 0;
}
