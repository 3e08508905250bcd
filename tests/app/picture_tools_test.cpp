// The editor's picture tools on the real window: the "Draw", "Shapes",
// "Text" and "Merge" pages driven through their controls, and strokes sent
// to the working picture and the merge source at every kind of view.
#include "tests/app/main_window_fixture.h"

#include "editor/tool_switches.h"
#include "platform/ui/color_panel.h"
#include "platform/ui/on_off_picture.h"
#include "platform/ui/picture_view.h"
#include "tests/support/wait.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTabWidget>
#include <QToolButton>

#include <array>
#include <functional>

using namespace lv::test;
using lv::editor::TabEdit;
using lv::ui::PictureView;

namespace {

// The values follow the page order of TabControl2, since page() passes them as the index.
enum Page { EditPage, DrawPage, ShapesPage, TextPage, MergePage };

// Opaque colours whose alpha is 0xFF, so they compare equal to pixel() values read from RGB32
// images.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);

// A picture with a pattern in every pixel, so a restore shows pixel by pixel.
QImage pattern(QSize size) {
  // Pixel (x, y) gets red x*7 mod 256, green y*5 mod 256 and blue (x+y) mod 200; for example (40,
  // 10) is (24, 50, 50). Neighbouring pixels differ, so restoring even one pixel wrongly shows up.
  QImage img(size, QImage::Format_RGB32);
  for (int y = 0; y < size.height(); ++y)
    for (int x = 0; x < size.width(); ++x) img.setPixel(x, y, qRgb(x * 7 % 256, y * 5 % 256, (x + y) % 200));
  return img;
}

// Both sides of an image comparison go through ARGB32, so pictures that differ only in format
// still compare equal.
QImage argb(const QImage& img) { return img.convertToFormat(QImage::Format_ARGB32); }

// The bounds of the pixels that differ from `before`.
QRect changedArea(const QImage& before, const QImage& after) {
  // Joins a 1 x 1 rectangle for each differing pixel. The result is an empty QRect when nothing
  // differs, and both images are expected to have the same size.
  const QImage a = argb(before), b = argb(after);
  QRect r;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x)
      if (a.pixel(x, y) != b.pixel(x, y)) r |= QRect(x, y, 1, 1);
  return r;
}

class PictureToolsTest : public MainWindowTest {
 protected:
  // Saves the picture, starts the window with its path as the argument and switches to the Edit
  // tab. It also caches `tab` and `window`, which stay valid while the returned window lives.
  std::unique_ptr<TLumivault1> startWith(const QImage& picture) {
    QDir().mkpath(root.file("p"));
    EXPECT_TRUE(picture.save(root.file("p/pic.png")));
    auto w = start({"lumivault", root.file("p/pic.png")});
    w->setActiveTab(MainTab::Edit);
    tab = w->editTab();
    window = w.get();
    return w;
  }
  void page(Page p) { tab->TabControl2->setCurrentIndex(p); }

  // Pointer events at picture pixel centres, mapped through the view.
  static void send(PictureView* view, QEvent::Type type, QPointF pixel, Qt::MouseButton button,
                   Qt::MouseButtons held) {
    // Adding 0.5 aims at the pixel's centre, and toControl maps it through the view's scale and
    // offset. At scale 1 with the picture at the top left, pixel (100, 100) becomes widget point
    // (100.5, 100.5).
    const QPointF at = view->toControl(pixel + QPointF(0.5, 0.5));
    QMouseEvent e(type, at, view->mapToGlobal(at), button, held, Qt::NoModifier);
    // sendEvent delivers the event at once, so its effect can be checked straight after the call.
    QCoreApplication::sendEvent(view, &e);
  }
  static void press(PictureView* v, QPointF p, Qt::MouseButton b = Qt::LeftButton) {
    send(v, QEvent::MouseButtonPress, p, b, b);
  }
  // A move reports the left button as held, which makes it part of a drag.
  static void moveTo(PictureView* v, QPointF p) { send(v, QEvent::MouseMove, p, Qt::NoButton, Qt::LeftButton); }
  static void release(PictureView* v, QPointF p, Qt::MouseButton b = Qt::LeftButton) {
    // The release reports no buttons still held.
    send(v, QEvent::MouseButtonRelease, p, b, Qt::NoButton);
  }
  void click(QPointF p) {
    press(tab->Image1, p);
    release(tab->Image1, p);
  }

  // Each recorded edit adds one file under Temp and each undo removes one; the tests use this
  // count as the history depth.
  int historyFiles() const { return int(QDir(root.file("Temp")).entryList(QDir::Files).size()); }
  QImage shown() const { return tab->Image1->image(); }
  // Reads the on/off state of the five lamps in order and also checks that each one shows the bulb
  // picture for its state.
  std::array<bool, 5> lampPictures() const {
    std::array<bool, 5> on{};
    const lv::ui::OnOffPicture* pictures[] = {tab->ImageOnOff, tab->ImageOnOff2, tab->ImageOnOff3, tab->ImageOnOff4,
                                              tab->ImageOnOff5};
    for (int i = 0; i < 5; ++i) {
      on[std::size_t(i)] = pictures[i]->isOn();
      // What shows is the picture of that state.
      EXPECT_EQ(pictures[i]->pixmap().toImage(), lv::ui::OnOffPicture::bulb(pictures[i]->isOn()).toImage());
    }
    return on;
  }

