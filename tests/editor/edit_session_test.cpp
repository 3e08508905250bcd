#include "editor/edit_session.h"

#include "platform/imaging/picture_io.h"
#include "tests/support/temp_root.h"

#include <QDir>

using namespace lv::editor;
using lv::core::AppState;
using lv::test::RootTest;

namespace {

// A small image of one color keeps the history files tiny and lets one pixel stand for the whole
// state.
QImage filled(QColor c, QSize size = {4, 3}) {
  QImage img(size, QImage::Format_ARGB32);
  img.fill(c);
  return img;
}

class EditSessionTest : public RootTest {
 protected:
  void SetUp() override {
    QDir().mkpath(root.file("Temp"));
    s.PICTFOLDER = root.path() + "/Temp/";
  }
  // Loads a picture the way the editor does: names, then one state.
  void load(const QString& path, const QImage& img) {
    s.CURRENT_PATH = s.CURRENT_PHOTOPATH = path;
    s.PICTFILENAME = QFileInfo(path).fileName();
    working = img;
    ASSERT_TRUE(AddUndoImage(s, owners, working, path));
  }
  // The owner passed is owners.shownOwner, not the current path, so a new state belongs to
  // whichever picture's state is shown.
  void stroke(QColor c) {
    working = filled(c, working.size());
    s.NEEDSAVE_FLG = true;
    ASSERT_TRUE(AddUndoImage(s, owners, working, owners.shownOwner));
  }
  QStringList tempFiles() const { return QDir(root.file("Temp")).entryList(QDir::Files, QDir::Name); }

  AppState s;
  HistoryOwners owners;
  QImage working;
};

}  // namespace

TEST(EditSessionNames, HistoryFileNames) {
  // The number goes in before the last extension. Any folder part, with / or \, is dropped. An
  // empty name or ".." becomes "picture".
  struct Case { const char* name; int n; const char* expected; } cases[] = {
      {"Beach.2019.jpg", 3, "Beach.2019@3.jpg"}, {"IMG.JPG", 1, "IMG@1.JPG"},
      {"noext", 2, "noext@2"},                   {"", 1, "picture@1"},
      {"../../etc/passwd.png", 4, "passwd@4.png"}, {"..", 1, "picture@1"},
      {"c:\\pics\\a.bmp", 5, "a@5.bmp"},
  };
  for (const auto& c : cases) EXPECT_EQ(historyFileName(c.name, c.n), c.expected) << c.name;
}

