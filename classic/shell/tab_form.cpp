/*
 * Base widget of each classic tab form: sets its object name, its title and a classicForm
 * property, and takes its colours from the frame's globals.
 */
#include "classic/shell/tab_form.h"

#include "classic/shell/color_scheme.h"

namespace lv::classic {

ClassicTabForm::ClassicTabForm(ClassicFrame& frame, const QString& objectName,
                               const QString& caption)
    : frame_(frame) {
  setObjectName(objectName);
  setWindowTitle(caption);
  setProperty("classicForm", true);
}

void ClassicTabForm::ApplyColors() {
  ApplyColorScheme(this, ColorRole::TabForm, frame_.globals());
}

}  // namespace lv::classic
