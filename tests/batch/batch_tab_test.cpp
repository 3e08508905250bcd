// The "Batch" tab built alone on a stand-in for the main window, driven
// through its controls.
#include "batch/batch_tab.h"

#include "batch/batch_rules.h"
#include "batch/html_album.h"
#include "platform/ui/picture_view.h"
#include "platform/zip/zip_archive.h"
#include "tests/batch/batch_fixtures.h"
#include "tests/support/fake_frame.h"
#include "tests/support/scripted_ports.h"
#include "tests/support/temp_root.h"
#include "tests/support/wait.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTest>

using namespace lv;
using lv::test::writeSolid;

namespace {

// Builds the Batch tab on a FakeFrame rooted in a temporary folder and drives it through its
// widgets, while ScriptedDialogs answers file and message dialogs from a queue set up beforehand.
// Members are built in the order they are declared: the frame first, then the tab that takes it,
// then the dialogs. The constructor seeds ROOTPATH and the copy folder before FormCreate and
// FormShow, which must run in that order. Runs started with OK work in the background, so `finish`
// polls `running()` until a run ends. The tests then read back the frame's recorded questions,
// reports, status text and calls.
class BatchTab : public lv::test::RootTest {
 protected:
  BatchTab() : frame(root.path()), tab(frame) {
    frame.state().ROOTPATH = root.path();
    frame.state().COPYMOVETO_FOLDER = root.file("Pictures/");
    tab.FormCreate();
    tab.FormShow();
  }
  QStringList pictures(int n, QSize size = {64, 48}) {
    QStringList out;
    for (int i = 0; i < n; ++i) {
      out << root.file(QString("in/p%1.jpg").arg(i));
      EXPECT_TRUE(writeSolid(out.last(), size, QColor::fromHsv(i * 40 % 360, 255, 200)));
    }
    return out;
  }
  // Waits up to 20 s for the run to end, then returns false if it is still going.
  bool finish() { return lv::test::waitUntil([&] { return !tab.running(); }, 20000); }

