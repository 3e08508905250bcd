#pragma once
// The "Batch" tab: the list of files to work on and the batch settings.

#include "core/tab.h"

class QLineEdit;
class QListWidget;
class QMenu;
class QRadioButton;

namespace lv::batch {

class TabBatch : public core::Tab {
  Q_OBJECT
 public:
  explicit TabBatch(core::Frame& frame, QWidget* parent = nullptr);

  // Start-up: the HTML picture size in the two size edits.
  void FormCreate();
  // First showing: "Copy" and "Use HTML Pages on Local Computer" chosen.
  void FormShow();
  QMenu* contextMenu() override { return batchMenu_; }

  // Controls (the object name of each is its member name).
  QListWidget* ListBox11 = nullptr;
  QWidget* Panel4 = nullptr;
  QRadioButton *RDBTCOPY = nullptr, *RDUSE1 = nullptr;
  QLineEdit *Edit5 = nullptr, *Edit6 = nullptr;

 private:
  QMenu* batchMenu_ = nullptr;
};

}  // namespace lv::batch
