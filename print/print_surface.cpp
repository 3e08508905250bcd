/*
 * Implements the print surface on a QPrinter. pdfFilePrinter builds a high-resolution A4 PDF
 * printer. PrinterSurface owns a QPainter that begin creates and that end or the destructor
 * deletes. Every font, measuring and drawing call goes through that painter, so these calls are
 * valid only between a successful begin and end. Text is measured against the printer rather than
 * the screen, so sizes come out in the printer's pixels.
 */
#include "print/print_surface.h"

#include <QFontMetrics>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>

namespace lv::print {

std::unique_ptr<QPrinter> pdfFilePrinter(const QString& path) {
  // HighResolution makes resolution() the device's full density, so page coordinates are large
  // pixel counts.
  auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
  p->setOutputFormat(QPrinter::PdfFormat);
  p->setOutputFileName(path);
  p->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                               QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter));
  return p;
}

PrinterSurface::PrinterSurface(QPrinter& printer) : printer_(printer) {}

PrinterSurface::~PrinterSurface() {
  if (painter_ && painter_->isActive()) painter_->end();
  delete painter_;
}

bool PrinterSurface::begin(const QString& title, QString* error) {
  printer_.setDocName(title);
  // A second begin drops the painter left by an earlier one before making a new one.
  delete painter_;
  painter_ = new QPainter;
  if (!painter_->begin(&printer_)) {
    // Whether an output file name is set decides if the message names a file or a printer queue.
    if (error) {
      *error = printer_.outputFileName().isEmpty()
                   ? QStringLiteral("The printer \"%1\" cannot start a print job.").arg(printer_.printerName())
                   : QStringLiteral("The file \"%1\" cannot be written.").arg(printer_.outputFileName());
    }
    delete painter_;
    painter_ = nullptr;
    return false;
  }
  QFont font(QStringLiteral("DejaVu Sans"));
  font.setStyleHint(QFont::SansSerif);
  // No ligatures: the printed words stay searchable letter by letter.
  font.setStyleStrategy(QFont::PreferNoShaping);
  painter_->setFont(font);
  painter_->setPen(Qt::black);
  painter_->setLayoutDirection(Qt::LeftToRight);
  return true;
}

QSize PrinterSurface::pageSize() const {
  // The paint rectangle lies inside the 15 mm margins. On A4 that is 180 mm wide, which at 600 dpi
  // comes to about 180 / 25.4 * 600 ≈ 4252 pixels.
  return printer_.pageLayout().paintRectPixels(printer_.resolution()).size();
}

int PrinterSurface::resolution() const { return printer_.resolution(); }

void PrinterSurface::newPage() { printer_.newPage(); }

void PrinterSurface::setFontPixelSize(int pixels) {
  QFont font = painter_->font();
  // Qt ignores a pixel size of zero or less, so the size is kept at 1 or more.
  font.setPixelSize(std::max(1, pixels));
  painter_->setFont(font);
}

QSize PrinterSurface::textSize(const QString& text) const {
  const QFontMetrics metrics(painter_->font(), &printer_);
  return {metrics.horizontalAdvance(text), metrics.height()};
}

QString PrinterSurface::fitted(const QString& text, int width, bool keepEnd) const {
  const QFontMetrics metrics(painter_->font(), &printer_);
  return metrics.elidedText(text, keepEnd ? Qt::ElideLeft : Qt::ElideRight, std::max(0, width));
}

void PrinterSurface::drawText(const QRect& box, const QString& text) {
  painter_->drawText(box, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void PrinterSurface::drawImage(const QRect& box, const QImage& picture, bool smooth) {
  painter_->setRenderHint(QPainter::SmoothPixmapTransform, smooth);
  painter_->drawImage(box, picture);
}

bool PrinterSurface::end() {
  // A null painter means begin failed or was never called, and that counts as a failure.
  const bool ok = painter_ && painter_->end();
  delete painter_;
  painter_ = nullptr;
  // The printer's error state also catches failures that QPainter::end did not report.
  return ok && printer_.printerState() != QPrinter::Error;
}

}  // namespace lv::print
