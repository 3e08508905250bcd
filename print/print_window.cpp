/*
 * A print dialog with three tabs: one picture placed on a panel that stands for the page, a photo
 * album's favourites, and a slide show's pictures and sounds. FormShow fills the two combo boxes
 * from the catalogue and slide-show tables and loads the current picture from its file. The scroll
 * bars, in Size or Place mode, then move or resize Image1 inside Panel1. OK and Preview both call
 * printTask, which checks the selection, reads the rows and captures everything in a Task that
 * draws on any PrintSurface. OK runs that task once on a fresh printer; Preview runs it on every
 * repaint.
 */
#include "print/print_window.h"

#include "catalog/catalog_tables.h"
#include "platform/dataset/table.h"
#include "platform/imaging/picture_io.h"
#include "platform/ui/named.h"
#include "platform/ui/picture_view.h"
#include "platform/ui/ports.h"
#include "print/preview_rules.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>
#include <QShowEvent>
#include <QTabWidget>

namespace lv::print {

using ui::named;

namespace {

// A picture is read at most at this size: a full page at 300 pixels per inch.
constexpr int kLargestPrintSide = 3508;

// Plain text format, so a title containing markup characters is shown literally.
QLabel* label(QWidget* parent, const char* name, const QString& text, bool wrap = false) {
  auto* l = named(new QLabel(text, parent), name);
  l->setTextFormat(Qt::PlainText);
  l->setWordWrap(wrap);
  return l;
}

// With auto-default off, pressing Enter in a line edit does not press whichever button last had
// focus.
QPushButton* button(QWidget* parent, const char* name, const QString& text, const QString& hint) {
  auto* b = named(new QPushButton(text, parent), name);
  b->setToolTip(hint);
  b->setAutoDefault(false);
  return b;
}

}  // namespace

// Returns null together with a message when the system has no default printer; OKBtnClick shows
// that message.
std::unique_ptr<QPrinter> defaultPrinter(QString* error) {
  const QPrinterInfo info = QPrinterInfo::defaultPrinter();
  if (info.isNull()) {
    if (error)
      *error = QStringLiteral(
          "There is no default printer. Set up a printer as the default in the system's printer "
          "settings, then print again.");
    return nullptr;
  }
  auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
  // Pictures go in colour; a printer without colour makes them grey itself.
  printer->setColorMode(QPrinter::Color);
  return printer;
}

// Main-window tabs other than these three leave the print tab that is already selected.
PrintPage printPageFor(core::MainTab tab, PrintPage current) {
  switch (tab) {
    case core::MainTab::Edit: return PrintPage::Pictures;
    case core::MainTab::SlideShow: return PrintPage::SlideShow;
    case core::MainTab::Organize: return PrintPage::Favorites;
    default: return current;
  }
}

TPrntPrmpt1::TPrntPrmpt1(core::Frame& frame, PrintLinks links, QWidget* mainWindow)
    : QDialog(mainWindow), frame_(frame), links_(std::move(links)) {
  setObjectName("TPrntPrmpt1");
  setWindowTitle("Print Pictures, Favorites, and Slide Show Selections");
  setModal(false);
  // Filling this in lets OK and Preview always call links_.printer without a null check.
  if (!links_.printer) links_.printer = defaultPrinter;
  build();
  FormCreate(mainWindow);
}

TPrntPrmpt1::~TPrntPrmpt1() = default;

void TPrntPrmpt1::build() {
  // page() casts the tab index to PrintPage and showFor casts back, so the tabs must be added in
  // the enum's order.
  TabControl1 = named(new QTabWidget(this), "TabControl1");

  // "Pictures": a panel that stands for the page, with the picture on it.
  auto* pictures = new QWidget;
  Panel1 = named(new QWidget(pictures), "Panel1");
  Panel1->setAutoFillBackground(true);
  Panel1->setBackgroundRole(QPalette::Base);
  Panel1->setGeometry(10, 10, 267, 317);
  Label7 = label(Panel1, "Label7", QString());
  Label7->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  Image1 = named(new ui::PictureView(Panel1), "Image1");
  Image1->setFit(ui::PictureView::Fit::Stretch);
  Image1->setToolTip("Photo Postion on Paper");
  // Between the title and the description, as on the printed page.
  Image1->setGeometry(10, 24, 247, 269);
  Label9 = label(Panel1, "Label9", QString());
  HScrollBar = named(new QScrollBar(Qt::Horizontal, pictures), "HScrollBar");
  VScrollBar = named(new QScrollBar(Qt::Vertical, pictures), "VScrollBar");
  for (QScrollBar* bar : {HScrollBar, VScrollBar}) bar->setRange(0, 100);
  HScrollBar->setValue(96);
  VScrollBar->setValue(90);
  GroupBox1 = named(new QGroupBox(" Select ", pictures), "GroupBox1");
  GroupBox1->setToolTip("Select Photo Size or Position on Paper to Move or Enlarge");
  RDSIZE = named(new QRadioButton("Size", GroupBox1), "RDSIZE");
  RDPOS = named(new QRadioButton("Place", GroupBox1), "RDPOS");
  // Size mode is the default, and FormShow resets to it on every show.
  RDSIZE->setChecked(true);
  auto* radios = new QHBoxLayout(GroupBox1);
  radios->addWidget(RDSIZE);
  radios->addWidget(RDPOS);
  Label1 = label(pictures, "Label1", "Enter Picture Title:");
  Edit1 = named(new QLineEdit(pictures), "Edit1");
  Label2 = label(pictures, "Label2", "Enter Picture Description:");
  Edit2 = named(new QLineEdit(pictures), "Edit2");
  TabControl1->addTab(pictures, "Pictures");

  auto* favorites = new QWidget;
  Label3 = label(favorites, "Label3", "Select Photo Album:");
  CMBALBUMS = named(new QComboBox(favorites), "CMBALBUMS");
  Label4 = label(favorites, "Label4", "Click OK to Print a List of Favorite Pictures", true);
  TabControl1->addTab(favorites, "Favorites");

  auto* shows = new QWidget;
  Label5 = label(shows, "Label5", "Select Slide Show of List to Print:");
  CMBSLS = named(new QComboBox(shows), "CMBSLS");
  Label6 = label(shows, "Label6", "Double Click Field above to locate Slide Show to Print.", true);
  Label8 = label(shows, "Label8", "Click OK to Print a List of Pictures and Music for Slide Shows", true);
  TabControl1->addTab(shows, "Slide Show Selections");

  OKBtn = button(this, "OKBtn", "OK", "Print Photo");
  PreviewBtn = button(this, "PreviewBtn", "Preview", "See the Pages Before Printing");
  CancelBtn = button(this, "CancelBtn", "Cancel", "Close Photo Print Window");
  HelpBtn = button(this, "HelpBtn", "Help", "Help with Printing Photos");

  connect(Edit1, &QLineEdit::textChanged, this, &TPrntPrmpt1::Edit1Change);
  connect(Edit2, &QLineEdit::textChanged, this, &TPrntPrmpt1::Edit2Change);
  connect(HScrollBar, &QScrollBar::valueChanged, this, &TPrntPrmpt1::HScrollBarChange);
  connect(VScrollBar, &QScrollBar::valueChanged, this, &TPrntPrmpt1::VScrollBarChange);
  connect(RDSIZE, &QRadioButton::clicked, this, &TPrntPrmpt1::RDSIZEClick);
  connect(RDPOS, &QRadioButton::clicked, this, &TPrntPrmpt1::RDPOSClick);
  connect(OKBtn, &QPushButton::clicked, this, &TPrntPrmpt1::OKBtnClick);
  connect(PreviewBtn, &QPushButton::clicked, this, &TPrntPrmpt1::PreviewBtnClick);
  connect(CancelBtn, &QPushButton::clicked, this, &TPrntPrmpt1::CancelBtnClick);
  connect(HelpBtn, &QPushButton::clicked, this, &TPrntPrmpt1::HelpBtnClick);

  // The panel is 267 wide at start: the window is 120 wider.
  resize(387, 640);
  // Called directly, because build ran before the widgets had any geometry.
  FormResize();
}

void TPrntPrmpt1::FormCreate(QWidget* mainWindow) {
  // Opens at the main window's top-left corner.
  if (mainWindow) move(mainWindow->geometry().topLeft());
  frame_.state().PRNTPRMPT_FLG = true;
}

void TPrntPrmpt1::showFor(core::MainTab tab) {
  show();
  raise();
  activateWindow();
  TabControl1->setCurrentIndex(int(printPageFor(tab, page())));
}

PrintPage TPrntPrmpt1::page() const { return PrintPage(TabControl1->currentIndex()); }

PicturePlacement TPrntPrmpt1::placement() const { return {Image1->geometry(), Panel1->size()}; }

void TPrntPrmpt1::showEvent(QShowEvent* e) {
  QDialog::showEvent(e);
  // Only show events caused by the program, not the window system's (such as un-minimising),
  // refill the lists and reload the picture, so edits survive a restore.
  if (!e->spontaneous()) FormShow();
}

void TPrntPrmpt1::resizeEvent(QResizeEvent* e) {
  QDialog::resizeEvent(e);
  FormResize();
}

void TPrntPrmpt1::FormShow() {
  // The bars' lengths at show time are what the bar rules receive, not their lengths after later
  // resizes.
  WKHEIGHT = VScrollBar->height();
  WKWIDTH = HScrollBar->width();
  RDSIZE->setChecked(true);
  // setChecked does not emit clicked, so the flags are set by calling the handler.
  RDSIZEClick();

  // The lists, read through cursors of this window's own so the main
  // window's filters and positions stay as they are.
  CMBALBUMS->clear();
  CMBALBUMS->addItems(catalog::photoAlbumNames(frame_.catalogTable()));
  // Index -1 leaves nothing selected; printTask then warns until the user picks an album.
  CMBALBUMS->setCurrentIndex(-1);
  CMBSLS->clear();
  dataset::Table& headers = frame_.slideShowHeaderTable();
  const int nameField = headers.fieldIndex("Name");
  // One entry per header row, in table order; duplicate names appear twice.
  for (int i = 0; i < headers.rowCount(); ++i) CMBSLS->addItem(headers.rowAt(i).value(nameField).toString());
  CMBSLS->setCurrentIndex(-1);

  // The current picture as its file holds it, never the editor's unsaved
  // pixels; when it cannot be read the preview and texts stay as they were.
  const QString path = frame_.state().CURRENT_PATH;
  if (!path.isEmpty()) {
    imaging::LoadOptions options;
    options.box = QSize(kLargestPrintSide, kLargestPrintSide);
    QString error;
    const QImage picture = imaging::loadPicture(path, &error, options);
    if (picture.isNull()) {
      warn(error);
      return;
    }
    picture_ = picture;
    Image1->setImage(picture_);
    // Refits the box after setting the picture, so the preview follows the new picture's
    // proportions.
    FitPrintPreview();
  }
  // With no status provider the texts become "Picture of " and " Description".
  const QString status = links_.statusText ? links_.statusText() : QString();
  Edit1->setText("Picture of " + status);
  Edit2->setText(status + " Description");
}

void TPrntPrmpt1::FitPrintPreview() {
  // HScrollBarChange returns at once while SKIP_FLG is set.
  SKIP_FLG = true;
  Image1->setGeometry(fitPreview(Image1->geometry(), picture_.size(), Panel1->size()));
  SKIP_FLG = false;
}

void TPrntPrmpt1::FormResize() {
  // OKBtn is still null until build reaches the buttons, so resize events that arrive earlier are
  // skipped.
  if (!OKBtn) return;
  const int w = width(), h = height();
  TabControl1->setGeometry(4, 4, w - 8, h - 48);
  Panel1->resize(w - 120, Panel1->height());
  // The image only narrows, to keep a 10-pixel margin on each side. A window 387 wide gives a
  // panel of 267 and an image of at most 247.
  Image1->resize(std::min(Image1->width(), Panel1->width() - 20), Image1->height());
  Label7->setGeometry(4, 2, Panel1->width() - 8, 18);
  Label9->setGeometry(4, Panel1->height() - 20, Panel1->width() - 8, 18);
  const QRect panel = Panel1->geometry();
  // The bar is 17 wide, sits 5 pixels right of the panel, and reaches 2 pixels above and below it.
  VScrollBar->setGeometry(panel.x() + panel.width() + 15 - 10, panel.y() - 2, 17, panel.height() + 4);
  HScrollBar->setGeometry(panel.x(), panel.bottom() + 6, panel.width() + 15, 17);
  // Right-aligned 28 pixels from the window's right edge, 8 pixels below the horizontal bar.
  GroupBox1->setGeometry(w - 8 - 20 - 170, HScrollBar->geometry().bottom() + 8, 170, 52);
  const int editTop = GroupBox1->geometry().bottom() + 8;
  Label1->setGeometry(10, editTop, w - 200, 18);
  Edit1->setGeometry(10, editTop + 20, w - 200, 24);
  Label2->setGeometry(10, editTop + 50, w - 200, 18);
  Edit2->setGeometry(10, editTop + 70, w - 200, 24);
  for (QLabel* l : {Label3, Label5}) l->setGeometry(10, 14, w - 40, 18);
  // The combo boxes are at least 120 wide; the starting width of 387 gives 147.
  for (QComboBox* c : {CMBALBUMS, CMBSLS}) c->setGeometry(10, 36, w - 240 > 120 ? w - 240 : 120, 26);
  Label6->setGeometry(10, 68, w - 130, 40);
  Label4->setGeometry(10, 112, w - 130, 40);
  // Label4 and Label8 share a spot because they sit on different tabs.
  Label8->setGeometry(10, 112, w - 130, 40);
  const int y = h - 38;
  int x = 8;
  // Four buttons in a row, 86 wide and 92 apart, 38 pixels above the bottom.
  for (QPushButton* b : {OKBtn, PreviewBtn, CancelBtn, HelpBtn}) {
    b->setGeometry(x, y, 86, 30);
    x += 92;
  }
}

void TPrntPrmpt1::Edit1Change() { Label7->setText(Edit1->text()); }
void TPrntPrmpt1::Edit2Change() { Label9->setText(Edit2->text()); }

void TPrntPrmpt1::HScrollBarChange() {
  if (SKIP_FLG) return;
  // The preview rule decides from RDSIZE_FLG whether the bar resizes or moves the box.
  Image1->setGeometry(horizontalBarMoved(Image1->geometry(), int(WKWIDTH), HScrollBar->value(), RDSIZE_FLG));
}

void TPrntPrmpt1::VScrollBarChange() {
  // Unlike the horizontal bar, this handler also passes the panel size and does not check
  // SKIP_FLG.
  Image1->setGeometry(verticalBarMoved(Image1->geometry(), Panel1->size(), int(WKHEIGHT),
                                       VScrollBar->value(), RDSIZE_FLG));
}

void TPrntPrmpt1::RDSIZEClick() {
  RDSIZE_FLG = true;
  RDPOS_FLG = false;
}

void TPrntPrmpt1::RDPOSClick() {
  RDPOS_FLG = true;
  RDSIZE_FLG = false;
}

std::optional<TPrntPrmpt1::Task> TPrntPrmpt1::printTask() {
  // The time is taken once when the task is built, so every preview repaint prints the same header
  // time.
  const QDateTime now = ui::clock().now();
  switch (page()) {
    case PrintPage::Pictures: {
      if (picture_.isNull()) {
        warn("There is no picture to print: open one in the editor first.");
        return std::nullopt;
      }
      // Copies are captured by value, so later edits in the dialog do not change a task already
      // built.
      const QImage picture = picture_;
      const PicturePlacement place = placement();
      const QString title = Edit1->text(), description = Edit2->text();
      return [=](PrintSurface& s) { return PrintPicture(s, picture, place, title, description, now); };
    }
    case PrintPage::Favorites: {
      if (CMBALBUMS->currentIndex() < 0) {
        warn("Please Select a Photo Album");
        return std::nullopt;
      }
      // This is the dialog's own CURRENT_PATH member, which holds the album name, not
      // frame_.state().CURRENT_PATH.
      CURRENT_PATH = CMBALBUMS->currentText();
      auto rows = OpenPrintAlbum(CURRENT_PATH);
      // An empty album is stopped here, so this dialog never starts a print job with no rows.
      if (rows.empty()) {
        warn(QStringLiteral("The photo album \"%1\" has no pictures to print.").arg(CURRENT_PATH));
        return std::nullopt;
      }
      const QString title = CURRENT_PATH;
      return [=](PrintSurface& s) { return PrintFavoritesList(s, title, rows, now); };
    }
    case PrintPage::SlideShow: {
      if (CMBSLS->currentIndex() < 0) {
        warn("Please Select a Slide Show");
        return std::nullopt;
      }
      CURRENT_SLIDESHOW = CMBSLS->currentText();
      auto pictures = OpenPrintShowPictures(CURRENT_SLIDESHOW);
      auto sounds = OpenPrintShowAudio(CURRENT_SLIDESHOW);
      // Either list alone is enough to print.
      if (pictures.empty() && sounds.empty()) {
        warn(QStringLiteral("The slide show \"%1\" has no pictures or sounds to print.").arg(CURRENT_SLIDESHOW));
        return std::nullopt;
      }
      const QString title = CURRENT_SLIDESHOW;
      return [=](PrintSurface& s) { return PrintSlideShowList(s, title, pictures, sounds, now); };
    }
  }
  // Reached only when the tab index matches none of the three pages.
  return std::nullopt;
}

void TPrntPrmpt1::OKBtnClick() {
  const std::optional<Task> task = printTask();
  if (!task) return;
  QString error;
  const std::unique_ptr<QPrinter> printer = links_.printer(&error);
  if (!printer) {
    warn(error);
    return;
  }
  // The surface is declared after the printer, so it is destroyed first and its destructor can
  // still end the painter on a live printer.
  PrinterSurface surface(*printer);
  const PrintResult result = (*task)(surface);
  // Only the error is shown; the page count is not used.
  if (!result.ok()) warn(result.error);
}

void TPrntPrmpt1::PreviewBtnClick() {
  const std::optional<Task> task = printTask();
  if (!task) return;
  QString ignored;
  std::unique_ptr<QPrinter> printer = links_.printer(&ignored);
  // Without a printer, the preview uses a plain high-resolution printer, so it still works when no
  // default printer is set up.
  if (!printer) printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
  QPrintPreviewDialog preview(printer.get(), this);
  preview.setObjectName("PrintPreview");
  // The task is captured by reference; exec below blocks until the preview closes, so the task
  // outlives every repaint. Print results are discarded here.
  connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&](QPrinter* target) {
    PrinterSurface surface(*target);
    (*task)(surface);
  });
  ui::dialogs().exec(preview);
}

