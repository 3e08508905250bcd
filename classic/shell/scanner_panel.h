#pragma once
// The scanner source panel Frame2 with its list ListBox5, and the two
// scanner jobs (listing sources, taking one image), which run off the
// user-interface thread while the main window waits disabled.

#include "platform/scan/sane_scanner.h"

#include <QFrame>

#include <functional>

class QListWidget;

namespace lv::classic {

class ScannerPanel : public QFrame {
  Q_OBJECT
 public:
  explicit ScannerPanel(QWidget* parent);

  // Lists the sources into ListBox5 (in the order SANE reports them).
  // `done` runs on the user-interface thread afterwards.
  void listSources(std::function<void()> done = {});
  // The selected source (the first when none is selected); empty when none.
  QString selectedDevice() const;
  // Scans one image from the selected source; `done` gets it (null on
  // failure or cancel) with the error text.
  void acquire(std::function<void(const QImage&, const QString&)> done);
  bool busy() const { return busy_; }

  QListWidget* ListBox5;

 protected:
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  template <class Result>
  void runOffThread(std::function<Result()> work, std::function<void(const Result&)> done);

  QList<scan::Device> devices_;
  bool busy_ = false;
};

}  // namespace lv::classic
