// The print window on a stand-in main window: its controls and start values,
// what showing it loads, the messages that stop a print, and real prints to
// PDF files read back with poppler-utils. One test prints through the
// private CUPS queue that .ci/run starts.
#include "print/print_surface.h"
#include "print/print_window.h"

#include "catalog/catalog_schema.h"
#include "platform/dataset/table.h"
#include "platform/ui/picture_view.h"
#include "tests/print/pdf_check.h"
#include "tests/support/fake_frame.h"
#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"

#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

namespace lv::print {
namespace {

// Fixture: every print the window starts goes through the printer link into out.pdf under the
// temporary root, unless printerOk is cleared, and each PDF is read back with the pdf_check
// helpers.
class PrintWindowTest : public test::RootTest {
 protected:
  // The links capture this, so they read status and printerOk when called; a test can change
  // either after construction and the next show or print sees the new value.
  PrintWindowTest() {
    PrintLinks links;
    links.statusText = [this] { return status; };
    links.showHelp = [this] { ++helpShown; };
    // On failure the link fills *error and returns null; MessagesInsteadOfEmptyOrMissingPrints
    // checks that the window shows that text unchanged.
    links.printer = [this](QString* error) -> std::unique_ptr<QPrinter> {
      if (!printerOk) {
        *error = "no printer";
        return nullptr;
      }
      // Counts only printers actually handed out, so a test can prove no print was attempted.
      ++jobs;
      return print::pdfFilePrinter(pdf());
    };
    window = std::make_unique<TPrntPrmpt1>(frame, std::move(links), frame.dialogParent());
  }
  QString pdf() const { return root.file("out.pdf"); }
  // Saves a solid-colour image under root and returns its path; EXPECT rather than ASSERT because
  // gtest's fatal assertions only compile in functions returning void.
  QString picture(const QString& name, QSize size, QColor colour) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(colour);
    const QString path = root.file(name);
    EXPECT_TRUE(img.save(path));
    return path;
  }
  // A failed ASSERT here only returns from this helper, so the calling test carries on.
  void addCatalogRow(const char* kind, const QString& name, const QString& description,
                     const QString& path, const QString& link) {
    dataset::View v(frame.catalogTable());
    v.append();
    v.setValue("RecordType", kind);
    v.setValue("Name", name);
    v.setValue("Description", description);
    v.setValue("Path", path);
    v.setValue("LinkName", link);
    v.setValue("LastUpdated", "12/14/2026 10:00");
    ASSERT_TRUE(v.post());
  }
  // A header row, then pictures rows in the slide show table and sounds rows in the sound table,
  // all tied to the header by Name.
  void addShow(const QString& name, int pictures, int sounds) {
    dataset::View h(frame.slideShowHeaderTable());
    h.append();
    h.setValue("Name", name);
    ASSERT_TRUE(h.post());
    for (int i = 0; i < pictures; ++i) {
      dataset::View v(frame.slideShowTable());
      v.append();
      v.setValue("Name", name);
      // Zero-padded to two digits: i = 7 gives /pictures/07.jpg, which is why
      // SlideShowListWithItsSounds can look for 00 and 47.
      v.setValue("Path", QString("/pictures/%1.jpg").arg(i, 2, 10, QChar('0')));
      v.setValue("TranEffect", "Fade");
      v.setValue("TranTime", "5");
      ASSERT_TRUE(v.post());
    }
    for (int i = 0; i < sounds; ++i) {
      dataset::View v(frame.slideShowSoundTable());
      v.append();
      v.setValue("Name", name);
      v.setValue("Path", QString("/music/%1.mp3").arg(i));
      v.setValue("Type", "MP3");
      ASSERT_TRUE(v.post());
    }
  }
  // An album of `n` pictures, each with its own colour and description.
  void album(const QString& name, int n) {
    // The album row has RecordType " A" with its leading blank; its pictures are "DA" rows whose
    // LinkName is the album name.
    addCatalogRow(" A", name, "album", "", "");
    // Each picture is 1600x1200, with hues 60 degrees apart.
    for (int i = 0; i < n; ++i)
      addCatalogRow("DA", QString("p%1.png").arg(i), QString("Favourite number %1").arg(i),
                    picture(QString("p%1.png").arg(i), {1600, 1200}, QColor::fromHsv(i * 60, 255, 255)), name);
  }
  // Waits for exposure so visibility and child geometry are real before a test reads them.
  void showWindow() {
    window->showFor(frame.active);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  }

