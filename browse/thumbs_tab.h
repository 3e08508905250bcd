#pragma once
// The "ThumbNails" tab: the thumbnails of a folder (by the chosen filter), of
// a photo album or of a slide show, opened into the editor by a double click.

#include "core/tab.h"

#include <memory>

class QComboBox;
class QListView;

namespace lv::browse {

class ThumbnailLoader;
class ThumbnailModel;

class TabThumbs : public core::Tab {
  Q_OBJECT
 public:
  explicit TabThumbs(core::Frame& frame, QWidget* parent = nullptr);
  ~TabThumbs() override;

  // Start-up: the nine filter entries, "All Picture Files" chosen.
  void FillFilterList();
  // Thumbnails of SETFOLDER's pictures of the active filter.
  void ShowFolderThumbNails();
  void setAlbumNames(const QStringList& names);      // CMBFAVORITES
  void setSlideShowNames(const QStringList& names);  // CMBSLSTHM
  // What the two selectors hold.
  QStringList albumEntries() const;
  QStringList slideShowEntries() const;
  // Adds a ready-made picture (received, or taken by the camera) under a
  // bare file name.
  void AddThumbNailBitmap(const QImage& picture, const QString& name);
  // Columns of the list for a window width.
  void setColumnCount(int columns);
  int columnCount() const { return columns_; }

  bool takes(core::ToolAction action) const override;
  void run(core::ToolAction action) override;
  void openFiles(const QStringList& paths) override;

  ThumbnailModel* thumbnailModel() const { return model_; }
  ThumbnailLoader* thumbnailLoader() const { return loader_.get(); }

  // Controls (the object name of each is its member name).
  QComboBox *CMBFILTER = nullptr, *CMBFAVORITES = nullptr, *CMBSLSTHM = nullptr;
  QListView* ListBox7 = nullptr;

 public slots:
  void CMBFILTERChange();
  void CMBFAVORITESChange();
  void CMBSLSTHMChange();
  void ListBox7DblClick();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void saveSelectedThumbnail();
  void applyColumns();
  void reportVisibleRows();  // tells the model which rows are on screen

  std::unique_ptr<ThumbnailLoader> loader_;  // this list's own requests
  ThumbnailModel* model_ = nullptr;
  int columns_ = 6;
};

}  // namespace lv::browse
