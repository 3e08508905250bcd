#pragma once
// A fresh temporary folder per test that serves as the program's ROOTPATH.

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include "tests/support/qt_printers.h"
#include <gtest/gtest.h>

namespace lv::test {

class TempRoot {
 public:
  TempRoot() : dir_(QDir::tempPath() + "/lv-test-XXXXXX") {
    EXPECT_TRUE(dir_.isValid()) << "cannot make a temporary folder";
  }
  // Absolute path, no trailing delimiter.
  QString path() const { return QDir(dir_.path()).absolutePath(); }
  QString file(const QString& relative) const { return path() + "/" + relative; }

  bool write(const QString& relative, const QByteArray& bytes) const {
    const QString full = file(relative);
    QDir().mkpath(QFileInfo(full).absolutePath());
    QFile f(full);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    return f.write(bytes) == bytes.size();
  }
  QByteArray read(const QString& relative) const {
    QFile f(file(relative));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }

 private:
  QTemporaryDir dir_;
};

// Test fixture with a TempRoot as `root`.
class RootTest : public ::testing::Test {
 protected:
  TempRoot root;
};

}  // namespace lv::test
