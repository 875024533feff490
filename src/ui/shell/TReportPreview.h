// Every report is seen before it is printed: the print preview (Qt's preview dialog, with Print for a chosen
// printer and "Save as PDF" that needs no printer), and the PDF written by itself. Both paint through the
// one report routine on a QPainter, so the preview, the printer and the PDF are the same pages.
#pragma once

#include "core/reports/ReportPainter.h"
#include "core/shell/Outcome.h"

#include <QPrintPreviewDialog>

#include <memory>

class QAction;
class QPagedPaintDevice;
class QPainter;
class QPrinter;

namespace tb {

// The report canvas of a QPainter on a paged device (a printer, the preview's pages, a PDF writer). Canvas
// units are fifths of a point: the body font of setting 8 (40 units) prints at 8 points.
class PainterReportCanvas final : public ReportCanvas {
public:
    PainterReportCanvas(QPainter& painter, QPagedPaintDevice& device);
    QSize pageSize() const override;
    void setFontSize(int canvasUnits) override;
    int textWidth(const QString& text) const override;
    int widestCharacter() const override { return m_widest; }
    QString elided(const QString& text, int width) const override;
    void drawText(int x, int y, const QString& text) override;
    bool newPage() override;

private:
    QPainter& m_painter;
    QPagedPaintDevice& m_device;
    int m_size = 0;
    int m_ascent = 0, m_widest = 0;  // of the current font
};

// Lays a printer's page out for a job: letter paper with the margins that leave the job's virtual page.
void setUpReportPage(QPrinter& printer, const PrintJob& job);

// Writes `job` as a PDF at `path`, through a temporary file renamed into place only when the whole document
// is written: a cancelled or failed write leaves no file (and an older file at `path` as it was). Shows a
// progress bar with Cancel over `parent` while it works. Refused with the reason when the folder cannot be
// written; refused without a message when the user cancelled. Once the file is in place the job's
// `printed` runs, and its outcome is the answer.
Outcome saveReportPdf(const PrintJob& job, const QString& path, QWidget* parent = nullptr);
inline Outcome saveReportPdf(const ReportJob& job, const QString& path, QWidget* parent = nullptr) {
    return saveReportPdf(printJobOf(job), path, parent);
}

// The preview of one report: opened over the window that asked for it, deleted when closed.
class TReportPreview final : public QPrintPreviewDialog {
    Q_OBJECT
public:
    // The preview keeps `printer`, the one its pages are laid out for and printed on.
    TReportPreview(PrintJob job, std::unique_ptr<QPrinter> printer, QWidget* parent);
    ~TReportPreview() override;

    // Opens a preview of `job` (not modal) and returns it.
    static TReportPreview* start(PrintJob job, QWidget* parent);
    static TReportPreview* start(ReportJob job, QWidget* parent) { return start(printJobOf(std::move(job)), parent); }

    const PrintJob& job() const { return m_job; }
    QAction* savePdfAction = nullptr;
    // Writes the PDF to `path` (what "Save as PDF" does once a file is chosen); a refusal is told in a box.
    bool savePdf(const QString& path);

private:
    void paintPages(QPrinter* printer);
    void chooseAndSavePdf();
    void tellIfRefused(const Outcome& out);

    std::unique_ptr<QPrinter> m_printer;
    PrintJob m_job;
};

}  // namespace tb
