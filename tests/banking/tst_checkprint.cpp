// Checks: the amount in figures and in words, the layout saved and read back, each check's texts placed on
// its page (so many to a page, the margins, the trial line), and a run that marks its checks printed only
// when told that the whole run printed, all or nothing.
#include "SignedOnUser.h"
#include "core/banking/BankSChk.h"
#include "core/banking/CheckRun.h"
#include "core/banking/CheckWords.h"
#include "storage/Columns.h"

#include <QtTest>

using namespace tb;
namespace E = col::Expenses;

namespace {

// Records what is drawn; every character is 10 pixels wide.
class RecordingCanvas final : public ReportCanvas {
public:
    // Drawn is one text as drawn: the page current at that moment and its position in pixels.
    struct Drawn {
        int page, x, y;
        QString text;
    };
    std::vector<Drawn> drawn;
    // page starts at 1 and newPage adds one each time, so after painting it equals the number of
    // pages used.
    int page = 1;
    QSize pageSize() const override { return {5100, 6600}; }  // 8.5 × 11 inches at 600 dpi
    void setFontSize(int) override {}
    // Widths are the character count times 10, so "102" is 30 pixels wide.
    int textWidth(const QString& text) const override { return int(text.size()) * 10; }
    int widestCharacter() const override { return 10; }
    // elided keeps width / 10 - 1 characters and adds an ellipsis; for example, a width of 50
    // keeps 4 characters.
    QString elided(const QString& text, int width) const override { return text.left(width / 10 - 1) + QStringLiteral("…"); }
    void drawText(int x, int y, const QString& text) override { drawn.push_back({page, x, y, text}); }
    // newPage always succeeds here, so painting never meets a failed page.
    bool newPage() override {
        ++page;
        return true;
    }
};

}  // namespace

// f is built in init and reset in cleanup, so each test function and each data row gets its own
// signed-on user and database.
class TstCheckPrint final : public QObject {
    Q_OBJECT

    std::unique_ptr<tbtest::SignedOnUser> f;

    // waiting inserts an expense for the signed-on user with a print status ("A" by default) and
    // an account ("123" by default). The payee contains both single and double quotes.
    void waiting(const QString& tran, const QString& month, double amount, const QString& status = QStringLiteral("A"),
                 const QString& account = QStringLiteral("123")) {
        tbtest::TestDb::insert(f->db, E::kTable,
                               {{E::EXUSER, f->state.USER_ID}, {E::EXTRAN, tran}, {E::EXBKACCNT, account}, {E::EXYRMNTH, month},
                                {E::EXCHKPRINT, status}, {E::EXAMOUNT, amount}, {E::EXPAYEE, QStringLiteral("O'Brien \"Ltd\"")},
                                {E::EXDESC, QStringLiteral("Rent")}});
    }
    // choice covers January to December of 2024 and starts numbering at first; trial is off unless
    // asked for.
    BankPChk::Choice choice(const QString& first = QStringLiteral("101"), bool trial = false) {
        BankPChk::Choice c;
        c.fromYear = c.toYear = QStringLiteral("2024");
        c.fromMonth = QStringLiteral("01");
        c.toMonth = QStringLiteral("12");
        c.firstNumber = first;
        c.trial = trial;
        return c;
    }

private slots:
    void init() { f = std::make_unique<tbtest::SignedOnUser>(); }
    void cleanup() { f.reset(); }

