// The real program as a process: started in an empty folder with Qt's own
// options on its command line, closed by SIGTERM like at logout.
#include "app/options/options_store.h"
#include "tests/support/caught_signals.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QProcess>

#include <csignal>

#include <sys/stat.h>

using namespace lv::app;
using lv::test::RootTest;

namespace {

// Starts the program in `start`, waits until it has made its tables in
// `data` (the same folder unless the data folder is used), then sends SIGTERM
// and waits for it to end. Returns the exit code.
int runAndTerminate(const QString& start, const QStringList& args, const QString& data = {},
                    const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  const QString tables = (data.isEmpty() ? start : data) + "/EMailCfg.cds";
  QProcess p;
  p.setProgram(QStringLiteral(LUMIVAULT_BIN));
  p.setArguments(args);
  p.setWorkingDirectory(start);
  p.setProcessEnvironment(env);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start();
  if (!p.waitForStarted(10000)) return -1;
  lv::test::waitUntil([&] { return lv::test::catchesSignal(p.processId(), SIGTERM); }, 20000);
  lv::test::waitUntil([&] { return QFileInfo::exists(tables); }, 20000);
  lv::test::waitUntil([] { return false; }, 300);  // let the window come up
  // (a process that has ended has no id: kill(0) would hit our own group)
  if (p.state() == QProcess::Running && p.processId() > 0) ::kill(pid_t(p.processId()), SIGTERM);
  if (!p.waitForFinished(20000)) {
    p.kill();
    return -2;
  }
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

struct Finished {
  int code = -1;
  QString out, err;
};

// Runs the program in `start` until it ends by itself.
Finished runToEnd(const QString& start, const QStringList& args, const QProcessEnvironment& env) {
  QProcess p;
  p.setProgram(QStringLiteral(LUMIVAULT_BIN));
  p.setArguments(args);
  p.setWorkingDirectory(start);
  p.setProcessEnvironment(env);
  p.start();
  Finished f;
  if (!p.waitForFinished(20000)) {
    p.kill();
    p.waitForFinished();
    return f;
  }
  f.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
  f.out = QString::fromLocal8Bit(p.readAllStandardOutput());
  f.err = QString::fromLocal8Bit(p.readAllStandardError());
  return f;
}

QStringList entries(const QString& folder) {
  return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
}

QString storedLastPicture(const QString& root) {
  lv::dataset::Table t(optionsSchema());
  if (!t.open(root + "/Options.cds") || t.rowCount() != 1) return "<no options record>";
  auto& v = t.view();
  v.first();
  return v.text("LastPicture");
}

// An environment with a home folder of the test's own and no data-folder
// variable; without a display when `display` is false.
QProcessEnvironment environment(const QString& home, bool display = true) {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("HOME", home);
  env.remove("LUMIVAULT_HOME");
  if (!display) {
    for (const char* v : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) env.remove(v);
  } else if (!env.contains("QT_QPA_PLATFORM")) {
    env.insert("QT_QPA_PLATFORM", "offscreen");
  }
  return env;
}

}  // namespace

TEST_F(RootTest, CommandLineAnswersWithoutWindowOrFiles) {
  struct Case {
    const char* name;
    QStringList args;
    bool display;
    int code;
    const char* out;  // expected in stdout ("" = stdout empty)
    const char* err;  // expected in stderr ("" = stderr empty)
  };
  const Case cases[] = {
      {"help without a display", {"--help"}, false, 0, "--data-folder", ""},
      {"version without a display", {"--version"}, false, 0, "Lumivault 7.9", ""},
      {"help wins over a wrong option", {"--bogus", "-h"}, false, 0, "Usage:", ""},
      {"unknown option", {"--bogus", "a.jpg"}, true, 2, "", "--bogus"},
      {"unknown option after Qt's own", {"-platform", "offscreen", "-x"}, false, 2, "", "Usage:"},
  };
  const QString start = root.file("start"), home = root.file("home");
  QDir().mkpath(start);
  QDir().mkpath(home);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Finished f = runToEnd(start, c.args, environment(home, c.display));
    EXPECT_EQ(f.code, c.code) << f.err.toStdString();
    if (*c.out) {
      EXPECT_TRUE(f.out.contains(QLatin1String(c.out))) << f.out.toStdString();
    } else {
      EXPECT_EQ(f.out, "");
    }
    if (*c.err) {
      EXPECT_TRUE(f.err.contains(QLatin1String(c.err))) << f.err.toStdString();
    } else {
      EXPECT_EQ(f.err, "");
    }
    EXPECT_EQ(entries(start), QStringList());
    EXPECT_EQ(entries(home), QStringList());
  }
}

