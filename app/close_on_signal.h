#pragma once
// Closing the main window when the session ends: SIGTERM and SIGINT close
// it exactly as the user's close does (state stored, Temp emptied).

class QWidget;

namespace lv::app {

// Installs handlers for SIGTERM and SIGINT that close `window` from the
// event loop. Call once, after the window exists.
void closeOnTerminationSignals(QWidget* window);

}  // namespace lv::app
