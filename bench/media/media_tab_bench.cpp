// CPU cost of 1080p playback through the real "MultiMedia" tab on an X
// display: decoding, colour conversion, painting the frames at the view's
// size in the tab, and the tab's timers (the one-second clock and Timer2).
// Compared in one run with `mpv --vo=x11 --ao=null` in a window of the
// view's size, `mpv --vo=null --ao=null`, and our engine alone (frames as
// QImages, nothing painted). Prints CPU seconds per second of video.
//
//   xvfb-run -a -s "-screen 0 1280x1024x24" build/bench/media/bench_media_tab [seconds]
//
// Each player runs as a child process in real time (sound to SDL's dummy
// driver, mpv's null output), so the figures include start-up and close.

#include "bench/common/child_run.h"
#include "bench/media/bench_clip.h"
#include "catalog/catalog_schema.h"
#include "core/frame.h"
#include "media/media_tab.h"
#include "platform/dataset/table.h"
#include "platform/media/media_player.h"
#include "platform/media/video_view.h"

#include <QApplication>
#include <QCoreApplication>
#include <QImage>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <memory>

namespace {

using lv::core::MainTab;

// The window around the tab, as little as the tab needs to play.
class BenchFrame : public lv::core::Frame {
 public:
  explicit BenchFrame(const QString& root) : catalog_(lv::catalog::catalogSchema()) {
    state_.ROOTPATH = root;
    lv::core::FillFileTypeTables(state_.types);
    catalog_.open(root + "/Favorites.cds");
  }
  lv::core::AppState& state() override { return state_; }
  lv::dataset::Table& catalogTable() override { return catalog_; }
  lv::dataset::Table& slideShowTable() override { return catalog_; }
  lv::dataset::Table& slideShowSoundTable() override { return catalog_; }
  lv::dataset::Table& slideShowHeaderTable() override { return catalog_; }
  lv::dataset::Table& mailAccountTable() override { return catalog_; }
  QWidget* dialogParent() override { return nullptr; }
  bool closing() const override { return false; }
  MainTab activeTab() const override { return MainTab::MultiMedia; }
  void setActiveTab(MainTab) override {}
  void setStatusText(const QString&) override {}
  void setCaptionSuffix(const QString&) override {}
  void setOpenEnabled(bool) override {}
  void setSaveEnabled(bool) override {}
  void setUploadButtonsShown(bool) override {}
  QStringList chooseFilesToOpen(bool) override { return {}; }
  int openDialogFilterIndex() const override { return 1; }
  void SetOpenDialogFilter() override {}
  void report(const QString&) override {}
  bool askMessageWindow(const QString&) override { return false; }
  bool saveCounters() override { return true; }
  void ChkSaveEdits() override {}
  bool showPictureInEditor(const QString&) override { return false; }
  void showImageInEditor(const QImage&, const QString&) override {}
  void copyImageToEditor(const QImage&, const QString&) override {}
  void attachToMail(const QStringList&) override {}
  void PlayFile(const QString&) override {}
  void LoadOrganizerTrees() override {}
  void FillAlbumLists() override {}
  void FillSlideShowLists() override {}
  void AddThumbNailBitmap(const QImage&, const QString&) override {}
  lv::core::CatalogChoice catalogChoice() override { return {}; }
  void showHelpWindow() override {}
  QString storedToAddresses() override { return {}; }
  void slideShowReceived(const QString&) override {}

