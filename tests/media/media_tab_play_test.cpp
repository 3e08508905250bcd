// The "MultiMedia" tab on a stand-in for the main window, playing clips made
// by the media tests' fixtures through the real player (sound to SDL's disk
// driver).
#include "media/media_tab.h"

#include "catalog/catalog_trees.h"
#include "platform/imaging/picture_io.h"
#include "platform/media/video_view.h"
#include "platform/ui/picture_view.h"
#include "tests/platform/media/media_fixtures.h"
#include "tests/support/fake_frame.h"
#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"
#include "tests/support/tree_rows.h"
#include "tests/support/wait.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTimer>
#include <QTreeView>
#include <QVariantAnimation>

#include <cmath>

using namespace lv;
using lv::multimedia::TabMedia;
using lv::test::topLevelItemWith;
using lv::test::waitUntil;
namespace clips = lv::test::clips;

namespace {

// Each test builds the frame and the tab on a fresh root; Timer2 is stopped, so tests drive
// picture steps by calling Timer2Timer, and reloading the frame's organizer trees refreshes the
// tab's tree.
class MediaTab : public lv::test::RootTest {
 protected:
  // Members are built in declaration order, so the frame exists before the tab that is given it.
  MediaTab() : frame(root.path()), tab(frame) {
    tab.FormCreate();
    tab.Timer2->stop();  // ticks are run by hand
    frame.onLoadOrganizerTrees = [this] { tab.refreshTree(); };
  }
  // FormClose runs before the members are destroyed.
  ~MediaTab() override { tab.FormClose(); }

  // In these tests a kind starting with a space names a list (" A", " M", " V"); "DA" and "DM"
  // rows are files tied to a list by LinkName.
  void addRow(const QString& kind, const QString& name, const QString& path, const QString& link) {
    dataset::View v(frame.catalogTable());
    v.append();
    v.setValue("RecordType", kind);
    v.setValue("Name", name);
    v.setValue("Path", path);
    v.setValue("LinkName", link);
    ASSERT_TRUE(v.post());
  }
  // Selects the play list `name` in the media tree.
  void selectList(const QString& name) {
    // Reloading the trees makes rows added since appear; the list is found by its key role at the
    // top level.
    frame.LoadOrganizerTrees();
    const QModelIndex list = topLevelItemWith(tab.TreeView3, catalog::kRoleKey, name);
    ASSERT_TRUE(list.isValid()) << name.toStdString();
    tab.TreeView3->setCurrentIndex(list);
    // The click handler is called directly because setting the current index does not run it.
    tab.TreeView3Click();
  }
  // The spy counts only finished signals from now on; false after 30 seconds without enough of
  // them.
  bool waitFinished(int count = 1) {
    QSignalSpy finished(&tab.player().media(), &media::MediaPlayer::finished);
    return waitUntil([&] { return finished.count() >= count; }, 30000);
  }
  // Copies give several distinct paths for one clip, so lists can hold more than one entry; the
  // copy's result is not checked.
  QString copyClip(const QString& clip, const QString& name) {
    const QString path = root.file(name);
    QFile::copy(clip, path);
    return path;
  }