TEST(EditSessionNames, SaveFilterIndexByExtension) {
  // Indices 1 to 8 follow bmp, ico, jpg, jpeg, png, gif, tif and wmf, with case ignored; any other
  // extension, or none, gives 0.
  struct Case { const char* path; int index; } cases[] = {
      {"a.bmp", 1}, {"a.ICO", 2}, {"a.jpg", 3}, {"a.JPEG", 4}, {"a.png", 5},
      {"a.gif", 6}, {"a.tif", 7}, {"a.wmf", 8}, {"a.webp", 0}, {"noext", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(saveFilterIndex(c.path), c.index) << c.path;
}

TEST_F(EditSessionTest, StrokesLeaveStatesAndUndoStepsBack) {
  load(root.file("Beach.png"), filled(Qt::red));
  stroke(Qt::green);
  stroke(Qt::blue);
  EXPECT_EQ(tempFiles(), QStringList({"Beach@1.png", "Beach@2.png", "Beach@3.png"}));
  // Each undo deletes the newest history file and shows the state before it.
  ASSERT_TRUE(UndoLastEdit(s, owners, working));
  EXPECT_EQ(tempFiles(), QStringList({"Beach@1.png", "Beach@2.png"}));
  EXPECT_EQ(working.pixelColor(0, 0), QColor(Qt::green));
  ASSERT_TRUE(UndoLastEdit(s, owners, working));
  ASSERT_TRUE(UndoLastEdit(s, owners, working));  // at the bottom: state 1 again
  EXPECT_EQ(s.IMAGE_ARRPOS, 1);
  EXPECT_EQ(working.pixelColor(0, 0), QColor(Qt::red));
  EXPECT_EQ(tempFiles(), QStringList({"Beach@1.png"}));
}

TEST_F(EditSessionTest, UndoBeforeAnythingIsLoadedDoesNothing) {
  // With nothing loaded, undo still reports success, changes no position and leaves the image
  // null.
  ASSERT_TRUE(UndoLastEdit(s, owners, working));
  EXPECT_EQ(s.IMAGE_ARRPOS, 0);
  EXPECT_TRUE(working.isNull());
  load(root.file("a.png"), filled(Qt::red));
  EXPECT_EQ(s.IMAGE_ARRPOS, 1);  // the first picture is state 1, not 2
}

TEST_F(EditSessionTest, HistoryHoldsAtMost301States) {
  load(root.file("a.png"), filled(Qt::red, {2, 2}));
  // The 304 strokes plus the loaded state make 305 states, but the history stops growing at 301
  // files.
  for (int i = 0; i < 304; ++i) stroke(i % 2 ? Qt::green : Qt::blue);
  EXPECT_EQ(s.IMAGE_ARRPOS, 301);
  EXPECT_EQ(tempFiles().size(), 301);
  ASSERT_TRUE(UndoLastEdit(s, owners, working));
  EXPECT_EQ(s.IMAGE_ARRPOS, 300);
}

TEST_F(EditSessionTest, UndoAcrossPicturesNeverWritesOverTheOtherFile) {
  const QString a = root.file("A.png"), b = root.file("B.png");
  ASSERT_TRUE(lv::imaging::savePicture(filled(Qt::red), a, -1));
  ASSERT_TRUE(lv::imaging::savePicture(filled(Qt::yellow), b, -1));
  const QByteArray bBytes = root.read("B.png");
  load(a, filled(Qt::red));
  stroke(Qt::green);                  // A drawn
  load(b, filled(Qt::yellow));        // B loaded, A's edit not saved
  // Clears the flag left by A's stroke, so only the later stroke sets it again.
  s.NEEDSAVE_FLG = false;
  ASSERT_TRUE(UndoLastEdit(s, owners, working));
  EXPECT_EQ(working.pixelColor(0, 0), QColor(Qt::green));  // A's drawn state is shown
  EXPECT_EQ(s.PICTFILENAME, "B.png");                        // while the window names B
  stroke(Qt::magenta);                // and drawn on
  QStringList asked;
  ASSERT_TRUE(ChkSaveEdits(s, owners, working, [&](const QString& q) {
    asked << q;
    return true;
  }));
  // The question names A, the owner of the shown state, not B, which PICTFILENAME names.
  EXPECT_EQ(asked, QStringList{"Do you want to Save Changes to the File - A.png ?"});
  EXPECT_EQ(root.read("B.png"), bBytes);  // B untouched
  EXPECT_EQ(lv::imaging::loadPicture(a).pixelColor(0, 0), QColor(Qt::magenta));
}

TEST_F(EditSessionTest, ChkSaveEditsAnswers) {
  const QString a = root.file("A.png");
  ASSERT_TRUE(lv::imaging::savePicture(filled(Qt::red), a, -1));
  const QByteArray original = root.read("A.png");
  load(a, filled(Qt::red));
  int questions = 0;
  // Builds a callback that counts questions and gives a fixed answer.
  auto answer = [&](bool yes) { return [&questions, yes](const QString&) { ++questions; return yes; }; };

  ASSERT_TRUE(ChkSaveEdits(s, owners, working, answer(true)));  // nothing changed: no question
  EXPECT_EQ(questions, 0);
  stroke(Qt::blue);
  ASSERT_TRUE(ChkSaveEdits(s, owners, working, answer(false)));
  EXPECT_EQ(questions, 1);
  EXPECT_EQ(root.read("A.png"), original);  // No leaves the file as it was
  EXPECT_FALSE(s.NEEDSAVE_FLG);             // and clears the flag
  stroke(Qt::blue);
  ASSERT_TRUE(ChkSaveEdits(s, owners, working, answer(true)));
  EXPECT_EQ(lv::imaging::loadPicture(a).pixelColor(0, 0), QColor(Qt::blue));
  s.NEEDSAVE_FLG = true;
  ASSERT_TRUE(ChkSaveEdits(s, owners, QImage(), answer(true)));  // an empty picture never asks
  EXPECT_EQ(questions, 2);
}

TEST_F(EditSessionTest, AFailedWriteBackLeavesTheFileAsItWas) {
  const QString w = root.file("drawing.wmf");  // a type that can be read but not written
  ASSERT_TRUE(root.write("drawing.wmf", "original bytes"));
  s.CURRENT_PHOTOPATH = w;
  s.PICTFILENAME = "drawing.wmf";
  owners.shownOwner = w;
  working = filled(Qt::red);
  s.NEEDSAVE_FLG = true;
  QString error;
  // A .wmf can be read but not written, so the save fails: the error text is filled, the file
  // keeps its bytes, and NEEDSAVE_FLG is still cleared.
  EXPECT_FALSE(ChkSaveEdits(s, owners, working, [](const QString&) { return true; }, &error));
  EXPECT_FALSE(error.isEmpty());
  EXPECT_EQ(root.read("drawing.wmf"), "original bytes");
  EXPECT_FALSE(s.NEEDSAVE_FLG);
}