  // Set by startWith; null until then.
  TabEdit* tab = nullptr;
  TLumivault1* window = nullptr;
};

// ---------------------------------------------------------------- controls

TEST_F(PictureToolsTest, PagesHoldTheirControlsWithTheirTextsRangesAndStartValues) {
  auto w = startWith(pattern({200, 160}));
  // Each entry gives a control, its object name, its caption and its tooltip. An empty caption is
  // not checked.
  struct Text {
    QWidget* control;
    const char* name;
    QString caption, hint;
  } texts[] = {
      {tab->TDLine, "TDLine", "", "Line to Draw"},
      {tab->TDRndRect, "TDRndRect", "", "Ellipse to Draw"},
      {tab->TDEclipse, "TDEclipse", "", "Circle to Draw"},
      {tab->TDArch, "TDArch", "", "Arc to Draw"},
      {tab->TDDots, "TDDots", "", "Add Dot to Photo"},
      {tab->TDOnOff, "TDOnOff", "", "Activate Draw on Photo"},
      {tab->TrackBar2, "TrackBar2", "", "Adjust Pen Size"},
      {tab->CHKFILL, "CHKFILL", "Fill Rectangle or Circle", "Fill Circle or Box with Pen Color"},
      {tab->ListBox8, "ListBox8", "", "Select Shape to Add to Photo"},
      {tab->RDSHAPFILL, "RDSHAPFILL", "Fill", ""},
      {tab->RDSHAPINN, "RDSHAPINN", "Inner", ""},
      {tab->RDSHAPOUT, "RDSHAPOUT", "Outer", ""},
      {tab->RDINN1, "RDINN1", "+", ""},
      {tab->RDINN2, "RDINN2", "x", ""},
      {tab->RDOUT1, "RDOUT1", "+", ""},
      {tab->RDOUT2, "RDOUT2", "x", ""},
      {tab->TDrwOnOffBtn, "TDrwOnOffBtn", "", "Activate add shape to Photo"},
      {tab->Memo1, "Memo1", "", "Enter Text to Add to Photo"},
      {tab->ListBox9, "ListBox9", "", "Select Font to Add to Photo"},
      {tab->ListBox10, "ListBox10", "", "Set Size of Font"},
      {tab->CHKFONTBOLD, "CHKFONTBOLD", "Bold", ""},
      {tab->CHKFONTITALIC, "CHKFONTITALIC", "Italic", ""},
      {tab->CHKFONTUNDRL, "CHKFONTUNDRL", "UnderLine", ""},
      {tab->CHKFONTSTRKE, "CHKFONTSTRKE", "Strike", ""},
      {tab->TDrwOnOffBtn2, "TDrwOnOffBtn2", "", "Activate Add Text to Photo"},
      {tab->TDMergeOpnBtn, "TDMergeOpnBtn", "Open", "Open Photo to Merge with current Photo"},
      {tab->TDrwOnOffBtn3, "TDrwOnOffBtn3", "Draw", "Activate Area on Photo to Select for Merge"},
      {tab->TDMergeBtn, "TDMergeBtn", "Merge", "Activate Merge with Photo"},
  };
  for (const Text& t : texts) {
    ASSERT_NE(t.control, nullptr) << t.name;
    EXPECT_EQ(t.control->objectName(), t.name);
    EXPECT_EQ(t.control->toolTip(), t.hint) << t.name;
    if (t.caption.isEmpty()) continue;
    QString caption = t.control->property("text").toString();
    // A tool button keeps its caption in a child QLabel named after the button plus "Text", not in
    // its text property.
    if (auto* b = qobject_cast<QToolButton*>(t.control))
      caption = b->findChild<QLabel*>(QString::fromLatin1(t.name) + "Text")->text();
    EXPECT_EQ(caption, t.caption) << t.name;
  }
  // Captions and end labels beside the controls.
  QStringList labels;
  for (const QLabel* l : tab->findChildren<QLabel*>()) labels << l->text();
  for (const char* label : {"Adjust Pen or Brush Size", "Select Pen Color:", "Select Font Color:", "Pen:", "0", "50",
                            "360"})
    EXPECT_TRUE(labels.contains(label)) << label;
  EXPECT_EQ(tab->findChild<QGroupBox*>("GroupInner")->title(), " INN ");
  EXPECT_EQ(tab->findChild<QGroupBox*>("GroupOuter")->title(), " OUT ");
  EXPECT_EQ(tab->findChild<QGroupBox*>("GroupColor")->title(), " Color ");

  struct Range {
    QSlider* slider;
    int min, max, value;
    bool shown;
  } ranges[] = {{tab->TrackBar2, 1, 50, 1, true},
                {tab->TrackBar3, 0, 360, 10, false},
                {tab->TrackBar4, 0, 360, 10, false},
                {tab->TrackBar5, 1, 20, 1, true}};
  for (const Range& r : ranges) {
    EXPECT_EQ(r.slider->minimum(), r.min) << r.slider->objectName().toStdString();
    EXPECT_EQ(r.slider->maximum(), r.max) << r.slider->objectName().toStdString();
    EXPECT_EQ(r.slider->value(), r.value) << r.slider->objectName().toStdString();
    // isHidden() reflects an explicit hide even when the page holding the slider is not on screen;
    // isVisible() would be false for every control on a hidden page.
    EXPECT_EQ(!r.slider->isHidden(), r.shown) << r.slider->objectName().toStdString();
  }
  for (QLabel* l : {tab->Label3, tab->Label28, tab->Label6, tab->Label29}) EXPECT_TRUE(l->isHidden());
  // The four hidden end labels of the two arc sliders read "0", "360", "0", "360".
  EXPECT_EQ(tab->Label3->text() + tab->Label28->text() + tab->Label6->text() + tab->Label29->text(), "0360" "0360");
  // The arcs start at 180 and 180 although their sliders show 10.
  EXPECT_EQ(w->state().WKARCANGLE, 180);
  EXPECT_EQ(w->state().WKARCANGLE2, 180);

  for (lv::ui::ColorPanel* panel : {tab->ColorPanel1, tab->ColorPanel2, tab->ColorPanel3})
    EXPECT_EQ(panel->color(), QColor(Qt::white)) << panel->objectName().toStdString();
  // 0xFF000000 is opaque black in ARGB form.
  EXPECT_EQ(w->state().DRAW_COLOR, 0xFF000000u);  // black until the panel changes
  EXPECT_FALSE(tab->CHKFILL->isChecked());
  EXPECT_EQ(tab->ListBox8->count(), 68);
  EXPECT_EQ(tab->ListBox8->item(0)->text(), "ARROW B");
  EXPECT_EQ(tab->ListBox8->item(67)->text(), "TRIANGLE RIGHT RT");
  EXPECT_EQ(tab->ListBox8->currentRow(), -1);
  EXPECT_TRUE(tab->RDSHAPFILL->isChecked());
  EXPECT_TRUE(tab->RDINN1->isChecked());
  EXPECT_TRUE(tab->RDOUT1->isChecked());
  EXPECT_EQ(tab->Edit2->text(), "-2");
  EXPECT_EQ(tab->Edit3->text(), "4");
  EXPECT_EQ(tab->Image7->size(), QSize(90, 90));
  EXPECT_EQ(tab->Memo1->toPlainText(), "");
  EXPECT_EQ(tab->ListBox9->count(), 20);
  EXPECT_EQ(tab->ListBox9->currentItem()->text(), "Arial");
  EXPECT_EQ(tab->ListBox9->item(15)->text(), "Segove UI");
  EXPECT_EQ(tab->ListBox10->count(), 14);
  EXPECT_EQ(tab->ListBox10->currentItem()->text(), "12");
  EXPECT_EQ(tab->ListBox10->item(13)->text(), "72");
  EXPECT_EQ(tab->Image9->size(), QSize(289, 155));
  EXPECT_EQ(tab->Image8->size(), QSize(300, 212));
  EXPECT_EQ(lampPictures(), (std::array<bool, 5>{}));
}

