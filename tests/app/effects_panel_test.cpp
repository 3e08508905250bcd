// The editor's effect panel on the real window: lists, parameter controls,
// grips, undo states, coalescing and the drag preview.
#include "tests/app/main_window_fixture.h"

#include "platform/ui/picture_view.h"
#include "tests/support/wait.h"

#include <QColorDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>

using namespace lv::test;

namespace {

class EffectsPanelTest : public MainWindowTest {
 protected:
  // The picture is blue with a yellow column every 8 pixels, so blur and invert change it visibly;
  // it is opened through the command line and the Edit tab is shown.
  std::unique_ptr<TLumivault1> startWithPicture(QSize size = {64, 48}) {
    QImage img(size, QImage::Format_RGB32);
    img.fill(QColor(40, 90, 200));
    for (int x = 0; x < size.width(); x += 8)
      for (int y = 0; y < size.height(); ++y) img.setPixelColor(x, y, QColor(250, 240, 10));
    QDir().mkpath(root.file("p"));
    EXPECT_TRUE(img.save(root.file("p/pic.png")));
    auto w = start({"lumivault", root.file("p/pic.png")});
    w->setActiveTab(MainTab::Edit);
    return w;
  }
  void choose(TLumivault1& w, const QString& category, const QString& effect) {
    // List items begin with two spaces, and exactly one item must match.
    const auto found = w.editTab()->ListBox1->findItems("  " + category, Qt::MatchExactly);
    ASSERT_EQ(found.size(), 1) << category.toStdString();
    w.editTab()->ListBox1->setCurrentItem(found.first());
    const auto effects = w.editTab()->ListBox2->findItems("  " + effect, Qt::MatchExactly);
    ASSERT_EQ(effects.size(), 1) << effect.toStdString();
    w.editTab()->ListBox2->setCurrentItem(effects.first());
    // Selecting an item does not apply it; ListBox2Click applies the selected effect.
    w.editTab()->ListBox2Click();
  }
  // The parameter sliders are children of ListBox3.
  QList<QSlider*> sliders(TLumivault1& w) { return w.editTab()->ListBox3->findChildren<QSlider*>(); }
};

TEST_F(EffectsPanelTest, GaussianBlurShowsOneSliderAddsOneStateAndSlidersAddNone) {
  auto w = startWithPicture();
  // Image2 keeps the picture as loaded, while Image1 shows the result of the effect.
  const QImage loaded = w->editTab()->Image2->image();
  const int states = w->state().IMAGE_ARRPOS;
  choose(*w, "Blur", "GaussianBlur");
  auto list = sliders(*w);
  ASSERT_EQ(list.size(), 1);
  // Each label is found by the name EffectLabel plus the slider's paramIndex property.
  auto* label = w->editTab()->ListBox3->findChild<QLabel*>(QString("EffectLabel%1").arg(list[0]->property("paramIndex").toInt()));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "BlurAmount(0.01-10.00)");
  // The slider starts at the default (1 on 0.01..10).
  EXPECT_NEAR(0.01 + 9.99 * list[0]->value() / list[0]->maximum(), 1.0, 0.01);
  // Choosing an effect adds exactly one history state and marks the picture as needing a save.
  EXPECT_EQ(w->state().IMAGE_ARRPOS, states + 1);
  EXPECT_TRUE(w->state().NEEDSAVE_FLG);
  const QImage blurred = w->editTab()->Image1->image();
  EXPECT_NE(blurred, loaded);

  // Three quick changes: one computation, no new history state.
  const int before = w->editTab()->effectController().applyCount();
  // Three values set at once leave applyCount unchanged until the wait, after which it has grown
  // by exactly one.
  for (int v : {300, 600, 900}) list[0]->setValue(v);
  EXPECT_EQ(w->editTab()->effectController().applyCount(), before);  // nothing computed yet
  ASSERT_TRUE(waitUntil([&] { return w->editTab()->effectController().applyCount() > before; }));
  // Lets any further queued apply run before the count is checked.
  QCoreApplication::processEvents();
  EXPECT_EQ(w->editTab()->effectController().applyCount(), before + 1);
  EXPECT_EQ(w->state().IMAGE_ARRPOS, states + 1);
  EXPECT_NE(w->editTab()->Image1->image(), blurred);  // a stronger blur
  EXPECT_EQ(w->editTab()->Image2->image(), loaded);   // the base stays as loaded
}