    // Figures group thousands with commas and always keep two decimals. Words spell the whole part
    // and end with " AND nn/100", so amounts below 1 start with a space.
    void amountInWords_data() {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<QString>("words");
        QTest::newRow("one cent") << 0.01 << "0.01" << " AND 01/100";
        QTest::newRow("half") << 0.5 << "0.50" << " AND 50/100";
        QTest::newRow("one") << 1.0 << "1.00" << "One AND 00/100";
        QTest::newRow("five") << 5.0 << "5.00" << "Five AND 00/100";
        QTest::newRow("eleven") << 11.0 << "11.00" << "Eleven AND 00/100";
        QTest::newRow("nineteen") << 19.0 << "19.00" << "Nineteen AND 00/100";
        QTest::newRow("twenty") << 20.0 << "20.00" << "Twenty AND 00/100";
        QTest::newRow("twenty-one") << 21.0 << "21.00" << "Twenty One AND 00/100";
        QTest::newRow("hundred") << 100.0 << "100.00" << "One HUNDRED  AND 00/100";
        QTest::newRow("hundred and one") << 101.0 << "101.00" << "One HUNDRED  One AND 00/100";
        QTest::newRow("hundred and five") << 105.0 << "105.00" << "One HUNDRED  Five AND 00/100";
        QTest::newRow("thousands") << 1234.56 << "1,234.56" << "One THOUSAND Two HUNDRED Thirty Four AND 56/100";
        QTest::newRow("one decimal") << 1234.5 << "1,234.50" << "One THOUSAND Two HUNDRED Thirty Four AND 50/100";
        QTest::newRow("twelve thousand") << 12345.67 << "12,345.67" << "Twelve THOUSAND Three HUNDRED Fourty Five AND 67/100";
        QTest::newRow("hundred thousand") << 100000.0 << "100,000.00" << "One HUNDRED  THOUSAND  AND 00/100";
        QTest::newRow("one scale word") << 105000.0 << "105,000.00" << "One HUNDRED  Five THOUSAND  AND 00/100";
        QTest::newRow("a million and cents") << 1000000.07 << "1,000,000.07" << "One MILLION  AND 07/100";
        QTest::newRow("largest") << 999999999999.99 << "999,999,999,999.99"
                                 << "Nine HUNDRED Ninety Nine BILLION Nine HUNDRED Ninety Nine MILLION Nine HUNDRED Ninety "
                                    "Nine THOUSAND Nine HUNDRED Ninety Nine AND 99/100";
    }
    void amountInWords() {
        QFETCH(double, amount);
        QFETCH(QString, figures);
        QFETCH(QString, words);
        // value_or("?") turns a missing result into a failed comparison rather than a read of an
        // empty optional.
        QCOMPARE(checkFigures(amount).value_or("?"), figures);
        QCOMPARE(checkWords(amount).value_or("?"), words);
    }

    // Negative amounts, 1e12 and above, and infinity give no result in either form;
    // 999,999,999,999.99 is the largest amount accepted.
    void amountsNoCheckCarries() {
        for (double amount : {-0.01, 1e12, 1e13, std::numeric_limits<double>::infinity()}) {
            QVERIFY(!checkWords(amount));
            QVERIFY(!checkFigures(amount));
        }
    }

