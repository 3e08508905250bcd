#pragma once
// Scanners and cameras through SANE. Both calls block while the device
// works: run them off the user-interface thread. Calls are serialised (SANE
// is not safe to use from two threads at once).

#include <QImage>
#include <QString>
#include <QStringList>

#include <atomic>

namespace lv::scan {

struct Device {
  QString name;    // what sane_open takes, e.g. "test:0"
  QString label;   // vendor and model for the list
};

struct DeviceList {
  QList<Device> devices;
  QString error;   // set when SANE could not be started
};

// The devices SANE finds now (local ones only: network backends may be
// slow, but their devices are listed when configured).
DeviceList listDevices();

struct ScanResult {
  QImage image;    // null on failure or cancel
  QString error;   // empty on success and on cancel
  bool cancelled = false;
};

// Takes one image from `device`. Setting `*cancel` ends the scan early.
// Images larger than `maxPixels` are refused.
ScanResult scanImage(const QString& device, const std::atomic<bool>* cancel = nullptr,
                     qint64 maxPixels = 200'000'000);

}  // namespace lv::scan
