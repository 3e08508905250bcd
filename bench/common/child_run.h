#pragma once
// Runs another tool through the shell and measures it with its children:
// wall time, CPU time and the largest resident set, as the benchmarks compare
// our figures with those of other programs in the same run.

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QString>

namespace lv::bench {

inline double cpuSeconds(const rusage& u) {
  return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

struct ChildRun {
  bool ran = false;  // started and exited with status 0
  double wall = 0;   // seconds
  double cpu = 0;    // seconds, user + system, children included
  long peakKB = 0;   // largest resident set of one process
};

inline ChildRun runShell(const QString& command) {
  ChildRun r;
  QElapsedTimer timer;
  timer.start();
  const pid_t pid = fork();
  if (pid == 0) {
    execl("/bin/sh", "sh", "-c", command.toLocal8Bit().constData(), static_cast<char*>(nullptr));
    _exit(127);
  }
  int status = 0;
  rusage usage{};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return r;
  r.wall = double(timer.nsecsElapsed()) / 1e9;
  r.cpu = cpuSeconds(usage);
  r.peakKB = usage.ru_maxrss;
  r.ran = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return r;
}

}  // namespace lv::bench
