#pragma once
// What the print routines draw on: a document of printable pages, measured in
// device pixels. PrinterSurface draws on a QPrinter (a real queue or a PDF
// file); tests put a recording surface in its place.

#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>

#include <memory>

class QPainter;
class QPrinter;

namespace lv::print {

class PrintSurface {
 public:
  virtual ~PrintSurface() = default;
  // Starts the document under the job title `title`; false (with a message)
  // when the device cannot print.
  virtual bool begin(const QString& title, QString* error) = 0;
  // The printable page in device pixels, and the pixels per inch.
  virtual QSize pageSize() const = 0;
  virtual int resolution() const = 0;
  virtual void newPage() = 0;
  // Text is drawn in this pixel size from now on.
  virtual void setFontPixelSize(int pixels) = 0;
  virtual QSize textSize(const QString& text) const = 0;
  // The text shortened to at most `width` pixels: an ellipsis at the end, or
  // at the start with `keepEnd` (for paths).
  virtual QString fitted(const QString& text, int width, bool keepEnd) const = 0;
  // One line of text, left to right, top-left aligned in `box`.
  virtual void drawText(const QRect& box, const QString& text) = 0;
  // The whole picture stretched over `box`, opaque.
  virtual void drawImage(const QRect& box, const QImage& picture, bool smooth) = 0;
  // Ends the document; false when the device reported a failure.
  virtual bool end() = 0;
};

// A high-resolution printer that writes `path` as PDF on A4 with 15 mm
// margins (a fixed layout: the default paper would follow the locale).
std::unique_ptr<QPrinter> pdfFilePrinter(const QString& path);

// A surface on a QPrinter that the caller has set up (queue or PDF file).
class PrinterSurface final : public PrintSurface {
 public:
  explicit PrinterSurface(QPrinter& printer);
  ~PrinterSurface() override;

  bool begin(const QString& title, QString* error) override;
  QSize pageSize() const override;
  int resolution() const override;
  void newPage() override;
  void setFontPixelSize(int pixels) override;
  QSize textSize(const QString& text) const override;
  QString fitted(const QString& text, int width, bool keepEnd) const override;
  void drawText(const QRect& box, const QString& text) override;
  void drawImage(const QRect& box, const QImage& picture, bool smooth) override;
  bool end() override;

 private:
  QPrinter& printer_;
  QPainter* painter_ = nullptr;
};

}  // namespace lv::print
