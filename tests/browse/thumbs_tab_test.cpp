// The "ThumbNails" tab built alone on a stand-in for the main window.
#include "browse/thumbs_tab.h"

#include "browse/thumbnail_loader.h"
#include "browse/thumbnail_model.h"
#include "tests/browse/browse_fixtures.h"
#include "tests/support/fake_frame.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

#include <QListView>
#include <QScrollBar>

using namespace lv;
using lv::test::FakeFrame;

namespace {

class ThumbsTabAlone : public lv::test::RootTest {};

TEST_F(ThumbsTabAlone, AFolderShowsItsPicturesAndADoubleClickAsksTheEditor) {
  const QImage red = browse::test::picture({40, 30}, Qt::red);
  ASSERT_TRUE(root.write("shots/a.png", browse::test::encoded(red, "png")));
  ASSERT_TRUE(root.write("shots/b.jpg", browse::test::encoded(red, "jpeg")));
  ASSERT_TRUE(root.write("shots/broken.jpg", "not a picture"));
  ASSERT_TRUE(root.write("shots/notes.txt", "text"));
  FakeFrame frame(root.path());
  frame.saveEnabled = false;
  browse::TabThumbs tab(frame);
  frame.state().SETFOLDER = root.file("shots");
  tab.ShowFolderThumbNails();
  browse::ThumbnailModel* model = tab.thumbnailModel();
  // The broken file leaves the list once its read fails.
  ASSERT_TRUE(lv::test::waitUntil([&] { return model->rowCount() == 2 && model->isLoaded(0) && model->isLoaded(1); }));
  EXPECT_EQ(frame.statusText, root.file("shots"));
  EXPECT_TRUE(frame.saveEnabled);

  const int row = model->rowOf(root.file("shots/b.jpg"));
  ASSERT_GE(row, 0);
  tab.ListBox7->setCurrentIndex(model->index(row));
  tab.ListBox7DblClick();
  EXPECT_EQ(frame.calls, QStringList({"ChkSaveEdits", "showPictureInEditor " + root.file("shots/b.jpg")}));
}

TEST_F(ThumbsTabAlone, TheRowsScrolledToAreMadeBeforeTheRowsPassedOver) {
  const QByteArray photo = browse::test::encoded(browse::test::picture({1600, 1200}, Qt::blue), "jpeg", 90);
  for (int i = 0; i < 120; ++i) ASSERT_TRUE(root.write(QString("big/p%1.jpg").arg(i, 3, 10, QChar('0')), photo));
  FakeFrame frame(root.path());
  browse::TabThumbs tab(frame);
  tab.thumbnailLoader()->setSharedFolder({});  // every picture decoded here
  tab.resize(400, 300);
  tab.show();
  frame.state().SETFOLDER = root.file("big");
  tab.ShowFolderThumbNails();
  browse::ThumbnailModel* model = tab.thumbnailModel();
  ASSERT_EQ(model->rowCount(), 120);
  // Once the first rows (on screen at the top) come in, the list is scrolled to its end.
  ASSERT_TRUE(lv::test::waitUntil([&] { return model->isLoaded(0); }));
  tab.ListBox7->verticalScrollBar()->setValue(tab.ListBox7->verticalScrollBar()->maximum());
  // Read in listing order, the last row would come after all the others.
  ASSERT_TRUE(lv::test::waitUntil([&] { return model->isLoaded(119); }, 20000));
  int loaded = 0;
  for (int row = 0; row < 100; ++row) loaded += model->isLoaded(row) ? 1 : 0;
  EXPECT_LT(loaded, 60);
}

}  // namespace