// ---------------------------------------------------------------- strokes at every view

TEST_F(PictureToolsTest, RectangleDragDrawsTheSamePixelsAtEveryViewAndUndoRestoresThem) {
  // Repeats one rectangle drag at four different views. Because the press and moves are given in
  // picture pixels, the expected pixels are the same at every view.
  const QImage loaded = pattern({200, 160});
  auto w = startWith(loaded);
  page(DrawPage);
  tab->ColorPanel1->setColor(QColor(kRed));
  tab->TDRect->click();
  ASSERT_EQ(argb(shown()), argb(loaded));

  struct View {
    const char* name;
    std::function<void()> set;
    QRectF pictureRect;  // where the picture then lies in Image1
  } views[] = {
      {"scale 1 at the top left", [&] { tab->Image1->resize(200, 160); }, {0, 0, 200, 160}},
      {"two Zoom In",
       [&] {
         for (int i = 0; i < 2; ++i) menuAction(tab->pictureMenu(), "Zoom In")->trigger();
       },
       {0, 0, 220, 176}},
      {"Stretch",
       [&] {
         menuAction(tab->pictureMenu(), "Normal")->trigger();
         // Stretch fills the whole 330 x 250 widget, so the two axes get different factors: 1.65
         // across and 1.5625 down.
         tab->Image1->setScale(1);
         tab->Image1->resize(330, 250);
         menuAction(tab->pictureMenu(), "Stretch")->trigger();
       },
       {0, 0, 330, 250}},
      {"a small picture centred",
       [&] {
         menuAction(tab->pictureMenu(), "Normal")->trigger();
         // At Normal a 500 x 400 widget centres the picture: (500 - 200) / 2 = 150 and (400 - 160)
         // / 2 = 120.
         tab->Image1->resize(500, 400);
       },
       {150, 120, 200, 160}},
  };
  for (const View& v : views) {
    v.set();
    ASSERT_EQ(tab->Image1->pictureRect(), v.pictureRect) << v.name;
    for (bool fill : {false, true}) {
      SCOPED_TRACE(std::string(v.name) + (fill ? ", filled" : ", outline"));
      tab->CHKFILL->setChecked(fill);
      // Clears the flag, so the check after the release shows the stroke set it.
      w->state().NEEDSAVE_FLG = false;
      const int files = historyFiles();

      press(tab->Image1, {100, 100});
      // The status label reports the pressed pixel as "x x y".
      EXPECT_EQ(w->Label3A->text(), "100 x 100");
      for (QPointF p : {QPointF(120, 110), QPointF(160, 140), QPointF(150, 130)}) {
        moveTo(tab->Image1, p);
        EXPECT_EQ(argb(shown()), argb(loaded));  // the band is only painted over the view
        EXPECT_TRUE(tab->Image1->hasOverlay());
      }
      EXPECT_EQ(w->Label3A->text(), "150 x 130");
      EXPECT_EQ(historyFiles(), files);
      release(tab->Image1, {150, 130});

      // At pen width 1 the outline covers the border of the inclusive box from (100, 100) to (150,
      // 130), which is 51 x 31 pixels; when filled, it covers the whole box.
      QImage expected = argb(loaded);
      for (int y = 100; y <= 130; ++y)
        for (int x = 100; x <= 150; ++x)
          if (fill || x == 100 || x == 150 || y == 100 || y == 130) expected.setPixel(x, y, 0xFFFF0000);
      EXPECT_EQ(argb(shown()), expected);
      EXPECT_FALSE(tab->Image1->hasOverlay());
      EXPECT_EQ(historyFiles(), files + 1);
      EXPECT_TRUE(w->state().NEEDSAVE_FLG);

      // Undo restores every pixel and removes the history file the stroke added.
      tab->UndoBtnClick();
      EXPECT_EQ(argb(shown()), argb(loaded));
      EXPECT_EQ(historyFiles(), files);
    }
  }
}

