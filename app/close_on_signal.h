#pragma once
// Closing the main window when the session ends: SIGTERM and SIGINT close
// it exactly as the user's close does (state stored, Temp emptied).

class QWidget;

namespace lv::app {

// Catches SIGTERM and SIGINT from now on; a signal that arrives before a
// window is named is kept and acted on once it is. Call early in main().
void catchTerminationSignals();

// Closes `window` from the event loop when SIGTERM or SIGINT arrives (also
// one that arrived since catchTerminationSignals()). Modal windows open at
// that moment are closed first, as by Escape, and every question asked
// afterwards (the save question of an edited picture among them) gets its
// cancel answer: a signal never changes the user's files.
void closeOnTerminationSignals(QWidget* window);

// Closes the modal windows that are open, as Escape would.
void closeModalWindows();

}  // namespace lv::app
