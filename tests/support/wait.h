#pragma once
// Runs the event loop until `done()` is true or `ms` milliseconds passed.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

namespace lv::test {

template <class Pred>
bool waitUntil(Pred done, int ms = 5000) {
  QDeadlineTimer deadline(ms);
  while (!done()) {
    if (deadline.hasExpired()) return false;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    QThread::msleep(1);
  }
  return true;
}

}  // namespace lv::test