  lv::test::ScriptedDialogs dialogs;
  lv::test::FakeFrame frame;
  TabMedia tab;
};

// Reads the controls as shown: the time choices and default, tooltips, button texts and each
// button's object name.
TEST_F(MediaTab, ControlsAsTheUserSeesThem) {
  QStringList times;
  for (int i = 0; i < tab.CMBTIME2->count(); ++i) times << tab.CMBTIME2->itemText(i);
  EXPECT_EQ(times, QStringList({"3 Seconds", "4 Seconds", "5 Seconds", "6 Seconds", "7 Seconds", "8 Seconds",
                                "9 Seconds", "10 Seconds", "15 Seconds", "30 Seconds"}));
  EXPECT_EQ(tab.CMBTIME2->currentText(), "5 Seconds");
  EXPECT_EQ(tab.TreeView3->toolTip(), "Select Video, Muisc or List to Play");
  for (const auto& [button, text] : {std::pair{tab.PlayBtn, "Play"}, {tab.StopBtn, "Stop"},
                                     {tab.StepFrwdBtn, "Step Next"}, {tab.SlowBtn, "Slower"},
                                     {tab.FastBtn, "Faster"}, {tab.CaptureBtn, "Capture"},
                                     {tab.ShowAlbumBtn, "Show"}}) {
    EXPECT_EQ(button->text(), text);
    // Each button is a child of the tab that can be found by its object name.
    EXPECT_EQ(tab.findChild<QPushButton*>(button->objectName()), button);
  }
  EXPECT_EQ(tab.CHKLOOP->text(), "Loop");
  EXPECT_TRUE(tab.TrackBar12->isHidden());
  EXPECT_EQ(tab.Timer2->interval(), 3000);

  // "30 Seconds" gives a picture every 32 seconds.
  tab.CMBTIME2->setCurrentText("30 Seconds");
  EXPECT_EQ(frame.state().CURRTIME2, 30);
  EXPECT_EQ(tab.Timer2->interval(), 32000);
}

TEST_F(MediaTab, PlayStopPlayAndAListAdvancesThroughPlayFile) {
  const QString counter = clips::counter(), tone = clips::toneWav();
  // PlayFile switches to the MultiMedia tab, shows the path in caption and status, and sets the
  // slider's maximum to the clip's seconds.
  tab.PlayFile(counter);
  EXPECT_EQ(frame.active, core::MainTab::MultiMedia);
  EXPECT_TRUE(tab.player().isPlaying());
  EXPECT_EQ(frame.captionSuffix, counter);
  EXPECT_EQ(frame.statusText, counter);
  EXPECT_EQ(tab.TrackBar10->maximum(), 3);
  // Stop pauses the player rather than closing it, so Play resumes the same file.
  tab.StopBtnClick();
  EXPECT_TRUE(tab.player().media().isPaused());
  tab.PlayBtnClick();
  EXPECT_TRUE(tab.player().isPlaying());

  // A two-file list: at the first file's end the second one plays.
  tab.openFiles({tone, counter});
  EXPECT_EQ(frame.state().CURRENT_PATH, tone);
  EXPECT_EQ(tab.TrackBar10->maximum(), 2);
  ASSERT_TRUE(waitUntil([&] { return frame.captionSuffix == counter; }, 30000));
  EXPECT_EQ(tab.TrackBar10->maximum(), 3);
  EXPECT_EQ(frame.state().MPLAY_CTN, 1);
  EXPECT_TRUE(tab.player().isPlaying());
}

TEST_F(MediaTab, FasterAndSlowerKeepThePitch) {
  // Faster must play the tone in about 1 s and Slower in about 4 s, both within 15 %, while the
  // heard frequency stays within 8 Hz of 440.
  for (auto [button, seconds] : {std::pair{tab.FastBtn, 1.0}, {tab.SlowBtn, 4.0}}) {
    SCOPED_TRACE(button->text().toStdString());
    const QString raw = root.file("sound.raw");
    {
      // The recording is written only while this block lives; the player is closed inside it so
      // all sound is recorded before the file is read.
      test::SoundRecording recording(raw);
      tab.PlayFile(clips::toneWav());
      button->click();
      ASSERT_TRUE(waitFinished());
      tab.player().close();
    }
    const test::Recording heard = test::readRecording(raw);
    EXPECT_NEAR(heard.toneSeconds(), seconds, 0.15 * seconds);
    EXPECT_NEAR(heard.toneFrequency(), 440.0, 8.0);
  }
}

TEST_F(MediaTab, SlowerOnAMinuteKeepsThePlaceAndDoublesTheSlider) {
  const QString minute = root.file("minute.mkv");
  // A 60-second grey clip at 2 frames per second, so the slider's maximum is 60.
  ASSERT_TRUE(test::runFfmpeg({"-f", "lavfi", "-i", "color=c=gray:s=32x24:r=2:d=60", "-c:v", "ffv1", minute}));
  tab.PlayFile(minute);
  ASSERT_EQ(tab.TrackBar10->maximum(), 60);
  tab.StopBtnClick();
  ASSERT_NEAR(test::waitSettled(tab.player().media(), [&] { tab.TrackBar10->setValue(20); }), 20.0, 0.6);
  // Slower keeps the place at 20 s but doubles the slider's maximum to 120, so 20 s now sits at
  // 40.
  const double kept = test::waitSettled(tab.player().media(), [&] { tab.SlowBtnClick(); });
  EXPECT_NEAR(kept, 20.0, 0.6);
  EXPECT_EQ(tab.TrackBar10->maximum(), 120);
  EXPECT_NEAR(tab.TrackBar10->value(), 40, 1);
  // The slider seeks on its own scale: 100 is 50 s into the file.
  EXPECT_NEAR(test::waitSettled(tab.player().media(), [&] { tab.TrackBar10->setValue(100); }), 50.0, 0.6);
  // The next file starts at normal speed.
  tab.PlayFile(minute);
  EXPECT_EQ(tab.TrackBar10->maximum(), 60);
  EXPECT_EQ(tab.player().media().rate(), 1.0);
}

TEST_F(MediaTab, StepNextShowsTheNextFrame) {
  tab.PlayFile(clips::counter());
  media::MediaPlayer& p = tab.player().media();
  tab.StopBtnClick();
  // The counter clip shows frame 10 at 1.0 s; Step Next moves 0.1 s to frame 11 and leaves the
  // player paused.
  ASSERT_NEAR(test::waitSettled(p, [&] { p.seek(1.0); }), 1.0, 0.05);
  ASSERT_TRUE(waitUntil([&] { return test::counterFrame(tab.MediaPlayerControl2->frame()) == 10; }));
  EXPECT_NEAR(test::waitSettled(p, [&] { tab.StepFrwdBtnClick(); }), 1.1, 0.02);
  EXPECT_TRUE(waitUntil([&] { return test::counterFrame(tab.MediaPlayerControl2->frame()) == 11; }));
  EXPECT_TRUE(p.isPaused());
}

TEST_F(MediaTab, CaptureWritesTheFrameAndHandsItToTheEditorWithoutUnsavedEdits) {
  const QString bmp = root.file("a.bmp");
  // With nothing open there is no frame, so no a.bmp is written.
  tab.CaptureBtnClick();  // nothing open, no frame
  EXPECT_FALSE(QFile::exists(bmp));

  tab.PlayFile(clips::colourMp4());
  tab.StopBtnClick();
  ASSERT_TRUE(waitUntil([&] { return !tab.MediaPlayerControl2->frame().isNull(); }));
  // With unsaved edits the capture is saved and shown in Image11 but not handed to the editor.
  frame.state().NEEDSAVE_FLG = true;
  tab.CaptureBtnClick();
  const QImage saved = imaging::loadPicture(bmp);
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.size(), QSize(320, 240));
  const QColor c = saved.pixelColor(160, 120);
  // Each channel may be off by 6, allowing for rounding in decoding and colour conversion.
  EXPECT_NEAR(c.red(), 0x20, 6);
  EXPECT_NEAR(c.green(), 0x80, 6);
  EXPECT_NEAR(c.blue(), 0xe0, 6);
  EXPECT_EQ(tab.Image11->image().size(), QSize(320, 240));
  EXPECT_FALSE(frame.calls.join('\n').contains("copyImageToEditor"));