  test::FakeFrame frame{root.path()};
  test::ScriptedDialogs dialogs;
  // Fixes the time the prints stamp in their headers, which is why the favourites print contains
  // 20:30.
  test::FixedClock clock{QDateTime(QDate(2026, 12, 14), QTime(20, 30))};
  // Returned by the statusText link; the window builds its default title and description from it.
  QString status = "holiday.png";
  bool printerOk = true;
  int helpShown = 0, jobs = 0;
  // Declared last, so it is destroyed first, while the frame and the fields its links capture
  // still exist.
  std::unique_ptr<TPrntPrmpt1> window;
};

TEST_F(PrintWindowTest, ControlsTextsAndStartValues) {
  EXPECT_EQ(window->windowTitle(), "Print Pictures, Favorites, and Slide Show Selections");
  // Already set by construction, before any show.
  EXPECT_TRUE(frame.state().PRNTPRMPT_FLG);
  ASSERT_EQ(window->TabControl1->count(), 3);
  EXPECT_EQ(window->TabControl1->tabText(0), "Pictures");
  EXPECT_EQ(window->TabControl1->tabText(1), "Favorites");
  EXPECT_EQ(window->TabControl1->tabText(2), "Slide Show Selections");
  EXPECT_EQ(window->Panel1->size(), QSize(267, 317));
  EXPECT_EQ(window->HScrollBar->value(), 96);
  EXPECT_EQ(window->VScrollBar->value(), 90);
  EXPECT_TRUE(window->RDSIZE->isChecked());
  EXPECT_EQ(window->RDSIZE->text(), "Size");
  EXPECT_EQ(window->RDPOS->text(), "Place");
  EXPECT_EQ(window->GroupBox1->title(), " Select ");
  EXPECT_EQ(window->Image1->toolTip(), "Photo Postion on Paper");
  EXPECT_EQ(window->OKBtn->toolTip(), "Print Photo");
  EXPECT_EQ(window->CancelBtn->toolTip(), "Close Photo Print Window");
  EXPECT_EQ(window->HelpBtn->toolTip(), "Help with Printing Photos");
  // Controls are looked up by object name, so renaming one breaks this check.
  for (const char* name : {"Panel1", "Label7", "Image1", "Label9", "HScrollBar", "VScrollBar", "RDSIZE",
                           "RDPOS", "Edit1", "Edit2", "CMBALBUMS", "CMBSLS", "OKBtn", "PreviewBtn",
                           "CancelBtn", "HelpBtn"})
    EXPECT_TRUE(window->findChild<QWidget*>(name)) << name;
  QStringList texts;
  for (const QLabel* l : window->findChildren<QLabel*>()) texts << l->text();
  for (const char* t : {"Enter Picture Title:", "Enter Picture Description:", "Select Photo Album:",
                        "Click OK to Print a List of Favorite Pictures", "Select Slide Show of List to Print:",
                        "Double Click Field above to locate Slide Show to Print.",
                        "Click OK to Print a List of Pictures and Music for Slide Shows"})
    EXPECT_TRUE(texts.contains(t)) << t;
}

TEST_F(PrintWindowTest, TheMainTabChoosesThePageAndCancelHides) {
  struct Case {
    core::MainTab tab;
    PrintPage before, after;
  };
  // Edit opens Pictures, SlideShow opens Slide Show Selections and Organize opens Favorites; for
  // ThumbNails and Batch the expected page is the one set before showing.
  for (const Case& c : {Case{core::MainTab::Edit, PrintPage::Favorites, PrintPage::Pictures},
                        Case{core::MainTab::SlideShow, PrintPage::Pictures, PrintPage::SlideShow},
                        Case{core::MainTab::Organize, PrintPage::Pictures, PrintPage::Favorites},
                        Case{core::MainTab::ThumbNails, PrintPage::SlideShow, PrintPage::SlideShow},
                        Case{core::MainTab::Batch, PrintPage::Favorites, PrintPage::Favorites}}) {
    window->TabControl1->setCurrentIndex(int(c.before));
    frame.active = c.tab;
    showWindow();
    EXPECT_EQ(window->page(), c.after);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(window->isModal());
    // Cancel only hides, so the same window object is shown again on the next pass.
    QTest::mouseClick(window->CancelBtn, Qt::LeftButton);
    EXPECT_FALSE(window->isVisible());
  }
  QTest::mouseClick(window->HelpBtn, Qt::LeftButton);
  // Help both sets FRMPRINT_FLG and calls the showHelp link once.
  EXPECT_TRUE(frame.state().FRMPRINT_FLG);
  EXPECT_EQ(helpShown, 1);
}

TEST_F(PrintWindowTest, ShowingLoadsTheListsThePictureAndTheTexts) {
  // Albums with no pictures, only their " A" rows, enough to fill the album list.
  album("Zoo", 0);
  album("Beach", 0);
  addShow("Summer", 1, 0);
  // These filters belong to the main window's views; the lists below still hold Summer although
  // the header filter would hide it, and both filters are left as set.
  frame.catalogTable().view().setFilter("[RecordType] = ' A'");
  frame.slideShowHeaderTable().view().setFilter("[Name] = 'none'");
  frame.state().CURRENT_PATH = picture("small.png", {100, 50}, Qt::red);
  showWindow();
  ASSERT_EQ(window->CMBALBUMS->count(), 2);
  EXPECT_EQ(window->CMBALBUMS->itemText(0), "Beach");
  // Nothing is preselected in either list, so OK on those pages first asks for a choice.
  EXPECT_EQ(window->CMBALBUMS->currentIndex(), -1);
  ASSERT_EQ(window->CMBSLS->count(), 1);
  EXPECT_EQ(window->CMBSLS->currentIndex(), -1);
  EXPECT_EQ(frame.catalogTable().view().filter(), "[RecordType] = ' A'") << "the main window's filter stays";
  EXPECT_EQ(frame.slideShowHeaderTable().view().filter(), "[Name] = 'none'");
  EXPECT_EQ(window->picture().size(), QSize(100, 50));
  // Matches centring the 100x50 picture, unscaled, in the 267x317 Panel1: (267 - 100) / 2 = 83 and
  // (317 - 50) / 2 = 133 after integer division.
  EXPECT_EQ(window->Image1->geometry(), QRect(83, 133, 100, 50)) << "fitted and centred";
  // Built from the statusText link: "Picture of " before it, " Description" after it.
  EXPECT_EQ(window->Edit1->text(), "Picture of holiday.png");
  EXPECT_EQ(window->Edit2->text(), "holiday.png Description");
  EXPECT_EQ(window->Label7->text(), window->Edit1->text());
  EXPECT_EQ(window->Label9->text(), window->Edit2->text());

  // The bars move or size the preview.
  window->VScrollBar->setValue(50);
  // In Size mode the vertical bar sets the picture height as a percentage of the bar's own height
  // less 25: a 300-pixel bar at 50 gives 300 * 50 / 100 - 25 = 125.
  EXPECT_EQ(window->Image1->height(), window->VScrollBar->height() * 50 / 100 - 25);
  window->RDPOS->click();
  window->VScrollBar->setValue(40);
  // In Place mode the same formula gives the picture's top instead of its height.
  EXPECT_EQ(window->Image1->y(), window->VScrollBar->height() * 40 / 100 - 25);

  // A picture that cannot be read: the message names it, all else stays.
  window->hide();
  frame.state().CURRENT_PATH = root.file("broken.jpg");
  ASSERT_TRUE(root.write("broken.jpg", "not a picture"));
  // status changes too, yet the title below keeps the old value: a failed load leaves picture,
  // title and description as they were.
  status = "other";
  showWindow();
  ASSERT_EQ(dialogs.messages().size(), 1u);
  EXPECT_TRUE(dialogs.messageTexts().first().contains("broken.jpg"));
  EXPECT_EQ(window->picture().size(), QSize(100, 50));
  EXPECT_EQ(window->Edit1->text(), "Picture of holiday.png");
}

TEST_F(PrintWindowTest, MessagesInsteadOfEmptyOrMissingPrints) {
  // An album and a show that exist but hold nothing to print.
  album("Empty", 0);
  addShow("Quiet", 0, 0);
  showWindow();
  struct Case {
    PrintPage page;
    QString choice;
    QString message;
  };
  // An empty choice: findText("") finds no item, so the index becomes -1 and nothing is selected.
  for (const Case& c : {Case{PrintPage::Favorites, "", "Please Select a Photo Album"},
                        Case{PrintPage::SlideShow, "", "Please Select a Slide Show"},
                        Case{PrintPage::Favorites, "Empty", "The photo album \"Empty\" has no pictures to print."},
                        Case{PrintPage::SlideShow, "Quiet", "The slide show \"Quiet\" has no pictures or sounds to print."}}) {
    window->TabControl1->setCurrentIndex(int(c.page));
    QComboBox* list = c.page == PrintPage::Favorites ? window->CMBALBUMS : window->CMBSLS;
    list->setCurrentIndex(list->findText(c.choice));
    QTest::mouseClick(window->OKBtn, Qt::LeftButton);
    // value() rather than last() yields an empty string instead of undefined behaviour when no
    // message came; each case adds one, so the newest is checked.
    EXPECT_EQ(dialogs.messageTexts().value(dialogs.messageTexts().size() - 1), c.message);
  }
  // No case reached the printer link, so no PDF exists.
  EXPECT_EQ(jobs, 0);
  EXPECT_FALSE(QFile::exists(pdf()));

  // No current picture: said so.
  window->TabControl1->setCurrentIndex(int(PrintPage::Pictures));
  QTest::mouseClick(window->OKBtn, Qt::LeftButton);
  EXPECT_EQ(dialogs.messageTexts().last(), "There is no picture to print: open one in the editor first.");

  // No default printer: said so, nothing printed.
  printerOk = false;
  window->hide();
  // A readable picture this time, so the print gets as far as the failing printer link.
  frame.state().CURRENT_PATH = picture("p.png", {20, 20}, Qt::red);
  showWindow();
  window->TabControl1->setCurrentIndex(int(PrintPage::Pictures));
  QTest::mouseClick(window->OKBtn, Qt::LeftButton);
  EXPECT_EQ(dialogs.messageTexts().last(), "no printer");
  EXPECT_FALSE(QFile::exists(pdf()));
}

TEST_F(PrintWindowTest, DefaultPrinterMissingIsReported) {
  // Saved and restored so later tests see the variable as before; isNull tells an unset variable
  // from an empty one.
  const QByteArray before = qgetenv("CUPS_SERVER");
  // A socket path that does not exist, so no print server answers and no default printer is found.
  qputenv("CUPS_SERVER", root.file("no-such.sock").toUtf8());
  QString error;
  EXPECT_EQ(defaultPrinter(&error), nullptr);
  EXPECT_TRUE(error.startsWith("There is no default printer")) << error.toStdString();
  // Restoring always runs, since a failed EXPECT does not return early.
  if (before.isNull()) qunsetenv("CUPS_SERVER");
  else qputenv("CUPS_SERVER", before);
}

TEST_F(PrintWindowTest, FiveFavouritesPrintOnTwoPages) {
  album("Holidays", 5);
  // Linked to Other, so it must stay out of the Holidays print.
  addCatalogRow("DA", "x.png", "another album's picture", picture("x.png", {10, 10}, Qt::black), "Other");
  frame.active = core::MainTab::Organize;
  showWindow();
  window->CMBALBUMS->setCurrentIndex(window->CMBALBUMS->findText("Holidays"));
  QTest::mouseClick(window->OKBtn, Qt::LeftButton);
  EXPECT_TRUE(dialogs.messages().empty()) << dialogs.messageTexts().join("; ").toStdString();
  ASSERT_TRUE(QFile::exists(pdf()));
  // Four favourites on the first page and the fifth on the second, as the image count below
  // confirms; the PDF title is the album name.
  EXPECT_EQ(test::pdfInfo(pdf(), "Pages"), "2");
  EXPECT_EQ(test::pdfInfo(pdf(), "Title"), "Holidays");
  // Words as pdftotext finds them, one blank between.
  const QString text = test::pdfText(pdf());
  // pdftotext separates pages with form feeds; simplified() leaves one blank between words, which
  // the phrase checks rely on.
  QStringList pages = text.split('\f');
  for (QString& page : pages) page = page.simplified();
  ASSERT_GE(pages.size(), 2);
  for (int p = 0; p < 2; ++p) {
    for (const char* t : {"Date", "Time", "20:30", "Page No", "Holidays", "Picture Description", "Date Added/Updated"})
      EXPECT_TRUE(pages[p].contains(t)) << "page " << p + 1 << ": " << t;
    // \b keeps page 1 from matching "Page No 10".
    EXPECT_TRUE(pages[p].contains(QRegularExpression(QString("Page No\\s+%1\\b").arg(p + 1)))) << p;
  }
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(text.contains(QString("Favourite number %1").arg(i))) << i;
  EXPECT_FALSE(text.contains("another album's picture"));
  const std::vector<test::PdfImage> images = test::pdfImages(pdf());
  ASSERT_EQ(images.size(), 5u);
  int onFirst = 0;
  for (const test::PdfImage& img : images) {
    onFirst += img.page == 1;
    // Resolution and width show the 1600x1200 files were scaled to their printed size before
    // embedding.
    EXPECT_LE(img.xPpi, 301);
    EXPECT_LE(img.yPpi, 301);
    EXPECT_LT(img.width, 1600) << "sent at its printed size, not in full";
  }
  EXPECT_EQ(onFirst, 4);

  // The preview paints the same pages.
  int previewPages = -1;
  // Replaces the preview dialog's exec: paints the preview, reads its page count and closes it as
  // Rejected, so nothing waits for a user.
  dialogs.onExec([&](QDialog& d) {
    auto* widget = d.findChild<QPrintPreviewWidget*>();
    if (widget) {
      widget->updatePreview();
      previewPages = widget->pageCount();
    }
    return int(QDialog::Rejected);
  });
  QTest::mouseClick(window->PreviewBtn, Qt::LeftButton);
  EXPECT_EQ(dialogs.execCount(), 1);
  EXPECT_EQ(previewPages, 2);
}

TEST_F(PrintWindowTest, AFavouriteWithoutItsPictureKeepsItsTexts) {
  album("Mixed", 2);
  addCatalogRow("DA", "gone.png", "The missing one", root.file("gone.png"), "Mixed");
  showWindow();
  window->TabControl1->setCurrentIndex(int(PrintPage::Favorites));
  window->CMBALBUMS->setCurrentIndex(window->CMBALBUMS->findText("Mixed"));
  QTest::mouseClick(window->OKBtn, Qt::LeftButton);
  EXPECT_TRUE(dialogs.messages().empty());
  // Three entries fit on one page; the missing file costs its image, not its row.
  EXPECT_EQ(test::pdfInfo(pdf(), "Pages"), "1");
  EXPECT_TRUE(test::pdfText(pdf()).contains("The missing one"));
  EXPECT_EQ(test::pdfImages(pdf()).size(), 2u);
}

TEST_F(PrintWindowTest, SlideShowListWithItsSounds) {
  // 48 pictures and 2 sounds fill two pages; Winter adds another show's rows to the same tables.
  addShow("Summer", 48, 2);
  addShow("Winter", 3, 0);
  frame.active = core::MainTab::SlideShow;
  showWindow();
  window->CMBSLS->setCurrentIndex(window->CMBSLS->findText("Summer"));
  QTest::mouseClick(window->OKBtn, Qt::LeftButton);
  EXPECT_EQ(test::pdfInfo(pdf(), "Pages"), "2");
  EXPECT_EQ(test::pdfInfo(pdf(), "Title"), "Summer");
  const QString text = test::pdfText(pdf()).simplified();
  // 00 and 47 are the first and last picture paths, 1.mp3 the second sound.
  for (const char* t : {"Picture Path", "Effect", "Date Added/Updated", "/pictures/00.jpg", "/pictures/47.jpg", "/music/1.mp3", "MP3"})
    EXPECT_TRUE(text.contains(t)) << t;
}

TEST_F(PrintWindowTest, PicturePrintsTheFileAsStored) {
  // Left half red, right half blue, on disk.
  QImage img(200, 150, QImage::Format_RGB32);
  img.fill(Qt::red);
  for (int y = 0; y < 150; ++y)
    for (int x = 100; x < 200; ++x) img.setPixel(x, y, qRgb(0, 0, 255));
  const QString path = root.file("stored.png");
  ASSERT_TRUE(img.save(path));
  frame.state().CURRENT_PATH = path;
  frame.active = core::MainTab::Edit;
  showWindow();
  QTest::mouseClick(window->OKBtn, Qt::LeftButton);
  EXPECT_EQ(test::pdfInfo(pdf(), "Pages"), "1");
  // Title and description are the defaults built from status, as neither edit was changed.
  EXPECT_EQ(test::pdfInfo(pdf(), "Title"), "Picture of holiday.png");
  EXPECT_TRUE(test::pdfText(pdf()).contains("holiday.png Description"));
  const std::vector<test::PdfImage> images = test::pdfImages(pdf());
  ASSERT_EQ(images.size(), 1u);
  // Embedded at the file's own 200x150, not rescaled as the favourites are.
  EXPECT_EQ(images[0].width, 200);
  EXPECT_EQ(images[0].height, 150);
}

// Through the print server .ci/run starts: its default queue writes Qt's PDF
// into the file named by LV_PRINT_QUEUE_OUTPUT.
TEST(PrintQueue, FavouritesReachTheDefaultQueue) {
  const QString output = qEnvironmentVariable("LV_PRINT_QUEUE_OUTPUT");
  // Unless both variables are set the test is skipped, not failed.
  if (output.isEmpty() || qEnvironmentVariable("CUPS_SERVER").isEmpty())
    GTEST_SKIP() << "no private print queue (scripts/print-queue starts one)";
  test::TempRoot root;
  test::FakeFrame frame(root.path());
  test::ScriptedDialogs dialogs;
  {
    // One View adds the album row and then five picture rows, which carry Path, Description and
    // LinkName but no Name.
    dataset::View v(frame.catalogTable());
    v.append();
    v.setValue("RecordType", " A");
    v.setValue("Name", "Queue");
    ASSERT_TRUE(v.post());
    for (int i = 0; i < 5; ++i) {
      QImage img(800, 600, QImage::Format_RGB32);
      img.fill(QColor::fromHsv(i * 60, 255, 255));
      const QString path = root.file(QString("q%1.png").arg(i));
      ASSERT_TRUE(img.save(path));
      v.append();
      v.setValue("RecordType", "DA");
      v.setValue("Path", path);
      v.setValue("Description", QString("Queued favourite %1").arg(i));
      v.setValue("LinkName", "Queue");
      ASSERT_TRUE(v.post());
    }
  }
  // A stale output file from an earlier run would satisfy the wait below, so it is removed first.
  QFile::remove(output);
  // No printer link is given, unlike the fixture, so the output has to come back from the queue.
  TPrntPrmpt1 window(frame, PrintLinks{}, frame.dialogParent());
  frame.active = core::MainTab::Organize;
  window.showFor(frame.active);
  // Queue is the only album, so index 0 selects it.
  window.CMBALBUMS->setCurrentIndex(0);
  QTest::mouseClick(window.OKBtn, Qt::LeftButton);
  ASSERT_TRUE(dialogs.messages().empty()) << dialogs.messageTexts().join("; ").toStdString();
  // The server hands the job to its backend a moment later.
  for (int i = 0; i < 200 && QFileInfo(output).size() == 0; ++i) QTest::qWait(50);
  // A further pause so the backend finishes the file before it is read.
  QTest::qWait(200);
  EXPECT_EQ(test::pdfInfo(output, "Pages"), "2");
  const QString text = test::pdfText(output);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(text.contains(QString("Queued favourite %1").arg(i))) << i;
  EXPECT_TRUE(text.contains("Page No"));
  const std::vector<test::PdfImage> images = test::pdfImages(output);
  ASSERT_EQ(images.size(), 5u);
  // pdfimages reports "rgb" for colour images, so a queue converting to grey fails here.
  for (const test::PdfImage& img : images) EXPECT_EQ(img.colour, "rgb") << "printed in colour";
}

}  // namespace
}  // namespace lv::print