TEST_F(RootTest, LastFileCountsAndDoubleDashEndsOptions) {
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(root.file("a.png")));
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(root.file("-x.png")));
  const auto env = environment(root.file("home"));
  ASSERT_EQ(runAndTerminate(root.path(), {"./-x.png", "missing.png", "a.png"}, {}, env), 0);
  EXPECT_EQ(storedLastPicture(root.path()), "a.png");
  ASSERT_EQ(runAndTerminate(root.path(), {"a.png", "--", "-x.png"}, {}, env), 0);
  EXPECT_EQ(storedLastPicture(root.path()), "-x.png");
  // A missing file is passed over: the program starts and ends as usual.
  ASSERT_EQ(runAndTerminate(root.path(), {"a.png", "missing.png"}, {}, env), 0);
}

TEST_F(RootTest, DataFolderOptionWorksInTheHomeFolderAndKeepsRelativeFiles) {
  const QString start = root.file("start"), home = root.file("home");
  QDir().mkpath(start + "/sub");
  QDir().mkpath(home);
  ASSERT_TRUE(QImage(8, 8, QImage::Format_RGB32).save(start + "/sub/p.png"));
  const QString data = home + "/Lumivault";
  ASSERT_EQ(runAndTerminate(start, {"--data-folder", "sub/p.png"}, data, environment(home)), 0);
  EXPECT_EQ(entries(start), QStringList{"sub"});
  EXPECT_EQ(entries(start + "/sub"), QStringList{"p.png"});
  struct stat st{};
  ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(QFileInfo(data + "/Temp").isDir());
  EXPECT_EQ(storedLastPicture(data), start + "/sub/p.png");

  // $LUMIVAULT_HOME chooses another folder.
  QProcessEnvironment env = environment(home);
  env.insert("LUMIVAULT_HOME", root.file("elsewhere"));
  ASSERT_EQ(runAndTerminate(start, {"--data-folder"}, root.file("elsewhere"), env), 0);
  EXPECT_TRUE(QFileInfo::exists(root.file("elsewhere/Options.cds")));
}

TEST_F(RootTest, DataFolderThatCannotBeMadeEndsWithItsName) {
  ASSERT_TRUE(root.write("blocker", "not a folder"));
  QProcessEnvironment env = environment(root.file("home"));
  env.insert("LUMIVAULT_HOME", root.file("blocker/Lumivault"));
  QDir().mkpath(root.file("start"));
  const Finished f = runToEnd(root.file("start"), {"--data-folder"}, env);
  EXPECT_EQ(f.code, 1);
  EXPECT_TRUE(f.err.contains(root.file("blocker/Lumivault"))) << f.err.toStdString();
  EXPECT_EQ(entries(root.file("start")), QStringList());
}

TEST_F(RootTest, QtOptionsNeverBecomeTheStartFileAndSigtermStoresTheWindow) {
  const QStringList args = {"-platform", "offscreen"};
  ASSERT_EQ(runAndTerminate(root.path(), args), 0);  // makes the options file
  ASSERT_EQ(runAndTerminate(root.path(), args), 0);  // adds its record, stores at close
  EXPECT_TRUE(QFileInfo(root.file("Temp")).isDir());
  lv::dataset::Table t(optionsSchema());
  ASSERT_TRUE(t.open(root.file("Options.cds")));
  ASSERT_EQ(t.rowCount(), 1);
  auto& v = t.view();
  v.first();
  EXPECT_EQ(v.text("LastPicture"), "");  // "offscreen" was Qt's, not a file to open
  EXPECT_EQ(v.integer("Width"), 969);
  EXPECT_EQ(v.integer("Height"), 628);
  EXPECT_EQ(v.integer("ImageHeight"), 230);  // written by the close, not left at 0
}