  // With no unsaved edits the written file's path is passed on to the editor.
  frame.state().NEEDSAVE_FLG = false;
  tab.CaptureBtnClick();
  EXPECT_TRUE(frame.calls.contains("copyImageToEditor " + bmp));
  EXPECT_EQ(frame.editorImage.size(), QSize(320, 240));
}

// Two one-colour pictures tied to the album "Trip" and five copies of the tone in the list
// "Songs".
TEST_F(MediaTab, AlbumShowChecksThenStepsThroughThePictures) {
  for (int i = 1; i <= 2; ++i) {
    QImage picture(64, 48, QImage::Format_RGB32);
    picture.fill(i == 1 ? Qt::red : Qt::blue);
    ASSERT_TRUE(picture.save(root.file(QString("p%1.png").arg(i))));
    addRow("DA", QString("p%1.png").arg(i), root.file(QString("p%1.png").arg(i)), "Trip");
  }
  addRow(" A", "Trip", "", "");
  addRow(" M", "Songs", "", "");
  for (int i = 0; i < 5; ++i) {
    const QString song = copyClip(clips::toneWav(), QString("song%1.wav").arg(i));
    addRow("DM", QString("song%1.wav").arg(i), song, "Songs");
  }
  tab.setAlbumNames({"Trip"});
  // Three refused starts, in order: no album chosen, no tree selection, and a video still playing.
  tab.CMBALBUMS->setCurrentIndex(-1);
  tab.ShowAlbumBtnClick();
  tab.CMBALBUMS->setCurrentIndex(0);
  frame.LoadOrganizerTrees();
  tab.TreeView3->setCurrentIndex({});
  tab.ShowAlbumBtnClick();
  tab.PlayFile(clips::counter());
  selectList("Songs");
  tab.ShowAlbumBtnClick();
  ASSERT_EQ(dialogs.messageTexts(),
            QStringList({"Please Select a Photo Album to View", "Please Select a Music or Video Play List to View",
                         "Please Stop Video Player before starting Slide Show."}));
  EXPECT_FALSE(tab.albumShow().running());

  // Once the video is stopped the show starts with no further message.
  tab.StopBtnClick();
  tab.ShowAlbumBtnClick();
  EXPECT_EQ(dialogs.messageTexts().size(), 3);
  EXPECT_EQ(frame.state().CURR_ALBUM, "Trip");
  EXPECT_TRUE(frame.state().PLAY_MLIST_FLG);
  EXPECT_TRUE(tab.MediaPlayerControl2->isHidden());
  EXPECT_FALSE(tab.Image11->isHidden());
  // The default "5 Seconds" gives 7000 ms, the same 2 s added that turns 30 into 32000.
  EXPECT_EQ(tab.Timer2->interval(), 7000);
  EXPECT_EQ(frame.state().MEDIA_CTN, 4);  // the list keeps its five files
  // Jumping the transition to its end makes Image11 hold the finished picture before the centre
  // pixel is read.
  auto centre = [&] {
    tab.TransitionAni2->setCurrentTime(tab.TransitionAni2->duration());  // the transition's end
    const QImage shown = tab.Image11->image();
    return shown.pixelColor(shown.width() / 2, shown.height() / 2);
  };
  EXPECT_EQ(centre(), QColor(Qt::red));
  // Each tick moves one picture on and wraps after the last.
  tab.Timer2Timer();
  EXPECT_EQ(centre(), QColor(Qt::blue));
  tab.Timer2Timer();
  EXPECT_EQ(centre(), QColor(Qt::red));  // back to the first

  // Five music files play through, whatever the album's size.
  QStringList captions;
  // Records each caption change while waiting, up to 60 s, for the fifth song (index 4) to end.
  ASSERT_TRUE(waitUntil(
      [&] {
        if (captions.isEmpty() || captions.last() != frame.captionSuffix) captions << frame.captionSuffix;
        return frame.state().MPLAY_CTN == 4 && !tab.player().isPlaying();
      },
      60000));
  EXPECT_EQ(captions.last(), root.file("song4.wav"));

  // A file handed over ends the show; the video view is back.
  tab.PlayFile(clips::counter());
  EXPECT_FALSE(tab.albumShow().running());
  EXPECT_FALSE(frame.state().PLAY_MLIST_FLG);
  EXPECT_FALSE(tab.MediaPlayerControl2->isHidden());
  EXPECT_TRUE(tab.Image11->isHidden());
}

