// The include graph keeps the program's layers apart: nothing below the
// main window reaches up into app/, the platform layers stand alone, a tab
// never includes another tab's header, and the classic edition shares only
// the platform layers.
#include "tests/support/temp_root.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

namespace {

// Folders that hold one tab of the main window each (and what serves it).
const QStringList kTabFolders = {"browse", "editor", "catalog", "slideshow", "batch",
                                 "media",  "mail",   "sharing", "print"};

QString topFolder(const QString& relativePath) { return relativePath.section('/', 0, 0); }

bool isBelowApp(const QString& folder) {
  return folder == "core" || folder == "platform" || kTabFolders.contains(folder);
}

// Every rule the file at `relativePath` breaks with `included`, a project
// path from an #include "…" line.
QStringList brokenRules(const QString& relativePath, const QString& included) {
  const QString from = topFolder(relativePath);
  const QString to = topFolder(included);
  QStringList broken;
  if (isBelowApp(from) && to == "app") broken << "reaches up into app/";
  if (from == "platform" && to != "platform" && included.contains('/'))
    broken << "platform/ includes outside platform/";
  if (from == "core" && to != "core" && to != "platform" && included.contains('/'))
    broken << "core/ includes above core/";
  if (from == "classic" && to != "classic" && to != "platform" && included.contains('/'))
    broken << "classic/ reaches into the other program";
  if (kTabFolders.contains(from) && kTabFolders.contains(to) && from != to && included.endsWith("_tab.h"))
    broken << "a tab includes another tab's header";
  return broken;
}

// "file: included (rule)" for each broken rule in the C++ files under `root`
// (tests, benchmarks and build folders are not part of the program).
QStringList layeringViolations(const QString& root) {
  static const QRegularExpression include(R"(^\s*#\s*include\s+"([^"]+)\")");
  QStringList out;
  QDirIterator it(root, {"*.h", "*.cpp"}, QDir::Files, QDirIterator::Subdirectories);
  while (it.hasNext()) {
    const QString path = it.next();
    const QString relative = path.mid(root.size() + 1);
    const QString folder = topFolder(relative);
    if (folder == "tests" || folder == "bench" || folder.startsWith("build") || folder.startsWith('.'))
      continue;
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
      out << relative + ": cannot be read";
      continue;
    }
    for (const QByteArray& line : f.readAll().split('\n')) {
      const auto m = include.match(QString::fromUtf8(line));
      if (!m.hasMatch()) continue;
      for (const QString& rule : brokenRules(relative, m.captured(1)))
        out << QStringLiteral("%1: %2 (%3)").arg(relative, m.captured(1), rule);
    }
  }
  out.sort();
  return out;
}

TEST(LayeringTest, TheProgramKeepsItsLayers) {
  const QStringList found = layeringViolations(QStringLiteral(LV_SOURCE_DIR));
  EXPECT_TRUE(found.isEmpty()) << found.join('\n').toStdString();
}

TEST(LayeringTest, EachKindOfBreachIsFound) {
  lv::test::TempRoot tree;
  ASSERT_TRUE(tree.write("catalog/organize_tab.cpp",
                         "#include \"catalog/organize_tab.h\"\n#include \"app/main_window.h\"\n"
                         "#include \"browse/thumbs_tab.h\"\n#include \"browse/thumbnail_model.h\"\n"));
  ASSERT_TRUE(tree.write("platform/imaging/a.cpp", "#include \"core/app_state.h\"\n#include \"platform/ui/ports.h\"\n"));
  ASSERT_TRUE(tree.write("core/b.h", "  #  include \"editor/edit_tab.h\"\n#include <QString>\n"));
  ASSERT_TRUE(tree.write("app/main_window.cpp", "#include \"editor/edit_tab.h\"\n#include \"app/help/help_window.h\"\n"));
  ASSERT_TRUE(tree.write("classic/shell/c.cpp", "#include \"classic/shell/d.h\"\n#include \"core/file_types.h\"\n"));
  ASSERT_TRUE(tree.write("tests/app/x_test.cpp", "#include \"app/main_window.h\"\n"));
  EXPECT_EQ(layeringViolations(tree.path()),
            QStringList({"catalog/organize_tab.cpp: app/main_window.h (reaches up into app/)",
                         "catalog/organize_tab.cpp: browse/thumbs_tab.h (a tab includes another tab's header)",
                         "classic/shell/c.cpp: core/file_types.h (classic/ reaches into the other program)",
                         "core/b.h: editor/edit_tab.h (core/ includes above core/)",
                         "platform/imaging/a.cpp: core/app_state.h (platform/ includes outside platform/)"}));
}

}  // namespace
