#pragma once
// The "Slide Show" tab: the slide-show tree and the settings panel with the
// show selector and the transition list.

#include "core/tab.h"

class QComboBox;
class QListWidget;
class QTreeWidget;

namespace lv::slideshow {

class TabSlideShow : public core::Tab {
  Q_OBJECT
 public:
  explicit TabSlideShow(core::Frame& frame, QWidget* parent = nullptr);

  // The slide-show tree, built from the slide-show tables.
  void LoadSlideShowTree();
  void setSlideShowNames(const QStringList& names);  // CMBSLS
  bool hasTreeItems() const;
  void shown() override;

  // Controls (the object name of each is its member name).
  QWidget* Panel1 = nullptr;
  QTreeWidget* TreeView2 = nullptr;
  QListWidget* ListBox4 = nullptr;
  QComboBox* CMBSLS = nullptr;
};

}  // namespace lv::slideshow