  lv::test::FakeFrame frame;
  batch::TabBatch tab;
  lv::test::ScriptedDialogs dialogs;
};

TEST_F(BatchTab, StartsWithTheHtmlSizeCopyModeAndItsMenu) {
  EXPECT_EQ(tab.Edit6->text(), "100");
  EXPECT_EQ(tab.Edit5->text(), "80");
  EXPECT_TRUE(tab.RDBTCOPY->isChecked());
  EXPECT_TRUE(tab.RDUSE1->isChecked());
  EXPECT_TRUE(tab.CHKASPECTRATIO->isChecked());
  EXPECT_EQ(tab.CMBCLRB->currentText(), "White");
  EXPECT_EQ(tab.CMBCLRT->currentText(), "Black");
  ASSERT_NE(tab.contextMenu(), nullptr);
  QStringList entries;
  for (const QAction* a : tab.contextMenu()->actions()) entries << a->objectName() + " " + a->text();
  EXPECT_EQ(entries, QStringList({"MenuItem21 Delete", "MenuItem22 Delete All"}));
  // Per the existing comment, 100 on this slider stands for contrast 1.
  EXPECT_EQ(tab.TrackBar7->value(), 100);  // contrast 1
}

TEST_F(BatchTab, OpenKeepsABrokenFileAsARowAndDeleteRemovesRows) {
  QStringList files = pictures(2);
  ASSERT_TRUE(root.write("in/broken.jpg", "no picture here"));
  files.insert(1, root.file("in/broken.jpg"));
  // The unreadable file stays as row 1. Row 0 is selected, and its 64×48 picture is the one shown
  // in the preview.
  tab.openFiles(files);
  EXPECT_EQ(tab.batchFiles(), files);
  EXPECT_EQ(tab.ListBox11->currentRow(), 0);
  EXPECT_EQ(tab.Image5->image().size(), QSize(64, 48));
  // Thumbnails arrive in the background, so the test waits for row 2's icon before checking that
  // the broken row still has none.
  EXPECT_TRUE(lv::test::waitUntil([&] { return !tab.ListBox11->item(2)->icon().isNull(); }));
  EXPECT_TRUE(tab.ListBox11->item(1)->icon().isNull());
  tab.ListBox11->setCurrentRow(1);
  // MenuItem21 removes only the selected row, here the broken file; MenuItem22 empties the list.
  tab.MenuItem21->trigger();
  EXPECT_EQ(tab.batchFiles(), QStringList({files[0], files[2]}));
  tab.MenuItem22->trigger();
  EXPECT_EQ(tab.ListBox11->count(), 0);
}

TEST_F(BatchTab, ModesShowTheirPanels) {
  struct Case {
    QRadioButton* button;
    QString mode;
    bool edit4, panel6, panel7;
  };
  // Each button sets a one-letter DSTMODE. Merge writes "V", and RDUSE2 switches to Html. Send
  // alone disables Edit4; Edit shows Panel6 and Html shows Panel7.
  const Case cases[] = {{tab.RDBTMOVE, "M", true, false, false},  {tab.RDBTRENAME, "R", true, false, false},
                        {tab.RDBTSEND, "S", false, false, false}, {tab.RDBTEDIT, "E", true, true, false},
                        {tab.RDBTHTML, "H", true, false, true},   {tab.RDBMERG, "V", true, false, false},
                        {tab.RDUSE2, "H", true, false, true},     {tab.RDBTCOPY, "C", true, false, false}};
  for (const Case& c : cases) {
    c.button->click();
    EXPECT_EQ(frame.state().DSTMODE, c.mode) << c.button->objectName();
    EXPECT_EQ(tab.Edit4->isEnabled(), c.edit4) << c.mode;
    EXPECT_EQ(!tab.Panel6->isHidden(), c.panel6) << c.mode;
    EXPECT_EQ(!tab.Panel7->isHidden(), c.panel7) << c.mode;
  }
  // The loop ends on Copy, so Html is unchecked again.
  EXPECT_TRUE(tab.RDBTHTML->isChecked() == false && tab.RDBTCOPY->isChecked());
}

TEST_F(BatchTab, OkChecksTheTargetInTheMessageWindow) {
  tab.BTOKBtn->click();
  // With no files listed, OK reports the missing files through the frame's question window and
  // starts nothing.
  EXPECT_EQ(frame.questions, QStringList{batch::kNoFilesMessage});
  tab.openFiles(pictures(1));
  tab.RDBTRENAME->click();
  tab.Edit4->setText(root.file("out/"));
  tab.BTOKBtn->click();
  EXPECT_EQ(frame.questions.last(), batch::kNoRenameNameMessage);
  EXPECT_FALSE(tab.running());
  EXPECT_EQ(tab.ListBox11->count(), 1);
}

TEST_F(BatchTab, TheTargetDialogFillsTheField) {
  dialogs.chooseFiles({root.file("trip/Beach.jpg")});
  tab.RDBTRENAME->click();
  // The double-click event and the direct Edit4DblClick call below are both expected to open the
  // target dialog.
  QTest::mouseDClick(tab.Edit4, Qt::LeftButton);
  EXPECT_EQ(tab.Edit4->text(), root.file("trip/Beach.jpg"));
  EXPECT_EQ(frame.state().RENAME_FILE, "Beach");
  ASSERT_EQ(dialogs.fileCalls().size(), 1u);
  // For Rename the dialog proposes "a"; for Html it proposes "a.htm" and offers only the Html Page
  // filter.
  EXPECT_EQ(dialogs.fileCalls()[0].request.proposedName, "a");

  dialogs.chooseFiles({root.file("web/album.htm")});
  tab.RDBTHTML->click();
  tab.Edit4DblClick();
  EXPECT_EQ(dialogs.fileCalls()[1].request.proposedName, "a.htm");
  EXPECT_EQ(dialogs.fileCalls()[1].request.filters, QStringList{"Html Page (*.htm *.html)"});
  EXPECT_EQ(tab.Edit7->text(), root.file("web/album.htm"));

  dialogs.chooseFiles({root.file("copies/a")});
  tab.RDBTCOPY->click();
  tab.Edit4DblClick();
  // For Copy only the chosen folder lands in the field, so "copies/a" becomes "copies".
  EXPECT_EQ(tab.Edit4->text(), root.file("copies"));
}

TEST_F(BatchTab, SendHandsThePathsToTheMailTab) {
  const QStringList files = pictures(2);
  tab.openFiles(files);
  tab.RDBTSEND->click();
  tab.BTOKBtn->click();
  EXPECT_EQ(frame.mailAttachments, files);
  // Send starts no run. The paths go to the mail tab, that tab becomes active, and the list is
  // emptied.
  EXPECT_EQ(frame.active, core::MainTab::CloudEMail);
  EXPECT_EQ(tab.ListBox11->count(), 0);
}

TEST_F(BatchTab, ACopyRunsToTheEndAndEmptiesTheList) {
  const QStringList files = pictures(3);
  tab.openFiles(files);
  QDir().mkpath(root.file("out"));
  tab.Edit4->setText(root.file("out"));  // a typed folder is used
  tab.BTOKBtn->click();
  ASSERT_TRUE(finish());
  EXPECT_EQ(QDir(root.file("out")).entryList(QDir::Files).size(), 3);
  EXPECT_EQ(tab.ListBox11->count(), 0);
  // The status counts done files against the list: three of three.
  EXPECT_EQ(frame.statusText, "3 of 3 Files Done");
  EXPECT_TRUE(tab.BTOKBtn->isEnabled());
}

TEST_F(BatchTab, AMissingTargetFolderIsNamedBeforeAnythingIsWritten) {
  tab.openFiles(pictures(1));
  tab.Edit4->setText(root.file("nowhere"));
  tab.BTOKBtn->click();
  EXPECT_FALSE(tab.running());
  // The missing folder comes back as a single report naming it, and no run starts.
  ASSERT_EQ(frame.reports.size(), 1);
  EXPECT_TRUE(frame.reports[0].contains(root.file("nowhere")));
}

TEST_F(BatchTab, CancelStopsAMoveAndKeepsEverySourceAndTheList) {
  // Pictures of 1600×1200 make the move slow enough for Cancel to land before all eight are done.
  const QStringList files = pictures(8, {1600, 1200});
  tab.openFiles(files);
  tab.RDBTMOVE->click();
  QDir().mkpath(root.file("out"));
  tab.Edit4->setText(root.file("out"));
  tab.BTOKBtn->click();
  ASSERT_TRUE(tab.running());
  EXPECT_FALSE(tab.BTOKBtn->isEnabled());
  tab.BTCANCELBtn->click();
  ASSERT_TRUE(finish());
  for (const QString& f : files) EXPECT_TRUE(QFileInfo::exists(f)) << f;
  EXPECT_EQ(tab.batchFiles(), files);
  EXPECT_LT(QDir(root.file("out")).entryList(QDir::Files).size(), 8);
  // Every source survives and the list is kept, while fewer than eight copies exist.
  EXPECT_TRUE(frame.statusText.startsWith("Cancelled after")) << frame.statusText;
}

TEST_F(BatchTab, EditOverTheOriginalsAsksFirst) {
  const QStringList files = pictures(1);
  const QByteArray before = lv::test::fileBytes(files[0]);
  tab.openFiles(files);
  tab.RDBTEDIT->click();
  // Slider values read as hundredths, as the 50 → 0.5 check below shows, so 40 asks for brightness
  // 0.4.
  tab.TrackBar6->setValue(40);
  tab.CHKBRIGHT->setChecked(true);
  tab.Edit4->setText(root.file("in"));
  // The answer is queued before OK because the question is asked inside the click.
  dialogs.answer(ui::Button::No);
  tab.BTOKBtn->click();
  EXPECT_FALSE(tab.running());
  EXPECT_EQ(dialogs.messages().size(), 1u);
  EXPECT_EQ(lv::test::fileBytes(files[0]), before);
  dialogs.answer(ui::Button::Yes);
  tab.BTOKBtn->click();
  ASSERT_TRUE(finish());
  EXPECT_NE(lv::test::fileBytes(files[0]), before);
  // After the "Yes" run, the original file is brighter at the sampled pixel than it was before.
  EXPECT_GT(QImage(files[0]).pixelColor(5, 5).lightness(), QImage::fromData(before).pixelColor(5, 5).lightness());
  EXPECT_EQ(tab.ListBox11->count(), 0);
}

TEST_F(BatchTab, AdjustmentsPreviewCommitAndReachTheEditor) {
  tab.openFiles(pictures(1));
  tab.RDBTEDIT->click();
  const QImage base = tab.Image10->image();
  // Moving a slider changes only the preview (Image5). Image10 catches up once the box is ticked.
  tab.TrackBar6->setValue(50);
  EXPECT_NE(tab.Image5->image(), base);
  EXPECT_EQ(tab.Image10->image(), base);
  tab.CHKBRIGHT->setChecked(true);
  EXPECT_EQ(tab.Image10->image(), tab.Image5->image());
  EXPECT_TRUE(tab.adjustments().applyBrightness);
  EXPECT_DOUBLE_EQ(tab.adjustments().brightness, 0.5);

  QTest::mouseDClick(tab.Image5, Qt::LeftButton);
  // The double-click switches the preview to Stretch and sends the picture to the editor, right
  // after ChkSaveEdits.
  EXPECT_EQ(tab.Image5->fit(), ui::PictureView::Fit::Stretch);
  EXPECT_EQ(frame.calls.mid(frame.calls.size() - 2),
            QStringList({"ChkSaveEdits", "copyImageToEditor " + tab.batchFiles().first()}));
  EXPECT_EQ(frame.editorImage, tab.Image5->image());
  tab.Image5DblClick();
  EXPECT_EQ(tab.Image5->fit(), ui::PictureView::Fit::OwnSize);
}

TEST_F(BatchTab, AnHtmlAlbumOpensItsFirstPage) {
  lv::test::RecordingUrlOpener opener;
  const QStringList files = pictures(3);
  tab.openFiles(files);
  tab.RDBTHTML->click();
  tab.Edit4->setText(root.file("web/album"));
  tab.Edit7->setText("Trip");
  tab.CHKZIP->setChecked(true);
  tab.BTOKBtn->click();
  ASSERT_TRUE(finish());
  // The typed name gets ".Htm" added. The archive, named after the title "Trip", is written beside
  // it as Trip.Zip.
  EXPECT_EQ(tab.Edit4->text(), root.file("web/album.Htm"));
  ASSERT_EQ(opener.opened.size(), 1u);
  EXPECT_EQ(opener.opened[0], QUrl::fromLocalFile(root.file("web/album.Htm")));
  // The status text starts with the added count and ends with the total count and the number of
  // pages.
  EXPECT_TRUE(frame.statusText.startsWith("     3 Pictures Added - ")) << frame.statusText;
  EXPECT_TRUE(frame.statusText.endsWith("   of   3 Total Files to 1 HTML Pages")) << frame.statusText;
  EXPECT_TRUE(lv::zip::listArchive(root.file("web/Trip.Zip")).ok);
  EXPECT_EQ(tab.batchFiles(), files);  // the list stays

  // A second run asks before replacing the first page; "No" writes nothing.
  dialogs.answer(ui::Button::No);
  tab.BTOKBtn->click();
  EXPECT_FALSE(tab.running());
  ASSERT_EQ(dialogs.messageTexts().size(), 1);
  // The question is the replace constant followed by the first page's path.
  EXPECT_EQ(dialogs.messageTexts()[0], batch::kReplacePageQuestion + root.file("web/album.Htm"));
}

TEST_F(BatchTab, MergeDrawsTheSheetAndSavesItAsJpeg) {
  tab.openFiles(pictures(3, {200, 150}));
  tab.RDBMERG->click();
  tab.Edit4->setText(root.file("sheet"));
  tab.BTOKBtn->click();
  ASSERT_TRUE(finish());
  EXPECT_EQ(tab.Edit4->text(), root.file("sheet.jpg"));
  // Three 200×150 pictures make an 860×800 sheet. The ".jpg" extension is added to the typed name,
  // and the three rows stay in the list.
  EXPECT_EQ(QImage(root.file("sheet.jpg")).size(), QSize(860, 800));
  EXPECT_EQ(tab.Image5->image().size(), QSize(860, 800));
  EXPECT_EQ(tab.ListBox11->count(), 3);
}

}  // namespace