TEST_F(EffectsPanelTest, SwirlHasAGripThatMovesTheCentre) {
  auto w = startWithPicture({320, 240});
  choose(*w, "Distortion", "Swirl");
  EXPECT_EQ(sliders(*w).size(), 2);
  auto grips = w->editTab()->Image1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
  ASSERT_EQ(grips.size(), 1);
  QWidget* grip = grips[0];
  // The point 3,3 inside the grip marks its centre, which starts at picture point 150,150.
  EXPECT_EQ(w->editTab()->Image1->toPicture(QPointF(grip->pos() + QPoint(3, 3))), QPointF(150, 150));
  const QImage atDefault = w->editTab()->Image1->image();

  // Dragging shows a preview; the full picture follows the release.
  QTest::mousePress(grip, Qt::LeftButton, {}, QPoint(3, 3));
  // A move of 100 left and 60 up with the left button held; from 150,150 this gives the expected
  // 50,90.
  QMouseEvent move(QEvent::MouseMove, QPointF(3 - 100, 3 - 60), grip->mapToGlobal(QPointF(3 - 100, 3 - 60)),
                   Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(grip, &move);
  const QPointF centre = w->editTab()->Image1->toPicture(QPointF(grip->pos() + QPoint(3, 3)));
  EXPECT_NEAR(centre.x(), 50, 1);
  EXPECT_NEAR(centre.y(), 90, 1);
  QTest::mouseRelease(grip, Qt::LeftButton, {}, QPoint(3, 3));
  ASSERT_TRUE(waitUntil([&] { return w->editTab()->Image1->image() != atDefault; }));
  // After the release the preview is gone and the result has the picture's full size.
  EXPECT_FALSE(w->editTab()->Image1->showsPreview());
  EXPECT_EQ(w->editTab()->Image1->image().size(), QSize(320, 240));

  // Choosing another effect removes the grip and the controls.
  choose(*w, "Color", "Invert");
  // No direct children of Image1 means the grip is gone; ListBox3 is empty too.
  EXPECT_TRUE(w->editTab()->Image1->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly).isEmpty());
  EXPECT_EQ(w->editTab()->ListBox3->count(), 0);
}

TEST_F(EffectsPanelTest, EffectsStartFromThePictureAsLoaded) {
  auto w = startWithPicture();
  // A change made to the working picture (as a drawing would) is replaced.
  QImage drawn = w->editTab()->Image1->image();
  drawn.fill(Qt::black);
  w->editTab()->Image1->setImage(drawn);
  choose(*w, "Color", "Invert");
  const QColor first = w->editTab()->Image1->image().pixelColor(1, 1);
  EXPECT_EQ(first, QColor(255 - 40, 255 - 90, 255 - 200));
  // Twice the same effect does not stack.
  choose(*w, "Color", "Invert");
  EXPECT_EQ(w->editTab()->Image1->image().pixelColor(1, 1), first);
}

TEST_F(EffectsPanelTest, CategoryChoiceListsEffectsWithoutChoosingOne) {
  auto w = startWithPicture();
  const QImage before = w->editTab()->Image1->image();
  const auto found = w->editTab()->ListBox1->findItems("  Transition", Qt::MatchExactly);
  ASSERT_EQ(found.size(), 1);
  // Picking a category fills ListBox2 (23 transitions) but selects none of them.
  w->editTab()->ListBox1->setCurrentItem(found.first());
  EXPECT_EQ(w->editTab()->ListBox2->count(), 23);
  EXPECT_EQ(w->editTab()->ListBox2->item(0)->text(), "  BandedSwirlTransition");
  EXPECT_TRUE(w->editTab()->ListBox2->selectedItems().isEmpty());
  // With no effect selected the click changes neither the picture nor the controller's state.
  w->editTab()->ListBox2Click();  // nothing selected: nothing happens
  EXPECT_EQ(w->editTab()->Image1->image(), before);
  EXPECT_FALSE(w->editTab()->effectController().active());
}

TEST_F(EffectsPanelTest, ColourParameterThroughTheChooser) {
  auto w = startWithPicture();
  choose(*w, "Generator", "Fill");
  auto* button = w->editTab()->ListBox3->findChild<QPushButton*>();
  ASSERT_NE(button, nullptr);
  // The handler stands in for the colour dialog: it sets a colour and accepts.
  dialogs.onExec([](QDialog& d) {
    static_cast<QColorDialog&>(d).setCurrentColor(QColor(10, 200, 30));
    d.accept();
    return d.result();
  });
  button->click();
  // Fill paints the picture in the chosen colour; the wait lasts until pixel 5,5 has it.
  ASSERT_TRUE(waitUntil([&] { return w->editTab()->Image1->image().pixelColor(5, 5) == QColor(10, 200, 30); }));
  // Cancelled: nothing changes.
  dialogs.onExec([](QDialog& d) {
    static_cast<QColorDialog&>(d).setCurrentColor(QColor(200, 0, 0));
    d.reject();
    return d.result();
  });
  button->click();
  QCoreApplication::processEvents();
  EXPECT_EQ(w->editTab()->Image1->image().pixelColor(5, 5), QColor(10, 200, 30));
}

}  // namespace
