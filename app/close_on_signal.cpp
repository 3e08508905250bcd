#include "app/close_on_signal.h"

#include "platform/ui/ports.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <QWidget>

#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace lv::app {
namespace {

int g_pipe[2] = {-1, -1};

extern "C" void onSignal(int) {
  const char byte = 1;
  // Only async-signal-safe work here: wake the event loop.
  [[maybe_unused]] ssize_t n = ::write(g_pipe[0], &byte, 1);
}

}  // namespace

void catchTerminationSignals() {
  if (g_pipe[0] >= 0) return;
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_pipe) != 0) return;
  struct sigaction sa = {};
  sa.sa_handler = onSignal;
  sigemptyset(&sa.sa_mask);
  sa.sa_flags = SA_RESTART;
  sigaction(SIGTERM, &sa, nullptr);
  sigaction(SIGINT, &sa, nullptr);
}

void closeModalWindows() {
  // Each is closed as by Escape; a dialog that stays (it refuses) is hidden,
  // which ends its loop all the same. Bounded, in case one keeps coming back.
  for (int i = 0; i < 64; ++i) {
    QWidget* modal = QApplication::activeModalWidget();
    if (!modal) return;
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
    else modal->close();
    if (modal->isVisible()) modal->hide();
  }
}

void closeOnTerminationSignals(QWidget* window) {
  catchTerminationSignals();
  if (g_pipe[0] < 0) return;
  auto* notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, window);
  QPointer<QWidget> target(window);
  QObject::connect(notifier, &QSocketNotifier::activated, window, [target] {
    char buf[16];
    [[maybe_unused]] ssize_t n = ::read(g_pipe[1], buf, sizeof buf);
    if (!target) return;
    // Nobody is there to answer: every question from now on gets its cancel
    // answer (a pending save is not made), and open modal windows close so
    // the loops they hold return before the window closes.
    ui::installDialogs(&ui::quietDialogs());
    closeModalWindows();
    QTimer::singleShot(0, target, [target] {
      if (target) target->close();
    });
  });
}

}  // namespace lv::app
