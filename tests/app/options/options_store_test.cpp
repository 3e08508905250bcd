/*
 * These tests cover the start-up read of the options record, the window save at close, and the
 * address and style-name helpers. On a new root, readOptionsAtStart needs two calls: the first
 * creates the file, the second adds the record, and only later calls read it. OptionsTest can
 * write a record directly with the dataset table, so a test can set stored values exactly and then
 * check what reaches the working state.
 */
#include "app/options/options_store.h"

#include "tests/support/scripted_ports.h"
#include "tests/app/options/options_fixture.h"
#include "tests/support/temp_root.h"

#include <QDir>
#include <QRect>

using namespace lv::app;
using lv::test::RootTest;

namespace {

class OptionsTest : public lv::test::OptionsFixture {
 protected:
  // Writes one options record with `set` applied to its creation values.
  void storeRecord(const std::function<void(lv::dataset::View&)>& set) {
    lv::dataset::Table t(optionsSchema());
    ASSERT_TRUE(t.open(root.file("Options.cds")));
    auto& v = t.view();
    v.append();
    // Every field first gets the values a first read would create from a fresh state, so set()
    // only overrides what a test cares about.
    setCreationValues(v, fresh());
    set(v);
    QString err;
    // post() commits the appended row; if it fails, the reason is printed.
    ASSERT_TRUE(v.post(&err)) << err.toStdString();
  }
  lv::test::FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9))};
};

}  // namespace

TEST_F(OptionsTest, FirstReadCreatesTheFileThenTheRecordThenReads) {
  AppState s = fresh();
  // The created record takes its values from the state, so a later read in a new state gets 11
  // back.
  s.WINLEFT = 11;  // creation values come from the working state
  EXPECT_EQ(readOptionsAtStart(s).outcome, OptionsReadResult::CreatedFile);
  EXPECT_TRUE(QFileInfo(root.file("Options.cds")).isFile());
  EXPECT_EQ(readOptionsAtStart(s).outcome, OptionsReadResult::AddedRecord);
  AppState again = fresh();
  EXPECT_EQ(readOptionsAtStart(again).outcome, OptionsReadResult::Read);
  EXPECT_EQ(again.WINLEFT, 11);
  EXPECT_EQ(again.STYLE_NAME, "Air.Style");
  EXPECT_EQ(again.IMAGE1_HEIGHT, 230);  // stored 0 means "not set"

  lv::dataset::Table t(optionsSchema());
  ASSERT_TRUE(t.open(root.file("Options.cds")));
  ASSERT_EQ(t.rowCount(), 1);
  // A newly created record leaves QuikStrtOff null but always stamps LastUpdated.
  EXPECT_TRUE(t.view().isNull("QuikStrtOff"));
  EXPECT_FALSE(t.view().text("LastUpdated").isEmpty());
}

TEST_F(OptionsTest, StoredValuesReachTheWorkingState) {
  QDir().mkpath(root.file("Received"));
  storeRecord([&](lv::dataset::View& v) {
    v.setValue("Style", "Dark.style");
    v.setValue("Left", 5);
    v.setValue("Top", 6);
    v.setValue("Height", 700);
    v.setValue("Width", 1100);
    v.setValue("ImageHeight", 321);
    v.setValue("ThumbPath", "/pictures/2025");
    // Stored without a trailing slash; the read keeps it as it is and also copies it into
    // WKDWNLD_PATH.
    v.setValue("SaveToFolder", root.file("Received"));
    v.setValue("AlbCounter", 4);
    v.setValue("VidCounter", 5);
    v.setValue("MusCounter", 6);
    v.setValue("LocalUser", "Ann");
    v.setValue("QuikStrtOff", true);
    v.setValue("FromEMail", "ann@example.org");
    v.setValue("UseToEMail", true);
    v.setValue("ToEMail1", "a@example.org");
    // ToEMail2 stays empty, so the joined To text below skips it.
    v.setValue("ToEMail3", "b@example.org");
  });
  AppState s = fresh();
  s.SKIP_FLG = true;
  // The addresses come back in the result, not in the working state.
  const OptionsReadResult r = readOptionsAtStart(s);
  ASSERT_EQ(r.outcome, OptionsReadResult::Read) << r.error.toStdString();
  EXPECT_EQ(s.STYLE_NAME, "Dark.style");
  EXPECT_EQ(QRect(s.WINLEFT, s.WINTOP, s.WINWIDTH, s.WINHEIGHT), QRect(5, 6, 1100, 700));
  EXPECT_EQ(s.IMAGE1_HEIGHT, 321);
  EXPECT_EQ(s.START_THUMBNAILS, "/pictures/2025");
  EXPECT_EQ(s.SAVETOTRAN_FOLDER, root.file("Received"));
  EXPECT_EQ(s.WKDWNLD_PATH, root.file("Received"));
  EXPECT_EQ(std::tuple(s.WKALBCOUNT, s.WKVIDCOUNT, s.WKMUSCOUNT), std::tuple(4, 5, 6));
  EXPECT_EQ(s.LOCAL_USER, "Ann");
  EXPECT_TRUE(s.QKSTRTNO_FLG);
  EXPECT_TRUE(s.SKIP_FLG);  // the start-up guard stays as the caller set it
  EXPECT_EQ(r.fromAddress, "ann@example.org");
  EXPECT_EQ(r.toAddress, "a@example.org;b@example.org;");
}