    // Every item, the sizes, factors, checks per page and both older stored form types come back as saved;
    // another account's layout is not this one's; saving keeps the last number printing stored.
    void layoutSavedAndRead() {
        // Nothing has been saved yet, so there is no layout for "123".
        QVERIFY(!loadCheckLayout(f->db, f->state.USER_ID, QStringLiteral("123")));
        // All three check types are saved to the same user and account, each pass overwriting the
        // last.
        for (const QString& type : {QStringLiteral("Laser Standard"), QStringLiteral("Laser Voucher"), QStringLiteral("Voucher")}) {
            CheckLayout layout = CheckLayout::fresh();
            layout.checkType = type;
            layout.paperType = kContinuous;
            layout.width = 700;
            layout.height = 300;
            layout.factorX = 120.5;
            layout.perPageCode = 2;
            // Item i prints only when i is even and sits at x = 10 + i, y = 20 + i with width 30 +
            // i.
            for (int i = 0; i < kCheckItems; ++i) layout.items[size_t(i)] = {i % 2 == 0, 10.0 + i, 20.0 + i, 30.0 + i};
            saveCheckLayout(f->db, f->state.USER_ID, QStringLiteral("*FINANCE"), QStringLiteral("First Bank"),
                            QStringLiteral("123"), layout);
            // The last number is stored between two saves, and the second save must leave it at
            // 105 for the read below.
            QVERIFY(storeLastCheckNumber(f->db, f->state.USER_ID, QStringLiteral("123"), 105));
            saveCheckLayout(f->db, f->state.USER_ID, QStringLiteral("*FINANCE"), QStringLiteral("First Bank"),
                            QStringLiteral("123"), layout);
            const std::optional<CheckLayout> read = loadCheckLayout(f->db, f->state.USER_ID, QStringLiteral("123"));
            QVERIFY(read);
            QCOMPARE(read->checkType, type);
            QCOMPARE(read->paperType, kContinuous);
            QCOMPARE(read->width, 700);
            QCOMPARE(read->factorX, 120.5);
            // Per-page code 2 reads back as three checks a page.
            QCOMPARE(read->checksPerPage(), 3);
            QCOMPARE(read->lastCheckNumber, qint64(105));
            for (int i = 0; i < kCheckItems; ++i) {
                QCOMPARE(read->items[size_t(i)].print, i % 2 == 0);
                QCOMPARE(read->items[size_t(i)].y, 20.0 + i);
                QCOMPARE(read->items[size_t(i)].width, 30.0 + i);
            }
        }
        // Three types, each saved twice, still leave one CheckFile row for the user and account.
        QCOMPARE(f->scalar("SELECT COUNT(*) FROM CheckFile").toInt(), 1);
        QVERIFY(!loadCheckLayout(f->db, f->state.USER_ID, QStringLiteral("1234")));
    }

    // Two checks a page: five checks make pages of 2, 2 and 1; each check's items are its layout's
    // places (picture units over the factors) under the check before it; the number ignores the margin
    // across, the date takes the margin down twice; a trial draws the check's lower edge.
    void placement() {
        CheckLayout layout = CheckLayout::fresh();
        // With factors of 100, layout units divided by 100 give inches, and the canvas draws at
        // 600 pixels an inch.
        layout.factorX = 100;
        layout.factorY = 100;
        layout.height = 300;  // 3 inches a check
        CheckRunSettings run;
        run.xMarginPercent = 10;  // 0.85 inch
        run.yMarginPercent = 5;   // 0.55 inch
        run.date = QStringLiteral("03/05/2024");
        run.trial = true;
        std::vector<CheckToPrint> checks;
        // Each check pays 5 and carries a check number from 101 to 105, which the count below
        // finds by the leading "10".
        for (int i = 0; i < 5; ++i) checks.push_back({i + 1, QString::number(i + 1), QStringLiteral("Payee %1").arg(i), 5, {}, 101 + i});
        RecordingCanvas canvas;
        QVERIFY(paintChecks(canvas, layout, run, checks));
        // Five checks at the fresh layout's two a page use 3 pages.
        QCOMPARE(canvas.page, 3);
        QMap<int, int> numbersOnPage;
        for (const auto& d : canvas.drawn)
            if (d.text.startsWith(QStringLiteral("10"))) ++numbersOnPage[d.page];
        QCOMPARE(numbersOnPage, (QMap<int, int>{{1, 2}, {2, 2}, {3, 1}}));
        const auto find = [&](const QString& text) {
            for (const auto& d : canvas.drawn)
                if (d.text == text) return d;
            return RecordingCanvas::Drawn{};
        };
        // The second check of page 1: its payee at (144/100 + 0.85, 76/100 + 0.55 + 3) inches.
        // (to a pixel: the inches are added in another order than here)
        const auto near = [](int pixels, double inches) { return qAbs(pixels - inches * 600) < 1.5; };
        // Worked: 1.44 + 0.85 = 2.29 inches, about 1374 pixels.
        QVERIFY(near(find(QStringLiteral("Payee 1")).x, 1.44 + 0.85));
        // Worked: 0.76 + 0.55 + 3 = 4.31 inches, about 2586 pixels, because the second check sits
        // one 3-inch check lower.
        QVERIFY2(near(find(QStringLiteral("Payee 1")).y, 0.76 + 0.55 + 3.0), qPrintable(QString::number(find(QStringLiteral("Payee 1")).y)));
        // The check number sits at 4.24 inches across, 2544 pixels, with no margin added.
        QVERIFY(near(find(QStringLiteral("102")).x, 4.24));
        QCOMPARE(find(QStringLiteral("Five AND 00/100")).page, 1);
        const auto dates = std::count_if(canvas.drawn.begin(), canvas.drawn.end(), [](const auto& d) { return d.text == "03/05/2024"; });
        QCOMPARE(dates, 5);
        // drawn[1] is the first check's date: 0.26 + 0.55 + 0.55 = 1.36 inches, about 816 pixels.
        QVERIFY(near(canvas.drawn[1].y, 0.26 + 0.55 + 0.55));
        // The trial edge is a line of 93 dashes, drawn once under each of the five checks.
        const auto edges = std::count_if(canvas.drawn.begin(), canvas.drawn.end(), [](const auto& d) { return d.text == QString(93, '-'); });
        QCOMPARE(edges, 5);
        // One check a page: every check starts its own page; no trial, no edge.
        layout.perPageCode = 0;
        run.trial = false;
        RecordingCanvas single;
        QVERIFY(paintChecks(single, layout, run, checks));
        QCOMPARE(single.page, 5);
        QVERIFY(std::none_of(single.drawn.begin(), single.drawn.end(), [](const auto& d) { return d.text.startsWith("---"); }));
    }

