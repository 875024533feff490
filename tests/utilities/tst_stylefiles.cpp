// The shipped looks: every style the list names has its file, Qt takes its sheet without a complaint, and
// the colours it gives the tiles and grids keep their text readable (a contrast of 4.5:1 at least).
#include "core/utilities/StyleFile.h"

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QtTest>

#include <cmath>

using namespace tb;

namespace {

QStringList g_complaints;

void listen(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg) g_complaints << text;
}

double luminance(quint32 argb) {
    const QColor c = QColor::fromRgba(argb);
    const auto channel = [](double v) { return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.redF()) + 0.7152 * channel(c.greenF()) + 0.0722 * channel(c.blueF());
}

double contrast(quint32 a, quint32 b) {
    const double x = luminance(a), y = luminance(b);
    return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

}  // namespace

class TstStyleFiles final : public QObject {
    Q_OBJECT
private slots:
    void everyStyle_data() {
        QTest::addColumn<QString>("name");
        for (const QString& n : styleNames()) QTest::newRow(qPrintable(n)) << n;
    }
    void everyStyle() {
        QFETCH(QString, name);
        const QString path = QStringLiteral(TB_STYLES_DIR) + QLatin1Char('/') + name + QStringLiteral(".Style");
        const std::optional<StyleSheet> style = readStyle(path);
        QVERIFY2(style, qPrintable(path));
        QVERIFY2(style->colours, "no colour line");
        const auto& c = style->colours->colours;
        // Tile font over the tile's two ends and its selection; grid font over the grid's and its selection.
        for (int background : {0, 1, 3}) QVERIFY2(contrast(c[2], c[size_t(background)]) >= 4.5, qPrintable(QString::number(background)));
        for (int background : {4, 5, 7}) QVERIFY2(contrast(c[6], c[size_t(background)]) >= 4.5, qPrintable(QString::number(background)));

        g_complaints.clear();
        const QtMessageHandler before = qInstallMessageHandler(listen);
        qApp->setStyleSheet(style->text);
        QWidget probe;
        probe.ensurePolished();
        qApp->setStyleSheet(QString());
        qInstallMessageHandler(before);
        QVERIFY2(g_complaints.isEmpty(), qPrintable(g_complaints.join('\n')));
    }

    // The way complaints are heard above does hear a sheet Qt cannot take.
    void aBrokenSheetIsHeard() {
        g_complaints.clear();
        const QtMessageHandler before = qInstallMessageHandler(listen);
        qApp->setStyleSheet(QStringLiteral("QWidget { color: #101010; } QPushButton { {{ background:"));
        QWidget probe;
        probe.ensurePolished();
        qApp->setStyleSheet(QString());
        qInstallMessageHandler(before);
        QVERIFY(!g_complaints.isEmpty());
    }

    void theFolderHoldsThemAll() {
        QStringList files = QDir(QStringLiteral(TB_STYLES_DIR)).entryList({"*.Style"}, QDir::Files);
        QCOMPARE(files.size(), styleNames().size());
    }
};

QTEST_MAIN(TstStyleFiles)
#include "tst_stylefiles.moc"
