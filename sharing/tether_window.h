#pragma once
// "Photos Sent from another Computer or Device": the pictures other copies
// sent over the local network during this run, each kept in memory under a
// name of its own ("LAN" + date and time), to look at, take into the editor,
// or save.

#include "core/frame.h"
#include "platform/ui/ports.h"

#include <QImage>
#include <QString>
#include <QWidget>

class QGroupBox;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QSplitter;
class QStatusBar;

namespace lv::ui {
class PictureView;
}

namespace lv::sharing {

// The save dialog's filter text ("Bitmap | *.bmp;|Icon | *.ico;|...") as Qt
// name filters ("Bitmap (*.bmp)", ...).
QStringList qtFilters(const QString& filter);

class TTetherWin1 : public QWidget {
  Q_OBJECT
 public:
  explicit TTetherWin1(core::Frame& frame, QWidget* parent = nullptr);

  // "ThumbNail": lists the picture now in Image1 under a fresh name and
  // returns the name (empty when there is no picture).
  QString AddThmbBtnClick(const QImage& picture);
  void AddReceivedPicture(const QImage& picture, const QString& name);
  int pictureCount() const;

  ui::PictureView* Image1 = nullptr;
  QSplitter* Splitter1 = nullptr;
  QListWidget* ListBox1 = nullptr;
  QPushButton *HelpBtn = nullptr, *SelctBtn = nullptr, *SaveBtn = nullptr, *SaveAllBtn = nullptr,
              *AddThmbBtn = nullptr;
  QGroupBox* GRPBKFRNT = nullptr;
  QRadioButton *RDFRNT = nullptr, *RDBACK = nullptr;
  QStatusBar* StatusBar1 = nullptr;
  QLabel* Label1 = nullptr;

  QString WKTHMBNAME;
  QString WKFILTER;

 signals:
  // "Help" was pressed (the flag telling the help window where from is set).
  void helpRequested();

 public slots:
  void ListBox1Click(QListWidgetItem* item);
  void ListBox1DblClick(QListWidgetItem* item);
  void SelctBtnClick();
  void SaveBtnClick();
  void SaveAllBtnClick();
  void HelpBtnClick();

 protected:
  void showEvent(QShowEvent* e) override;

 private:
  void FormCreate();
  void FormShow();
  QString freshName(const QString& prefix) const;

  core::Frame& frame_;
  ui::FileRequest SaveDialog1;
};

}  // namespace lv::sharing