TEST_F(MediaTab, FavoriteAsksAndRefusesAListOfAnotherKind) {
  addRow(" V", "Clips", "", "");
  addRow(" M", "Songs", "", "");
  const QString tone = copyClip(clips::toneWav(), "tone.wav");
  tab.PlayFile(tone);
  selectList("Clips");
  dialogs.answer(ui::Button::Yes);
  // With the video list "Clips" chosen the tab asks first, then refuses the sound file after
  // "Yes", leaving two rows.
  tab.run(core::ToolAction::Favorite);
  ASSERT_EQ(dialogs.messageTexts().size(), 2);
  EXPECT_EQ(dialogs.messageTexts().at(0), "Do you want to Add this Media File to - Favorites.cds ?");
  EXPECT_EQ(dialogs.messageTexts().at(1), core::kWrongKindMessage);
  EXPECT_EQ(frame.catalogTable().rowCount(), 2);

  selectList("Songs");
  dialogs.answer(ui::Button::No);
  // "No" adds nothing; "Yes" adds a "DM" row for the file, linked to "Songs".
  tab.run(core::ToolAction::Favorite);
  EXPECT_EQ(frame.catalogTable().rowCount(), 2);
  dialogs.answer(ui::Button::Yes);
  tab.run(core::ToolAction::Favorite);
  ASSERT_EQ(frame.catalogTable().rowCount(), 3);
  dataset::View v(frame.catalogTable());
  ASSERT_TRUE(v.locate("RecordType;Path", {"DM", tone}));
  EXPECT_EQ(v.text("LinkName"), "Songs");
}

