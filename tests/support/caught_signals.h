#pragma once
// Whether a process has installed a handler for a signal (Linux /proc): a
// test that ends a started program with SIGTERM waits for this first, since
// a signal that arrives before the program's main() runs kills it outright.

#include <QFile>
#include <QString>

namespace lv::test {

inline bool catchesSignal(qint64 pid, int signal) {
  QFile status(QStringLiteral("/proc/%1/status").arg(pid));
  if (!status.open(QIODevice::ReadOnly)) return false;
  for (const QByteArray& line : status.readAll().split('\n'))
    if (line.startsWith("SigCgt:"))
      return (line.mid(7).trimmed().toULongLong(nullptr, 16) >> (signal - 1)) & 1;
  return false;
}

}  // namespace lv::test
