#pragma once
// The folder browser on the left of the classic main window: shell combo,
// folder tree, file list in four view styles, the filter selector and
// buttons, the quick folder list and the folder histories.

#include "classic/shell/frame.h"
#include "classic/shell/main_state.h"
#include "classic/shell/navigation.h"

#include <QWidget>

class QAbstractItemView;
class QComboBox;
class QFileSystemModel;
class QListView;
class QListWidget;
class QStackedWidget;
class QToolButton;
class QTreeView;

namespace lv::classic {

class FolderListModel;

class FolderBrowser : public QWidget {
  Q_OBJECT
 public:
  enum class ViewStyle { LargeIcons, SmallIcons, List, Details };

  FolderBrowser(ClassicFrame& frame, MainState& state, QWidget* parent = nullptr);
  ~FolderBrowser() override;

  // Shows `folder` in the tree, combo and list. Back and Forward pass
  // `fromBackForward` so that the change is not added to the history.
  bool navigate(const QString& folder, bool fromBackForward = false);
  QString folder() const;
  // Applies name filters to the file list (matching ignores case).
  void applyNameFilters(const QStringList& filters);
  QStringList nameFilters() const;

  // Filter selector row chosen (by the user or a filter button).
  void CMBFILTERChange(int row);
  // A typed pattern confirmed with Enter.
  void CMBFILTERPattern(const QString& text);
  void SelectFilter(int row);
  void FldrBtnClick();
  void ScrollBtnClick();
  void FolderBack();
  void FolderForward();
  void UpFolder();

  void setViewStyle(ViewStyle style);
  ViewStyle viewStyle() const { return style_; }
  void setGridLines(bool on);
  // The view that shows the list now.
  QAbstractItemView* listView() const;
  FolderListModel* listModel() const { return listModel_; }
  // Rows of the file list (after the model has loaded the folder).
  int listedCount() const;

  void setQuickFolders(const QStringList& lines);
  QStringList quickFolders() const;
  const FolderHistory& history() const { return history_; }

  QComboBox* ShellComboBox1;
  QTreeView* ShellTreeView1;
  QListView* ShellListView1;
  QTreeView* ShellDetailsView1;
  QComboBox* CMBFILTER;
  QToolButton* FPictBtn;
  QToolButton* FVideoBtn;
  QToolButton* FMusicBtn;
  QToolButton* FSoundBtn;
  QToolButton* FTextBtn;
  QToolButton* FZipBtn;
  QToolButton* FAllBtn;
  QToolButton* FldrBtn;
  QToolButton* ScrollBtn;
  QListWidget* ListBox2;
  QListWidget* ListBox3;
  QListWidget* ListBox4;

 signals:
  // The list shows a new folder (after the histories were updated).
  void folderChanged(const QString& folder);
  // The list has read the folder it shows.
  void listLoaded();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void showHistories();
  void showInTree();
  void onSelected(const QModelIndex& index);
  void onCurrentChanged(const QModelIndex& index);
  void onDoubleClicked(const QModelIndex& index);
  void record(const QModelIndex& index);
  QToolButton* filterButton(const char* name, const QString& text, const QString& hint,
                            FilterButton which);

  ClassicFrame& frame_;
  MainState& state_;
  QFileSystemModel* treeModel_;
  FolderListModel* listModel_;
  QStackedWidget* listStack_;
  FolderHistory history_;
  ViewStyle style_ = ViewStyle::List;
  QString folder_;
};

}  // namespace lv::classic
