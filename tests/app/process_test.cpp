// The real program as a process: started in an empty folder with Qt's own
// options on its command line, closed by SIGTERM like at logout.
#include "app/options/options_store.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

#include <QFileInfo>
#include <QProcess>

#include <csignal>

using namespace lv::app;
using lv::test::RootTest;

namespace {

// Starts the program in `root`, waits until it has made its tables, then
// sends SIGTERM and waits for it to end. Returns the exit code.
int runAndTerminate(const QString& root, const QStringList& args) {
  QProcess p;
  p.setProgram(QStringLiteral(LUMIVAULT_BIN));
  p.setArguments(args);
  p.setWorkingDirectory(root);
  p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
  p.start();
  if (!p.waitForStarted(10000)) return -1;
  lv::test::waitUntil([&] { return QFileInfo::exists(root + "/EMailCfg.cds"); }, 20000);
  lv::test::waitUntil([] { return false; }, 300);  // let the window come up
  ::kill(pid_t(p.processId()), SIGTERM);
  if (!p.waitForFinished(20000)) {
    p.kill();
    return -2;
  }
  return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
}

}  // namespace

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
