// Writes the empty template database that new users' databases are made from.
#include "storage/DbError.h"
#include "storage/Schema.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: tb_template <path of Tallybrook2.MDB>\n");
        return 2;
    }
    try {
        tb::Schema::writeTemplate(QString::fromLocal8Bit(argv[1]));
    } catch (const tb::DbError& e) {
        std::fprintf(stderr, "tb_template: %s\n", e.what());
        return 1;
    }
    return 0;
}
