#include "ui/shell/TReportPreview.h"

#include "core/shell/StorageRefusal.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <QProgressDialog>
#include <QSaveFile>
#include <QStandardPaths>
#include <QToolBar>

#include <algorithm>

namespace tb {

namespace {

// The family every report prints in; a metric-compatible sans serif where it is missing.
const QString kReportFamily = QStringLiteral("DejaVu Sans");
constexpr double kCanvasUnitsPerPoint = 5.0;
constexpr int kPdfResolution = 600;

// The margins around the virtual page: 0.1 inch on letter paper leaves 8.3 × 10.8 inches; a check page
// (8.5 × 11) has none.
QMarginsF marginsFor(const PrintJob& job) {
    const QSizeF letter = QPageSize(QPageSize::Letter).size(QPageSize::Inch);
    return {(letter.width() - job.pageWidth) / 2, (letter.height() - job.pageHeight) / 2,
            (letter.width() - job.pageWidth) / 2, (letter.height() - job.pageHeight) / 2};
}

QPageLayout reportLayout(const PrintJob& job) {
    return QPageLayout(QPageSize(QPageSize::Letter), QPageLayout::Portrait, marginsFor(job), QPageLayout::Inch);
}

// How often the progress bar is brought up to date (lines).
constexpr qint64 kProgressEvery = 200;

// Paints `job` on the painter's device with a progress bar and Cancel over `parent` (shown once the work
// takes more than a moment). The report reads the database as it prints: a storage failure on the way ends
// as its message in `failed`. True when every line was painted.
bool paintWithProgress(QPainter& painter, QPagedPaintDevice& device, const PrintJob& job, const QString& label,
                       QWidget* parent, Outcome& failed) {
    QProgressDialog progress(label, QStringLiteral("Cancel"), 0, int(std::clamp<qint64>(job.expected, 1, 1 << 30)), parent);
    progress.setWindowTitle(job.title);
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(400);
    PainterReportCanvas canvas(painter, device);
    bool whole = false;
    failed = guardStorage([&] {
        whole = job.paint(canvas, [&progress](qint64 done) {
            if (done % kProgressEvery == 0) progress.setValue(int(std::min<qint64>(done, progress.maximum())));
            return !progress.wasCanceled();
        });
        return Outcome::done();
    });
    progress.reset();
    return whole;
}

}  // namespace

PainterReportCanvas::PainterReportCanvas(QPainter& painter, QPagedPaintDevice& device)
    : m_painter(painter), m_device(device) {}

QSize PainterReportCanvas::pageSize() const { return {m_device.width(), m_device.height()}; }

void PainterReportCanvas::setFontSize(int canvasUnits) {
    if (canvasUnits == m_size) return;
    m_size = canvasUnits;
    QFont font(kReportFamily);
    font.setStyleHint(QFont::SansSerif);
    font.setPointSizeF(std::max(1.0, canvasUnits / kCanvasUnitsPerPoint));
    m_painter.setFont(font);
    const QFontMetrics metrics = m_painter.fontMetrics();
    m_ascent = metrics.ascent();
    m_widest = metrics.maxWidth();
}

int PainterReportCanvas::textWidth(const QString& text) const { return m_painter.fontMetrics().horizontalAdvance(text); }

QString PainterReportCanvas::elided(const QString& text, int width) const {
    return m_painter.fontMetrics().elidedText(text, Qt::ElideRight, width);
}

void PainterReportCanvas::drawText(int x, int y, const QString& text) {
    // The text's top-left corner at (x, y), on one line.
    m_painter.drawText(QPoint(x, y + m_ascent), text);
}

bool PainterReportCanvas::newPage() { return m_device.newPage(); }

void setUpReportPage(QPrinter& printer, const PrintJob& job) {
    printer.setDocName(job.title);
    // A page with no margin (a check form) is drawn from the paper's corner.
    printer.setFullPage(job.pageWidth >= PageGeometry::kCheckWidth);
    printer.setPageLayout(reportLayout(job));
}

Outcome saveReportPdf(const PrintJob& job, const QString& path, QWidget* parent) {
    const QString shown = QDir::toNativeSeparators(path);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return Outcome::refused(QStringLiteral("The PDF cannot be written to %1: %2").arg(shown, file.errorString()));

    bool whole = false;
    Outcome failed;
    {
        QPdfWriter writer(&file);
        writer.setResolution(kPdfResolution);
        writer.setPageLayout(reportLayout(job));
        writer.setTitle(job.title);
        writer.setCreator(QStringLiteral("Tallybrook"));
        QPainter painter;
        if (!painter.begin(&writer)) {
            file.cancelWriting();
            return Outcome::refused(QStringLiteral("The PDF cannot be written to %1.").arg(shown));
        }
        whole = paintWithProgress(painter, writer, job, QStringLiteral("Writing %1 ...").arg(QFileInfo(path).fileName()),
                                  parent, failed);
        painter.end();
    }
    if (!whole) {
        file.cancelWriting();
        return failed.ok ? Outcome{false, {}, Outcome::Channel::None, {}} : failed;
    }
    if (!file.commit())
        return Outcome::refused(QStringLiteral("The PDF cannot be written to %1: %2").arg(shown, file.errorString()));
    return job.printed ? guardStorage(job.printed) : Outcome::done();
}

TReportPreview::TReportPreview(PrintJob job, std::unique_ptr<QPrinter> printer, QWidget* parent)
    : QPrintPreviewDialog(printer.get(), parent), m_printer(std::move(printer)), m_job(std::move(job)) {
    setObjectName(QStringLiteral("ReportPreview"));
    setAttribute(Qt::WA_DeleteOnClose, true);
    setWindowTitle(m_job.title);
    setUpReportPage(*m_printer, m_job);
    connect(this, &QPrintPreviewDialog::paintRequested, this, &TReportPreview::paintPages);
    // Saving a PDF needs no printer: it sits on the preview's own tool bar beside Print.
    savePdfAction = new QAction(QStringLiteral("Save as PDF..."), this);
    savePdfAction->setObjectName(QStringLiteral("SavePdfAction"));
    savePdfAction->setToolTip(QStringLiteral("Save the report as a PDF file"));
    connect(savePdfAction, &QAction::triggered, this, &TReportPreview::chooseAndSavePdf);
    if (auto* bar = findChild<QToolBar*>()) {
        bar->addSeparator();
        bar->addAction(savePdfAction);
    } else {
        addAction(savePdfAction);
    }
    resize(900, 1000);
}

TReportPreview::~TReportPreview() = default;

TReportPreview* TReportPreview::start(PrintJob job, QWidget* parent) {
    auto* preview = new TReportPreview(std::move(job), std::make_unique<QPrinter>(QPrinter::HighResolution), parent);
    preview->open();
    return preview;
}

void TReportPreview::paintPages(QPrinter* target) {
    // Printing on a chosen printer lays its page out as the preview did.
    setUpReportPage(*target, m_job);
    QPainter painter;
    if (!painter.begin(target)) return;
    // A long report shows how far the pages are; Cancel leaves the preview with the pages made so far.
    Outcome failed;
    const bool whole = paintWithProgress(painter, *target, m_job, QStringLiteral("Preparing the pages ..."), this, failed);
    // The preview draws on pictures of the pages; anything else is a printer, which now has the whole job.
    const bool toPrinter = painter.paintEngine() && painter.paintEngine()->type() != QPaintEngine::Picture;
    painter.end();
    if (!failed.ok) QMessageBox::warning(this, m_job.title, failed.message);
    else if (whole && toPrinter && m_job.printed) tellIfRefused(guardStorage(m_job.printed));
}

void TReportPreview::tellIfRefused(const Outcome& out) {
    if (!out.ok && !out.message.isEmpty()) QMessageBox::warning(this, m_job.title, out.message);
}

bool TReportPreview::savePdf(const QString& path) {
    const Outcome out = saveReportPdf(m_job, path, this);
    tellIfRefused(out);
    return out.ok;
}

void TReportPreview::chooseAndSavePdf() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    QString path = QFileDialog::getSaveFileName(this, QStringLiteral("Save as PDF"),
                                                QDir(folder).filePath(m_job.title + QStringLiteral(".pdf")),
                                                QStringLiteral("PDF files (*.pdf)"));
    if (path.isEmpty()) return;
    if (!path.endsWith(QStringLiteral(".pdf"), Qt::CaseInsensitive)) path += QStringLiteral(".pdf");
    savePdf(path);
}

}  // namespace tb