// Sets up each tool's inputs first: colours, memo text, the SQUARE shape and a merge source with a
// marked area. Then, for each tool, a right press turns everything off, the tool's button turns it
// on and a drag is made. The picture must change, one history file must appear, and undo must
// restore every pixel.
TEST_F(PictureToolsTest, EveryToolIsUndoneExactly) {
  const QImage loaded = pattern({400, 300});
  auto w = startWith(loaded);
  tab->Image1->resize(400, 300);
  tab->ColorPanel1->setColor(QColor(0, 0, 255));
  tab->ColorPanel2->setColor(QColor(kRed));
  tab->Memo1->setPlainText("Hello,");
  tab->ListBox8->setCurrentRow(47);  // SQUARE
  tab->ListBox8ItemClick();
  QImage source(120, 80, QImage::Format_RGB32);
  source.fill(Qt::green);
  ASSERT_TRUE(source.save(root.file("p/source.png")));
  // The scripted answer also carries filter index 5, which the tab keeps (see the merge test).
  dialogs.chooseFiles({root.file("p/source.png")}, 5);
  tab->TDMergeOpnBtn->click();
  tab->TDrwOnOffBtn3->click();
  // Marks an area on the source, so the merge tool later has something to paste.
  press(tab->Image8, {10, 10});
  moveTo(tab->Image8, {60, 40});
  release(tab->Image8, {60, 40});

  struct Tool {
    const char* name;
    Page page;
    QAbstractButton* button;
    QPointF from, to;
  } tools[] = {
      {"line", DrawPage, tab->TDLine, {10, 10}, {200, 80}},
      {"dot", DrawPage, tab->TDDots, {30, 30}, {30, 30}},
      {"rounded rectangle", DrawPage, tab->TDRndRect, {40, 40}, {120, 90}},
      {"ellipse", DrawPage, tab->TDEclipse, {150, 60}, {90, 20}},
      {"arc", DrawPage, tab->TDArch, {200, 150}, {260, 200}},
      {"shape", ShapesPage, tab->TDrwOnOffBtn, {100, 100}, {100, 100}},
      {"text", TextPage, tab->TDrwOnOffBtn2, {200, 100}, {200, 100}},
      {"merge", MergePage, tab->TDMergeBtn, {300, 200}, {300, 200}},
  };
  for (const Tool& t : tools) {
    SCOPED_TRACE(t.name);
    page(t.page);
    // A right press on the picture turns every switch off, so only the tool clicked next is
    // active.
    press(tab->Image1, {0, 0}, Qt::RightButton);  // every tool off first
    release(tab->Image1, {0, 0}, Qt::RightButton);
    t.button->click();
    ASSERT_TRUE(w->state().DRAW_FLG);
    const int files = historyFiles();
    press(tab->Image1, t.from);
    moveTo(tab->Image1, t.to);
    release(tab->Image1, t.to);
    // A non-empty change shows that the tool actually drew.
    EXPECT_FALSE(changedArea(loaded, shown()).isEmpty());
    EXPECT_EQ(historyFiles(), files + 1);
    tab->UndoBtnClick();
    EXPECT_EQ(argb(shown()), argb(loaded));
    EXPECT_EQ(historyFiles(), files);
  }
}

