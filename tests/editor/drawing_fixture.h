#pragma once
// The picture tools as the Edit tab holds them, on a working picture with
// its history in a temporary folder.

#include "editor/edit_session.h"
#include "editor/merge_source.h"
#include "editor/picture_stroke.h"
#include "editor/shape_library.h"
#include "editor/tool_switches.h"
#include "platform/imaging/canvas.h"
#include "tests/platform/imaging/ink.h"
#include "tests/support/temp_root.h"

#include <QDir>

namespace lv::editor::test {

inline const QRgb kWhite = qRgb(255, 255, 255);

class DrawingTest : public lv::test::RootTest {
 protected:
  void SetUp() override {
    QDir().mkpath(root.file("Temp"));
    s.PICTFOLDER = root.path() + "/Temp/";
    load(imaging::test::blank({200, 200}));
  }
  // A picture put into the editor: its first history state.
  void load(const QImage& img) {
    s.CURRENT_PHOTOPATH = root.file("pic.png");
    s.PICTFILENAME = "pic.png";
    picture = img;
    ASSERT_TRUE(AddUndoImage(s, owners, picture, s.CURRENT_PHOTOPATH));
  }
  QStringList historyFiles() const { return QDir(root.file("Temp")).entryList(QDir::Files, QDir::Name); }

  std::optional<PictureStroke::Release> click(QPointF at) {
    stroke.press(Qt::LeftButton, at, in);
    return stroke.release(at, picture, owners, in);
  }
  std::optional<PictureStroke::Release> drag(QPointF from, std::initializer_list<QPointF> moves, QPointF to) {
    stroke.press(Qt::LeftButton, from, in);
    for (QPointF m : moves) stroke.move(m);
    return stroke.release(to, picture, owners, in);
  }

  core::AppState s;
  HistoryOwners owners;
  QImage picture;
  ToolLamps lamps;
  imaging::Canvas canvas;
  ShapeTool shapes{s};
  MergeSource merge{s, lamps};
  PictureStroke stroke{s, lamps, canvas, shapes, merge};
  StrokeInputs in;
};

}  // namespace lv::editor::test