    void runRefusals_data() {
        QTest::addColumn<QString>("first");
        QTest::addColumn<bool>("layout");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("message");
        // The first number must be digits only, and eleven digits are refused.
        QTest::newRow("letters") << "10a" << true << 5.0 << kFirstCheckNumber;
        QTest::newRow("eleven digits") << "12345678901" << true << 5.0 << kFirstCheckNumber;
        QTest::newRow("no layout") << "101" << false << 5.0 << kSetUpLayoutFirst;
        QTest::newRow("amount too large") << "101" << true << 1e12 << "The amount of transaction 1 (1,000,000,000,000.00) cannot be written on a check.";
        QTest::newRow("negative amount") << "101" << true << -5.0 << "The amount of transaction 1 (-5.00) cannot be written on a check.";
    }
    void runRefusals() {
        QFETCH(QString, first);
        QFETCH(bool, layout);
        QFETCH(double, amount);
        QFETCH(QString, message);
        if (layout) saveCheckLayout(f->db, f->state.USER_ID, {}, {}, QStringLiteral("123"), CheckLayout::fresh());
        waiting(QStringLiteral("1"), QStringLiteral("202403"), amount);
        BankPChk run(f->state);
        // openFor succeeds only when a layout exists; without one, prepare then refuses with
        // kSetUpLayoutFirst.
        QCOMPARE(run.openFor({}, QStringLiteral("123"), {}).ok, layout);
        const Outcome out = run.prepare(choice(first), 8);
        QVERIFY(!out.ok);
        QCOMPARE(out.message, message);
        // A refused prepare leaves the run with no checks.
        QVERIFY(run.checks().empty());
    }

