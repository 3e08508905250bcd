/*
 * Stands in for a real print surface so layout code can be checked without printing: begin stores
 * the title and opens page 1, newPage counts pages, and every drawText or drawImage is kept with
 * the current page number, box and font size. Setting refuse makes begin fail with "refused";
 * tests then read texts, pictures, pages and the begun and ended flags.
 */
#pragma once
// A print surface that records what is drawn, page by page, with simple
// text metrics (each character half the pixel size wide, one pixel size high).

#include "print/print_surface.h"

#include <QStringList>

#include <vector>

namespace lv::test {

class RecordingSurface final : public print::PrintSurface {
 public:
  struct Text {
    int page;
    QRect box;
    QString text;
    int pixelSize;
  };
  struct Picture {
    int page;
    QRect box;
    QSize size;
    bool smooth;
  };

  explicit RecordingSurface(QSize page = {8000, 10000}, int ppi = 1200) : page_(page), ppi_(ppi) {}

  bool begin(const QString& t, QString* error) override {
    if (refuse) {
      if (error) *error = "refused";
      return false;
    }
    title = t;
    begun = true;
    // Page numbers start at 1; anything drawn before begin is recorded on page 0.
    pages = 1;
    return true;
  }
  QSize pageSize() const override { return page_; }
  int resolution() const override { return ppi_; }
  void newPage() override { ++pages; }
  void setFontPixelSize(int pixels) override { pixelSize_ = pixels; }
  QSize textSize(const QString& text) const override {
    return {int(text.size()) * pixelSize_ / 2, pixelSize_};
  }
  QString fitted(const QString& text, int width, bool keepEnd) const override {
    // Width 23 at pixel size 10 allows 23 / 5 = 4 characters, so "abcdefg" becomes "abc…" or, with
    // keepEnd, "…efg"; max(1, …) keeps pixel size 1 from dividing by zero.
    const int most = std::max(0, width / std::max(1, pixelSize_ / 2));
    if (text.size() <= most) return text;
    return keepEnd ? "…" + text.right(most - 1) : text.left(most - 1) + "…";
  }
  void drawText(const QRect& box, const QString& text) override {
    texts.push_back({pages, box, text, pixelSize_});
  }
  void drawImage(const QRect& box, const QImage& picture, bool smooth) override {
    pictures.push_back({pages, box, picture.size(), smooth});
  }
  bool end() override {
    ended = true;
    return true;
  }

  // The texts drawn on `page` (1-based), in order.
  QStringList textsOn(int page) const {
    QStringList out;
    for (const Text& t : texts)
      if (t.page == page) out << t.text;
    return out;
  }
  // Returns the first exact match; the pointer holds only until texts grows.
  const Text* find(const QString& text) const {
    for (const Text& t : texts)
      if (t.text == text) return &t;
    return nullptr;
  }

  bool refuse = false;
  bool begun = false, ended = false;
  QString title;
  int pages = 0;
  std::vector<Text> texts;
  std::vector<Picture> pictures;

 private:
  QSize page_;
  int ppi_;
  int pixelSize_ = 10;
};

}  // namespace lv::test
