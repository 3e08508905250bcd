// Each desktop program installed as a user would: `cmake --install` into a
// temporary DESTDIR, its launcher and metainfo checked by the desktop's own
// validators, its icons and MIME types checked, and a start through the
// launcher's Exec line. The Debian packages built by CPack hold the same
// files under /usr.
#include "installed_programs.h"
#include "platform/imaging/picture_io.h"
#include "tests/support/caught_signals.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

#include <QDirIterator>
#include <QImage>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QStandardPaths>

#include <csignal>
#include <iostream>
#include <sys/stat.h>

namespace lv::test {
// Test names and messages show a program by its component.
void PrintTo(const InstalledProgram& p, std::ostream* os) { *os << p.component; }
}  // namespace lv::test

using lv::test::InstalledProgram;
using lv::test::kInstalledPrograms;
using lv::test::TempRoot;

namespace {

// A code of -1 means the process did not finish in time. -3 means it ended abnormally, for example
// through a signal. Any other value is the exit code.
struct Outcome {
  int code = -1;
  QString out, err;
};

Outcome run(const QString& program, const QStringList& args,
            const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment(),
            int timeoutMs = 120000) {
  QProcess p;
  p.setProcessEnvironment(env);
  p.start(program, args);
  Outcome r;
  // A process that is still running when the timeout ends is killed and waited for, so it does not
  // outlive the check. Its output is dropped, and only the reason goes into err.
  if (!p.waitForFinished(timeoutMs)) {
    p.kill();
    p.waitForFinished();
    r.err = "did not finish: " + p.errorString();
    return r;
  }
  r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -3;
  r.out = QString::fromLocal8Bit(p.readAllStandardOutput());
  r.err = QString::fromLocal8Bit(p.readAllStandardError());
  return r;
}

// Installs one program's component under `prefix` into `destdir`.
bool install(const InstalledProgram& p, const QString& destdir, const QString& prefix) {
  // cmake --install puts the files under DESTDIR followed by the prefix. Callers therefore find
  // the tree at destdir + prefix. --component limits the install to this one program's files.
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  env.insert("DESTDIR", destdir);
  const Outcome r =
      run(lv::test::kCMake,
          {"--install", lv::test::kBuildDir, "--component", p.component, "--prefix", prefix}, env);
  EXPECT_EQ(r.code, 0) << r.out.toStdString() << r.err.toStdString();
  return r.code == 0;
}

// Every file below `root`, as paths relative to it.
QSet<QString> filesBelow(const QString& root) {
  QSet<QString> files;
  // Hidden and System are included so dot files and special files count too. Relative paths let
  // trees under different temporary roots be compared as sets.
  QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
  while (it.hasNext()) files.insert(QDir(root).relativeFilePath(it.next()));
  return files;
}

// The keys of a launcher's [Desktop Entry] group.
QHash<QString, QString> desktopEntry(const QString& path) {
  // A missing file gives an empty hash, so later value() calls return empty strings and the checks
  // on them fail.
  QFile f(path);
  QHash<QString, QString> keys;
  if (!f.open(QIODevice::ReadOnly)) return keys;
  bool inEntry = false;
  for (const QByteArray& raw : f.readAll().split('\n')) {
    const QString line = QString::fromUtf8(raw);
    // Every group header switches the flag, so only keys between "[Desktop Entry]" and the next
    // header are collected.
    if (line.startsWith('[')) inEntry = line == "[Desktop Entry]";
    const qsizetype eq = line.indexOf('=');
    // eq > 0 skips lines with no '=' and lines that begin with one. A key that appears again
    // overwrites the earlier value.
    if (inEntry && eq > 0) keys.insert(line.left(eq), line.mid(eq + 1));
  }
  return keys;
}

QStringList dataEntries(const InstalledProgram& p) {
  // The entries are one '|'-separated string. Empty pieces are dropped, so a leading or trailing
  // '|' adds nothing.
  return QString::fromLatin1(p.dataEntries).split('|', Qt::SkipEmptyParts);
}

QStringList extensionsOf(const InstalledProgram& p) {
  QFile f(QString::fromLatin1(p.buildDir) + "/extensions.txt");
  // A missing extensions.txt gives an empty list, which the launcher test rejects with an
  // assertion.
  if (!f.open(QIODevice::ReadOnly)) return {};
  return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

class Installed : public ::testing::TestWithParam<InstalledProgram> {
 protected:
  const InstalledProgram& program() const { return GetParam(); }
  QString id() const { return QString::fromLatin1(program().appId); }
  QString command() const { return QString::fromLatin1(program().command); }
  // Each test gets a fresh temporary root for its DESTDIR.
  TempRoot dest;
};

std::string nameOf(const ::testing::TestParamInfo<InstalledProgram>& info) {
  // googletest accepts only letters, digits and underscores in parameter names, so a '-' in a
  // component becomes '_'.
  return QString::fromLatin1(info.param.component).replace('-', '_').toStdString();
}

}  // namespace

TEST_P(Installed, PutsEveryFileInPlaceAndTheValidatorsAgree) {
  const QString prefix = "/opt/lv-test";  // any prefix: nothing is tied to /usr
  ASSERT_TRUE(install(program(), dest.path(), prefix));
  const QString root = dest.path() + prefix;
  QStringList expected = {"bin/" + command(),
                          "share/applications/" + id() + ".desktop",
                          "share/metainfo/" + id() + ".metainfo.xml",
                          "share/man/man1/" + command() + ".1.gz",
                          "share/icons/hicolor/scalable/apps/" + id() + ".svg",
                          "share/doc/" + command() + "/changelog.Debian.gz"};
  // The icon at each of these sizes must exist and really be that size. A missing or unreadable
  // PNG gives a null image, whose size fails the check.
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256}) {
    const QString png = QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(id());
    expected << png;
    EXPECT_EQ(QImage(root + "/" + png).size(), QSize(size, size)) << png.toStdString();
  }
  const QSet<QString> files = filesBelow(root);
  // Only presence is checked here, so other files may be installed as well.
  for (const QString& f : expected) EXPECT_TRUE(files.contains(f)) << f.toStdString();

  const Outcome desktop =
      run("desktop-file-validate", {root + "/share/applications/" + id() + ".desktop"});
  EXPECT_EQ(desktop.code, 0) << desktop.out.toStdString() << desktop.err.toStdString();
  EXPECT_EQ(desktop.out + desktop.err, "");  // no hints either
  const Outcome meta = run("appstreamcli", {"validate", "--no-net", "--strict", "--explain",
                                            root + "/share/metainfo/" + id() + ".metainfo.xml"});
  EXPECT_EQ(meta.code, 0) << meta.out.toStdString() << meta.err.toStdString();

  // The executable finds nothing in the build folder: no RPATH to it, its
  // styles, help and icons are inside it.
  const QString exe = program().launcherScript ? root + "/libexec/" + command() + "/" + command()
                                               : root + "/bin/" + command();
  const Outcome dyn = run("readelf", {"-d", exe});
  ASSERT_EQ(dyn.code, 0) << dyn.err.toStdString();
  EXPECT_FALSE(dyn.out.contains("RPATH") || dyn.out.contains("RUNPATH")) << dyn.out.toStdString();
  if (!program().launcherScript) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // With both variables removed, the --version check runs with no display and no platform chosen
    // in the environment.
    env.remove("QT_QPA_PLATFORM");
    env.remove("DISPLAY");
    const Outcome version = run(exe, {"--version"}, env, 20000);
    EXPECT_EQ(version.code, 0) << version.err.toStdString();
    EXPECT_TRUE(version.out.startsWith("Lumivault ")) << version.out.toStdString();
  }
}

