#pragma once
// A classic main window started in a temporary program folder.

#include "classic/shell/main_window.h"

#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

#include <QImage>

#include <memory>

namespace lv::classic {

class ClassicWindowTest : public ::testing::Test {
 protected:
  std::unique_ptr<TLumivault1> start(QStringList args = {}) {
    auto w = std::make_unique<TLumivault1>(ClassicStart{root.path(), std::move(args)});
    EXPECT_TRUE(w->startUp());
    w->show();
    // The tab chosen during start-up is put back once the window shows.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    return w;
  }
  // A small picture file under the temporary folder.
  QString picture(const QString& relative, QSize size = {40, 30}) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(Qt::darkCyan);
    const QString path = root.file(relative);
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(img.save(path, "PNG"));
    return path;
  }

  lv::test::TempRoot root;
  lv::test::ScriptedDialogs dialogs;
};

}  // namespace lv::classic
