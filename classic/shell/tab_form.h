#pragma once
// The base of the seven tab forms of the classic main window: each is an
// MDI child that lives from start to the end of the run.

#include "classic/shell/frame.h"

#include <QWidget>

namespace lv::classic {

class ClassicTabForm : public QWidget {
  Q_OBJECT
 public:
  ClassicTabForm(ClassicFrame& frame, const QString& objectName, const QString& caption);
  // Applies the colour settings to the form.
  virtual void ApplyColors();
  // A file the shell list hands over while this tab's add mode is on.
  virtual void AddFileFromShell(const QString& path) { Q_UNUSED(path); }

 protected:
  ClassicFrame& frame_;
};

}  // namespace lv::classic
