// The options rules that need no window: style colours and panel looks, the
// folder for received files, and the options record as the dialog reads and
// writes it.
#include "app/options/options_store.h"

#include "tests/support/scripted_ports.h"
#include "tests/app/options/options_fixture.h"
#include "tests/support/temp_root.h"

#include <QDir>
#include <QFile>
#include <QLocale>

using namespace lv::app;
using lv::test::RootTest;

namespace {

// Expected colours for the style tables below; the tests compare them with the values the options
// code returns.
constexpr Argb kWhite = 0xFFFFFFFF, kBlue = 0xFF0000FF, kOrange = 0xFFFFA500, kBlack = 0xFF000000,
               kBlueViolet = 0xFF8A2BE2, kTomato = 0xFFFF6347, kIce = 0xFFF0FBFF, kGreen = 0xFF008000,
               kGrey = 0xFF808080, kAntiqueWhite = 0xFFFAEBD7;

// One style row: the name given to styleIndex, the list text colour that index must give, and the
// panel look name for that index.
struct StyleCase {
  const char* name;  // a listed name, or one that is not
  Argb colour;
  const char* look;
};

// Every boundary of the colour table, the look switch above 16, the
// indexes 26 to 30 (white, like a style that is not listed) and unlisted names.
const StyleCase kStyleCases[] = {
    {"Air.Style", kWhite, "panelstyle"},              // 0
    {"Dark.style", kWhite, "panelstyle"},             // 4
    {"FMX.Platform.iOS.style", kBlue, "panelstyle"},  // 5
    {"FMX.Platform.Win.style", kBlue, "panelstyle"},  // 7
    {"GoldenGraphite.style", kOrange, "panelstyle"},  // 8
    {"iOS.Style", kBlack, "panelstyle"},              // 9
    {"Mac.Style", kBlack, "panelstyle"},              // 12
    {"MacBlue.Style", kBlueViolet, "panelstyle"},     // 13
    {"MacGraphite.Style", kBlueViolet, "panelstyle"}, // 14
    {"RubyGraphite.style", kTomato, "panelstyle"},    // 15
    {"Windows7.Style", kBlueViolet, "panelstyle"},    // 16
    {"CoralCrystal.Style", kIce, "pushpanel"},        // 17
    {"CoralDark.Style", kBlack, "pushpanel"},         // 18
    {"EmeraldCrystal.Style", kIce, "pushpanel"},      // 19
    {"EmeraldDark.Style", kBlack, "pushpanel"},       // 20
    {"Jet.Style", kIce, "pushpanel"},                 // 21
    {"Radiant.Style", kBlue, "pushpanel"},            // 22
    {"Sterling.Style", kGreen, "pushpanel"},          // 23
    {"Vapor.Style", kGrey, "pushpanel"},              // 24
    {"Transparent.Style", kIce, "pushpanel"},         // 25
    {"Purple.Style", kWhite, "pushpanel"},            // 26
    {"Blue.Style", kWhite, "pushpanel"},              // 30
    {"Unknown.Style", kWhite, "panelstyle"},
    {"dark.style", kWhite, "panelstyle"},             // names match exactly
    {"", kWhite, "panelstyle"},
};

// Each name goes through styleIndex, and the index it gets goes to both listTextColour and
// panelLook. The trailing numbers in the table are the indexes the names are expected to map to.
// An unlisted name and a name in different case give white and "panelstyle". An unlisted name
// therefore never lands on the "pushpanel" side that listed indexes above 16 take.
TEST(OptionsStyleRules, ListColourAndPanelLookFollowTheStyle) {
  for (const StyleCase& c : kStyleCases) {
    // Failures inside the loop are labelled with the style name, so the failing row can be found.
    SCOPED_TRACE(c.name);
    const int index = styleIndex(c.name);
    // On a mismatch the colour actually returned is printed in hex.
    EXPECT_EQ(listTextColour(index), c.colour) << std::hex << listTextColour(index);
    EXPECT_EQ(panelLook(index), c.look);
  }
}

// previewTextColour does not always match the list colour. Indexes 0 to 12 give the same colours
// as listTextColour. For 13 and 14 (blue violet in the list) it returns the caller's previous
// colour unchanged. Index 15 and above give antique white, so 21 gives antique white where the
// list uses ice.
TEST(OptionsStyleRules, TryingAStyleInTheListUsesItsOwnColours) {
  // An arbitrary colour that matches none of the table colours, so returning it can be told apart
  // from any table value.
  const Argb previous = 0xFF123456;
  const struct {
    int index;
    Argb colour;
  } cases[] = {{0, kWhite},         {4, kWhite},          {5, kBlue},          {7, kBlue},
               {8, kOrange},        {9, kBlack},          {12, kBlack},        {13, previous},
               {14, previous},      {15, kAntiqueWhite},  {16, kAntiqueWhite}, {21, kAntiqueWhite},
               {30, kAntiqueWhite}};
  for (const auto& c : cases)
    EXPECT_EQ(previewTextColour(c.index, previous), c.colour) << "index " << c.index;
}

// Only ROOTPATH is set, so the blank default that normaliseSaveFolder builds can only come from
// the root.
class SaveFolderTest : public RootTest {
 protected:
  AppState state() {
    AppState s;
    s.ROOTPATH = root.path();
    return s;
  }
};

// normaliseSaveFolder trims the text first. Blank or all-space input becomes ROOTPATH +
// "/Pictures/". Other text gets a trailing "/" only if it has none. For example, " /srv/photos "
// is trimmed to "/srv/photos" and stored as "/srv/photos/", while "/srv/photos/" is kept as it is.
TEST_F(SaveFolderTest, BlankMeansThePicturesFolderAndTextGetsADelimiter) {
  const AppState s = state();
  const struct {
    QString typed, stored;
  } cases[] = {{"", root.path() + "/Pictures/"},
               {"   ", root.path() + "/Pictures/"},
               {"/srv/photos", "/srv/photos/"},
               {"/srv/photos/", "/srv/photos/"},
               {" /srv/photos ", "/srv/photos/"}};
  for (const auto& c : cases) EXPECT_EQ(normaliseSaveFolder(c.typed, s), c.stored) << c.typed.toStdString();
}

// saveFolderProblem returns an empty string to accept a folder and a message to refuse one. It
// accepts only the existing Pictures folder under the root. It refuses a missing folder, the
// filesystem root and an ordinary file.
TEST_F(SaveFolderTest, OnlyAnExistingFolderBelowTheRootCanTakeFiles) {
  // The folder must exist before the check, or it would be refused like the missing one.
  QDir().mkpath(root.file("Pictures"));
  EXPECT_EQ(saveFolderProblem(root.file("Pictures/")), "");
  const QString missing = root.file("gone/");
  // The refusal message names the folder that was refused.
  EXPECT_TRUE(saveFolderProblem(missing).contains(missing));
  EXPECT_FALSE(saveFolderProblem("/").isEmpty());
  ASSERT_TRUE(root.write("plain.txt", "x"));
  EXPECT_FALSE(saveFolderProblem(root.file("plain.txt")).isEmpty());
}

// ---------------------------------------------------------------- the record

class OptionsRecordTest : public lv::test::OptionsFixture {
 protected:
  // A state and dialog values in which every stored value differs from its
  // start value.
  void fillDistinct(AppState& s, OptionsDialogValues& v) {
    // Received is created first so that the SaveToFolder value written below names an existing
    // folder.
    QDir().mkpath(root.file("Received"));
    s.STYLE_NAME = "Jet.Style";
    s.HGRIDLINES_FLG = true;
    s.VGRIDLINES_FLG = true;
    s.WINLEFT = 12;
    s.WINTOP = 34;
    s.WINHEIGHT = 700;
    s.WINWIDTH = 1000;
    s.START_THUMBNAILS = "/photos/start";
    s.LASTPICTURE = "/photos/last.jpg";
    s.SAVETOTRAN_FOLDER = root.file("Received/");
    s.AUTOSAVETRAN_FLG = true;
    s.WKALBCOUNT = 7;
    s.WKVIDCOUNT = 8;
    s.WKMUSCOUNT = 9;
    s.LOCAL_USER = "Ann";
    v.slideShow = "Summer";
    v.photoAlbum = "Family";
    v.fromAddress = "ann@example.org";
    // Slot i holds "to(i+1)", so slots 0 to 9 line up with the record fields ToEMail1 to ToEMail10
    // checked later.
    for (int i = 0; i < 10; ++i) v.toAddresses[std::size_t(i)] = QStringLiteral("to%1@example.org").arg(i + 1);
    v.useToEMail = true;
    // The record takes ThumbPath and SaveToFolder from the state, as the expected values show. The
    // dialog values mirror them so that the dialog read-back can compare equal to these values as
    // a whole.
    v.thumbFolder = s.START_THUMBNAILS;
    v.saveToFolder = s.SAVETOTRAN_FOLDER;
    v.autoSaveTransfers = true;
    v.localUser = "Ann";
    v.quickStartOff = true;
  }
  // The expected LastUpdated is this clock's time in the locale's short format, so the write must
  // take its stamp from this clock.
  lv::test::FixedClock clock{QDateTime(QDate(2026, 3, 5), QTime(7, 8, 9))};
};

TEST_F(OptionsRecordTest, EveryFieldIsWrittenAndReadBack) {
  AppState s = fresh();
  OptionsDialogValues in;
  fillDistinct(s, in);
  QString err;
  // If the write fails, err carries the reason and it is printed with the failure.
  ASSERT_TRUE(writeOptionsRecord(s, in, &err)) << err.toStdString();

  // The stored record, field by field.
  lv::dataset::Table t(optionsSchema());
  // The file is opened directly with the same schema, so the stored fields are checked without
  // going through the read functions.
  ASSERT_TRUE(t.open(root.file("Options.cds")));
  ASSERT_EQ(t.rowCount(), 1);
  const lv::dataset::View& row = t.view();
  // Built in a lambda so the ten ToEMail fields can be appended in a loop to the fixed list.
  const std::vector<std::pair<QString, QVariant>> expected = [&] {
    std::vector<std::pair<QString, QVariant>> e = {
        {"Style", "Jet.Style"}, {"SlideShow", "Summer"}, {"PhotoAlbum", "Family"},
        {"UseHGrid", true}, {"UseVGrid", true}, {"FromEMail", "ann@example.org"},
        {"LastUpdated", QLocale().toString(clock.time, QLocale::ShortFormat)},
        {"UseToEMail", true}, {"Left", 12}, {"Top", 34}, {"Height", 700}, {"Width", 1000},
        {"ThumbPath", "/photos/start"}, {"ImageHeight", 0}, {"LastPicture", "/photos/last.jpg"},
        {"SaveToFolder", root.file("Received/")}, {"AutoSaveTrans", true}, {"AlbCounter", 7},
        {"VidCounter", 8}, {"MusCounter", 9}, {"LocalUser", "Ann"}, {"QuikStrtOff", true}};
    for (int i = 1; i <= 10; ++i)
      e.push_back({QStringLiteral("ToEMail%1").arg(i), QStringLiteral("to%1@example.org").arg(i)});
    return e;
  }();
  // The schema must have exactly these fields plus ID. Adding a schema field without listing it
  // here makes this check fail: 22 named fields plus 10 addresses plus ID gives 33.
  EXPECT_EQ(expected.size() + 1, optionsSchema().size());  // all but ID
  for (const auto& [field, value] : expected) {
    SCOPED_TRACE(field.toStdString());
    // The getter is chosen by the expected value's type: bools through boolean(), ints through
    // integer(), and everything else, LastUpdated included, compared as text.
    if (value.typeId() == QMetaType::Bool) EXPECT_EQ(row.boolean(field), value.toBool());
    else if (value.typeId() == QMetaType::Int) EXPECT_EQ(row.integer(field), value.toInt());
    else EXPECT_EQ(row.text(field), value.toString());
  }
  // The table is closed before the read functions open the same file.
  t.close();

  // The read for the dialog gives the same dialog values back ...
  AppState forDialog = fresh();
  OptionsDialogValues out;
  ASSERT_EQ(readOptionsForDialog(forDialog, out).outcome, OptionsReadResult::Read);
  // Every dialog field must survive the write and read unchanged.
  EXPECT_EQ(out, in);
  // Besides filling the dialog values, the dialog read also sets these three state fields.
  EXPECT_EQ(forDialog.START_SLIDESHOW, "Summer");
  EXPECT_EQ(forDialog.START_FAVORITES, "Family");
  EXPECT_TRUE(forDialog.USETOEMAIL_FLG);

  // ... and the start-up read the working state.
  AppState atStart = fresh();
  ASSERT_EQ(readOptionsAtStart(atStart).outcome, OptionsReadResult::Read);
  EXPECT_EQ(atStart.STYLE_NAME, s.STYLE_NAME);
  EXPECT_EQ(std::tuple(atStart.HGRIDLINES_FLG, atStart.VGRIDLINES_FLG, atStart.AUTOSAVETRAN_FLG),
            std::tuple(true, true, true));
  EXPECT_EQ(std::tuple(atStart.WINLEFT, atStart.WINTOP, atStart.WINHEIGHT, atStart.WINWIDTH),
            std::tuple(12, 34, 700, 1000));
  EXPECT_EQ(atStart.START_THUMBNAILS, s.START_THUMBNAILS);
  EXPECT_EQ(atStart.LASTPICTURE, s.LASTPICTURE);
  EXPECT_EQ(atStart.SAVETOTRAN_FOLDER, s.SAVETOTRAN_FOLDER);
  EXPECT_EQ(std::tuple(atStart.WKALBCOUNT, atStart.WKVIDCOUNT, atStart.WKMUSCOUNT), std::tuple(7, 8, 9));
  EXPECT_EQ(atStart.LOCAL_USER, "Ann");
  EXPECT_TRUE(atStart.QKSTRTNO_FLG);
  // The stored ImageHeight of 0 leaves the state's own start value in place.
  EXPECT_EQ(atStart.IMAGE1_HEIGHT, AppState().IMAGE1_HEIGHT);  // 0 stored means "not set"
}

// The dialog read must change only the dialog's own state fields. Style, window position,
// counters, last picture, user, skip flag and save folder all keep this run's values, even though
// the record holds different ones, such as Received as the save folder.
TEST_F(OptionsRecordTest, TheDialogReadLeavesTheRestOfTheWorkingStateAlone) {
  {
    AppState stored = fresh();
    OptionsDialogValues v;
    fillDistinct(stored, v);
    ASSERT_TRUE(writeOptionsRecord(stored, v));
  }
  AppState s = fresh();
  s.STYLE_NAME = "Dark.style";
  s.WINLEFT = 300;
  s.WKALBCOUNT = 42;  // counted up during this run
  s.LASTPICTURE = "/now/editing.png";
  s.SKIP_FLG = true;
  const AppState before = s;
  OptionsDialogValues out;
  ASSERT_EQ(readOptionsForDialog(s, out).outcome, OptionsReadResult::Read);
  EXPECT_EQ(s.STYLE_NAME, before.STYLE_NAME);
  EXPECT_EQ(s.WINLEFT, before.WINLEFT);
  EXPECT_EQ(s.WKALBCOUNT, before.WKALBCOUNT);
  EXPECT_EQ(s.LASTPICTURE, before.LASTPICTURE);
  EXPECT_EQ(s.SAVETOTRAN_FOLDER, before.SAVETOTRAN_FOLDER);
  EXPECT_EQ(s.LOCAL_USER, before.LOCAL_USER);
  EXPECT_TRUE(s.SKIP_FLG);
}

// On a new root the first dialog read creates the file and the second adds the record. After the
// call that adds the record, the typed values are still there. Only the third call, finding a
// record, overwrites them, so the typed From address becomes the stored empty text.
TEST_F(OptionsRecordTest, DialogReadCreatesTheFileThenTheRecordAndKeepsTheControls) {
  AppState s = fresh();
  OptionsDialogValues v;
  v.fromAddress = "typed@example.org";
  const OptionsDialogValues typed = v;
  EXPECT_EQ(readOptionsForDialog(s, v).outcome, OptionsReadResult::CreatedFile);
  EXPECT_TRUE(QFileInfo(root.file("Options.cds")).isFile());
  EXPECT_EQ(readOptionsForDialog(s, v).outcome, OptionsReadResult::AddedRecord);
  EXPECT_EQ(v, typed);
  EXPECT_EQ(readOptionsForDialog(s, v).outcome, OptionsReadResult::Read);
  EXPECT_EQ(v.fromAddress, "");
}

// Tested sizes: 51 characters are refused for a To or From address, 26 for the user name, and 151
// for the thumbnail folder or the received files folder. In each case the file bytes must stay
// exactly as they were before.
TEST_F(OptionsRecordTest, ATextThatDoesNotFitIsRefusedAndNothingIsWritten) {
  AppState s = fresh();
  OptionsDialogValues v;
  fillDistinct(s, v);
  ASSERT_TRUE(writeOptionsRecord(s, v));
  // A byte snapshot of the file, so that any partial write would show up.
  const QByteArray before = root.read("Options.cds");

  const struct {
    const char* what;
    std::function<void(AppState&, OptionsDialogValues&)> spoil;
  } cases[] = {
      {"To address 3", [](AppState&, OptionsDialogValues& d) { d.toAddresses[2] = QString(51, 'a'); }},
      {"From address", [](AppState&, OptionsDialogValues& d) { d.fromAddress = QString(51, 'f'); }},
      {"user name", [](AppState& a, OptionsDialogValues&) { a.LOCAL_USER = QString(26, 'u'); }},
      {"thumbnail folder", [](AppState& a, OptionsDialogValues&) { a.START_THUMBNAILS = "/" + QString(150, 't'); }},
      {"phone photos", [](AppState& a, OptionsDialogValues&) { a.SAVETOTRAN_FOLDER = "/" + QString(150, 'p'); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from copies of the valid values, so exactly one field is too long.
    AppState bad = s;
    OptionsDialogValues badValues = v;
    c.spoil(bad, badValues);
    // optionsTextProblem finds the same problem without writing, and both messages name the field.
    EXPECT_TRUE(optionsTextProblem(bad, badValues).contains(c.what));
    QString err;
    EXPECT_FALSE(writeOptionsRecord(bad, badValues, &err));
    EXPECT_TRUE(err.contains(c.what)) << err.toStdString();
    EXPECT_EQ(root.read("Options.cds"), before);
  }
  // Values that fit give an empty problem text.
  EXPECT_EQ(optionsTextProblem(s, v), "");
}

// Two start-up reads create the file and then the record. The window close then stores height 321.
// A dialog write afterwards must leave that stored height alone rather than write the dialog's
// values over it.
TEST_F(OptionsRecordTest, ADialogSaveKeepsTheStoredPictureHeight) {
  AppState s = fresh();
  OptionsDialogValues v;
  // The first call only creates the file.
  readOptionsAtStart(s);
  readOptionsAtStart(s);  // the record, with ImageHeight 0
  s.IMAGE1_HEIGHT = 321;
  ASSERT_TRUE(SaveWindowOptions(s));  // what the window's close stores
  ASSERT_TRUE(writeOptionsRecord(s, v));
  AppState back = fresh();
  readOptionsAtStart(back);
  EXPECT_EQ(back.IMAGE1_HEIGHT, 321);
}

}  // namespace