// Draws the same rectangle on each page and measures its top edge. The Draw page uses TrackBar2's
// width (3), and the Shapes page TrackBar5's (7).
TEST_F(PictureToolsTest, PenWidthFollowsTheActivePage) {
  QImage white(200, 160, QImage::Format_RGB32);
  white.fill(Qt::white);
  auto w = startWith(white);
  tab->Image1->resize(200, 160);
  page(DrawPage);
  tab->ColorPanel1->setColor(QColor(kRed));
  tab->TDRect->click();
  tab->TrackBar2->setValue(3);
  // The slider's value is echoed to the status label in this number format.
  EXPECT_EQ(w->Label3A->text(), " 3.00000000000000E+0000");
  tab->TrackBar5->setValue(7);
  // The top edge's thickness in column 125 after a drag on each page.
  struct Step {
    Page page;
    int width;
  } steps[] = {{DrawPage, 3}, {ShapesPage, 7}, {TextPage, 7}, {MergePage, 7}, {DrawPage, 3}, {TextPage, 3}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.page);
    page(s.page);
    press(tab->Image1, {100, 100});
    moveTo(tab->Image1, {150, 130});
    release(tab->Image1, {150, 130});
    int thick = 0;
    // Counts the red pixels of column 125 in rows 80 to 119, a band that holds the rectangle's top
    // edge at row 100.
    for (int y = 80; y < 120; ++y) thick += shown().pixel(125, y) == kRed;
    EXPECT_EQ(thick, s.width);
    tab->UndoBtnClick();
  }
}

// The blur chosen by the slider waits for the event loop. A press must apply it first, so the
// stroke lands on the blurred picture and no later apply paints over it.
TEST_F(PictureToolsTest, APendingEffectIsComputedBeforeThePress) {
  auto w = startWith(pattern({200, 160}));
  // The entries in both effect lists begin with two spaces.
  tab->ListBox1->setCurrentItem(tab->ListBox1->findItems("  Blur", Qt::MatchExactly).value(0));
  tab->ListBox2->setCurrentItem(tab->ListBox2->findItems("  GaussianBlur", Qt::MatchExactly).value(0));
  tab->ListBox2Click();
  auto sliders = tab->ListBox3->findChildren<QSlider*>();
  ASSERT_EQ(sliders.size(), 1);
  sliders[0]->setValue(800);  // waits for the event loop
  const int applied = tab->effectController().applyCount();
  page(DrawPage);
  tab->ColorPanel1->setColor(QColor(kRed));
  tab->TDRect->click();
  press(tab->Image1, {100, 100});
  // The press alone forced exactly one apply.
  EXPECT_EQ(tab->effectController().applyCount(), applied + 1);
  const QImage blurred = shown();
  release(tab->Image1, {150, 130});
  // Running the queued events would show any apply still pending; the count staying the same shows
  // there was none.
  QCoreApplication::processEvents();
  EXPECT_EQ(tab->effectController().applyCount(), applied + 1);  // nothing left to overwrite the stroke
  EXPECT_EQ(shown().pixel(100, 100), kRed);
  // A pixel away from the stroke still matches the blurred picture captured at the press.
  EXPECT_EQ(shown().pixel(20, 20), blurred.pixel(20, 20));
}

TEST_F(PictureToolsTest, DoubleClickDrawsItsSecondPressThenSwitchesTheFit) {
  const QImage loaded = pattern({200, 160});
  auto w = startWith(loaded);
  tab->Image1->resize(400, 320);  // stretching doubles the picture
  // What the window delivers for a double click: press, release, double click, release.
  auto doubleClick = [&](QPointF at) {
    const QPointF global = tab->Image1->mapToGlobal(at);
    for (auto [type, held] : {std::pair{QEvent::MouseButtonPress, Qt::LeftButton},
                              std::pair{QEvent::MouseButtonRelease, Qt::NoButton},
                              std::pair{QEvent::MouseButtonDblClick, Qt::LeftButton},
                              std::pair{QEvent::MouseButtonRelease, Qt::NoButton}}) {
      QMouseEvent e(type, at, global, Qt::LeftButton, held, Qt::NoModifier);
      QCoreApplication::sendEvent(tab->Image1, &e);
    }
  };
  // Without a tool it only switches the fit.
  doubleClick({30, 30});
  EXPECT_EQ(tab->Image1->fit(), PictureView::Fit::Stretch);
  EXPECT_EQ(argb(shown()), argb(loaded));
  doubleClick({30, 30});
  EXPECT_EQ(tab->Image1->fit(), PictureView::Fit::OwnSize);

  // With the dot tool both presses leave their dot under the pointer, the
  // second one before the fit changes.
  page(DrawPage);
  tab->ColorPanel1->setColor(QColor(kRed));
  tab->TDDots->click();
  const int files = historyFiles();
  const QPointF pixel(30.5, 30.5);  // the centre of pixel (30, 30)
  const QPointF atOwnSize = tab->Image1->toControl(pixel);
  doubleClick(atOwnSize);
  EXPECT_EQ(tab->Image1->fit(), PictureView::Fit::Stretch);
  // Both presses hit pixel (30, 30), so the change stays one pixel and two history files are
  // added.
  EXPECT_EQ(changedArea(loaded, shown()), QRect(30, 30, 1, 1));
  EXPECT_EQ(historyFiles(), files + 2);
  // The stretched view maps the same pixel to another widget point, so hitting it again shows the
  // mapping follows the new fit.
  ASSERT_NE(tab->Image1->toControl(pixel), atOwnSize);
  doubleClick(tab->Image1->toControl(pixel));  // the same pixel, now stretched
  EXPECT_EQ(tab->Image1->fit(), PictureView::Fit::OwnSize);
  EXPECT_EQ(changedArea(loaded, shown()), QRect(30, 30, 1, 1));
  // Two double clicks with the dot tool leave four history files, yet still only one changed
  // pixel.
  EXPECT_EQ(historyFiles(), files + 4);
}

