// Speed of the contact windows for a user with 2,000 company contacts: opening each window's rules (the
// store, its cursor and the first screen of rows), and showing each window with its rows painted.
// Every one must be well under 100 ms.

#include "BenchWindows.h"

#include "core/contacts/AddrSlct.h"
#include "core/contacts/AddrSlctM2.h"
#include "core/contacts/AddressBookDb.h"
#include "core/contacts/AddressM.h"
#include "core/contacts/AddressM2.h"
#include "core/contacts/ContactFile.h"
#include "core/contacts/SelAdBk.h"
#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/utilities/SetOptions.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/TableCursor.h"
#include "storage/Transaction.h"
#include "ui/contacts/TAddrSlct1.h"
#include "ui/contacts/TAddrSlct2.h"
#include "ui/contacts/TAddress1.h"
#include "ui/contacts/TAddress2.h"
#include "ui/contacts/TSelAdBk1.h"

#include <QApplication>
#include <QPixmap>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <type_traits>

using namespace tb;

namespace {

// Every contact of the current book goes to the finance book, and readScreen skips any cursor that
// does not list exactly this many rows.
constexpr int kContacts = 2000;     // in the current book
// Together these add 4 × 250 = 1,000 contacts in books named "Book 1" to "Book 4", so the current
// book's cursor must leave out a third of the 3,000 stored contacts.
constexpr int kOtherBooks = 4;      // each with a few hundred contacts of its own
constexpr int kPerOtherBook = 250;
// Rows 0 to 29 always exist, since the current book holds 2,000.
constexpr int kScreenRows = 30;     // what a grid shows at once

// Set up once in main() before any benchmark runs.
struct Setup {
    // Both are held by pointer so that main can release the state and then delete the folder after
    // the benchmarks, in that order.
    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<AppState> state;
    QString addressBook;
    QString contactFile;
};
// Filled by generate() before any benchmark runs; the benchmarks dereference g.state unchecked.
Setup g;

// The factor scatters the names out of insertion order, zero-padded to five digits, with the kind
// cycling every six: i = 13 gives 13 × 7919 = 102947, then 02947, and kinds[1], so "Company 02947
// Savings". For the largest i used, 2,999, the product stays near 23.7 million, well inside int.
QString companyName(int i) {
    static const char* const kinds[] = {"Bank", "Savings", "Card Services", "Brokerage", "Insurance", "Utilities"};
    return QStringLiteral("Company %1 %2").arg(i * 7919 % 100000, 5, 10, QLatin1Char('0')).arg(QLatin1String(kinds[i % 6]));
}

// Appends one row, sets each named column (a QVariantMap goes through its keys in sorted order),
// then posts it.
void fill(TableCursor& c, const QVariantMap& values) {
    c.append();
    for (auto it = values.cbegin(); it != values.cend(); ++it) c.setValue(it.key(), it.value());
    c.post();
}

// The address-book database and the other product's contact file, each with the same contacts.
void generate() {
    g.dir = std::make_unique<QTemporaryDir>();
    g.state = std::make_unique<AppState>(g.dir->path());
    g.state->USER_ID = QStringLiteral("bench");
    g.addressBook = g.state->ADDRFILE_PATH;
    g.contactFile = g.dir->filePath(QStringLiteral("Addresses.cds"));

    // The address book is created by its own code and then opened unencrypted; the contact file
    // and its book list are opened in Create mode and given their tables here.
    AddressBookDb::create(g.addressBook);
    Database book = Database::open(g.addressBook, CipherKey::none());
    Database file = Database::open(g.contactFile, CipherKey::none(), Database::Mode::Create);
    file.exec(ContactFile::bookedTable().createSql());
    Database list = Database::open(ContactFile::bookListPath(g.contactFile), CipherKey::none(), Database::Mode::Create);
    Schema::create(list, Schema::Store::BookList);

    // One transaction per database, all committed only after every row is written.
    Transaction tb(book), tf(file), tl(list);
    TableCursor books(book, QStringLiteral("Addrbook"));
    TableCursor addresses(book, QStringLiteral("Addresses"));
    TableCursor contacts(file, ContactFile::bookedTable());
    TableCursor names(list, QStringLiteral("AddrBook"));
    books.open();
    addresses.open();
    contacts.open();
    names.open();
    // The book list names the finance book first, then each other book as it is filled.
    fill(names, {{QStringLiteral("AddrBookName"), AddressBookDb::kFinanceBook}});
    int n = 0;
    // n runs across all books, so each contact gets a distinct company and second name (n = 5
    // gives "5-000005"); the same values go to both stores, so the database and the file hold the
    // same contacts.
    const auto add = [&](const QString& bookId) {
        const QString company = companyName(n);
        const QString second = QStringLiteral("%1-%2").arg(n % 97).arg(n, 6, 10, QLatin1Char('0'));
        const QString city = QStringLiteral("City %1").arg(n % 53);
        fill(addresses, {{QStringLiteral("ADBOOKID"), bookId}, {QStringLiteral("LASTNAME"), company},
                         {QStringLiteral("FIRSTNAME"), second}, {QStringLiteral("ADDRESS1"), QStringLiteral("1 Main Street")},
                         {QStringLiteral("CITY"), city}, {QStringLiteral("HOMEPHONE"), QStringLiteral("555-0100")},
                         {QStringLiteral("BRTHCD"), false}, {QStringLiteral("ADTYPE"), QStringLiteral("Friend")},
                         {QStringLiteral("DateCreated"), QStringLiteral("2024-01-02 03:04:05")}});
        fill(contacts, {{QStringLiteral("ADBookID"), bookId}, {QStringLiteral("LastName"), company},
                        {QStringLiteral("FirstName"), second}, {QStringLiteral("Address"), QStringLiteral("1 Main Street")},
                        {QStringLiteral("City"), city}, {QStringLiteral("Phone1"), QStringLiteral("555-0100")}});
        ++n;
    };
    // The finance book takes n = 0 to 1999, the other books n = 2000 to 2999.
    for (int i = 0; i < kContacts; ++i) add(AddressBookDb::kFinanceBook);
    for (int b = 0; b < kOtherBooks; ++b) {
        const QString name = QStringLiteral("Book %1").arg(b + 1);
        // Only the other books get a row in Addrbook; the finance book is added to the book list
        // alone.
        fill(books, {{QStringLiteral("BOOKNAME"), name}});
        fill(names, {{QStringLiteral("AddrBookName"), name}});
        for (int i = 0; i < kPerOtherBook; ++i) add(name);
    }
    tb.commit();
    tf.commit();
    tl.commit();
}

// g.state is shared, so each benchmark sets these flags before its loop to choose the store,
// whatever an earlier benchmark left.
void useDatabase() {
    g.state->USEQUILLPOSTCDS_FLG = false;
    g.state->USEINTRNLADDR_FLG = false;
    g.state->CURR_ADDRBOOK = AddressBookDb::kFinanceBook;
}

// Besides the flag, the contact file's path is set so the windows find the file made by
// generate().
void useContactFile() {
    g.state->USEQUILLPOSTCDS_FLG = true;
    g.state->USEINTRNLADDR_FLG = false;
    g.state->INFOFILE_PATH = g.contactFile;
    g.state->CURR_ADDRBOOK = AddressBookDb::kFinanceBook;
}

// Reads the first screen of rows, as the grid does when it first paints.
void readScreen(benchmark::State& state, TableCursor* c) {
    // A missing cursor or a wrong count marks the run skipped and reads nothing.
    if (!c || c->count() != kContacts) {
        state.SkipWithError("the contacts of the current book are not all listed");
        return;
    }
    // Every column of the first 30 rows passes through DoNotOptimize so the reads cannot be
    // dropped.
    for (int p = 0; p < kScreenRows; ++p)
        for (int col = 0; col < c->table().columnCount(); ++col) benchmark::DoNotOptimize(c->valueAt(p, col));
}

// ---- the rules of each window ----

void BM_OpenCompanySelectionDb(benchmark::State& state) {
    useDatabase();
    for (auto _ : state) {
        // Fresh rules each iteration, so every timed pass includes opening the store and its
        // cursor.
        AddrSlct rules(*g.state);
        rules.open();
        readScreen(state, rules.contacts());
    }
}
BENCHMARK(BM_OpenCompanySelectionDb)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenCompanySelectionFile(benchmark::State& state) {
    useContactFile();
    for (auto _ : state) {
        AddrSlctM2 rules(*g.state);
        rules.open();
        readScreen(state, rules.contacts());
    }
}
BENCHMARK(BM_OpenCompanySelectionFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenContactMaintenanceDb(benchmark::State& state) {
    useDatabase();
    bench::SilentAsker ask;
    SetOptions options(*g.state);
    for (auto _ : state) {
        AddressM rules(*g.state, ask, options);
        rules.open();  // the database, its contacts and the book lists
        readScreen(state, rules.cursor());
    }
}
BENCHMARK(BM_OpenContactMaintenanceDb)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenContactMaintenanceFile(benchmark::State& state) {
    useContactFile();
    bench::SilentAsker ask;
    SetOptions options(*g.state);
    // The loaders are installed once, outside the timing, from a database maintenance rules
    // object; the timed AddressM2 then opens with them in place.
    AddressM bookLoader(*g.state, ask, options);
    bookLoader.installBookLoaders();
    for (auto _ : state) {
        AddressM2 rules(*g.state, ask, options);
        rules.open();  // the other product's book list, then the file
        readScreen(state, rules.cursor());
    }
}
BENCHMARK(BM_OpenContactMaintenanceFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_OpenSelectAddressBook(benchmark::State& state) {
    useDatabase();
    bench::SilentAsker ask;
    SetOptions options(*g.state);
    for (auto _ : state) {
        // As on a show before any contacts window loaded the books: the window reads them itself.
        AddressM addressM(*g.state, ask, options);
        AddressM2 addressM2(*g.state, ask, options);
        SelAdBk rules(*g.state, options, addressM, addressM2);
        rules.open();
        // The count checked is kOtherBooks + 2, six with four other books.
        if (rules.books().size() != kOtherBooks + 2) state.SkipWithError("books missing");
    }
}
BENCHMARK(BM_OpenSelectAddressBook)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- the windows, shown and painted with their rows ----

// Shows the window, lets it lay itself out, paints it (the grid paints the rows it shows), closes it.
template <typename Window>
void showAndPaint(benchmark::State& state, Window& w) {
    // Chosen at compile time: a QDialog is opened and rejected, any other widget shown and closed.
    constexpr bool modal = std::is_base_of_v<QDialog, Window>;
    for (auto _ : state) {
        if constexpr (modal)
            w.open();  // as exec() shows it, without waiting for the user
        else
            w.show();
        // Lets the window lay itself out before grab() renders it into the pixmap.
        QCoreApplication::processEvents();
        QPixmap shot = w.grab();
        benchmark::DoNotOptimize(shot);
        if constexpr (modal)
            w.reject();
        else
            w.close();
        // Handles the close before the next pass shows the window again.
        QCoreApplication::processEvents();
    }
}

void BM_ShowCompanySelectionDb(benchmark::State& state) {
    useDatabase();
    bench::SilentAsker ask;
    bench::BenchHost host;
    TAddrSlct1 w(*g.state, host, ask);
    showAndPaint(state, w);
}
BENCHMARK(BM_ShowCompanySelectionDb)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShowCompanySelectionFile(benchmark::State& state) {
    useContactFile();
    bench::SilentAsker ask;
    bench::BenchHost host;
    TAddrSlct2 w(*g.state, host, ask);
    showAndPaint(state, w);
}
BENCHMARK(BM_ShowCompanySelectionFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShowContactMaintenanceDb(benchmark::State& state) {
    useDatabase();
    bench::SilentAsker ask;
    bench::BenchHost host;
    SetOptions options(*g.state);
    TAddress1 w(*g.state, host, ask, options);
    showAndPaint(state, w);
}
BENCHMARK(BM_ShowContactMaintenanceDb)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShowContactMaintenanceFile(benchmark::State& state) {
    useContactFile();
    bench::SilentAsker ask;
    bench::BenchHost host;
    SetOptions options(*g.state);
    TAddress1 db(*g.state, host, ask, options);
    // As in the rules benchmark, the loaders come from a database maintenance window built before
    // the timed one.
    db.rules().installBookLoaders();
    TAddress2 w(*g.state, host, ask, options);
    showAndPaint(state, w);
}
BENCHMARK(BM_ShowContactMaintenanceFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ShowSelectAddressBook(benchmark::State& state) {
    useDatabase();
    bench::SilentAsker ask;
    bench::BenchHost host;
    SetOptions options(*g.state);
    TAddress1 db(*g.state, host, ask, options);
    TAddress2 file(*g.state, host, ask, options);
    // The selection window takes the rules of both maintenance windows built just above.
    TSelAdBk1 w(*g.state, host, ask, options, db.rules(), file.rules());
    showAndPaint(state, w);
}
BENCHMARK(BM_ShowSelectAddressBook)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    // The windows are painted off screen unless a platform was chosen; that platform's notes on every
    // show would bury the results.
    bench::useOffscreenPlatform();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    // An unknown argument ends the run with 1 before any contacts are generated.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // A DbError while generating is printed and ends the run with 1, so no benchmark runs on a
    // partial store.
    try {
        generate();
    } catch (const DbError& e) {
        std::fprintf(stderr, "cannot prepare the contacts: %s\n", e.what());
        return 1;
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The state goes first, then the temporary folder with every database in it.
    g.state.reset();
    g.dir.reset();
    return 0;
}
