#pragma once
// The print window: prints the current picture (placed on a small page
// preview), a photo album's favourites, or a slide show's pictures and sounds
// on the default printer, without a printer dialog. It is made once, at the
// first "Print", and only hidden by "Cancel" or its close box.

#include "core/frame.h"
#include "print/print_layout.h"

#include <QDialog>
#include <QImage>

#include <functional>
#include <memory>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPrinter;
class QPushButton;
class QRadioButton;
class QScrollBar;
class QTabWidget;
class QWidget;

namespace lv::ui {
class PictureView;
}

namespace lv::print {

// The system's default printer at high resolution; null with a message
// when none is set up.
std::unique_ptr<QPrinter> defaultPrinter(QString* error);

// What the print window gets from the main window besides the frame.
struct PrintLinks {
  std::function<QString()> statusText;  // the status line (Label3A)
  std::function<void()> showHelp;       // the help window (FRMPRINT_FLG is set)
  // The printer a print goes to (defaultPrinter when not set).
  std::function<std::unique_ptr<QPrinter>(QString* error)> printer;
};

// Tab pages of the print window.
enum class PrintPage { Pictures = 0, Favorites = 1, SlideShow = 2 };
// The page "Print" opens on: Edit → Pictures, Slide Show → Slide Show
// Selections, Organize → Favorites; other tabs keep `current`.
PrintPage printPageFor(core::MainTab tab, PrintPage current);

class TPrntPrmpt1 : public QDialog {
  Q_OBJECT
 public:
  TPrntPrmpt1(core::Frame& frame, PrintLinks links, QWidget* mainWindow);
  ~TPrntPrmpt1() override;

  // Shows the window (not modal) on the page that fits `tab`.
  void showFor(core::MainTab tab);
  PrintPage page() const;

  // Where prints go from now on (the default printer unless changed).
  void setPrinterSource(std::function<std::unique_ptr<QPrinter>(QString* error)> source) {
    links_.printer = std::move(source);
  }

  // The picture "Pictures" prints (as read from its file) and its place.
  const QImage& picture() const { return picture_; }
  PicturePlacement placement() const;

  // Controls (the object name of each is its member name).
  QTabWidget* TabControl1 = nullptr;
  QWidget* Panel1 = nullptr;
  QLabel* Label7 = nullptr;
  ui::PictureView* Image1 = nullptr;
  QLabel* Label9 = nullptr;
  QScrollBar* HScrollBar = nullptr;
  QScrollBar* VScrollBar = nullptr;
  QGroupBox* GroupBox1 = nullptr;
  QRadioButton* RDSIZE = nullptr;
  QRadioButton* RDPOS = nullptr;
  QLabel* Label1 = nullptr;  // "Enter Picture Title:"
  QLineEdit* Edit1 = nullptr;
  QLabel* Label2 = nullptr;  // "Enter Picture Description:"
  QLineEdit* Edit2 = nullptr;
  QLabel* Label3 = nullptr;  // "Select Photo Album:"
  QComboBox* CMBALBUMS = nullptr;
  QLabel* Label4 = nullptr;  // "Click OK to Print a List of Favorite Pictures"
  QLabel* Label5 = nullptr;  // "Select Slide Show of List to Print:"
  QComboBox* CMBSLS = nullptr;
  QLabel* Label6 = nullptr;  // "Double Click Field above to locate Slide Show to Print."
  QLabel* Label8 = nullptr;  // "Click OK to Print a List of Pictures and Music for Slide Shows"
  QPushButton* OKBtn = nullptr;
  QPushButton* PreviewBtn = nullptr;
  QPushButton* CancelBtn = nullptr;
  QPushButton* HelpBtn = nullptr;

 public slots:
  void FormShow();
  void FormResize();
  void FitPrintPreview();
  void Edit1Change();
  void Edit2Change();
  void HScrollBarChange();
  void VScrollBarChange();
  void RDSIZEClick();
  void RDPOSClick();
  void OKBtnClick();
  void PreviewBtnClick();
  void CancelBtnClick();
  void HelpBtnClick();

 protected:
  void showEvent(QShowEvent* e) override;
  void resizeEvent(QResizeEvent* e) override;

 private:
  using Task = std::function<PrintResult(PrintSurface&)>;
  void FormCreate(QWidget* mainWindow);
  void build();
  // The print the active page asks for, or nothing (with a message shown).
  std::optional<Task> printTask();
  std::vector<FavoriteRow> OpenPrintAlbum(const QString& album);
  std::vector<ShowPictureRow> OpenPrintShowPictures(const QString& show);
  std::vector<ShowSoundRow> OpenPrintShowAudio(const QString& show);
  void warn(const QString& text);

  core::Frame& frame_;
  PrintLinks links_;
  QImage picture_;
  double WKHEIGHT = 0, WKWIDTH = 0;
  bool RDSIZE_FLG = true, RDPOS_FLG = false, SKIP_FLG = false;
  QString CURRENT_PATH;       // the album being printed
  QString CURRENT_SLIDESHOW;  // the show being printed
};

}  // namespace lv::print