// ---------------------------------------------------------------- switches

TEST_F(PictureToolsTest, SwitchSequencesSetFlagsModeAndOnOffPictures) {
  auto w = startWith(pattern({200, 160}));
  lv::core::AppState& s = w->state();
  // Named actions that the steps below refer to by their keys.
  std::map<QString, std::function<void()>> actions = {
      {"TDLine", [&] { tab->TDLine->click(); }},
      {"TDRect", [&] { tab->TDRect->click(); }},
      {"TDArch", [&] { tab->TDArch->click(); }},
      {"TDOnOff", [&] { tab->TDOnOff->click(); }},
      {"shapes", [&] { tab->TDrwOnOffBtn->click(); }},
      {"text", [&] { tab->TDrwOnOffBtn2->click(); }},
      {"area", [&] { tab->TDrwOnOffBtn3->click(); }},
      {"merge", [&] { tab->TDMergeBtn->click(); }},
      {"right on the picture",
       [&] {
         press(tab->Image1, {5, 5}, Qt::RightButton);
         release(tab->Image1, {5, 5}, Qt::RightButton);
       }},
      {"right on the source",
       [&] {
         press(tab->Image8, {5, 5}, Qt::RightButton);
         release(tab->Image8, {5, 5}, Qt::RightButton);
       }},
  };
  // Each step gives the state expected right after its action.
  struct Step {
    const char* action;
    const char* flags;  // DRAW_FLG, DRAW2_FLG, DRAW3_FLG, DRAW4_FLG as 0/1
    const char* mode;
    const char* lamps;  // ImageOnOff … ImageOnOff5 as 0/1
  };
  struct Sequence {
    const char* name;
    std::vector<Step> steps;
  } sequences[] = {
      {"a tool, then the switch off and on",
       {{"TDLine", "1000", "LINE", "10000"}, {"TDOnOff", "0000", "LINE", "00000"}, {"TDOnOff", "1000", "", "10000"}}},
      {"the arc tool shows its sliders, the line tool hides them",
       {{"TDArch", "1000", "ARC", "10000"}, {"TDLine", "1000", "LINE", "10000"}}},
      {"merge while the shape tool is on",
       {{"shapes", "1100", "SHAPE", "01000"},
        {"merge", "0000", "", "01000"},
        {"merge", "1100", "MERGE", "00010"},
        {"shapes", "0000", "", "00010"}}},
      {"a tool button keeps the text switch's picture, the right press puts all out",
       {{"area", "0010", "LINE", "00001"},
        {"text", "1011", "FONT", "00101"},
        {"TDArch", "1011", "ARC", "10101"},
        {"right on the picture", "0000", "ARC", "00000"},
        {"TDRect", "1000", "RECTANGLE", "10000"}}},
      {"the right press on the source ends area marking only",
       {{"area", "0010", "LINE", "00001"},
        {"TDLine", "1010", "LINE", "10001"},
        {"right on the source", "1000", "LINE", "10000"},
        {"text", "1001", "FONT", "00100"},
        {"text", "0000", "", "00000"}}},
  };
  // Turns the bools into a string of '0' and '1' in the given order, matching the step tables.
  auto bits = [](std::initializer_list<bool> b) {
    QString out;
    for (bool v : b) out += v ? '1' : '0';
    return out;
  };
  // The arc sliders show from a press of the arc tool until another tool is chosen.
  bool arcSliders = false;
  for (const Sequence& seq : sequences) {
    SCOPED_TRACE(seq.name);
    // Each sequence starts with every switch off and the mode set to "LINE".
    actions["right on the picture"]();
    s.DRAW_MODE = "LINE";
    for (const Step& step : seq.steps) {
      SCOPED_TRACE(step.action);
      actions.at(step.action)();
      EXPECT_EQ(bits({s.DRAW_FLG, s.DRAW2_FLG, s.DRAW3_FLG, s.DRAW4_FLG}), step.flags);
      EXPECT_EQ(s.DRAW_MODE, step.mode);
      const auto lamps = lampPictures();
      EXPECT_EQ(bits({lamps[0], lamps[1], lamps[2], lamps[3], lamps[4]}), step.lamps);
      // Only the TD tool buttons other than TDOnOff decide the arc sliders: TDArch shows them and
      // the others hide them. The remaining actions leave them as they were.
      if (QString(step.action).startsWith("TD") && QString(step.action) != "TDOnOff")
        arcSliders = QString(step.action) == "TDArch";
      // TrackBar3 and Label29 are checked for the arc controls.
      EXPECT_EQ(!tab->TrackBar3->isHidden(), arcSliders);
      EXPECT_EQ(!tab->Label29->isHidden(), arcSliders);
    }
  }
}

TEST_F(PictureToolsTest, SwitchWithoutAToolAddsAStateButDrawsNothingAndOffDoesNothing) {
  const QImage loaded = pattern({200, 160});
  auto w = startWith(loaded);
  const QString status = w->Label3A->text();
  // At the start the mode is "LINE" but drawing is off.
  click({50, 50});
  EXPECT_EQ(argb(shown()), argb(loaded));
  EXPECT_EQ(w->Label3A->text(), status);
  EXPECT_FALSE(w->state().NEEDSAVE_FLG);
  const int files = historyFiles();
  // The switch alone turns drawing on. The next click then records a history state, sets
  // needs-save and reports the position, but leaves every pixel as loaded.
  tab->TDOnOff->click();
  click({50, 50});
  EXPECT_EQ(argb(shown()), argb(loaded));
  EXPECT_EQ(historyFiles(), files + 1);
  EXPECT_TRUE(w->state().NEEDSAVE_FLG);
  EXPECT_EQ(w->Label3A->text(), "50 x 50");
}

