// Shared main for every test binary: one QApplication on the offscreen
// platform (also while CTest lists the tests at build time).
#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString runtime = QDir::tempPath() + "/lv-test-runtime-" + QString::number(getuid());
    QDir().mkpath(runtime);
    QFile::setPermissions(runtime, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                       QFileDevice::ExeOwner);
    qputenv("XDG_RUNTIME_DIR", runtime.toLocal8Bit());
  }
  // Tests never see the real home folder's settings, nor its cache (the
  // shared thumbnail folder lives there): a private one per run instead.
  QStandardPaths::setTestModeEnabled(true);
  QTemporaryDir cache(QDir::tempPath() + "/lv-test-cache-XXXXXX");
  qputenv("XDG_CACHE_HOME", cache.path().toLocal8Bit());
  ::testing::InitGoogleTest(&argc, argv);
  QApplication app(argc, argv);
  return RUN_ALL_TESTS();
}