// Only hides the dialog; the next showFor shows it again and FormShow refills it.
void TPrntPrmpt1::CancelBtnClick() { hide(); }

void TPrntPrmpt1::HelpBtnClick() {
  frame_.state().FRMPRINT_FLG = true;
  if (links_.showHelp) links_.showHelp();
}

namespace {

// The rows of `table` a print lists: through a cursor of its own, in `order`,
// filtered by `conditions`, each made into a print row by `make`.
template <class Make>
auto listRows(dataset::Table& table, const QString& order,
              const std::vector<std::pair<QString, QString>>& conditions, Make make) {
  dataset::View view(table);
  view.setOrder(order);
  view.setFilter(dataset::filterText(conditions));
  // decltype does not evaluate rowAt(0), so no row is read even when the view is empty.
  std::vector<decltype(make(view.rowAt(0)))> rows;
  for (int i = 0; i < view.recordCount(); ++i) rows.push_back(make(view.rowAt(i)));
  return rows;
}

QString text(const dataset::RowRef& r, const char* field) { return r.value(field).toString(); }

}  // namespace

// Catalogue rows with RecordType "DA" whose LinkName is the album, ordered by LinkName then Path.
std::vector<FavoriteRow> TPrntPrmpt1::OpenPrintAlbum(const QString& album) {
  return listRows(frame_.catalogTable(), "LinkName;Path", {{"RecordType", "DA"}, {"LinkName", album}},
                  [](const dataset::RowRef& r) {
                    return FavoriteRow{text(r, "Path"), text(r, "Description"), text(r, "LastUpdated")};
                  });
}

// The show's picture rows, ordered by Name then Path; TranEffect and TranTime become the effect
// and time columns.
std::vector<ShowPictureRow> TPrntPrmpt1::OpenPrintShowPictures(const QString& show) {
  return listRows(frame_.slideShowTable(), "Name;Path", {{"Name", show}}, [](const dataset::RowRef& r) {
    return ShowPictureRow{text(r, "Path"), text(r, "TranEffect"), text(r, "TranTime"), text(r, "LastUpdated")};
  });
}

// The show's sound rows, ordered by Name then Path.
std::vector<ShowSoundRow> TPrntPrmpt1::OpenPrintShowAudio(const QString& show) {
  return listRows(frame_.slideShowSoundTable(), "Name;Path", {{"Name", show}}, [](const dataset::RowRef& r) {
    return ShowSoundRow{text(r, "Path"), text(r, "Type"), text(r, "LastUpdated")};
  });
}

// Warnings are shown over this dialog rather than over the main window.
void TPrntPrmpt1::warn(const QString& text) { ui::warn(this, text); }

}  // namespace lv::print