// ---------------------------------------------------------------- shapes, text, merge

TEST_F(PictureToolsTest, ShapeStampedThroughTheShapesPage) {
  QImage white(300, 240, QImage::Format_RGB32);
  white.fill(Qt::white);
  auto w = startWith(white);
  page(ShapesPage);
  tab->ColorPanel3->setColor(QColor(0, 0, 255));
  // A click on "SQUARE" shows it, filled with the panel's colour, with its inner outline.
  tab->ListBox8->scrollToItem(tab->ListBox8->item(47));
  QTest::mouseClick(tab->ListBox8->viewport(), Qt::LeftButton, {},
                    tab->ListBox8->visualItemRect(tab->ListBox8->item(47)).center());
  ASSERT_EQ(tab->ListBox8->currentItem()->text(), "SQUARE");
  // The 90 x 90 preview shows the chosen shape filled with the panel's colour at its centre (45,
  // 45).
  EXPECT_EQ(tab->Image7->image().pixel(45, 45), qRgb(0, 0, 255));
  EXPECT_TRUE(tab->GroupInner->isEnabled());
  // Inner outline in red; then "Outer" (in grey) adds the outer copy.
  tab->RDSHAPINN->click();
  tab->ColorPanel3->setColor(QColor(255, 0, 0));
  tab->TDrwOnOffBtn->click();
  click({100, 100});
  const QImage once = shown();
  EXPECT_EQ(once.pixel(145, 145), qRgb(0, 0, 255));  // fill (130..160)
  EXPECT_EQ(once.pixel(128, 145), kRed);             // inner copy, 2 up and left
  EXPECT_EQ(once.pixel(162, 145), kWhite);           // no outer copy yet
  tab->ColorPanel3->setColor(QColor(128, 128, 128));
  tab->RDSHAPOUT->click();
  click({100, 100});
  EXPECT_EQ(shown().pixel(162, 145), qRgb(128, 128, 128));  // outer copy at +2
  // The row index of the stamped shape, 47, is kept in HLDLIST8_INDEX.
  EXPECT_EQ(w->state().HLDLIST8_INDEX, 47);

  // The circle family has no outlines to offer.
  QTest::mouseClick(tab->ListBox8->viewport(), Qt::LeftButton, {},
                    tab->ListBox8->visualItemRect(tab->ListBox8->item(15)).center());
  EXPECT_FALSE(tab->GroupInner->isEnabled());
  EXPECT_FALSE(tab->Edit3->isEnabled());
}

TEST_F(PictureToolsTest, TextFromTheMemoAtTheClick) {
  QImage white(400, 300, QImage::Format_RGB32);
  white.fill(Qt::white);
  auto w = startWith(white);
  page(TextPage);
  tab->Memo1->setPlainText("Hello,");
  tab->ColorPanel2->setColor(QColor(kRed));
  tab->TDrwOnOffBtn2->click();
  const int files = historyFiles();
  click({200, 100});
  // The text box starts 50 pixels left of and above the click at (200, 100), which puts its
  // top-left corner at (150, 50).
  EXPECT_EQ(w->state().WKRECT, QRectF(QPointF(150, 50), QPointF(1400, 112)));
  const QRect ink = changedArea(white, shown());
  ASSERT_FALSE(ink.isEmpty());
  EXPECT_GE(ink.left(), 150);
  EXPECT_LE(ink.left(), 153);  // at the box's left edge
  EXPECT_LE(ink.bottom(), 111);
  EXPECT_GE(ink.bottom(), 104);  // on its bottom line
  EXPECT_GE(ink.top(), 50);
  EXPECT_LE(ink.right(), 200);
  int red = 0;
  for (int y = ink.top(); y <= ink.bottom(); ++y)
    for (int x = ink.left(); x <= ink.right(); ++x) {
      const QRgb c = shown().pixel(x, y);
      // Counts strongly red pixels only, since smoothing leaves the letter edges in lighter
      // shades.
      red += qRed(c) == 255 && qGreen(c) < 128 && qBlue(c) < 128;  // the letters' stems, smoothed at their edges
    }
  EXPECT_GT(red, 20);
  EXPECT_EQ(historyFiles(), files + 1);

  // A larger size from the list makes larger letters; an empty memo draws nothing.
  tab->UndoBtnClick();
  tab->ListBox10->setCurrentRow(11);  // 36
  click({200, 100});
  // Size 36 against the starting 12 makes the ink more than twice as tall.
  EXPECT_GT(changedArea(white, shown()).height(), ink.height() * 2);
  tab->UndoBtnClick();
  tab->Memo1->clear();
  click({200, 100});
  EXPECT_EQ(argb(shown()), argb(white));
  // After the two undos, the empty-memo click still adds a history file (back to files + 1), while
  // every pixel stays white.
  EXPECT_EQ(historyFiles(), files + 1);
}