 private:
  lv::core::AppState state_;
  lv::dataset::Table catalog_;
};

// The tab's page in the main window at its default size (969 x 628).
constexpr int kTabWidth = 961, kTabHeight = 520;

struct Tab {
  QTemporaryDir root;
  std::unique_ptr<BenchFrame> frame;
  std::unique_ptr<lv::multimedia::TabMedia> tab;
  Tab() {
    frame = std::make_unique<BenchFrame>(root.path());
    tab = std::make_unique<lv::multimedia::TabMedia>(*frame);
    tab->resize(kTabWidth, kTabHeight);
    tab->FormCreate();
    tab->show();
    QCoreApplication::processEvents();
  }
};

// Child: plays `path` in the shown tab until its end, with the clock.
int playInTab(const QString& path) {
  Tab t;
  int painted = 0;
  QObject::connect(&t.tab->player().media(), &lv::media::MediaPlayer::frameReady,
                   [&painted](const QImage&, double) { ++painted; });
  QObject::connect(&t.tab->player(), &lv::multimedia::EnginePlayer::finished, qApp, &QCoreApplication::quit);
  QTimer clock;
  QObject::connect(&clock, &QTimer::timeout, t.tab.get(), &lv::multimedia::TabMedia::Timer1Timer);
  clock.start(1000);
  t.tab->PlayFile(path);
  if (!t.tab->player().isPlaying()) return 1;
  QCoreApplication::exec();
  std::fprintf(stderr, "tab: %d frames, view %dx%d\n", painted, t.tab->MediaPlayerControl2->width(),
               t.tab->MediaPlayerControl2->height());
  t.tab->FormClose();
  return 0;
}

// Child: our engine alone, frames delivered as QImages and dropped.
int playEngine(const QString& path) {
  lv::media::MediaPlayer player;
  if (!player.open(path)) return 1;
  QObject::connect(&player, &lv::media::MediaPlayer::finished, qApp, &QCoreApplication::quit);
  player.play();
  return QCoreApplication::exec();
}

}  // namespace

int main(int argc, char** argv) {
  if (!getenv("SDL_AUDIODRIVER")) setenv("SDL_AUDIODRIVER", "dummy", 1);
  QApplication app(argc, argv);
  if (argc > 2 && QByteArray(argv[1]) == "--tab") return playInTab(QString::fromLocal8Bit(argv[2]));
  if (argc > 2 && QByteArray(argv[1]) == "--engine") return playEngine(QString::fromLocal8Bit(argv[2]));
  if (QGuiApplication::platformName() != "xcb") {
    std::fprintf(stderr, "run on an X display, e.g. under xvfb-run -a -s \"-screen 0 1280x1024x24\"\n");
    return 1;
  }
  const int seconds = argc > 1 ? std::max(1, atoi(argv[1])) : 10;
  const QString clip = lv::bench::mediaClip1080(seconds);
  if (clip.isEmpty()) {
    std::fprintf(stderr, "cannot make the clip (is ffmpeg installed?)\n");
    return 1;
  }
  QSize view;
  {
    Tab t;
    view = t.tab->MediaPlayerControl2->size();
  }
  const QString self = QCoreApplication::applicationFilePath();
  struct Row {
    const char* name;
    QString command;
    lv::bench::ChildRun run;
  } rows[] = {
      {"lumivault tab (painted, timers)", QStringLiteral("'%1' --tab '%2'").arg(self, clip), {}},
      {"lumivault engine alone", QStringLiteral("'%1' --engine '%2'").arg(self, clip), {}},
      {"mpv --vo=x11 --ao=null (same size)",
       QStringLiteral("mpv --no-config --really-quiet --vo=x11 --ao=null --geometry=%1x%2 '%3' >/dev/null")
           .arg(view.width())
           .arg(view.height())
           .arg(clip),
       {}},
      {"mpv --vo=null --ao=null", QStringLiteral("mpv --no-config --really-quiet --vo=null --ao=null '%1' >/dev/null").arg(clip), {}},
  };
  for (Row& r : rows) r.run = lv::bench::runShell(r.command);

  std::printf("1080p30 H.264 + AAC, %d s, view %dx%d, on %ld cores\n", seconds, view.width(), view.height(),
              sysconf(_SC_NPROCESSORS_ONLN));
  std::printf("%-36s %8s %8s %12s %10s %10s\n", "", "CPU s", "wall s", "CPU s per s", "/ engine", "/ mpv x11");
  const double engine = rows[1].run.ran ? rows[1].run.cpu : 0, x11 = rows[2].run.ran ? rows[2].run.cpu : 0;
  for (const Row& r : rows) {
    if (!r.run.ran) {
      std::printf("%-36s %8s\n", r.name, "failed");
      continue;
    }
    auto ratio = [&](double base) { return base > 0 ? QString::number(r.run.cpu / base, 'f', 2) : QString("-"); };
    std::printf("%-36s %8.2f %8.2f %12.3f %10s %10s\n", r.name, r.run.cpu, r.run.wall, r.run.cpu / seconds,
                qPrintable(ratio(engine)), qPrintable(ratio(x11)));
  }
  return rows[0].run.ran ? 0 : 1;
}