    // Only the account's waiting checks of the range print, numbered from the first number; a trial and a
    // run not yet printed mark nothing; a whole print marks each "P" with its number and keeps the last.
    void marksOnlyWhatPrinted() {
        saveCheckLayout(f->db, f->state.USER_ID, {}, {}, QStringLiteral("123"), CheckLayout::fresh());
        // Only trans 1 and 2 qualify: tran 3 has status "M", tran 4 is on account "999" and tran 5
        // is in 2025, outside the range.
        waiting(QStringLiteral("1"), QStringLiteral("202401"), 10);
        waiting(QStringLiteral("2"), QStringLiteral("202402"), 20);
        waiting(QStringLiteral("3"), QStringLiteral("202402"), 30, QStringLiteral("M"));
        waiting(QStringLiteral("4"), QStringLiteral("202402"), 40, QStringLiteral("A"), QStringLiteral("999"));
        waiting(QStringLiteral("5"), QStringLiteral("202501"), 50);
        BankPChk run(f->state);
        QVERIFY(run.openFor({}, QStringLiteral("123"), {}).ok);
        // The proposed first number is the stored last number plus one: nothing stored gives "1",
        // and 102 later gives "103".
        QCOMPARE(run.proposedFirstNumber(), QStringLiteral("1"));

        QVERIFY(run.prepare(choice(QStringLiteral("101"), true), 8).ok);
        QCOMPARE(run.checks().size(), size_t(2));
        QVERIFY(!run.job().printed);  // a trial marks nothing, however it prints
        QCOMPARE(f->scalar("SELECT COUNT(*) FROM Expenses WHERE EXCHKPRINT = 'P'").toInt(), 0);

        QVERIFY(run.prepare(choice(QStringLiteral("101")), 8).ok);
        // prepare alone marks nothing; the job's printed callback does the marking, and only when
        // called.
        const PrintJob job = run.job();
        QVERIFY(job.printed);
        QCOMPARE(f->scalar("SELECT COUNT(*) FROM Expenses WHERE EXCHKPRINT = 'P'").toInt(), 0);
        QVERIFY(job.printed().ok);
        // The checks are numbered in order from 101, so tran 1 gets 101 and tran 2 gets 102.
        QCOMPARE(f->scalar("SELECT group_concat(EXTRAN || ':' || EXCHKNO) FROM Expenses WHERE EXCHKPRINT = 'P'").toString(),
                 QStringLiteral("1:101,2:102"));
        QCOMPARE(f->scalar("SELECT CKLSTCHKNO FROM CheckFile").toInt(), 102);
        QVERIFY(run.openFor({}, QStringLiteral("123"), {}).ok);
        QCOMPARE(run.proposedFirstNumber(), QStringLiteral("103"));
    }

    // A check another window changed while the run printed: no check of the run is marked.
    void changedMeanwhileMarksNothing() {
        saveCheckLayout(f->db, f->state.USER_ID, {}, {}, QStringLiteral("123"), CheckLayout::fresh());
        waiting(QStringLiteral("1"), QStringLiteral("202401"), 10);
        waiting(QStringLiteral("2"), QStringLiteral("202401"), 20);
        BankPChk run(f->state);
        QVERIFY(run.openFor({}, QStringLiteral("123"), {}).ok);
        QVERIFY(run.prepare(choice(), 8).ok);
        // Tran 2 is changed to "M" between prepare and marking.
        f->db.exec(QStringLiteral("UPDATE Expenses SET EXCHKPRINT = 'M' WHERE EXTRAN = '2'"));
        // markPrinted refuses the whole run, so tran 1, though unchanged, is not marked either.
        const Outcome out = run.markPrinted();
        QVERIFY(!out.ok);
        QCOMPARE(f->scalar("SELECT COUNT(*) FROM Expenses WHERE EXCHKPRINT = 'P'").toInt(), 0);
        // The last number stays unset or 0 after the refusal.
        QVERIFY(f->scalar("SELECT CKLSTCHKNO FROM CheckFile").isNull() || f->scalar("SELECT CKLSTCHKNO FROM CheckFile").toInt() == 0);
    }