TEST_F(MediaTab, TruncatedAndMissingFilesLeaveTheListGoing) {
  QFile whole(clips::patternMp4());
  ASSERT_TRUE(whole.open(QIODevice::ReadOnly));
  QFile cut(root.file("cut.mp4"));
  ASSERT_TRUE(cut.open(QIODevice::WriteOnly));
  // The first third of a valid MP4; the missing file is never created, and the list must reach the
  // tone with no dialog.
  cut.write(whole.read(whole.size() / 3));
  cut.close();
  const QString missing = root.file("missing.mp4"), tone = clips::toneWav();
  tab.openFiles({root.file("cut.mp4"), missing, tone});
  ASSERT_TRUE(waitUntil([&] { return frame.captionSuffix == tone; }, 30000)) << frame.statusText.toStdString();
  EXPECT_TRUE(tab.player().isPlaying());
  EXPECT_TRUE(dialogs.messageTexts().isEmpty());
}

TEST_F(MediaTab, DoubleClickOnAListPlaysItsOwnFilesInNameOrder) {
  // "Mix" exists as a music and as an album list; b.wav is added before a.wav, and a picture is
  // linked to it too.
  addRow(" M", "Mix", "", "");
  addRow(" A", "Mix", "", "");
  const QString b = copyClip(clips::toneWav(), "b.wav"), a = copyClip(clips::toneWav(), "a.wav");
  addRow("DM", "b.wav", b, "Mix");
  addRow("DM", "a.wav", a, "Mix");
  addRow("DA", "photo.png", root.file("photo.png"), "Mix");
  selectList("Mix");
  EXPECT_EQ(frame.state().CURR_PHOTOALBUM, "Mix");
  EXPECT_EQ(frame.state().CURR_TYPE, "DM");
  // Only the "DM" files play, sorted by name, so a.wav comes first although it was added second.
  tab.TreeView3DblClick();
  EXPECT_EQ(frame.state().MEDIA_ARR, QStringList({a, b}));
  EXPECT_TRUE(frame.state().PLAY_MLIST_FLG);
  EXPECT_FALSE(frame.state().PLAY_VLIST_FLG);
  EXPECT_EQ(frame.captionSuffix, a);
}

}  // namespace