// A style name containing path parts is not taken, and the state keeps Air.Style. The save folder
// "/" is also not taken, and the folder falls back to ROOTPATH + "/Pictures/".
TEST_F(OptionsTest, UnsafeOrUselessStoredValuesAreNotTaken) {
  storeRecord([&](lv::dataset::View& v) {
    v.setValue("Style", "../../etc/evil.qss");
    v.setValue("SaveToFolder", "/");
  });
  AppState s = fresh();
  ASSERT_EQ(readOptionsAtStart(s).outcome, OptionsReadResult::Read);
  EXPECT_EQ(s.STYLE_NAME, "Air.Style");
  EXPECT_EQ(s.SAVETOTRAN_FOLDER, root.path() + "/Pictures/");
}

// With no file, SaveWindowOptions reports success and creates nothing. Once the record exists, it
// stores window, height, counter and quick-start values. A LASTPICTURE too long for its field is
// stored empty rather than shortened.
TEST_F(OptionsTest, WindowValuesAreStoredAtClose) {
  AppState s = fresh();
  EXPECT_TRUE(SaveWindowOptions(s));  // no file: nothing to do, nothing created
  EXPECT_FALSE(QFileInfo::exists(root.file("Options.cds")));
  readOptionsAtStart(s);
  readOptionsAtStart(s);
  s.WINLEFT = 123;
  s.IMAGE1_HEIGHT = 444;
  s.WKMUSCOUNT = 9;
  s.QKSTRTNO_FLG = true;
  s.LASTPICTURE = "/photos/" + QString(200, 'x') + ".jpg";  // longer than its field
  QString err;
  ASSERT_TRUE(SaveWindowOptions(s, &err)) << err.toStdString();
  AppState back = fresh();
  readOptionsAtStart(back);
  EXPECT_EQ(back.WINLEFT, 123);
  EXPECT_EQ(back.IMAGE1_HEIGHT, 444);
  EXPECT_EQ(back.WKMUSCOUNT, 9);
  EXPECT_TRUE(back.QKSTRTNO_FLG);
  EXPECT_TRUE(back.LASTPICTURE.isEmpty());  // never a cut path naming another file
}

// Each entry is trimmed and blank ones are skipped. Every kept entry is followed by ";", and an
// empty list gives empty text.
TEST(OptionsAddresses, ToTextIsBuiltFromScratch) {
  EXPECT_EQ(joinToAddresses({"a", "", " b ", ""}), "a;b;");
  EXPECT_EQ(joinToAddresses({"", "x"}), "x;");
  EXPECT_EQ(joinToAddresses({}), "");
}

// These positions match the styleIndex table in the rules tests: Air at 0, Jet at 21 and Blue last
// at 30.
TEST(OptionsStyles, ThirtyOneNamesStartingWithAir) {
  EXPECT_EQ(styleNames().size(), 31);
  EXPECT_EQ(styleNames().first(), "Air.Style");
  EXPECT_EQ(styleNames().at(21), "Jet.Style");
  EXPECT_EQ(styleNames().last(), "Blue.Style");
}
