// The price read from a quote page: the marker, the 12 characters after it, quotes, commas, -1 and 0.
#include "core/investments/QuotePage.h"

#include <QtTest>

using namespace tb;
using R = QuoteResult::Reason;

// Data-driven check of QuotePage::parse: each row gives a page body, the value expected back and
// the reason, and parse() runs once per row.
class TstQuotePage final : public QObject {
    Q_OBJECT
private slots:
    void parse_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("reason");
        // The reason is stored as an int because the column is declared as int, and parse()
        // compares it the same way.
        const auto row = [](const char* name, const QByteArray& body, double value, R reason) {
            QTest::newRow(name) << body << value << int(reason);
        };
        const QByteArray before = "<html><body><div class=\"x\" ";
        row("plain price", before + "data-last-price=\"123.45\" data-currency=\"USD\">", 123.45, R::Price);
        row("thousands comma", before + "data-last-price=\"1,234.50\">", 1234.5, R::Price);
        row("blanks around", "data-last-price=\" 42.5 \">", 42.5, R::Price);
        // The value and its closing quote fit inside the first 12 characters after the marker, so
        // the stray 9 and quote that follow are ignored and 1234.5678 comes back whole.
        row("closed within the 12", "data-last-price=\"1234.5678\"9\">", 1234.5678, R::Price);
        // An unquoted value is taken when the page ends right after it; compare the row below
        // where unquoted text runs on past the value and the result is BadPrice.
        row("unquoted at the end", "x data-last-price=42.5", 42.5, R::Price);
        row("first marker counts", "data-last-price=\"1\" data-last-price=\"2\"", 1, R::Price);
        row("scientific", "data-last-price=\"1.5e2\"", 150, R::Price);
        // Rows giving NotAvailable with value 0 are pages that carry the marker but no usable
        // price: null, empty, blank, zero, malformed, negative or non-finite.
        row("null", "data-last-price=\"null\">", 0, R::NotAvailable);
        row("empty", "data-last-price=\"\">", 0, R::NotAvailable);
        row("blanks only", "data-last-price=\"    \">", 0, R::NotAvailable);
        row("zero", "data-last-price=\"0\">", 0, R::NotAvailable);
        row("zero with decimals", "data-last-price=\"0.00\">", 0, R::NotAvailable);
        row("marker at the end", "<p data-last-price=", 0, R::NotAvailable);
        row("two points", "data-last-price=\"12.3.4\">", 0, R::NotAvailable);
        row("letters", "data-last-price=\"abc\">", 0, R::NotAvailable);
        row("negative", "data-last-price=\"-5\">", 0, R::NotAvailable);
        row("infinite", "data-last-price=\"1e999\">", 0, R::NotAvailable);
        row("not a number", "data-last-price=\"nan\">", 0, R::NotAvailable);
        row("unquoted in the middle", "<div data-last-price=42.5 class=\"p\">", -1, R::BadPrice);
        // Only a double quote opens a quoted value; single quotes give NotAvailable rather than
        // BadPrice.
        row("single quotes", "<div data-last-price='42.5'>", 0, R::NotAvailable);
        row("not ascii", "data-last-price=\"\xE2\x82\xAC" "12\">", 0, R::NotAvailable);
        // A value cut off at the 12th character would be stored as the wrong price.
        row("cut at the 12th character", "data-last-price=\"1234567.891234\">", -1, R::BadPrice);
        // The commas count toward the 12 characters: the quote plus 1,234,567.89 is 13 characters,
        // so the closing quote is cut off and the result is BadPrice, not 1234567.89.
        row("cut with commas", "data-last-price=\"1,234,567.89\">", -1, R::BadPrice);
        row("forty nines", "data-last-price=\"" + QByteArray(40, '9') + "\">", -1, R::BadPrice);
        // No larger than a price a user may type, so that values and totals stay exact to the cent.
        row("the largest price", "data-last-price=\"1e11\">", 1e11, R::Price);
        // 1.1e11 is past 1e11, so the price is refused as BadPrice rather than reported as
        // unavailable.
        row("past the largest price", "data-last-price=\"1.1e11\">", -1, R::BadPrice);
        row("far past it", "data-last-price=\"1e308\">", -1, R::BadPrice);
        // With no marker at all the value is -1 and the reason NoMarker; the next row shows the
        // marker is matched case-sensitively.
        row("no marker", "<html><body>IBM 123.45</body></html>", -1, R::NoMarker);
        row("marker in other case", "DATA-LAST-PRICE=\"12\"", -1, R::NoMarker);
        row("empty page", QByteArray(), -1, R::NoMarker);
        // The explicit length of 16 keeps the embedded zero bytes, which a plain C string would
        // stop at.
        row("not html", QByteArray("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16), -1, R::NoMarker);
    }
    // found() must be true exactly when the value is not -1, so NotAvailable with 0 counts as
    // found, and every reason must carry a non-empty message.
    void parse() {
        QFETCH(QByteArray, body);
        QFETCH(double, value);
        QFETCH(int, reason);
        const QuoteResult r = QuotePage::parse(body);
        QCOMPARE(int(r.reason), reason);
        QCOMPARE(r.value, value);
        QCOMPARE(r.found(), value != -1);
        QVERIFY(!r.message().isEmpty());
    }
};

// No widgets are used, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TstQuotePage)
#include "tst_quotepage.moc"
