// Checking the target, reading the target dialog's answer and planning a run.
#include "batch/batch_rules.h"

#include "tests/batch/batch_fixtures.h"
#include "tests/support/temp_root.h"

using namespace lv::batch;

namespace {

// Table tests for the pure rules in batch_rules.h. CheckBatchTarget maps a file count, a mode and
// the typed target to a fault and its message. chooseTarget splits a dialog's chosen path into a
// folder, a rename base and field text. renameTarget and runFolder build output names, and
// qtNameFilters turns filter text into Qt filters. A fixture test then runs planBatch on real
// files and checks which runs it refuses, which path the error names, and how many steps write
// over their own source.
TEST(BatchRules, CheckBatchTarget) {
  struct Case {
    int count;
    QString mode, edit4;
    TargetFault fault;
  };
  // A count of zero gives NoFiles in every mode. Send never needs a target. A blank or whitespace
  // target is fine for Edit but gives NoTarget for the others. Rename needs a name after the last
  // slash, so both "/out/" and "Pic" fail.
  const Case cases[] = {
      {0, mode::Copy, "/out", TargetFault::NoFiles},   {0, mode::Send, "", TargetFault::NoFiles},
      {0, mode::Edit, "", TargetFault::NoFiles},       {0, mode::Html, "/a.htm", TargetFault::NoFiles},
      {0, mode::Merge, "/s", TargetFault::NoFiles},    {2, mode::Send, "", TargetFault::None},
      {2, mode::Edit, "  ", TargetFault::None},        {2, mode::Copy, "  ", TargetFault::NoTarget},
      {2, mode::Move, "", TargetFault::NoTarget},      {2, mode::Html, "", TargetFault::NoTarget},
      {2, mode::Merge, "", TargetFault::NoTarget},     {2, mode::Rename, "", TargetFault::NoTarget},
      {2, mode::Rename, "/out/", TargetFault::NoRenameName},
      {2, mode::Rename, "Pic", TargetFault::NoRenameName},
      {2, mode::Rename, "/out/Pic", TargetFault::None}, {1, mode::Copy, "/out", TargetFault::None},
  };
  for (const Case& c : cases) {
    const TargetCheck r = CheckBatchTarget(c.count, c.mode, c.edit4);
    EXPECT_EQ(r.fault, c.fault) << c.count << " " << c.mode << " '" << c.edit4 << "'";
    // Each fault has its own message constant, and None carries an empty message.
    const QString expected = c.fault == TargetFault::NoFiles    ? kNoFilesMessage
                             : c.fault == TargetFault::NoTarget ? kNoTargetMessage
                             : c.fault == TargetFault::NoRenameName ? kNoRenameNameMessage
                                                                    : QString();
    EXPECT_EQ(r.message, expected);
  }
}

TEST(BatchRules, TheTargetDialogsAnswer) {
  struct Case {
    QString mode, chosen, renameBefore;
    TargetChoice expected;
  };
  // Copy keeps only the folder in the field. Rename keeps the whole path, and "/a.b/Beach" shows
  // that a dot in the folder is not read as an extension. A path with no slash empties everything
  // for Edit, but for Merge it keeps the earlier rename base and the typed text.
  const Case cases[] = {
      {mode::Copy, "/trip/beach.jpg", "old", {"/trip", "beach", "/trip"}},
      {mode::Rename, "/trip/Beach", "old", {"/trip", "Beach", "/trip/Beach"}},
      {mode::Rename, "/a.b/Beach", "", {"/a.b", "Beach", "/a.b/Beach"}},
      {mode::Html, "/web/album.htm", "keep", {"/web", "album", "/web/album.htm"}},
      {mode::Merge, "/s/sheet.png", "keep", {"/s", "sheet", "/s/sheet.png"}},
      {mode::Edit, "noslash", "old", {"", "", ""}},
      {mode::Merge, "noslash", "keep", {"", "keep", "noslash"}},
  };
  for (const Case& c : cases) {
    const TargetChoice t = chooseTarget(c.mode, c.chosen, c.renameBefore);
    EXPECT_EQ(t.folder, c.expected.folder) << c.chosen;
    EXPECT_EQ(t.renameFile, c.expected.renameFile) << c.chosen;
    EXPECT_EQ(t.edit4, c.expected.edit4) << c.chosen;
  }
}

TEST(BatchRules, FilterTextsBecomeQtFilters) {
  // The text before the bar is the description; the patterns after it, split on ';', are joined
  // with spaces inside parentheses.
  EXPECT_EQ(qtNameFilters("Html Page|*.htm;*.html"), QStringList{"Html Page (*.htm *.html)"});
  const QStringList pictures = targetDialogFilters(mode::Copy);
  ASSERT_EQ(pictures.size(), 9);
  EXPECT_EQ(pictures.first(), "Bitmap (*.bmp)");
  EXPECT_EQ(pictures.last(), "All Files (*.bmp *.ico *.jpg *.jpeg *.png *.gif *.tif *.wmf)");
}

TEST(BatchRules, RenameNames) {
  struct Case {
    QString source, edit4;
    int n;
    QString target;
  };
  // A target is the base, the number and the source's own extension. A source with no extension
  // leaves a trailing dot, and an extension typed in the field is dropped: Beach.jpg with n = 12
  // and source a.jpg gives Beach12.jpg.
  const Case cases[] = {
      {"/in/x.jpg", "/out/Pic", 1, "/out/Pic1.jpg"},
      {"/in/y.jpg", "/out/Pic", 2, "/out/Pic2.jpg"},
      {"/in/z.bmp", "/out/Pic", 3, "/out/Pic3.bmp"},
      {"/in/noext", "/out/Pic", 4, "/out/Pic4."},
      {"/in/a.b/img", "/out/Pic", 1, "/out/Pic1."},  // a dotted folder is no extension
      {"/in/a.jpg", "/trip/Beach.jpg", 12, "/trip/Beach12.jpg"},
      {"/in/b.png", "/tr.ip/Beach", 2, "/tr.ip/Beach2.png"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(renameTarget(runFolder(mode::Rename, c.edit4, "/unused/"), renameBase(c.edit4), c.n, c.source),
              c.target)
        << c.source;
  // Copy takes the typed folder with its spaces trimmed. Edit with an empty field falls back to
  // the previous folder, which is passed as the third argument.
  EXPECT_EQ(runFolder(mode::Copy, " /typed ", "/old/"), "/typed");
  EXPECT_EQ(runFolder(mode::Edit, "", "/root/Pictures/"), "/root/Pictures/");
}

class BatchPlan : public lv::test::RootTest {};

TEST_F(BatchPlan, RefusesRunsThatWouldOverwriteOrLoseAListedFile) {
  using lv::test::writeSolid;
  ASSERT_TRUE(writeSolid(root.file("d1/a.jpg"), {8, 8}, Qt::red));
  ASSERT_TRUE(writeSolid(root.file("d2/a.jpg"), {8, 8}, Qt::blue));
  ASSERT_TRUE(writeSolid(root.file("src/Pic2.jpg"), {8, 8}, Qt::green));
  ASSERT_TRUE(writeSolid(root.file("src/x.jpg"), {8, 8}, Qt::green));
  QDir().mkpath(root.file("out"));

  struct Case {
    const char* what;
    QString mode;
    QStringList sources;
    QString folder, base;
    QString errorNames;  // empty: the plan passes
    int own;             // targets that are their own sources
  };
  const QString d1 = root.file("d1/a.jpg"), d2 = root.file("d2/a.jpg");
  const QString pic2 = root.file("src/Pic2.jpg"), x = root.file("src/x.jpg");
  // errorNames is the path the error must mention. Copying x and Pic2.jpg into src makes both
  // steps their own source (own = 2). A folder given with a trailing slash still matches, as the
  // Edit case shows.
  const Case cases[] = {
      {"same names from two folders", mode::Move, {d1, d2}, root.file("out"), "", d2, 0},
      {"rename onto another source", mode::Rename, {pic2, x}, root.file("src"), "Pic", pic2, 0},
      {"copy into the sources' folder", mode::Copy, {x, pic2}, root.file("src"), "", "", 2},
      {"missing folder", mode::Copy, {x}, root.file("nowhere"), "", root.file("nowhere"), 0},
      {"the same file listed twice", mode::Copy, {x, x}, root.file("out"), "", x, 0},
      {"edit into the sources' folder", mode::Edit, {x}, root.file("src/"), "", "", 1},
      {"plain copy", mode::Copy, {d1, x}, root.file("out"), "", "", 0},
  };
  for (const Case& c : cases) {
    const Plan p = planBatch(c.mode, c.sources, c.folder, c.base);
    if (c.errorNames.isEmpty()) {
      EXPECT_TRUE(p.ok()) << c.what << ": " << p.error;
    } else {
      EXPECT_FALSE(p.ok()) << c.what;
      EXPECT_TRUE(p.error.contains(c.errorNames)) << c.what << ": " << p.error;
    }
    // `own` is counted even for refused plans, but it is compared only when the plan passes.
    const int own = int(std::count_if(p.steps.cbegin(), p.steps.cend(), [](const Step& s) { return s.ownSource; }));
    if (p.ok()) {
      EXPECT_EQ(own, c.own) << c.what;
    }
    // replacesOriginals must be set exactly when an Edit writes over at least one of its own
    // sources.
    EXPECT_EQ(p.replacesOriginals, c.mode == mode::Edit && c.own > 0) << c.what;
  }
}

}  // namespace