TEST_F(PictureToolsTest, MergeAMarkedAreaAndRefuseABrokenSource) {
  // Merges a marked area of a blue source with a red block into a white picture, then tries a
  // broken source file.
  QImage white(400, 300, QImage::Format_RGB32);
  white.fill(Qt::white);
  auto w = startWith(white);
  page(MergePage);
  QImage source(120, 80, QImage::Format_RGB32);
  source.fill(Qt::blue);
  for (int y = 10; y < 40; ++y)
    for (int x = 10; x < 60; ++x) source.setPixel(x, y, kRed);
  ASSERT_TRUE(source.save(root.file("p/source.png")));

  dialogs.chooseFiles({root.file("p/source.png")}, 5);
  tab->TDMergeOpnBtn->click();
  ASSERT_EQ(dialogs.fileCalls().size(), 1u);
  const lv::ui::FileRequest& asked = dialogs.fileCalls()[0].request;
  EXPECT_EQ(asked.caption, "Open Pictures To Merge with Picture Above");
  // The request carries nine filters with index 3 preselected. The tab then keeps the scripted
  // answer's index 5.
  EXPECT_EQ(asked.filters.size(), 9);
  EXPECT_EQ(asked.selectedFilter, 3);
  EXPECT_EQ(w->state().filters.HLDFILTER_INDEX2, 5);
  // Image8 shows the source that gets marked, and Image9 keeps an unmarked copy of it.
  EXPECT_EQ(argb(tab->Image8->image()), argb(source));
  EXPECT_EQ(argb(tab->Image9->image()), argb(source));

  // Mark the red area: the frame shows over the source while dragging and
  // goes into its pixels at the release, which also zooms the view a step.
  tab->TDrwOnOffBtn3->click();
  press(tab->Image8, {10, 10});
  moveTo(tab->Image8, {40, 30});
  EXPECT_TRUE(tab->Image8->hasOverlay());
  moveTo(tab->Image8, {60, 40});
  EXPECT_EQ(argb(tab->Image8->image()), argb(source));
  release(tab->Image8, {60, 40});
  // A press at (10, 10) and release at (60, 40) give an area of 60 - 10 = 50 by 40 - 10 = 30.
  EXPECT_EQ(w->state().WKRECT2, QRectF(10, 10, 50, 30));
  EXPECT_EQ(tab->Image8->image().pixel(10, 20), qRgb(0, 0, 0));  // the frame on the area's edge
  EXPECT_DOUBLE_EQ(tab->Image8->scale(), 1.01);
  // The frame goes only into Image8; the copy in Image9 stays unmarked.
  EXPECT_EQ(argb(tab->Image9->image()), argb(source));

  tab->TDMergeBtn->click();
  const int files = historyFiles();
  click({300, 200});
  const QRect changed = changedArea(white, shown());
  // A click at (300, 200) changes nothing outside the 100 x 80 box from (250, 150) to (349, 229).
  EXPECT_TRUE(QRect(QPoint(250, 150), QPoint(349, 229)).contains(changed));
  EXPECT_EQ(shown().pixel(300, 190), kRed);
  // The frame came along on all four edges of the box.
  for (QPoint edge : {QPoint(250, 190), QPoint(349, 190), QPoint(300, 150), QPoint(300, 229)})
    EXPECT_LT(qRed(shown().pixel(edge)), 64) << edge.x() << "," << edge.y();
  EXPECT_EQ(historyFiles(), files + 1);

  // A double click on the clean copy takes the frame away again.
  QTest::mouseDClick(tab->Image9, Qt::LeftButton, {}, QPoint(100, 50));
  EXPECT_EQ(argb(tab->Image8->image()), argb(source));
  // A double click on the source switches it between stretched and its own size.
  for (PictureView::Fit fit : {PictureView::Fit::Stretch, PictureView::Fit::OwnSize}) {
    QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(20, 20), tab->Image8->mapToGlobal(QPointF(20, 20)),
                    Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(tab->Image8, &dbl);
    EXPECT_EQ(tab->Image8->fit(), fit);
  }

  // A broken source: the reader's message names the file; nothing changes.
  QFile broken(root.file("p/broken.png"));
  ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
  // The file starts with the PNG signature but holds no picture, so reading it fails on its
  // content.
  broken.write("\x89PNG\r\n\x1a\n not a picture");
  broken.close();
  const QImage picture = shown();
  // This answer carries filter index 2, yet after the failed open HLDFILTER_INDEX2 is still 5. The
  // source views, the picture and the history are also unchanged.
  dialogs.chooseFiles({root.file("p/broken.png")}, 2);
  tab->TDMergeOpnBtn->click();
  ASSERT_FALSE(dialogs.messages().empty());
  EXPECT_TRUE(dialogs.messages().back().text.contains("broken.png")) << dialogs.messages().back().text.toStdString();
  EXPECT_EQ(w->state().filters.HLDFILTER_INDEX2, 5);
  EXPECT_EQ(argb(tab->Image8->image()), argb(source));
  EXPECT_EQ(argb(tab->Image9->image()), argb(source));
  EXPECT_EQ(shown(), picture);
  EXPECT_EQ(historyFiles(), files + 1);
  EXPECT_TRUE(w->state().DRAW2_FLG);  // the merge tool stays on
}

}  // namespace
