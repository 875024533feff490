// The signed price of an investment transaction and the reading of typed quantities, prices and fractions.
#include "core/investments/InvestPrice.h"

#include <QtTest>

using namespace tb;

class TestInvestPrice : public QObject {
    Q_OBJECT
private slots:
    // Each row is a reason, a whole price, the typed fraction and the signed result: the fraction
    // is added to the price, then the sign follows the reason. For example, Purchase 12 with 3/8
    // gives 12 + 0.375 = 12.375, and Sell 12 with 1/4 gives -(12 + 0.25) = -12.25.
    void signedPrice_data() {
        QTest::addColumn<QString>("reason");
        QTest::addColumn<double>("price");
        QTest::addColumn<QString>("fraction");
        QTest::addColumn<double>("expected");
        QTest::newRow("purchase with 3/8") << "Purchase" << 12.0 << "3/8" << 12.375;
        QTest::newRow("sale with 1/4 is negative") << "Sell" << 12.0 << "1/4" << -12.25;
        // An empty fraction adds nothing, so only the sign changes: 7.5 becomes -7.5 for Transfer
        // From.
        QTest::newRow("transfer out is negative") << "Transfer From" << 7.5 << "" << -7.5;
        QTest::newRow("blank fraction") << "Dividend" << 3.0 << "   " << 3.0;
        // Blanks around the numbers and the slash are accepted: " 1 / 2 " reads as 1/2, so 1 + 0.5
        // = 1.5.
        QTest::newRow("blanks around numbers") << "Split" << 1.0 << " 1 / 2 " << 1.5;
        // A numerator larger than the denominator is not refused: 0 + 9/4 = 2.25.
        QTest::newRow("improper fraction") << "Purchase" << 0.0 << "9/4" << 2.25;
        // These four reasons keep the positive sign, so each one gives 10 + 1/2 = 10.5.
        for (const QString& r : {QStringLiteral("Split Off"), QStringLiteral("Rename"), QStringLiteral("Merger"),
                                 QStringLiteral("Transfer To")})
            QTest::newRow(qPrintable(r)) << r << 10.0 << "1/2" << 10.5;
    }
    void signedPrice() {
        QFETCH(QString, reason);
        QFETCH(double, price);
        QFETCH(QString, fraction);
        QFETCH(double, expected);
        // The reason text is dereferenced straight from investReasonFrom, so every row in
        // signedPrice_data supplies a reason text this conversion is expected to resolve.
        const InvestNumber n = InvestPrice::SignedPrice(*investReasonFrom(reason), price, fraction);
        // QVERIFY2 prints the refusal message if a row that should succeed is refused.
        QVERIFY2(n.ok, qPrintable(n.message));
        QCOMPARE(n.value, expected);
    }

    // Every malformed fraction is paired with the exact message constant it must produce. "No
    // slash" and "two slashes" share one message. Empty parts, a sign, a decimal point and an
    // overlong part all fall under the digits message.
    void badFraction_data() {
        QTest::addColumn<QString>("fraction");
        QTest::addColumn<QString>("message");
        QTest::newRow("zero below") << "3/0" << kFractionZero;
        QTest::newRow("letters") << "a/b" << kFractionDigits;
        QTest::newRow("two slashes") << "1/2/3" << kFractionSlash;
        QTest::newRow("no slash") << "38" << kFractionSlash;
        QTest::newRow("missing below") << "3/" << kFractionDigits;
        QTest::newRow("missing above") << "/8" << kFractionDigits;
        QTest::newRow("negative") << "-3/8" << kFractionDigits;
        QTest::newRow("decimal") << "1.5/2" << kFractionDigits;
        // The denominator here has eleven digits, which is refused as not digits rather than read
        // as a number.
        QTest::newRow("too long") << "1/12345678901" << kFractionDigits;
    }
    void badFraction() {
        QFETCH(QString, fraction);
        QFETCH(QString, message);
        // The reason and the price are fixed at Purchase and 12, so the fraction alone decides
        // whether the call is refused.
        const InvestNumber n = InvestPrice::SignedPrice(InvestReason::Purchase, 12, fraction);
        QVERIFY(!n.ok);
        QCOMPARE(n.message, message);
    }

    // In each row, an empty expected message means the text must be accepted with the given value.
    // Any other message is the exact refusal text.
    void typed_data() {
        QTest::addColumn<bool>("isQuantity");
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("value");
        QTest::addColumn<QString>("message");
        QTest::newRow("quantity") << true << "12.5" << 12.5 << "";
        // A quantity that is blank reports the same message as a quantity of zero. A blank price,
        // by contrast, has its own message.
        QTest::newRow("quantity blank") << true << "  " << 0.0 << kQuantityZero;
        QTest::newRow("quantity zero") << true << "0.0" << 0.0 << kQuantityZero;
        QTest::newRow("quantity negative") << true << "-5" << 0.0 << kQuantityNegative;
        QTest::newRow("quantity text") << true << "ten" << 0.0 << kQuantityNotNumber;
        // "inf" must be refused as not a number, even though a floating-point parser could read it
        // as infinity.
        QTest::newRow("quantity infinite") << true << "inf" << 0.0 << kQuantityNotNumber;
        // 1e15 is a finite number, but it is refused with the too-large message rather than
        // accepted.
        QTest::newRow("quantity huge") << true << "1e15" << 0.0 << kTooLarge;
        QTest::newRow("price") << false << "12" << 12.0 << "";
        QTest::newRow("price blank") << false << "" << 0.0 << kPriceBlank;
        QTest::newRow("price zero") << false << "0" << 0.0 << kPriceZero;
        QTest::newRow("price negative") << false << "-1" << 0.0 << kPriceNegative;
        // A price written with a fraction is refused: the fraction belongs in the separate
        // fraction field that SignedPrice takes.
        QTest::newRow("price text") << false << "12 3/8" << 0.0 << kPriceNotNumber;
    }
    void typed() {
        QFETCH(bool, isQuantity);
        QFETCH(QString, text);
        QFETCH(double, value);
        QFETCH(QString, message);
        const InvestNumber n = isQuantity ? InvestPrice::quantity(text) : InvestPrice::price(text);
        QCOMPARE(n.message, message);
        // Success and an empty message must agree. The value is compared only when the call
        // succeeds.
        QCOMPARE(n.ok, message.isEmpty());
        if (n.ok) QCOMPARE(n.value, value);
    }

    // An empty optional amount is accepted. The second argument is the label placed at the start
    // of each refusal message, as the Commission and Interest Rate cases show.
    void optionalAmounts() {
        QVERIFY(InvestPrice::optionalAmount(QStringLiteral(""), QStringLiteral("Commission")).ok);
        QCOMPARE(InvestPrice::optionalAmount(QStringLiteral("2.5"), QStringLiteral("Commission")).value, 2.5);
        QCOMPARE(InvestPrice::optionalAmount(QStringLiteral("-1"), QStringLiteral("Commission")).message,
                 QStringLiteral("Commission cannot be Negative."));
        QCOMPARE(InvestPrice::optionalAmount(QStringLiteral("x"), QStringLiteral("Interest Rate")).message,
                 QStringLiteral("Interest Rate must be a Number."));
    }
};

QTEST_GUILESS_MAIN(TestInvestPrice)
#include "tst_investprice.moc"
