// The style sheets that come with the program and their installation.
#include "app/options/styles.h"

#include "app/options/options_store.h"
#include "tests/support/temp_root.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QScrollBar>
#include <QSpinBox>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolBar>
#include <QVBoxLayout>

using namespace lv::app;
using lv::test::RootTest;

namespace {

// Collects Qt's warnings for as long as it lives.
class WarningLog {
 public:
  // The constructor makes `handle` the process-wide message handler and keeps the one it replaced.
  // The destructor reinstalls that earlier handler, so messages sent after the log goes out of
  // scope reach it again.
  WarningLog() { previous_ = qInstallMessageHandler(&WarningLog::handle); }
  ~WarningLog() { qInstallMessageHandler(previous_); }
  // A function-local static list shared by every instance and by the static handler. The class
  // never empties it, so a caller clears it before each check; otherwise earlier messages would
  // still be in it.
  static QStringList& lines() {
    static QStringList l;
    return l;
  }

 private:
  // Records the text of every message except debug ones and drops the context. Nothing is passed
  // on to the earlier handler, so while the log lives these messages do not reach it.
  static void handle(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type != QtDebugMsg) lines() << text;
  }
  QtMessageHandler previous_;
};

// Puts back the program's style sheet when a test ends.
class StyleSheetGuard {
 public:
  // Copies the application-wide sheet on construction; the destructor puts the copy back, so a
  // sheet applied inside a test does not carry over into later tests.
  StyleSheetGuard() : sheet_(qApp->styleSheet()) {}
  ~StyleSheetGuard() { qApp->setStyleSheet(sheet_); }

 private:
  QString sheet_;
};

// Names are compared case-sensitively, so this pins the exact spelling of each shipped name,
// including the lower-case "Dark.style". Every shipped name must also be listed by styleNames()
// and have non-empty content.
TEST(ShippedStyles, AirDarkAndLightComeWithTheProgramUnderListedNames) {
  const QStringList shipped = shippedStyleNames();
  for (const char* name : {"Air.Style", "Dark.style", "Light.Style"}) EXPECT_TRUE(shipped.contains(name)) << name;
  for (const QString& name : shipped) {
    EXPECT_TRUE(styleNames().contains(name)) << name.toStdString();
    EXPECT_FALSE(shippedStyle(name).isEmpty()) << name.toStdString();
  }
  // A name that climbs out through ".." gives empty content, even though its last part is a
  // shipped name.
  EXPECT_TRUE(shippedStyle("../Air.Style").isEmpty());
  EXPECT_TRUE(shippedStyle("Mac.Style").isEmpty());
}

TEST(ShippedStyles, EveryPictureAStyleSheetNamesIsBuiltIn) {
  // Captures everything between "url(" and the first ")". A quoted url would keep its quote in the
  // capture and fail the ":/" check below.
  const QRegularExpression url(QStringLiteral("url\\(([^)]*)\\)"));
  for (const QString& name : shippedStyleNames()) {
    SCOPED_TRACE(name.toStdString());
    int pictures = 0;
    for (const auto& m : url.globalMatch(QString::fromUtf8(shippedStyle(name)))) {
      ++pictures;
      // A ":/" path points into Qt's resource system. A non-null QImage shows the resource exists
      // and decodes as a picture.
      EXPECT_TRUE(m.captured(1).startsWith(":/")) << m.captured(1).toStdString();
      EXPECT_FALSE(QImage(m.captured(1)).isNull()) << m.captured(1).toStdString();
    }
    // A sheet without any url() fails here, so every shipped sheet has to name at least one
    // picture.
    EXPECT_GT(pictures, 0);
  }
}