    // The set-up rules: a new layout prints every item; typed places stay on the check; the check size is
    // capped and small sizes ignored; factors must be numbers; the print box belongs to the chosen item.
    void setUp() {
        BankSChk setup(f->state);
        // No layout exists yet, so the set-up starts from a fresh one in which every item prints.
        QVERIFY(setup.openFor(QStringLiteral("First Bank"), QStringLiteral("123"), QStringLiteral("*FINANCE")).ok);
        QVERIFY(std::all_of(setup.layout().items.begin(), setup.layout().items.end(), [](const auto& p) { return p.print; }));
        setup.select(CheckItem::PayTo);
        QVERIFY(setup.setCoordinate(BankSChk::Coordinate::X, QStringLiteral("250")).ok);
        QCOMPARE(setup.layout().place(CheckItem::PayTo).x, 250.0);
        // 600 is refused as off the check, "-3" and "a5" are refused, and an empty Y is accepted.
        QVERIFY(!setup.setCoordinate(BankSChk::Coordinate::X, QStringLiteral("600")).ok);
        QVERIFY(!setup.setCoordinate(BankSChk::Coordinate::Y, QStringLiteral("-3")).ok);
        QVERIFY(!setup.setCoordinate(BankSChk::Coordinate::Width, QStringLiteral("a5")).ok);
        QVERIFY(setup.setCoordinate(BankSChk::Coordinate::Y, QString()).ok);
        // y = 400 is refused. The accepted move at y = 40 also selects Date, which setPrint below
        // acts on.
        QVERIFY(!setup.moveTo(CheckItem::Date, 10, 400).ok);
        QVERIFY(setup.moveTo(CheckItem::Date, 10, 40).ok);
        QCOMPARE(setup.selected(), CheckItem::Date);

        // A width of 800 is capped to 760, and the later 90 is ignored, leaving 760.
        QVERIFY(setup.setCheckWidth(QStringLiteral("800")).ok);
        QCOMPARE(setup.layout().width, 760);
        QVERIFY(setup.setCheckWidth(QStringLiteral("90")).ok);
        QCOMPARE(setup.layout().width, 760);
        QVERIFY(!setup.setCheckHeight(QStringLiteral("2x0")).ok);

        setup.setPrint(false);
        // The factors are "abc" and "94". A factor that is not a number is refused and no layout
        // is stored.
        QVERIFY(!setup.save(QStringLiteral("abc"), QStringLiteral("94")).ok);
        QVERIFY(!loadCheckLayout(f->db, f->state.USER_ID, QStringLiteral("123")));
        QVERIFY(setup.save(QStringLiteral("103"), QStringLiteral("94")).ok);
        const std::optional<CheckLayout> saved = loadCheckLayout(f->db, f->state.USER_ID, QStringLiteral("123"));
        QVERIFY(saved);
        QVERIFY(!saved->place(CheckItem::Date).print);
        QCOMPARE(saved->place(CheckItem::Date).y, 40.0);
        // The bank passed to openFor is stored with the layout.
        QCOMPARE(f->scalar("SELECT CKBANK FROM CheckFile").toString(), QStringLiteral("First Bank"));

        // Choosing continuous paper disables the form choices.
        setup.setPaperType(kContinuous);
        QVERIFY(!setup.formChoicesEnabled());
        PrintJob sample;
        QVERIFY(setup.sample(QStringLiteral("103"), QStringLiteral("94"), 8, sample).ok);
        RecordingCanvas canvas;
        // The sample draws one text per item, Date included although its print box is off; the
        // first is the label "Check No.".
        QVERIFY(sample.paint(canvas, {}));
        QCOMPARE(int(canvas.drawn.size()), kCheckItems);
        QCOMPARE(canvas.drawn[0].text, QStringLiteral("Check No."));
        // Worked: 424 / 103 × 600 = 2469.9, which becomes 2469, and 6 / 94 × 600 = 38.3, which
        // becomes 38, giving "2469 - 38".
        QCOMPARE(setup.samplePosition(), QStringLiteral("%1 - %2").arg(int(424 / 103.0 * 600)).arg(int(6 / 94.0 * 600)));
    }
};

QTEST_GUILESS_MAIN(TstCheckPrint)
#include "tst_checkprint.moc"
