// Organizer operations on a 100,000-row catalog, as a user does them on the
// "Organize" tab: selecting a photo album of 5,000 pictures until its list is
// shown, adding 1,000 files in one go (total time and the longest time the
// window is kept from painting), and deleting an album of 5,000 files. The
// floor to compare with is bench_dataset's plain SQLite figures.
//
//   bench_organizer [runs]
#include "app/main_window.h"
#include "catalog/organize_tab.h"
#include "media/media_tab.h"
#include "app/working_folders.h"
#include "browse/thumbnail_model.h"
#include "catalog/catalog_schema.h"
#include "catalog/catalog_tables.h"
#include "catalog/catalog_trees.h"
#include "platform/ui/ports.h"
#include "tests/support/tree_rows.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QProgressDialog>
#include <QTemporaryDir>
#include <QTreeView>

#include <algorithm>
#include <cstdio>
#include <vector>

using lv::test::TreeRow;

namespace {

// The seeded catalog holds exactly kRows rows: one "Big" header, kAlbums album headers, kBigAlbum
// entries in "Big", and the remaining 94,979 entries shared out over the kAlbums albums.
constexpr int kRows = 100000;
constexpr int kAlbums = 20;
constexpr int kBigAlbum = 5000;

// Answers every question with Yes and every open dialog with `files`.
class Answers final : public lv::ui::Dialogs {
 public:
  // Filled by main with the 1,000 paths just before TOpenBtnClick, so the add step receives them
  // as if the user had picked them.
  QStringList files;
  lv::ui::Button message(QWidget*, lv::ui::Severity, const QString&, const QString&,
                         const QList<lv::ui::Button>& buttons) override {
    // Yes is chosen whenever it is offered, so the album delete's confirmation goes through;
    // otherwise the first button offered is returned.
    return buttons.contains(lv::ui::Button::Yes) ? lv::ui::Button::Yes : buttons.first();
  }
  // Hands back the prepared list whatever the request asks for.
  lv::ui::FileChoice openFiles(QWidget*, const lv::ui::FileRequest&, bool) override { return {files, 1}; }
  lv::ui::FileChoice saveFile(QWidget*, const lv::ui::FileRequest&) override { return {}; }
  QString folder(QWidget*, const QString&, const QString&) override { return {}; }
  int exec(QDialog&) override { return 0; }
};

// Builds the working folders and a fresh catalog, writing every row inside one bulk that is
// committed once; a failed open or commit stops the program.
void seed(const QString& root) {
  lv::app::ensureWorkingFolders(root);
  lv::dataset::Table t(lv::catalog::catalogSchema());
  if (!t.open(root + "/Favorites/Favorites.cds")) qFatal("cannot make the catalog");
  auto bulk = t.bulk();
  auto& v = t.view();
  auto add = [&](const char* kind, const QString& name, const QString& path, const QString& link) {
    v.append();
    v.setValue("RecordType", kind);
    v.setValue("Name", name);
    v.setValue("Path", path);
    v.setValue("LinkName", link);
    v.post();
  };
  // Headers have the record type " A" and no path; the loop below pads album numbers to two
  // digits, so "Album 03" matches the name looked up in main.
  add(" A", "Big", "", "");
  for (int a = 0; a < kAlbums; ++a) add(" A", QString("Album %1").arg(a, 2, 10, QChar('0')), "", "");
  for (int i = 0; i < kBigAlbum; ++i)
    add("DA", QString("big%1.jpg").arg(i), QString("/home/user/Big/big%1.jpg").arg(i, 5, 10, QChar('0')), "Big");
  // Starting at kBigAlbum + kAlbums + 1 (5,021) makes the total come out at kRows; i % kAlbums
  // spreads these rows, giving each album about 4,750 entries.
  for (int i = kBigAlbum + kAlbums + 1; i < kRows; ++i)
    add("DA", QString("IMG_%1.jpg").arg(i), QString("/home/user/Pictures/IMG_%1.jpg").arg(i),
        QString("Album %1").arg(i % kAlbums, 2, 10, QChar('0')));
  if (!bulk.commit()) qFatal("cannot fill the catalog");
}

// Finds the top-level tree row whose kRoleKey value equals `name` and aborts when there is none,
// so a missing album can never be timed by mistake.
TreeRow headerNamed(QTreeView* tree, const QString& name) {
  const TreeRow row = lv::test::topLevelItemWith(tree, lv::catalog::kRoleKey, name);
  if (!row.isValid()) qFatal("no album %s", qPrintable(name));
  return row;
}

// Works on a sorted copy and takes the upper middle for an even count, e.g. {3, 1, 2} gives 2;
// empty gives 0.
double median(std::vector<double> v) {
  std::sort(v.begin(), v.end());
  return v.empty() ? 0 : v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  // Offscreen unless the caller chose a platform, so no display is needed.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 3;
  Answers answers;
  // Every dialog the window opens goes to `answers` until it is uninstalled at the end.
  lv::ui::installDialogs(&answers);
  std::vector<double> start, select, addTotal, addLongest, del, tableStep, tableDelete;
  for (int run = 0; run < runs; ++run) {
    // A fresh temporary catalog for each run, so earlier adds and deletes never carry over.
    QTemporaryDir dir(QDir::tempPath() + "/lv-bench-organizer-XXXXXX");
    seed(dir.path());
    QElapsedTimer t;
    t.start();
    auto w = std::make_unique<lv::app::TLumivault1>(lv::app::StartOptions{dir.path(), {"lumivault"}});
    w->show();
    QCoreApplication::processEvents();
    // Start-up covers construction, show and one event pass; the catalog read that follows is
    // waited out untimed.
    start.push_back(t.nsecsElapsed() / 1e6);
    while (w->catalogReading()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    w->setActiveTab(lv::app::MainTab::Organize);

    // Select the album of 5,000 until its picture list holds every entry.
    t.restart();
    w->organizeTab()->TreeView1->setCurrentIndex(headerNamed(w->organizeTab()->TreeView1, "Big"));
    w->organizeTab()->TreeView1Click();
    QCoreApplication::processEvents();
    select.push_back(t.nsecsElapsed() / 1e6);
    // The selection only counts once the list holds all kBigAlbum entries.
    if (w->organizeTab()->albumPictureModel()->rowCount() != kBigAlbum) qFatal("album list incomplete");

    // Add 1,000 files to another album in one go.
    w->organizeTab()->TreeView1->setCurrentIndex(headerNamed(w->organizeTab()->TreeView1, "Album 03"));
    w->organizeTab()->TreeView1Click();
    answers.files.clear();
    for (int i = 0; i < 1000; ++i) answers.files << QString("/home/user/New/new%1.jpg").arg(i);
    const int before = w->catalogTable().rowCount();
    double longest = 0;
    t.restart();
    QElapsedTimer slice;
    slice.start();
    // The first slice is the click itself; each later event pass is another slice, and the largest
    // one is the longest the window went without painting.
    w->TOpenBtnClick();
    longest = slice.nsecsElapsed() / 1e6;
    auto running = [&] {
      auto* p = w->findChild<QProgressDialog*>("AlbumAddProgress");
      // Still running while the 1,000 rows are not all in, or while the progress dialog named
      // "AlbumAddProgress" exists and is visible.
      return w->catalogTable().rowCount() < before + 1000 || (p && !p->isHidden());
    };
    while (running()) {
      slice.restart();
      QCoreApplication::processEvents();
      longest = std::max(longest, slice.nsecsElapsed() / 1e6);
    }
    addTotal.push_back(t.nsecsElapsed() / 1e6);
    addLongest.push_back(longest);
    if (w->catalogTable().rowCount() != before + 1000) qFatal("add incomplete");

    // Delete the album of 5,000 (answered Yes).
    w->organizeTab()->TreeView1->setCurrentIndex(headerNamed(w->organizeTab()->TreeView1, "Big"));
    w->organizeTab()->TreeView1Click();
    t.restart();
    w->organizeTab()->OrgDelBtnClick();
    QCoreApplication::processEvents();
    del.push_back(t.nsecsElapsed() / 1e6);
    // The delete removes Big's 5,000 entries and its header row: from 101,000 rows that leaves
    // 95,999.
    if (w->catalogTable().rowCount() != before + 1000 - kBigAlbum - 1) qFatal("delete incomplete");
    // The window is closed before the same catalog file is reopened directly below.
    w->close();

    // The table work alone, on the same catalog file as it stands now: one
    // add step (250 files in one bulk) and an album of 5,000 deleted.
    lv::dataset::Table table(lv::catalog::catalogSchema());
    if (!table.open(dir.path() + "/Favorites/Favorites.cds")) qFatal("cannot reopen the catalog");
    lv::catalog::KindPathLookup lookup(table);
    QStringList paths;
    for (int i = 0; i < 250; ++i) paths << QString("/home/user/Step/step%1.jpg").arg(i);
    t.restart();
    {
      auto bulk = table.bulk();
      // Told every path before the adds, so the lookup can be used across the whole bulk.
      lookup.expect(paths);
      for (const QString& p : paths) {
        lv::catalog::AddFileRequest r;
        r.kind = "DA";
        r.path = p;
        r.album = "Album 04";
        lv::catalog::AddCatalogFile(table, r, nullptr, &lookup);
      }
      if (!bulk.commit()) qFatal("step not written");
    }
    tableStep.push_back(t.nsecsElapsed() / 1e6);
    t.restart();
    // "Album 05" holds about 4,750 entries, so fewer than 1,000 removed means the delete failed.
    const int gone = lv::catalog::deleteAlbum(table, " A", "Album 05");
    if (gone < 1000) qFatal("album not deleted");
    tableDelete.push_back(t.nsecsElapsed() / 1e6);
  }
  std::printf("organizer on a %d-row catalog, median of %d runs (ms)\n", kRows, runs);
  std::printf("  start-up, window shown                  %8.1f\n", median(start));
  std::printf("  select an album of %d until listed    %8.1f\n", kBigAlbum, median(select));
  std::printf("  add 1,000 files: total                  %8.1f\n", median(addTotal));
  std::printf("  add 1,000 files: longest single block   %8.1f\n", median(addLongest));
  std::printf("  delete an album of %d                 %8.1f\n", kBigAlbum, median(del));
  std::printf("table work alone, same catalog (ms)\n");
  std::printf("  one add step: 250 files in one bulk     %8.1f\n", median(tableStep));
  std::printf("  delete an album of about %d           %8.1f\n", kRows / kAlbums, median(tableDelete));
  // Unhooks `answers` before it goes out of scope.
  lv::ui::installDialogs(nullptr);
  return 0;
}
