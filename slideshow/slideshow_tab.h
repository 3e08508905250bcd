#pragma once
// The "Slide Show" tab: the slide-show tree with its menu, and the settings
// panel where a show is named, sized, coloured and filled with pictures and
// sounds, and from where it is played (flat or on a turning solid).

#include "core/tab.h"
#include "slideshow/show_run.h"
#include "slideshow/show_settings.h"
#include "slideshow/show_tables.h"

#include <functional>
#include <memory>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QRadioButton;
class QSpinBox;
class QTreeWidget;
class QTreeWidgetItem;

namespace lv::slideshow {

class ColourPicker;

class TabSlideShow : public core::Tab {
  Q_OBJECT
 public:
  explicit TabSlideShow(core::Frame& frame, QWidget* parent = nullptr);
  ~TabSlideShow() override;

  // Rebuilds the tree from the header table as filtered now, each show with
  // its pictures and then its sounds.
  void LoadSlideShowTree();
  void setSlideShowNames(const QStringList& names);  // CMBSLS
  bool hasTreeItems() const;
  void shown() override;

  // Writes the header of CURRENT_SLIDESHOW from the panel.
  bool SaveSlideShowHeader();
  // Adds a picture or a sound to CURRENT_SLIDESHOW (or rewrites its row)
  // with the time and transition chosen now. The tree is not touched.
  AddResult AddSlideShowEntry(const QString& path);
  // What a player takes from the panel.
  ShowSettings settings() const;
  ShowTables tables();

  // Save on this tab; Delete on a selected item; Open while the tree has items.
  bool takes(core::ToolAction action) const override;
  void run(core::ToolAction action) override;
  void openFiles(const QStringList& paths) override;
  QMenu* contextMenu() override { return PopupMenu2; }

  // The sound each player gets (tests put a stand-in here).
  std::function<std::unique_ptr<SoundPort>()> makeSound;
  // The player window open now, or null.
  QWidget* player() const { return player_; }

  // Controls (the object name of each is its member name).
  QWidget* Panel1 = nullptr;
  QTreeWidget* TreeView2 = nullptr;
  QMenu* PopupMenu2 = nullptr;
  QComboBox* CMBSLS = nullptr;
  QLabel *LabelSelect = nullptr, *LabelCreate = nullptr;
  QLineEdit *Edit11 = nullptr, *Edit12 = nullptr;
  QPushButton* SSNewBtn = nullptr;
  QRadioButton *RDSSSIZE0 = nullptr, *RDSSSIZE1 = nullptr, *RDSSSIZE2 = nullptr, *RDSSSIZE3 = nullptr;
  QRadioButton *RD2D = nullptr, *RDCUBE = nullptr, *RDSPHERE = nullptr, *RDTRIANGLE = nullptr,
               *RDCYLNDR = nullptr;
  ColourPicker* ColorPicker1 = nullptr;
  QRadioButton *RDBACKCLR = nullptr, *RDINNCLR = nullptr, *RDOUTCLR = nullptr;
  QLabel* LabelFrameHint = nullptr;
  QSpinBox *SSINNSPINF = nullptr, *SSOUTSPINF = nullptr;
  QCheckBox* CHKSTRETCH = nullptr;
  QComboBox* CMBTIME = nullptr;
  QListWidget* ListBox4 = nullptr;
  QLabel* Image4 = nullptr;
  QPushButton *SSSaveBtn = nullptr, *SSRunBtn = nullptr, *SSStopBtn = nullptr;

 public slots:
  void SaveBtnClick();
  void SSNewBtnClick();
  void SSRunBtnClick();
  void SSStopBtnClick();
  void CMBSLSChange();
  void Edit11Exit();
  void ColorPicker1Click();
  void RD2DChange();
  void RD3DClick();
  void TreeView2Click();
  void TreeView2DblClick();
  void DeleteSlideShowItem();
  // The time box and the transition list rewrite the selected picture.
  void CMBTIMEClick();
  void ListBox4Click();
  // The tree menu.
  void mnuDeleteFileClick();
  void mnuDeleteAllClick();
  void sortPictures(const QString& order);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void buildControls();
  void buildMenu();
  void showFrameControls(bool flat);
  // The selected item: a show (level 1) or one of its files (level 2).
  QTreeWidgetItem* selectedItem() const;
  QString showOf(const QTreeWidgetItem* item) const;
  // Rebuilds the tree and selects the picture row `pictureId` again.
  void rebuildKeeping(qint64 pictureId);
  void openPlayer();

  QWidget* player_ = nullptr;
};

}  // namespace lv::slideshow