TEST_P(Installed, LauncherOffersExactlyThePictureTypesTheProgramOpens) {
  // This reads the launcher in the build folder, so no install is needed.
  const auto entry =
      desktopEntry(QString::fromLatin1(program().buildDir) + "/" + id() + ".desktop");
  // The MimeType list ends in ';' in the desktop-entry format. SkipEmptyParts drops the empty
  // piece after it.
  const QStringList listed = entry.value("MimeType").split(';', Qt::SkipEmptyParts);
  const QStringList extensions = extensionsOf(program());
  ASSERT_FALSE(extensions.isEmpty());
  ASSERT_FALSE(listed.isEmpty());
  EXPECT_EQ(QSet<QString>(listed.begin(), listed.end()).size(), listed.size()) << "listed twice";
  if (QLatin1String(program().component) == QLatin1String("lumivault")) {
    QStringList readable;
    for (const QString& e : lv::imaging::readableExtensions()) readable << e.toLower();
    // QStringList equality depends on order, so the lists must also be in the same order.
    EXPECT_EQ(extensions, readable);  // the command line opens every picture the I/O reads
  }
  for (const QString& e : extensions) EXPECT_TRUE(lv::imaging::canRead(e)) << e.toStdString();

  // Through shared-mime-info (Qt reads its database): each listed type is
  // known and has an extension the program opens ...
  QMimeDatabase db;
  const QSet<QString> opened(extensions.begin(), extensions.end());
  for (const QString& name : listed) {
    const QMimeType t = db.mimeTypeForName(name);
    ASSERT_TRUE(t.isValid()) << name.toStdString();
    // mimeTypeForName resolves an alias to its type, so a listed alias shows up here as a
    // different name.
    EXPECT_EQ(t.name(), name) << "an alias instead of the type's own name";
    bool opens = false;
    for (const QString& suffix : t.suffixes()) opens = opens || opened.contains(suffix.toLower());
    EXPECT_TRUE(opens) << name.toStdString() << " maps to nothing the program opens";
  }
  // ... and every type an opened extension has is listed.
  for (const QString& e : extensions)
    for (const QMimeType& t : db.mimeTypesForFileName("x." + e))
      EXPECT_TRUE(listed.contains(t.name())) << e.toStdString() << " -> " << t.name().toStdString();
}

