// The frame's start-up and close around its tabs: thumbnails asked for by
// two tabs at start, the first run's settings, a closing signal while a
// modal window is open, start-up messages over the shown window, and the
// organizer's priority for files filed from other places.
#include "tests/app/main_window_fixture.h"

#include "platform/ui/close_on_signal.h"
#include "app/help/quick_start.h"
#include "app/options/options_store.h"
#include "browse/thumbnail_model.h"
#include "catalog/catalog_tables.h"
#include "platform/ui/picture_view.h"
#include "tests/support/wait.h"
#include "tests/support/tree_rows.h"

#include <QComboBox>
#include <QDialog>
#include <QPushButton>
#include <QTreeView>
#include <QToolButton>

#include <csignal>

using namespace lv::app;
using namespace lv::test;

namespace {

class FrameTest : public MainWindowTest {
 protected:
  // Changes one field of the stored options record.
  void storeOption(const QString& field, const QVariant& value) {
    lv::dataset::Table t(optionsSchema());
    ASSERT_TRUE(t.open(root.file("Options.cds")));
    auto& v = t.view();
    v.first();
    ASSERT_FALSE(v.eof());
    v.edit();
    v.setValue(field, value);
    ASSERT_TRUE(v.post());
  }
};

TEST_F(FrameTest, StartUpThumbnailsArriveBesideTheAlbumPictures) {
  writePicture("shots/a.png", {40, 30});
  writePicture("shots/b.png", {20, 10});
  ASSERT_TRUE(root.write("shots/broken.jpg", "not a picture"));
  writePicture("p/1.png", {30, 30});
  seedCatalog({{" A", "Trip", "", ""}, {"DA", "1.png", root.file("p/1.png"), "Trip"}});
  { start()->close(); }
  storeOption("ThumbPath", root.file("shots"));
  auto w = start();
  // Both lists get their pictures, and the broken file leaves the folder's.
  auto* thumbs = w->thumbsTab()->thumbnailModel();
  EXPECT_TRUE(waitUntil([&] { return thumbs->rowCount() == 2 && thumbs->isLoaded(0) && thumbs->isLoaded(1); }))
      << thumbs->keys().join(", ").toStdString();
  auto* album = w->organizeTab()->albumPictureModel();
  EXPECT_TRUE(waitUntil([&] { return album->rowCount() == 1 && album->isLoaded(0); }));
}

TEST_F(FrameTest, TheFirstRunsSettingsSurviveItsClose) {
  {
    auto w = start();  // the options file is made, still without a record
    w->setGeometry(120, 80, 1000, 700);
    w->state().WKALBCOUNT = 7;
    w->state().QKSTRTNO_FLG = true;
    w->close();
  }
  auto w = start();
  EXPECT_EQ(w->geometry(), QRect(120, 80, 1000, 700));
  EXPECT_EQ(w->state().WKALBCOUNT, 7);
  EXPECT_FALSE(w->quickStartWindow()->isVisible());
  EXPECT_EQ(w->state().STYLE_NAME, "Air.Style");  // the other fields have their first values
}

TEST_F(FrameTest, ASignalClosesOpenModalWindowsAndNeverSavesAnEdit) {
  writePicture("p/a.png", {30, 20}, Qt::red);
  { start()->close(); }
  auto w = start({"lumivault", root.file("p/a.png")});
  lv::ui::closeOnTerminationSignals(w.get());
  QImage edited(30, 20, QImage::Format_ARGB32);
  edited.fill(Qt::blue);
  w->editTab()->Image1->setImage(edited);
  w->state().NEEDSAVE_FLG = true;
  w->setGeometry(70, 90, 900, 600);
  int modalResult = -1;
  // The options dialog runs a real modal loop when the signal comes.
  dialogs.onExec([&](QDialog& d) {
    ::raise(SIGTERM);
    modalResult = d.exec();
    return modalResult;
  });
  w->OptionsBtn->click();
  EXPECT_EQ(modalResult, QDialog::Rejected);
  ASSERT_TRUE(waitUntil([&] { return !w->isVisible(); }));
  EXPECT_EQ(QImage(root.file("p/a.png")).pixelColor(0, 0), QColor(Qt::red));  // the save question got "No"
  EXPECT_FALSE(QFileInfo::exists(root.file("Temp/a@1.png")));
  auto again = start();
  EXPECT_EQ(again->geometry(), QRect(70, 90, 900, 600));
}

TEST_F(FrameTest, AStartPictureProblemIsShownOverTheShownWindow) {
  ASSERT_TRUE(root.write("broken.jpg", "not a jpeg at all"));
  auto w = start({"lumivault", root.file("broken.jpg")});
  ASSERT_TRUE(waitUntil([&] { return !dialogs.messages().empty(); }));
  ASSERT_EQ(dialogs.messages().size(), 1u);
  const auto& m = dialogs.messages().front();
  EXPECT_TRUE(m.text.contains(root.file("broken.jpg"))) << m.text.toStdString();
  EXPECT_FALSE(m.text.contains("Unknown error")) << m.text.toStdString();
  EXPECT_EQ(m.parentName, "TLumivault1");
  EXPECT_TRUE(m.parentShown);
}

TEST_F(FrameTest, FavoriteAndAddMediaFileWithTheChosenPriority) {
  writePicture("p/a.png", {10, 10});
  seedCatalog({{" A", "Trip", "", ""}});
  auto w = start({"lumivault", root.file("p/a.png")});
  const QString chosen = lv::catalog::priorityTexts()[3];
  w->organizeTab()->CMBPRIORITY->setCurrentIndex(3);
  w->FavoriteBtn->click();
  w->setActiveTab(MainTab::Organize);
  w->organizeTab()->TreeView1->setCurrentIndex(topLevelItem(w->organizeTab()->TreeView1, 0));
  dialogs.chooseFiles({"/photos/b.jpg"});
  w->organizeTab()->OrgAddBtn->click();
  lv::dataset::View v(w->catalogTable());
  for (const QString& path : {root.file("p/a.png"), QString("/photos/b.jpg")}) {
    ASSERT_TRUE(v.locate("RecordType;Path", {"DA", path})) << path.toStdString();
    EXPECT_EQ(v.text("Priority"), chosen) << path.toStdString();
  }
}

}  // namespace
