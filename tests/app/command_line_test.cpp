// The command line read without a window, and the user's data folder.
#include "app/command_line.h"
#include "tests/support/temp_root.h"

#include <QFileInfo>
#include <QRegularExpression>

#include <sys/stat.h>

using namespace lv::app;
using Action = CommandLine::Action;
using lv::test::RootTest;

namespace {

// One row of the table: the arguments after the program name, and the action, file list and
// data-folder flag parseCommandLine should give for them.
struct Case {
  const char* name;
  QStringList arguments;  // after the program name
  Action action;
  QStringList files;
  bool dataFolder;
};

}  // namespace

TEST(CommandLine, ReadsOptionsAndFiles) {
  // The rows fix the order of precedence: --help wins over any other option anywhere, an unknown
  // option gives Usage while the files before it are still kept, and after "--" every argument,
  // like a lone "-", is a file.
  const Case cases[] = {
      {"nothing", {}, Action::Run, {}, false},
      {"help", {"--help"}, Action::Help, {}, false},
      {"short help", {"-h"}, Action::Help, {}, false},
      {"version", {"--version"}, Action::Version, {}, false},
      {"help wins over a wrong option", {"--bogus", "--help"}, Action::Help, {}, false},
      {"help wins over version", {"--version", "--help"}, Action::Help, {}, false},
      {"unknown long option", {"a.jpg", "--bogus"}, Action::Usage, {"a.jpg"}, false},
      {"unknown short option", {"-x"}, Action::Usage, {}, false},
      {"files in order",
       {"a.jpg", "b.png", "c.tif"},
       Action::Run,
       {"a.jpg", "b.png", "c.tif"},
       false},
      {"data folder anywhere", {"a.jpg", "--data-folder"}, Action::Run, {"a.jpg"}, true},
      {"-- ends options", {"--", "--help", "-x.jpg"}, Action::Run, {"--help", "-x.jpg"}, false},
      {"options before --",
       {"--data-folder", "--", "--data-folder"},
       Action::Run,
       {"--data-folder"},
       true},
      {"a lone dash is a file", {"-"}, Action::Run, {"-"}, false},
      {"help after -- is a file", {"--", "--version"}, Action::Run, {"--version"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The program name is put in front because parseCommandLine reads the whole argument list,
    // program name included.
    const CommandLine line = parseCommandLine(QStringList{"lumivault"} + c.arguments);
    EXPECT_EQ(line.action, c.action);
    EXPECT_EQ(line.files, c.files);
    EXPECT_EQ(line.useDataFolder, c.dataFolder);
    // The start file is the last file given, or empty when there is none.
    EXPECT_EQ(line.startFile(), c.files.isEmpty() ? QString() : c.files.last());
    if (c.action == Action::Usage) {
      // For Usage the error must name the first argument beginning with "-"; in the row {"a.jpg",
      // "--bogus"} that is "--bogus".
      EXPECT_TRUE(line.error.contains(c.arguments.filter(QRegularExpression("^-")).first()))
          << line.error.toStdString();
    }
  }
}

TEST(CommandLine, HelpNamesEveryOptionAndTheDataFolder) {
  const QString help = helpText("lumivault");
  for (const char* word : {"--data-folder", "--help", "--version", "LUMIVAULT_HOME", "~/Lumivault",
                           "Usage: lumivault"})
    EXPECT_TRUE(help.contains(QLatin1String(word))) << word;
  EXPECT_TRUE(usageText("lv").startsWith("Usage: lv "));
  // The whole version line is compared, trailing newline included.
  EXPECT_EQ(versionText(), "Lumivault 7.9\n");
}

TEST(CommandLine, DataFolderComesFromTheVariableElseTheHomeFolder) {
  // An empty variable gives Lumivault under the home folder; a trailing slash is dropped; a
  // relative value is taken under the home folder.
  EXPECT_EQ(dataFolderPath("", "/home/ann"), "/home/ann/Lumivault");
  EXPECT_EQ(dataFolderPath("/srv/photos/", "/home/ann"), "/srv/photos");
  EXPECT_EQ(dataFolderPath("pics", "/home/ann"), "/home/ann/pics");
}

TEST(CommandLine, RelativeStartFileCountsFromTheStartFolder) {
  // Relative names are joined to the start folder and ".." is folded; "-x.jpg" is just a name;
  // absolute paths and the empty string pass unchanged.
  EXPECT_EQ(resolveStartFile("a.jpg", "/home/ann/x"), "/home/ann/x/a.jpg");
  EXPECT_EQ(resolveStartFile("../b.jpg", "/home/ann/x"), "/home/ann/b.jpg");
  EXPECT_EQ(resolveStartFile("-x.jpg", "/s"), "/s/-x.jpg");
  EXPECT_EQ(resolveStartFile("/abs/c.jpg", "/home/ann/x"), "/abs/c.jpg");
  EXPECT_EQ(resolveStartFile("", "/home/ann/x"), "");
}

TEST_F(RootTest, DataFolderIsMadeForTheUserAlone) {
  // Neither "home" nor "deeper" exists yet, so makeDataFolder has to make the missing parents too.
  const QString folder = root.file("home/deeper/Lumivault");
  QString error;
  ASSERT_TRUE(makeDataFolder(folder, &error)) << error.toStdString();
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
  // Only the permission bits are compared; a new folder gets 0700.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  // An existing folder is used as it is (its mode is the user's business).
  ::chmod(QFile::encodeName(folder).constData(), 0750);
  EXPECT_TRUE(makeDataFolder(folder, &error));
  ASSERT_EQ(::stat(QFile::encodeName(folder).constData(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0750u);
}

TEST_F(RootTest, DataFolderThatCannotBeMadeIsNamed) {
  ASSERT_TRUE(root.write("file", "x"));
  // A path that is a file and a path below a file must both fail, each with an error that names
  // the path.
  for (const QString& bad : {root.file("file"), root.file("file/below")}) {
    QString error;
    EXPECT_FALSE(makeDataFolder(bad, &error)) << bad.toStdString();
    EXPECT_TRUE(error.contains(bad)) << error.toStdString();
  }
}
