#include "core/utilities/CsvExport.h"

#include "core/shell/AppState.h"
#include "core/shell/Asker.h"
#include "core/shell/Connection.h"
#include "core/shell/Money.h"
#include "core/shell/StorageRefusal.h"
#include "core/shell/ThreadJob.h"
#include "storage/Columns.h"
#include "storage/Database.h"
#include "storage/DbError.h"
#include "storage/Schema.h"
#include "storage/Statement.h"

#include <QDate>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QSaveFile>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

namespace tb {

namespace {

// How a column's stored value is written.
enum class FieldKind { Text, Integer, Boolean, Money, Decimal, DayKey, Date, TransactionNumber };

// One table the file draws from: its user and period columns, and the orders the " Sort By " buttons ask for,
// each over the table's own columns (the order need not be among the chosen ones).
struct SectionDef {
    QString table;
    QString user;
    QString period;          // the year-month key ("200401"), or the day key ("20040115") when `periodIsDay`
    bool periodIsDay = false;
    QStringList orders[5];   // by CsvSort
    QStringList money;       // the Number columns that hold amounts of money; any other Number keeps its digits
    QStringList dayKeys;     // Text columns holding a "YYYYMMDD" day key
};

const std::vector<SectionDef>& sections() {
    static const std::vector<SectionDef> defs = [] {
        namespace I = col::Income;
        namespace E = col::Expenses;
        namespace H = col::InvestHistory;
        std::vector<SectionDef> d(CsvExport::kSections);
        d[CsvExport::Income] = {I::kTable, I::INUSER, I::INCKYRMNTH, false,
                                {{I::INTRAN},
                                 {I::INCKYRMNTH, I::INTRAN},
                                 {I::INPAYER, I::INTRAN},
                                 {I::INAMOUNT, I::INTRAN},
                                 {I::INBANK, I::INBKACCNT, I::INTRAN}},
                                {I::INAMOUNT, I::INFEDWITH, I::INSTEWITH, I::INOTHRWITH, I::INNETAMT},
                                {}};
        d[CsvExport::Expenses] = {E::kTable, E::EXUSER, E::EXYRMNTH, false,
                                  {{E::EXTRAN},
                                   {E::EXYRMNTH, E::EXTRAN},
                                   {E::EXPAYEE, E::EXTRAN},
                                   {E::EXAMOUNT, E::EXTRAN},
                                   {E::EXBKBANK, E::EXBKACCNT, E::EXTRAN}},
                                  {E::EXAMOUNT},
                                  {}};
        // Shares (VHPQTY), prices (VHPRICE, VHCLCPRICE) and the rate (VHRATE) are no money: they keep their digits.
        d[CsvExport::Investments] = {H::kTable, H::VHUSER, H::VHYRMNTHDY, true,
                                     {{H::VHTRAN},
                                      {H::VHYRMNTHDY, H::VHTRAN},
                                      {H::VHCOMPANY, H::VHTRAN},
                                      {H::VHAMOUNT, H::VHTRAN},
                                      {H::VHCOMPANY, H::VHACCOUNT, H::VHTRAN}},
                                     {H::VHAMOUNT},
                                     {H::VHYRMNTHDY}};
        return d;
    }();
    return defs;
}

struct ChosenColumn {
    QString name;
    FieldKind kind;
};

FieldKind kindOf(const SectionDef& s, const ColumnDef& c) {
    switch (c.type) {
    case ColType::Id:
    case ColType::Integer: return FieldKind::Integer;
    case ColType::Boolean: return FieldKind::Boolean;
    case ColType::Number: return s.money.contains(c.name) ? FieldKind::Money : FieldKind::Decimal;
    case ColType::DateTime: return FieldKind::Date;
    case ColType::Text:
        // The transaction number is stored as ten characters padded with blanks, so that it sorts as text; in the
        // file it is the number it stands for.
        if (c.name == s.orders[int(CsvSort::Number)].first()) return FieldKind::TransactionNumber;
        return s.dayKeys.contains(c.name) ? FieldKind::DayKey : FieldKind::Text;
    case ColType::LongText:
    case ColType::Blob: break;
    }
    return FieldKind::Text;
}

// ---- one field ----

QByteArray quoted(const QString& text) {
    QByteArray out = text.toUtf8();
    // Quotes are one byte in UTF-8 and never part of another character: doubled in place.
    if (out.contains('"')) out.replace("\"", "\"\"");
    // A spreadsheet takes a cell beginning with one of these for a formula (or a command): the apostrophe
    // makes it plain text there, and shows what was stored.
    if (!out.isEmpty()) {
        const char first = out.front();
        if (first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' || first == '\r')
            out.prepend('\'');
    }
    out.prepend('"');
    out.append('"');
    return out;
}

QByteArray centsText(std::int64_t cents) {
    const bool negative = cents < 0;
    const std::uint64_t a = negative ? std::uint64_t(0) - std::uint64_t(cents) : std::uint64_t(cents);
    QByteArray out = QByteArray::number(a / 100) + '.' + QByteArray::number(a % 100).rightJustified(2, '0');
    return negative ? '-' + out : out;  // zero cents are never negative: "0.00"
}

// The shortest digits that read back as the stored number, never with an exponent or a group separator.
QByteArray plainDecimal(double v) {
    if (!std::isfinite(v)) return {};
    if (v == 0) return QByteArrayLiteral("0");
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    return r.ec == std::errc() ? QByteArray(buf, int(r.ptr - buf)) : QByteArray::number(v, 'f', 6);
}

bool digitsAt(const QString& s, int from, int count) {
    for (int i = from; i < from + count; ++i)
        if (!s[i].isDigit()) return false;
    return true;
}

// "YYYY-MM-DD" when the text starts with a valid date of that form; the time follows only when it is not midnight.
std::optional<QByteArray> isoDate(const QString& s) {
    if (s.size() < 10 || !digitsAt(s, 0, 4) || s[4] != u'-' || !digitsAt(s, 5, 2) || s[7] != u'-' || !digitsAt(s, 8, 2))
        return std::nullopt;
    if (!QDate(s.left(4).toInt(), s.mid(5, 2).toInt(), s.mid(8, 2).toInt()).isValid()) return std::nullopt;
    const QString rest = s.mid(10);
    if (rest.isEmpty() || rest == QStringLiteral(" 00:00:00") || rest == QStringLiteral("T00:00:00"))
        return s.left(10).toLatin1();
    if (rest.size() == 9 && (rest[0] == u' ' || rest[0] == u'T') && digitsAt(rest, 1, 2) && rest[3] == u':' &&
        digitsAt(rest, 4, 2) && rest[6] == u':' && digitsAt(rest, 7, 2))
        return s.left(10).toLatin1() + ' ' + rest.mid(1).toLatin1();
    return std::nullopt;
}

std::optional<QByteArray> dayKeyDate(const QString& s) {
    if (s.size() != 8 || !digitsAt(s, 0, 8)) return std::nullopt;
    if (!QDate(s.left(4).toInt(), s.mid(4, 2).toInt(), s.mid(6, 2).toInt()).isValid()) return std::nullopt;
    return s.left(4).toLatin1() + '-' + s.mid(4, 2).toLatin1() + '-' + s.mid(6, 2).toLatin1();
}

// A stored value that is not of its column's kind (a text in a number column) is written as the text it is.
// The value is read once, typed as it is stored.
QByteArray field(const Statement& st, int i, FieldKind kind) {
    const QVariant v = st.value(i);
    if (v.isNull()) return {};
    const bool isText = v.typeId() == QMetaType::QString;
    if (kind == FieldKind::Text) return quoted(v.toString());
    if (isText && v.toString().trimmed().isEmpty()) return {};
    switch (kind) {
    case FieldKind::Text: break;
    case FieldKind::Integer:
        if (isText) return quoted(v.toString());
        return QByteArray::number(v.toLongLong());
    case FieldKind::Boolean:
        if (isText) return quoted(v.toString());
        return v.toDouble() != 0 ? QByteArrayLiteral("1") : QByteArrayLiteral("0");
    case FieldKind::Money: {
        if (isText) return quoted(v.toString());
        const double amount = v.toDouble();
        return fitsInCents(amount) ? centsText(toCents(amount)) : plainDecimal(amount);
    }
    case FieldKind::Decimal:
        if (isText) return quoted(v.toString());
        return plainDecimal(v.toDouble());
    case FieldKind::TransactionNumber: {
        const QString s = v.toString().trimmed();
        bool digits = !s.isEmpty() && s.size() <= 18;
        for (const QChar c : s) digits = digits && c.isDigit();
        return digits ? s.toLatin1() : quoted(v.toString());
    }
    case FieldKind::DayKey: {
        const QString s = v.toString();
        const auto d = dayKeyDate(s.trimmed());
        return d ? *d : quoted(s);
    }
    case FieldKind::Date: {
        const QString s = v.toString();
        const auto d = isoDate(s.trimmed());
        return d ? *d : quoted(s);
    }
    }
    return {};
}

// ---- the choice ----

QString periodKey(int year, int month) { return QStringLiteral("%1%2").arg(year, 4, 10, QLatin1Char('0')).arg(month, 2, 10, QLatin1Char('0')); }

// The chosen columns of each section, or the refusal of a name none of the three tables has.
std::optional<Outcome> splitColumns(const QStringList& columns, std::vector<std::vector<ChosenColumn>>& out) {
    const auto& defs = sections();
    out.assign(defs.size(), {});
    for (const QString& entry : columns) {
        const int dot = entry.indexOf(u'.');
        const QString table = dot >= 0 ? entry.left(dot) : QString();
        const QString column = dot >= 0 ? entry.mid(dot + 1) : entry;
        int found = -1, matches = 0;
        for (int s = 0; s < int(defs.size()); ++s) {
            if (!table.isEmpty() && table != defs[s].table) continue;
            if (Schema::table(defs[s].table).has(column)) {
                found = s;
                ++matches;
            }
        }
        if (matches == 0)
            return Outcome::refused(QStringLiteral("The Field %1 is not in the Income, Expenses or Investment History "
                                                   "tables: no file was written.").arg(entry));
        if (matches > 1)
            return Outcome::refused(QStringLiteral("The Field %1 is in more than one table: name it with its table, "
                                                   "such as Income.%1. No file was written.").arg(entry));
        const SectionDef& s = defs[found];
        const TableDef& t = Schema::table(s.table);
        out[found].push_back({column, kindOf(s, t.columns()[t.require(column)])});
    }
    return std::nullopt;
}

std::optional<Outcome> checkChoice(const CsvChoice& c) {
    if (c.fromYear < 1000 || c.fromYear > 9999 || c.toYear < 1000 || c.toYear > 9999)
        return Outcome::refused(kCsvYear, QStringLiteral("SCFRYEAR"));
    if (c.fromMonth < 1 || c.fromMonth > 12) return Outcome::refused(kCsvFromMonth, QStringLiteral("ListBox1"));
    if (c.toMonth < 1 || c.toMonth > 12) return Outcome::refused(kCsvToMonth, QStringLiteral("ListBox2"));
    if (periodKey(c.fromYear, c.fromMonth) > periodKey(c.toYear, c.toMonth))
        return Outcome::refused(kCsvReversed, QStringLiteral("SCFRYEAR"));
    if (c.columns.isEmpty()) return Outcome::refused(kCsvNoColumns, QStringLiteral("ListBox6"));
    return std::nullopt;
}

// The folder the file goes into must be there and take new files: the file is first written beside its name.
std::optional<Outcome> checkFolder(const QString& path) {
    const QFileInfo file(path);
    const QFileInfo folder(file.absolutePath());
    if (!folder.exists() || !folder.isDir())
        return Outcome::refused(QStringLiteral("The Folder %1 does not exist: no file was written.")
                                    .arg(QDir::toNativeSeparators(folder.absoluteFilePath())),
                                QStringLiteral("Edit1"));
    if (!folder.isWritable())
        return Outcome::refused(QStringLiteral("The Folder %1 cannot be written to: no file was written.")
                                    .arg(QDir::toNativeSeparators(folder.absoluteFilePath())),
                                QStringLiteral("Edit1"));
    if (file.isDir())
        return Outcome::refused(QStringLiteral("%1 is a Folder: enter the Name of the File. No file was written.")
                                    .arg(QDir::toNativeSeparators(file.absoluteFilePath())),
                                QStringLiteral("Edit1"));
    return std::nullopt;
}

// The statement text of one section: the chosen columns of the user's rows of the period, in the order asked.
// Every name comes from the table's definition; the user and the period are bound.
QString sectionSql(const SectionDef& s, const std::vector<ChosenColumn>& chosen, CsvSort sort, bool countOnly) {
    const TableDef& t = Schema::table(s.table);
    const QString period = s.periodIsDay ? QStringLiteral("substr(%1, 1, 6)").arg(t.quoted(s.period)) : t.quoted(s.period);
    const QString where = QStringLiteral(" FROM \"%1\" WHERE %2 = ? AND %3 >= ? AND %3 <= ?").arg(t.name(), t.quoted(s.user), period);
    if (countOnly) return QStringLiteral("SELECT count(*)") + where;
    QStringList cols, order;
    for (const ChosenColumn& c : chosen) cols << t.quoted(c.name);
    for (const QString& o : s.orders[int(sort)]) order << t.quoted(o);
    // The row number settles rows the order leaves equal, so the same rows always come out the same way.
    if (t.idColumn() >= 0) order << t.quoted(t.columns()[t.idColumn()].name);
    return QStringLiteral("SELECT ") + cols.join(QStringLiteral(", ")) + where + QStringLiteral(" ORDER BY ") +
           order.join(QStringLiteral(", "));
}

// A read transaction over the whole file, so that the counts and the rows agree; let go of however it ends.
// Inside a transaction of the caller's the rows are already read as one.
class ReadSnapshot final {
public:
    explicit ReadSnapshot(Database& db) : m_db(db), m_own(!db.inTransaction()) {
        if (m_own) m_db.exec(QStringLiteral("BEGIN DEFERRED"));
    }
    ~ReadSnapshot() {
        if (!m_own) return;
        try {
            m_db.exec(QStringLiteral("COMMIT"));
        } catch (const DbError&) {
        }
    }
    ReadSnapshot(const ReadSnapshot&) = delete;
    ReadSnapshot& operator=(const ReadSnapshot&) = delete;

private:
    Database& m_db;
    bool m_own;
};

QString writeFailure(const QString& path, const QString& why) {
    return QStringLiteral("The CSV File %1 could not be written (%2): no file was written.")
        .arg(QDir::toNativeSeparators(path), why);
}

}  // namespace

Outcome writeCsvFile(Database& db, const CsvChoice& choice, const QString& path, const std::function<bool(int, int)>& step) {
    if (auto refused = checkChoice(choice)) return *refused;
    std::vector<std::vector<ChosenColumn>> chosen;
    if (auto refused = splitColumns(choice.columns, chosen)) return *refused;
    if (path.trimmed().isEmpty()) return Outcome::refused(kCsvNoFileName, QStringLiteral("Edit1"));
    if (auto refused = checkFolder(path)) return *refused;

    const auto& defs = sections();
    const QString from = periodKey(choice.fromYear, choice.fromMonth), to = periodKey(choice.toYear, choice.toMonth);
    const QVariantList params{choice.userId, from, to};

    ReadSnapshot snapshot(db);
    qint64 total = 0;
    for (size_t s = 0; s < defs.size(); ++s)
        if (!chosen[s].empty()) total += db.scalar(sectionSql(defs[s], chosen[s], choice.sort, true), params).toLongLong();
    const int count = int(std::min<qint64>(total, std::numeric_limits<int>::max()));
    if (step && !step(0, count)) return Outcome::refused(kCsvCancelled);

    // QSaveFile writes beside `path` and renames onto it at commit(); anything short of that leaves `path` as it was.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) return Outcome::refused(writeFailure(path, out.errorString()), QStringLiteral("Edit1"));

    static constexpr int kStepRows = 1000;  // progress (and a chance to cancel) every so many rows
    int done = 0;
    QByteArray line;
    for (size_t s = 0; s < defs.size(); ++s) {
        const std::vector<ChosenColumn>& cols = chosen[s];
        if (cols.empty()) continue;
        line.clear();
        for (size_t c = 0; c < cols.size(); ++c) {
            if (c) line += ',';
            line += quoted(cols[c].name);
        }
        line += "\r\n";
        if (out.write(line) != line.size()) return Outcome::refused(writeFailure(path, out.errorString()));

        Statement st = db.prepare(sectionSql(defs[s], cols, choice.sort, false));
        st.bindAll(params);
        while (st.step()) {
            line.clear();
            for (int c = 0; c < int(cols.size()); ++c) {
                if (c) line += ',';
                line += field(st, c, cols[c].kind);
            }
            line += "\r\n";
            if (out.write(line) != line.size()) return Outcome::refused(writeFailure(path, out.errorString()));
            ++done;
            if (step && done % kStepRows == 0 && !step(std::min(done, count), count)) {
                out.cancelWriting();
                return Outcome::refused(kCsvCancelled);
            }
        }
    }
    if (step && !step(std::min(done, count), count)) {
        out.cancelWriting();
        return Outcome::refused(kCsvCancelled);
    }
    if (!out.commit()) return Outcome::refused(writeFailure(path, out.errorString()));
    return Outcome::doneWithStatus(kCsvCreated + QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath()));
}

// ---- the window's rules ----

CsvExport::CsvExport(AppState& state, Asker& ask) : m_state(state), m_ask(ask) {}

CsvExport::~CsvExport() {
    // The job waits for its work to stop; its end must not reach rules going away.
    if (m_job) {
        QObject::disconnect(m_job.get(), nullptr, nullptr, nullptr);
        m_job->cancel();
    }
}

const QStringList& CsvExport::monthNames() {
    // As the window has always listed them ("july" included).
    static const QStringList names{QStringLiteral("January"), QStringLiteral("February"), QStringLiteral("March"),
                                   QStringLiteral("April"),   QStringLiteral("May"),      QStringLiteral("June"),
                                   QStringLiteral("july"),    QStringLiteral("August"),   QStringLiteral("September"),
                                   QStringLiteral("October"), QStringLiteral("November"), QStringLiteral("December")};
    return names;
}

QString CsvExport::tableOf(Section section) { return sections()[section].table; }

QStringList CsvExport::columnsOf(Section section) { return Schema::table(tableOf(section)).names(); }

Outcome CsvExport::load() {
    for (QStringList& list : m_offered) list.clear();
    std::optional<Database> db = connectUserDatabase(m_state);
    if (!db) return Outcome::done();
    QStringList unread;
    for (int s = 0; s < kSections; ++s) {
        const TableDef& t = Schema::table(tableOf(Section(s)));
        QStringList quotedNames;
        for (const ColumnDef& c : t.columns()) quotedNames << t.quoted(c.name);
        try {
            // Preparing the statement proves the table and every column of it are there to be read.
            db->prepare(QStringLiteral("SELECT %1 FROM \"%2\" LIMIT 0").arg(quotedNames.join(QStringLiteral(", ")), t.name()));
            m_offered[s] = t.names();
        } catch (const DbError& e) {
            unread << QStringLiteral("The %1 table cannot be read: %2").arg(t.name(), storageFailureText(e));
        }
    }
    return unread.isEmpty() ? Outcome::done() : Outcome::doneWithStatus(unread.join(u'\n'));
}

Outcome CsvExport::add(const QStringList& incomeTicked, const QStringList& expenseTicked, const QStringList& investTicked) {
    const QStringList* ticked[kSections] = {&incomeTicked, &expenseTicked, &investTicked};
    QStringList chosen;
    for (int s = 0; s < kSections; ++s) {
        const QString table = tableOf(Section(s));
        const QStringList columns = columnsOf(Section(s));
        // The row number (first) is no field of the file.
        for (int c = 1; c < columns.size(); ++c)
            if (ticked[s]->contains(columns[c]) && m_offered[s].contains(columns[c])) chosen << table + u'.' + columns[c];
    }
    m_chosen = chosen;
    return Outcome::done();
}

Outcome CsvExport::remove(int row) {
    if (row < 0 || row >= m_chosen.size())
        return Outcome::refusedOnStatus(QStringLiteral("Select the Field to delete from the CSV File List."),
                                        QStringLiteral("ListBox6"));
    m_chosen.removeAt(row);
    return Outcome::done();
}

QString CsvExport::resolvedPath(const QString& typed) const {
    const QString name = typed.trimmed();
    if (name.isEmpty()) return {};
    QFileInfo info(name);
    if (info.isRelative()) info = QFileInfo(QDir(m_state.ROOTPATH), name);
    QString path = QDir::cleanPath(info.absoluteFilePath());
    if (QFileInfo(path).suffix().isEmpty() && !path.endsWith(u'.')) path += QStringLiteral(".csv");
    return path;
}

Outcome CsvExport::ok(const QString& fromYear, int fromMonth, const QString& toYear, int toMonth, CsvSort sort,
                      const QString& fileName) {
    if (isRunning()) return Outcome::refusedOnStatus(kCsvRunning);
    static const QRegularExpression fourDigits(QStringLiteral("^[0-9]{4}$"));
    if (!fourDigits.match(fromYear.trimmed()).hasMatch()) return Outcome::refused(kCsvYear, QStringLiteral("SCFRYEAR"));
    if (!fourDigits.match(toYear.trimmed()).hasMatch()) return Outcome::refused(kCsvYear, QStringLiteral("SCTOYEAR"));
    CsvChoice choice{m_state.USER_ID, fromYear.trimmed().toInt(), fromMonth, toYear.trimmed().toInt(), toMonth,
                     m_chosen, sort};
    if (auto refused = checkChoice(choice)) return *refused;
    const QString path = resolvedPath(fileName);
    if (path.isEmpty()) return Outcome::refused(kCsvNoFileName, QStringLiteral("Edit1"));
    if (auto refused = checkFolder(path)) return *refused;
    m_lastPath = path;
    if (QFileInfo::exists(path) &&
        !m_ask.yes(QStringLiteral("The File %1 already exists. Do You want to replace it ?").arg(QDir::toNativeSeparators(path))))
        return Outcome::done();

    // The rows are read on a connection of the job's own, on its thread; the windows stay in use.
    std::optional<Database> opened = connectUserDatabase(m_state);
    if (!opened) return Outcome::done();
    auto db = std::make_shared<Database>(std::move(*opened));
    if (!m_job) {
        m_job = std::make_unique<ThreadJob>();
        QObject::connect(m_job.get(), &LongJob::finished, m_job.get(), [this](bool completed) {
            const Outcome& r = m_job->result();
            m_result = completed ? r.message : kCsvCancelled;
            if (!m_result.isEmpty()) m_ask.ok(m_result);
            if (finished) finished();
        });
    }
    m_result = QStringLiteral("Writing %1 ...").arg(QDir::toNativeSeparators(path));
    m_job->start([db, choice, path](const ThreadJob::Step& step) { return writeCsvFile(*db, choice, path, step); });
    return Outcome::doneWithStatus(m_result);
}

void CsvExport::cancel() {
    if (m_job) m_job->cancel();
}

bool CsvExport::isRunning() const { return m_job && m_job->isRunning(); }

LongJob* CsvExport::job() const { return m_job.get(); }

}  // namespace tb
