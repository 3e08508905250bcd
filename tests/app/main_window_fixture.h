/*
 * Supplies the fixture for main-window tests: each test runs on the RootTest's temporary folder,
 * and start builds, shows and waits for a TLumivault1 on that folder. seedCatalog must run before
 * start, because it writes rows straight into the catalog file that the window then reads at
 * start-up. writePicture creates solid-colour picture files under the same folder. The scripted
 * dialogs and the FixedRandom seeded with 42 are fields, so they cover every window a test starts.
 * Two free helpers read a menu's entry texts or look up one entry by its text.
 */
#pragma once
// The main window started on a fresh working folder, with scripted dialogs
// and helpers to seed the catalog and write pictures.

#include "app/main_window.h"
#include "app/working_folders.h"
#include "batch/batch_tab.h"
#include "browse/thumbs_tab.h"
#include "catalog/organize_tab.h"
#include "editor/edit_tab.h"
#include "mail/mail_tab.h"
#include "media/media_tab.h"
#include "slideshow/slideshow_tab.h"
#include "catalog/catalog_schema.h"
#include "platform/dataset/table.h"
#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"

#include <QAction>
#include <QColor>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QMenu>
#include <QTest>

#include <memory>

namespace lv::test {

using app::MainTab;
using app::TLumivault1;
using app::StartOptions;

// Table files relative to the working folder, which the first start is expected to create.
const QStringList kTableFiles = {"Favorites/Favorites.cds", "SlideShow/SlideShows.cds",
                                 "SlideShow/SlideShowsAUD.cds", "SlideShow/SlideShowsHDR.cds",
                                 "EMailCfg.cds"};

class MainWindowTest : public lv::test::RootTest {
 protected:
  // `backgroundCatalogBytes`: see StartOptions (0 reads any catalog file
  // on another thread).
  std::unique_ptr<TLumivault1> start(QStringList args = {"lumivault"},
                                     qint64 backgroundCatalogBytes = StartOptions().backgroundCatalogBytes) {
    // StartOptions takes the folder, the command-line arguments and the catalog size threshold, in
    // that order.
    auto w = std::make_unique<TLumivault1>(StartOptions{root.path(), args, backgroundCatalogBytes});
    w->show();
    EXPECT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    return w;
  }
  // kind is the RecordType text, e.g. " A" for an album header or "DA" for an album picture; link
  // names the header a file row belongs to.
  struct CatalogRow {
    const char* kind;
    QString name, path, link;
  };
  // Writes catalog rows before the window starts.
  void seedCatalog(std::initializer_list<CatalogRow> rows) {
    // Makes the working folders first, so the Favorites folder exists when the table file is
    // opened.
    app::ensureWorkingFolders(root.path());
    lv::dataset::Table t(lv::catalog::catalogSchema());
    ASSERT_TRUE(t.open(root.file("Favorites/Favorites.cds")));
    auto& v = t.view();
    for (const CatalogRow& r : rows) {
      v.append();
      v.setValue("RecordType", r.kind);
      v.setValue("Name", r.name);
      // Every seeded row gets the same description "d".
      v.setValue("Description", "d");
      v.setValue("Path", r.path);
      v.setValue("LinkName", r.link);
      ASSERT_TRUE(v.post());
    }
  }
  // Creates missing parent folders, so any relative path under the working folder can be used.
  void writePicture(const QString& rel, QSize size, QColor c = Qt::red) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(c);
    QDir().mkpath(QFileInfo(root.file(rel)).absolutePath());
    ASSERT_TRUE(img.save(root.file(rel)));
  }
  // Scripted answers, file choices and exec handlers for the dialogs the window opens.
  lv::test::ScriptedDialogs dialogs;
  // Seeded with 42, which makes the first-run profile name end in ":42".
  lv::test::FixedRandom random{42};
};


// Entry texts of a menu, "-" for a separator.
inline QStringList menuTexts(const QMenu* menu) {
  // Separators appear as "-" so a whole menu can be compared with a single list.
  QStringList out;
  for (const QAction* a : menu->actions()) out << (a->isSeparator() ? QString("-") : a->text());
  return out;
}
// Returns the first entry with exactly that text, or nullptr when none matches.
inline QAction* menuAction(const QMenu* menu, const QString& text) {
  for (QAction* a : menu->actions())
    if (a->text() == text) return a;
  return nullptr;
}

}  // namespace lv::test