TEST_P(Installed, LauncherStartsTheProgramInTheUsersDataFolder) {
  ASSERT_TRUE(install(program(), dest.path(), "/usr"));
  const QString bin = dest.path() + "/usr/bin";
  const auto entry = desktopEntry(dest.path() + "/usr/share/applications/" + id() + ".desktop");
  EXPECT_EQ(entry.value("TryExec"), command());
  EXPECT_EQ(entry.value("Icon"), id());
  // The Exec line is split on single spaces, so a quoted argument that contains a space would not
  // survive this split.
  QStringList exec = entry.value("Exec").split(' ', Qt::SkipEmptyParts);
  ASSERT_GE(exec.size(), 2);
  // %f is the desktop-entry field code for one file. It is replaced by a real picture so the start
  // is like opening a file from the file manager.
  ASSERT_EQ(exec.last(), "%f");

  TempRoot home, start;
  ASSERT_TRUE(QImage(16, 16, QImage::Format_RGB32).save(home.file("picture.png")));
  exec.last() = home.file("picture.png");
  // Searching only the installed bin/ makes sure the launcher's command comes from this install
  // and not from the system PATH.
  const QString executable = QStandardPaths::findExecutable(exec.takeFirst(), {bin});
  ASSERT_FALSE(executable.isEmpty()) << "the launcher's command is not in the installed bin/";

  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // HOME points into a temporary folder, so the data folder the program makes can be checked and
  // then discarded.
  env.insert("HOME", home.path());
  env.insert("PATH", bin + ":" + env.value("PATH"));
  env.insert("QT_QPA_PLATFORM", "offscreen");
  // Both variables are removed from the inherited environment so the data folder's place rests on
  // HOME.
  for (const char* v : {"LUMIVAULT_HOME", "LUMIVAULT_CLASSIC_HOME"}) env.remove(v);
  QProcess p;
  p.setProcessEnvironment(env);
  // Starting in its own empty folder lets the last check show the program wrote nothing into its
  // working directory.
  p.setWorkingDirectory(start.path());
  p.setProcessChannelMode(QProcess::ForwardedChannels);
  p.start(executable, exec);
  ASSERT_TRUE(p.waitForStarted(10000));
  const QString data = home.file(QString::fromLatin1(program().dataFolder));
  // The test waits up to 30 seconds for every expected entry of the data folder to exist.
  const bool made = lv::test::waitUntil(
      [&] {
        for (const QString& e : dataEntries(program()))
          if (!QFileInfo::exists(data + "/" + e)) return false;
        return true;
      },
      30000);
  // The test waits until the process catches SIGTERM before sending it, so the signal leads to a
  // normal exit with code 0 rather than an unhandled death.
  lv::test::waitUntil([&] { return lv::test::catchesSignal(p.processId(), SIGTERM); }, 20000);
  lv::test::waitUntil([] { return false; }, 300);  // let the window come up
  // (a process that has ended has no id: kill(0) would hit our own group)
  if (p.state() == QProcess::Running && p.processId() > 0) ::kill(pid_t(p.processId()), SIGTERM);
  const bool ended = p.waitForFinished(20000);
  // A process that ignores SIGTERM is killed before the assertions, so a failing test does not
  // leave it running.
  if (!ended) p.kill();
  EXPECT_TRUE(made) << "missing in " << data.toStdString();
  ASSERT_TRUE(ended);
  EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
  EXPECT_EQ(p.exitCode(), 0);
  struct stat st {};
  ASSERT_EQ(::stat(QFile::encodeName(data).constData(), &st), 0);
  // The data folder must give its owner full access and give group and others none.
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_EQ(QDir(start.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList());
}

// Creates one copy of each TEST_P per entry of kInstalledPrograms, named by nameOf.
INSTANTIATE_TEST_SUITE_P(Programs, Installed, ::testing::ValuesIn(kInstalledPrograms), nameOf);

// One Debian package per program, with the same files as its install.
TEST(Package, OnePackagePerProgramWithTheInstalledFilesUnderUsr) {
  TempRoot out;
  const Outcome cpack =
      run(lv::test::kCPack,
          {"--config", QString(lv::test::kBuildDir) + "/CPackConfig.cmake", "-B", out.path()},
          QProcessEnvironment::systemEnvironment(), 540000);
  ASSERT_EQ(cpack.code, 0) << cpack.out.toStdString() << cpack.err.toStdString();
  QSet<QString> seen;
  for (const InstalledProgram& p : kInstalledPrograms) {
    SCOPED_TRACE(p.component);
    const QStringList debs = QDir(out.path()).entryList({QString(p.component) + "_*.deb"});
    // Exactly one package per component must match "<component>_*.deb". The message lists every
    // file CPack produced.
    ASSERT_EQ(debs.size(), 1) << QDir(out.path()).entryList().join(' ').toStdString();
    const QString deb = out.file(debs.first());
    const Outcome info = run("dpkg-deb", {"-f", deb, "Package", "Version", "Architecture",
                                          "Depends", "Recommends", "Section"});
    ASSERT_EQ(info.code, 0) << info.err.toStdString();
    std::cout << "  " << debs.first().toStdString() << " (" << QFileInfo(deb).size() / 1024
              << " KiB):\n"
              << info.out.toStdString();
    EXPECT_TRUE(info.out.contains(QStringLiteral("Package: %1\n").arg(p.component)));
    EXPECT_TRUE(info.out.contains("Version: 7.9-1\n"));
    const Outcome arch = run("dpkg", {"--print-architecture"});
    // The package's architecture must equal the host's as dpkg reports it. The trailing newline is
    // trimmed from that output.
    EXPECT_TRUE(info.out.contains("Architecture: " + arch.out.trimmed() + "\n"));
    EXPECT_TRUE(info.out.contains(QRegularExpression("Depends: .*libqt6widgets6")));
    EXPECT_TRUE(info.out.contains(QRegularExpression("Depends: .*qt6-qpa-plugins")));
    EXPECT_TRUE(info.out.contains("Recommends: xdg-utils"));
    // No maintainer scripts: Debian's triggers refresh the caches.
    const Outcome control = run("dpkg-deb", {"-I", deb});
    // The whole control listing is searched, so one of these names appearing anywhere in it fails
    // the check.
    for (const char* script : {"postinst", "prerm", "postrm", "preinst"})
      EXPECT_FALSE(control.out.contains(QLatin1String(script))) << script;

    // The package's files are the install's files under /usr, stripped.
    TempRoot unpacked, installed;
    ASSERT_EQ(run("dpkg-deb", {"-x", deb, unpacked.path()}).code, 0);
    ASSERT_TRUE(install(p, installed.path(), "/usr"));
    const QSet<QString> files = filesBelow(unpacked.path());
    // The unpacked package is compared with a fresh install under /usr. The two sets must be
    // equal, with nothing missing and nothing extra.
    EXPECT_EQ(files, filesBelow(installed.path()));
    for (const QString& f : files) {
      EXPECT_TRUE(f.startsWith("usr/")) << f.toStdString();
      // seen spans all programs, so one path shipped by two packages fails the check.
      EXPECT_FALSE(seen.contains(f)) << f.toStdString() << " is in two packages";
      seen.insert(f);
    }
    const QString exe = unpacked.path() + (p.launcherScript ? QStringLiteral("/usr/libexec/%1/%1")
                                                            : QStringLiteral("/usr/bin/%1"))
                                              .arg(p.command);
    const Outcome sections = run("readelf", {"-S", exe});
    ASSERT_EQ(sections.code, 0);
    // A binary without a .symtab or .debug_info section has been stripped.
    EXPECT_FALSE(sections.out.contains(".symtab") || sections.out.contains(".debug_info"))
        << "not stripped";
  }
}
