/*
 * Panel that lists scanner and camera devices and starts scans. Listing and scanning both run on a
 * worker thread through runOffThread, which disables the owning window and shows a wait cursor
 * until the work ends. busy_ stops a second listing or scan from starting meanwhile. acquire lists
 * the devices first when none are known, then scans the selected one.
 */
#include "classic/shell/scanner_panel.h"

#include "platform/ui/named.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QPointer>
#include <QThread>
#include <QVBoxLayout>

#include <memory>

namespace lv::classic {

ScannerPanel::ScannerPanel(QWidget* parent) : QFrame(parent) {
  setObjectName("Frame2");
  setFrameShape(QFrame::Panel);
  setFrameShadow(QFrame::Raised);
  setAutoFillBackground(true);
  auto* layout = new QVBoxLayout(this);
  auto* caption = ui::named(new QLabel("Select Source (double click here to close)", this), "Label5");
  layout->addWidget(caption);
  ListBox5 = ui::named(new QListWidget(this), "ListBox5");
  layout->addWidget(ListBox5);
  resize(360, 180);
}

template <class Result>
void ScannerPanel::runOffThread(std::function<Result()> work,
                                std::function<void(const Result&)> done) {
  busy_ = true;
  QWidget* window = parentWidget() ? parentWidget()->window() : this;
  window->setEnabled(false);
  QApplication::setOverrideCursor(Qt::WaitCursor);
  // The result sits in a shared pointer so the worker writes it and the finished handler reads it
  // after the thread ends.
  auto result = std::make_shared<Result>();
  QThread* thread = QThread::create([work, result] { *result = work(); });
  QPointer<ScannerPanel> self(this);
  // The handler runs on this panel's thread. The cursor is restored even if the panel is gone, but
  // the window and busy_ are touched only while the panel exists.
  connect(thread, &QThread::finished, this, [self, thread, result, done, window] {
    thread->deleteLater();
    QApplication::restoreOverrideCursor();
    if (!self) return;
    window->setEnabled(true);
    self->busy_ = false;
    if (done) done(*result);
  });
  thread->start();
}

void ScannerPanel::listSources(std::function<void()> done) {
  if (busy_) return;
  runOffThread<scan::DeviceList>(&scan::listDevices, [this, done](const scan::DeviceList& list) {
    devices_ = list.devices;
    ListBox5->clear();
    for (const scan::Device& d : devices_) ListBox5->addItem(d.label);
    if (!devices_.isEmpty()) ListBox5->setCurrentRow(0);
    if (done) done();
  });
}

QString ScannerPanel::selectedDevice() const {
  if (devices_.isEmpty()) return QString();
  const int row = ListBox5->currentRow();
  // A current row outside the device list falls back to the first device.
  return devices_.at(row >= 0 && row < devices_.size() ? row : 0).name;
}

void ScannerPanel::acquire(std::function<void(const QImage&, const QString&)> done) {
  if (busy_) return;
  auto run = [this, done] {
    const QString device = selectedDevice();
    if (device.isEmpty()) {
      done(QImage(), QStringLiteral("No scanner or camera was found."));
      return;
    }
    runOffThread<scan::ScanResult>([device] { return scan::scanImage(device); },
                                   [done](const scan::ScanResult& r) { done(r.image, r.error); });
  };
  // Passing run as listSources' callback lets the first scan find its devices without a separate
  // step.
  if (devices_.isEmpty()) listSources(run);
  else run();
}

void ScannerPanel::mouseDoubleClickEvent(QMouseEvent* event) {
  // Double-clicking the panel hides it, as its caption tells the user.
  hide();
  QFrame::mouseDoubleClickEvent(event);
}

}  // namespace lv::classic
