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
#include "platform/media/video_view.h"
#include "platform/ui/picture_view.h"
#include "tests/support/wait.h"
#include "tests/support/tree_rows.h"

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLocale>
#include <QSlider>
#include <QDialog>
#include <QPushButton>
#include <QTreeView>
#include <QToolButton>

#include <cmath>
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

// A 1 s 440 Hz tone as a 16-bit mono WAV at 8 kHz.
static void writeToneWav(const QString& path) {
  const int rate = 8000, samples = rate;
  QByteArray pcm;
  for (int i = 0; i < samples; ++i) {
    const auto v = qint16(8000 * std::sin(2 * M_PI * 440 * i / rate));
    pcm.append(char(v & 0xff)).append(char((v >> 8) & 0xff));
  }
  auto u32 = [](quint32 v) { return QByteArray(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [](quint16 v) { return QByteArray(reinterpret_cast<const char*>(&v), 2); };
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write("RIFF" + u32(36 + pcm.size()) + "WAVEfmt " + u32(16) + u16(1) + u16(1) + u32(rate) + u32(rate * 2) +
          u16(2) + u16(16) + "data" + u32(pcm.size()) + pcm);
}

TEST_F(FrameTest, MediaFilesPlayOnTheMediaTabWhichTheClockAndTheCloseReach) {
  const QString tone = root.file("tone.wav");
  writeToneWav(tone);
  FixedClock clock(QDateTime(QDate(2026, 12, 14), QTime(21, 5, 7)));
  auto w = start();
  lv::multimedia::TabMedia* tab = w->mediaTab();
  w->PlayFile(tone);
  EXPECT_EQ(w->activeTab(), MainTab::MultiMedia);
  EXPECT_TRUE(tab->player().isPlaying());
  EXPECT_EQ(w->windowTitle(), "Lumi Vault 7.9 for Windows - " + tone);
  EXPECT_EQ(w->Label3A->text(), tone);
  EXPECT_FALSE(tab->MediaPlayerControl2->isHidden());

  w->Timer1Timer();
  EXPECT_EQ(w->Label35->text(), QLocale::system().toString(clock.now(), QLocale::ShortFormat));

  // "Open" on this tab: the chosen files become the list; a cancelled
  // dialog plays nothing new.
  tab->StopBtnClick();
  dialogs.chooseFiles({});
  w->TOpenBtnClick();
  EXPECT_FALSE(tab->player().isPlaying());
  dialogs.chooseFiles({tone, tone});
  w->TOpenBtnClick();
  EXPECT_TRUE(tab->player().isPlaying());
  EXPECT_EQ(w->state().MEDIA_CTN, 1);

  w->close();
  EXPECT_FALSE(tab->player().isOpen());
}
