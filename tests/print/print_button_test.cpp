// "Print" on the real main window: the print window opens on the page of the
// main tab, prints the current picture as its file holds it (not the
// editor's unsaved strokes), and leaves the main window's catalog cursor as
// it was.
#include "app/main_window.h"
#include "print/print_surface.h"
#include "print/print_window.h"
#include "tests/app/main_window_fixture.h"
#include "platform/ui/picture_view.h"
#include "tests/print/pdf_check.h"

#include <QComboBox>
#include <QPrinter>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <gtest/gtest.h>

namespace lv::test {
namespace {

// Uses the main-window fixture as it is: its `root`, `start()`, `dialogs`, `seedCatalog` and
// `writePicture`.
class PrintButtonTest : public MainWindowTest {};

TEST_F(PrintButtonTest, PrintsTheStoredPictureNotTheEditorsStrokes) {
  // The stored picture is red on the left half and blue where x runs from 100 to 199, so the
  // samples below can tell the two halves apart.
  QImage stored(200, 150, QImage::Format_RGB32);
  stored.fill(Qt::red);
  for (int y = 0; y < 150; ++y)
    for (int x = 100; x < 200; ++x) stored.setPixel(x, y, qRgb(0, 0, 255));
  const QString path = root.file("Pictures/stored.png");
  QDir().mkpath(root.file("Pictures"));
  ASSERT_TRUE(stored.save(path));
  auto w = start();
  ASSERT_TRUE(w->showPictureInEditor(path));
  // Unsaved strokes over the whole picture.
  QImage edited = w->editTab()->Image1->image();
  // Greening the editor's whole image and setting `NEEDSAVE_FLG` leaves unsaved strokes that must
  // not reach the print.
  edited.fill(Qt::green);
  w->editTab()->Image1->setImage(edited);
  w->state().NEEDSAVE_FLG = true;

  w->PrintBtn->click();
  print::TPrntPrmpt1* window = w->printWindow();
  ASSERT_TRUE(window);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(window->page(), print::PrintPage::Pictures);
  // The window's picture must be the stored file's pixels, not the green editor image.
  EXPECT_EQ(window->picture().convertToFormat(QImage::Format_RGB32), stored);
  const QString pdf = root.file("picture.pdf");
  // The printer source is swapped for a PDF file printer, so the print can be read back with
  // poppler.
  window->setPrinterSource([&](QString*) { return print::pdfFilePrinter(pdf); });
  window->OKBtn->click();
  // Any message box during the print, an error included, fails the test and lists the texts.
  EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messageTexts().join("; ").toStdString();
  EXPECT_EQ(pdfInfo(pdf, "Pages"), "1");
  ASSERT_EQ(pdfImages(pdf).size(), 1u);
  // `pdfimages -png` writes the one embedded image as "img-000.png" under the given prefix.
  popplerOutput("pdfimages", {"-png", pdf, root.file("img")});
  ASSERT_TRUE(QFile::exists(root.file("img-000.png")));
  const QImage printed(root.file("img-000.png"));
  ASSERT_EQ(printed.size(), stored.size());
  // Two points fall in the red half and two in the blue; a summed channel difference of up to 30
  // allows for image encoding in the PDF.
  for (const QPoint p : {QPoint(20, 20), QPoint(80, 130), QPoint(120, 20), QPoint(180, 130)}) {
    const QColor a = printed.pixelColor(p), b = stored.pixelColor(p);
    EXPECT_LE(std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue()), 30)
        << p.x() << "," << p.y();
  }
  // OK leaves it open; "Print" on another tab keeps the page.
  EXPECT_TRUE(window->isVisible());
  // Cancel hides the window; the test then prints from the batch tab to check that the same window
  // is reused and keeps the Pictures page.
  window->CancelBtn->click();
  EXPECT_FALSE(window->isVisible());
  w->TabControl1->setCurrentIndex(w->TabControl1->indexOf(w->batchTab()));
  w->PrintBtn->click();
  EXPECT_EQ(w->printWindow(), window) << "made once";
  EXPECT_EQ(window->page(), print::PrintPage::Pictures);
  window->hide();
}

TEST_F(PrintButtonTest, FavouritesFromTheOrganizerLeaveItsCursorAlone) {
  // An album "Trip" is seeded first, then five "DA" rows that point to freshly written pictures in
  // that album.
  seedCatalog({{" A", "Trip", "", ""}});
  for (int i = 0; i < 5; ++i) {
    const QString rel = QString("Pictures/t%1.png").arg(i);
    writePicture(rel, {320, 240}, QColor::fromHsv(i * 60, 255, 255));
  }
  seedCatalog({{"DA", "t0", root.file("Pictures/t0.png"), "Trip"}, {"DA", "t1", root.file("Pictures/t1.png"), "Trip"},
               {"DA", "t2", root.file("Pictures/t2.png"), "Trip"}, {"DA", "t3", root.file("Pictures/t3.png"), "Trip"},
               {"DA", "t4", root.file("Pictures/t4.png"), "Trip"}});
  auto w = start();
  w->TabControl1->setCurrentIndex(w->TabControl1->indexOf(w->organizeTab()));
  // The organizer's cursor gets a filter and is moved to its last row; its id and order are
  // recorded here and compared after printing.
  dataset::View& cursor = w->catalogTable().view();
  ASSERT_TRUE(cursor.setFilter("[RecordType] = 'DA'"));
  cursor.last();
  const qint64 id = cursor.currentId();
  const QString order = cursor.order();

  w->PrintBtn->click();
  print::TPrntPrmpt1* window = w->printWindow();
  ASSERT_TRUE(window);
  EXPECT_EQ(window->page(), print::PrintPage::Favorites);
  // The album list must hold exactly the one seeded album, "Trip".
  ASSERT_EQ(window->CMBALBUMS->count(), 1);
  window->CMBALBUMS->setCurrentIndex(0);
  const QString pdf = root.file("trip.pdf");
  window->setPrinterSource([&](QString*) { return print::pdfFilePrinter(pdf); });
  window->OKBtn->click();
  // Five favourites fill two pages, since the favourites list prints four a page.
  EXPECT_EQ(pdfInfo(pdf, "Pages"), "2");
  // The PDF title is the album name.
  EXPECT_EQ(pdfInfo(pdf, "Title"), "Trip");
  EXPECT_EQ(pdfImages(pdf).size(), 5u);
  // Printing must not touch the organizer's cursor: its filter, order and current row are all
  // unchanged.
  EXPECT_EQ(cursor.filter(), "[RecordType] = 'DA'");
  EXPECT_EQ(cursor.order(), order);
  EXPECT_EQ(cursor.currentId(), id);

  // The slide-show tab opens the slide-show page.
  window->hide();
  // With the window hidden, printing from the slide-show tab switches the same window to the
  // slide-show page.
  w->TabControl1->setCurrentIndex(w->TabControl1->indexOf(w->slideShowTab()));
  w->PrintBtn->click();
  EXPECT_EQ(window->page(), print::PrintPage::SlideShow);
  window->hide();
}

}  // namespace
}  // namespace lv::test