// Every common widget kind sits in one shown window, together with two panels tagged with the
// panel-look property. Each shipped sheet is applied and every widget is polished, and no Qt
// warning may appear. The top of the two panels must also come out in different colours.
TEST(ShippedStyles, EachStyleSheetParsesAndStylesThePanelLooks) {
  StyleSheetGuard guard;
  QMainWindow window;
  auto* central = new QWidget;
  auto* v = new QVBoxLayout(central);
  auto* tabs = new QTabWidget;
  tabs->addTab(new QListWidget, "one");
  v->addWidget(tabs);
  auto* panel = new QWidget;
  auto* pushPanel = new QWidget;
  // The property is set before any sheet is applied, so polishing after each sheet change matches
  // it against the sheet's property selectors.
  panel->setProperty(kPanelLookProperty, "panelstyle");
  pushPanel->setProperty(kPanelLookProperty, "pushpanel");
  // The minimum height leaves a row at y = 3 inside each panel for the colour samples below.
  panel->setMinimumHeight(20);
  pushPanel->setMinimumHeight(20);
  // Once added to the layout, the widgets are owned through `central`, so no pointers to them are
  // kept.
  for (QWidget* w : std::initializer_list<QWidget*>{panel, pushPanel, new QLineEdit, new QComboBox, new QSpinBox,
                                                    new QCheckBox("c"), new QPushButton("p"), new QTableWidget(2, 2),
                                                    new QLabel("l"), new QScrollBar})
    v->addWidget(w);
  window.setCentralWidget(central);
  auto* bar = new QToolBar;
  bar->addAction("Open");
  window.addToolBar(bar);
  window.statusBar()->showMessage("ready");
  // The window is shown so that grab() renders the panels with their laid-out geometry.
  window.show();

  for (const QString& name : shippedStyleNames()) {
    SCOPED_TRACE(name.toStdString());
    // The log starts fresh for each sheet, and the shared list is cleared right after, so warnings
    // from the previous sheet are not counted again.
    WarningLog log;
    WarningLog::lines().clear();
    // Problems Qt meets while parsing or applying the sheet are reported as messages, which the
    // log collects.
    qApp->setStyleSheet(QString::fromUtf8(shippedStyle(name)));
    // Polishing each widget now makes it apply the new sheet at once, while the log is still
    // installed, instead of at its next paint.
    for (QWidget* w : window.findChildren<QWidget*>()) w->ensurePolished();
    EXPECT_TRUE(WarningLog::lines().isEmpty()) << WarningLog::lines().join("\n").toStdString();
    // The two looks are told apart: each panel is drawn from its own rule.
    const QColor plainTop = panel->grab().toImage().pixelColor(panel->width() / 2, 3);
    const QColor pushTop = pushPanel->grab().toImage().pixelColor(pushPanel->width() / 2, 3);
    // Equal colours would mean both property values fell to the same rule.
    EXPECT_NE(plainTop, pushTop) << plainTop.name().toStdString();
  }
}

class StyleInstallTest : public RootTest {
 protected:
  // The Styles folder under the test's temporary root.
  QString folder() const { return root.file("Styles"); }
};

// A user-written Dark.style and a link named Light.Style are prepared first. Install must then
// write only the absent Air.Style, report just that name, and touch neither prepared entry.
TEST_F(StyleInstallTest, MissingStylesAreWrittenOnceAndUserFilesAreNeverReplaced) {
  QDir().mkpath(folder());
  ASSERT_TRUE(root.write("Styles/Dark.style", "/* mine */ QWidget { color: red; }"));
  // The link's target "elsewhere/Light.Style" never exists, so the link dangles. A plain existence
  // check would count it as missing, yet install has to treat it as present.
  ASSERT_TRUE(QFile::link(root.file("elsewhere/Light.Style"), root.file("Styles/Light.Style")));

  QStringList failures;
  const QStringList first = installShippedStyles(folder(), &failures);
  EXPECT_TRUE(failures.isEmpty()) << failures.join("\n").toStdString();
  EXPECT_TRUE(first.contains("Air.Style"));
  EXPECT_FALSE(first.contains("Dark.style"));
  EXPECT_FALSE(first.contains("Light.Style"));
  EXPECT_EQ(root.read("Styles/Air.Style"), shippedStyle("Air.Style"));
  EXPECT_EQ(root.read("Styles/Dark.style"), "/* mine */ QWidget { color: red; }");
  EXPECT_TRUE(QFileInfo(root.file("Styles/Light.Style")).isSymLink());
  EXPECT_FALSE(QFileInfo::exists(root.file("elsewhere")));  // the link was not followed

  // A changed copy of a shipped style is the user's now.
  ASSERT_TRUE(root.write("Styles/Air.Style", "/* changed */"));
  // An empty result means nothing was written: a file with any content counts as present, even one
  // that differs from the shipped text.
  EXPECT_TRUE(installShippedStyles(folder()).isEmpty());
  EXPECT_EQ(root.read("Styles/Air.Style"), "/* changed */");

  // A style the user deleted comes back at the next start.
  ASSERT_TRUE(QFile::remove(root.file("Styles/Air.Style")));
  // Only the deleted name is reported, since Dark.style and the link are still in place.
  EXPECT_EQ(installShippedStyles(folder()), QStringList{"Air.Style"});
}

// A missing path and a directory both return false and leave the previous sheet untouched. A
// readable file replaces the sheet with its exact text.
TEST_F(StyleInstallTest, AStyleFileIsAppliedOnlyWhenItCanBeRead) {
  StyleSheetGuard guard;
  qApp->setStyleSheet("QWidget { color: #010203; }");
  EXPECT_FALSE(applyStyleFile(root.file("Styles/Missing.Style")));
  QDir().mkpath(root.file("Styles/Folder.Style"));
  EXPECT_FALSE(applyStyleFile(root.file("Styles/Folder.Style")));
  EXPECT_EQ(qApp->styleSheet(), "QWidget { color: #010203; }");
  ASSERT_TRUE(root.write("Styles/Mine.Style", "QLabel { color: #040506; }"));
  EXPECT_TRUE(applyStyleFile(root.file("Styles/Mine.Style")));
  EXPECT_EQ(qApp->styleSheet(), "QLabel { color: #040506; }");
}

}  // namespace
