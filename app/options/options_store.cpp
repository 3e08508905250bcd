/*
 * Keeps the program's options in a single-record table in the working folder and moves them
 * between that record, the working state and the options dialog. optionsSchema fixes the field
 * layout that every open uses. openForRead creates a missing file or a missing first record, and
 * otherwise leaves the table's view on that record, which readOptionsAtStart and
 * readOptionsForDialog then copy out of. writeOptionsRecord checks text widths with
 * optionsTextProblem before it opens anything, while SaveWindowOptions updates only the
 * window-related fields. The style helpers map a position in styleNames to list colours and a
 * panel look.
 */
#include "app/options/options_store.h"

#include "platform/ui/ports.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

#include <vector>

#include <unistd.h>

namespace lv::app {

using dataset::FieldType;

// Built once, on the first call. The order is the record's field order: seven leading fields, then
// ToEMail1 to ToEMail10 at positions 7 to 16, then sixteen more, 33 in all. The text widths here
// are the limits that optionsTextProblem and pathValue test against.
const dataset::Schema& optionsSchema() {
  static const dataset::Schema s = [] {
    dataset::Schema f = {
        {"ID", FieldType::AutoInc, 0},       {"Style", FieldType::Text, 25},
        {"SlideShow", FieldType::Text, 150}, {"PhotoAlbum", FieldType::Text, 150},
        {"UseHGrid", FieldType::Boolean, 0}, {"UseVGrid", FieldType::Boolean, 0},
        {"FromEMail", FieldType::Text, 50},
    };
    for (int i = 1; i <= 10; ++i) f.push_back({QStringLiteral("ToEMail%1").arg(i), FieldType::Text, 50});
    // Appended after the ten address fields, so LastUpdated follows ToEMail10.
    const dataset::Schema rest = {
        {"LastUpdated", FieldType::Text, 22},  {"UseToEMail", FieldType::Boolean, 0},
        {"Left", FieldType::Int32, 0},         {"Top", FieldType::Int32, 0},
        {"Height", FieldType::Int32, 0},       {"Width", FieldType::Int32, 0},
        {"ThumbPath", FieldType::Text, 150},   {"ImageHeight", FieldType::Int32, 0},
        {"LastPicture", FieldType::Text, 150}, {"SaveToFolder", FieldType::Text, 150},
        {"AutoSaveTrans", FieldType::Boolean, 0}, {"AlbCounter", FieldType::Int32, 0},
        {"VidCounter", FieldType::Int32, 0},   {"MusCounter", FieldType::Int32, 0},
        {"LocalUser", FieldType::Text, 25},    {"QuikStrtOff", FieldType::Boolean, 0},
    };
    f.insert(f.end(), rest.begin(), rest.end());
    return f;
  }();
  return s;
}

// Positions matter: styleIndex returns the place in this list, and listTextColour,
// previewTextColour and panelLook switch on it. Inserting or reordering a name therefore changes
// the colours and look of every later style. Matching is case sensitive, so "Dark.style" and
// "Dark.Style" differ.
const QStringList& styleNames() {
  static const QStringList names = {
      "Air.Style",          "Amakrits.Style",        "AquaGraphite.style",
      "Blend.Style",        "Dark.style",            "FMX.Platform.iOS.style",
      "FMX.Platform.Mac.style", "FMX.Platform.Win.style", "GoldenGraphite.style",
      "iOS.Style",          "iOSNative.Style",       "Light.Style",
      "Mac.Style",          "MacBlue.Style",         "MacGraphite.Style",
      "RubyGraphite.style", "Windows7.Style",        "CoralCrystal.Style",
      "CoralDark.Style",    "EmeraldCrystal.Style",  "EmeraldDark.Style",
      "Jet.Style",          "Radiant.Style",         "Sterling.Style",
      "Vapor.Style",        "Transparent.Style",     "Purple.Style",
      "Modern.Style",       "Green.Style",           "Gray.Style",
      "Blue.Style"};
  return names;
}

namespace {

// A stored path is only kept when it fits its field whole: a cut path would
// name another file.
QVariant pathValue(const dataset::View& v, const QString& field, const QString& path) {
  // Without a table the view cannot check the width, so it also yields a null value rather than
  // the path.
  return v.table() && v.table()->fits(field, path) ? QVariant(path) : QVariant();
}

}  // namespace

// Sets the fields a new record needs but leaves ID (auto-increment), SlideShow, PhotoAlbum, the
// mail addresses, ThumbPath, SaveToFolder and QuikStrtOff as the new row has them. Window place,
// size, counters and user name come from the current working state, so a record created late in a
// run keeps that run's values.
void setCreationValues(dataset::View& rec, const AppState& s) {
  rec.setValue("Style", QStringLiteral("Air.Style"));
  rec.setValue("UseHGrid", false);
  rec.setValue("UseVGrid", false);
  // Only the date is stamped here; writeOptionsRecord stamps date and time, both in the locale's
  // short format.
  rec.setValue("LastUpdated", QLocale().toString(ui::clock().now().date(), QLocale::ShortFormat));
  rec.setValue("UseToEMail", false);
  rec.setValue("Left", s.WINLEFT);
  rec.setValue("Top", s.WINTOP);
  rec.setValue("Height", s.WINHEIGHT);
  rec.setValue("Width", s.WINWIDTH);
  rec.setValue("ImageHeight", 0);
  rec.setValue("LastPicture", pathValue(rec, "LastPicture", s.LASTPICTURE));
  rec.setValue("AutoSaveTrans", false);
  rec.setValue("AlbCounter", s.WKALBCOUNT);
  rec.setValue("VidCounter", s.WKVIDCOUNT);
  rec.setValue("MusCounter", s.WKMUSCOUNT);
  rec.setValue("LocalUser", s.LOCAL_USER);
}

namespace {

// Opens the options file for a read: a missing file is created empty, an
// empty table gets its first record with the creation values. Only when an
// existing record can be read does the outcome stay `Read`, with the default
// view of `table` on the first record.
OptionsReadResult::Outcome openForRead(const AppState& s, dataset::Table& table, QString* error) {
  // existed is taken before open because opening creates a missing file, and the caller must learn
  // that a new, empty file was made.
  const QString path = s.rootFile(kOptionsFile);
  const bool existed = QFileInfo::exists(path);
  if (!table.open(path, error)) return OptionsReadResult::Failed;
  if (!existed) {
    // A just-created file is closed with no record; the first record comes from the next read or
    // from a write.
    table.close();
    return OptionsReadResult::CreatedFile;
  }
  dataset::View& v = table.view();
  // Ordering by the auto-increment ID makes first() the oldest record, the one every read and
  // write here uses.
  if (!v.setOrder("ID", error)) return OptionsReadResult::Failed;
  v.first();
  if (v.eof()) {
    // The fresh record is posted at once so later reads find it. The caller gets AddedRecord and
    // reads nothing from it, since the working state already holds those values.
    v.append();
    setCreationValues(v, s);
    if (!v.post(error)) return OptionsReadResult::Failed;
    return OptionsReadResult::AddedRecord;
  }
  return OptionsReadResult::Read;
}

}  // namespace

// Copies stored values into the working state only when openForRead reports Read. For a new file
// or record the state keeps its values and both address texts stay empty.
OptionsReadResult readOptionsAtStart(AppState& s) {
  OptionsReadResult r;
  dataset::Table table(optionsSchema());
  r.outcome = openForRead(s, table, &r.error);
  if (r.outcome != OptionsReadResult::Read) return r;
  const dataset::View& v = table.view();

  const QString style = v.text("Style");
  // An empty or unknown name, such as one whose case differs from the list, leaves the current
  // STYLE_NAME.
  if (!style.isEmpty() && styleNames().contains(style)) s.STYLE_NAME = style;
  s.HGRIDLINES_FLG = v.boolean("UseHGrid");
  s.VGRIDLINES_FLG = v.boolean("UseVGrid");
  r.fromAddress = v.text("FromEMail");
  // ToEMail1 alone is the To text unless UseToEMail is set; in that case it is replaced below by
  // all ten addresses joined.
  r.toAddress = v.text("ToEMail1");
  s.USETOEMAIL_FLG = v.boolean("UseToEMail");
  // Null fields keep the working-state values. Height and width must also be positive, while left
  // and top may be zero or negative.
  if (!v.isNull("Left")) s.WINLEFT = int(v.integer("Left"));
  if (!v.isNull("Top")) s.WINTOP = int(v.integer("Top"));
  if (!v.isNull("Height") && v.integer("Height") > 0) s.WINHEIGHT = int(v.integer("Height"));
  if (!v.isNull("Width") && v.integer("Width") > 0) s.WINWIDTH = int(v.integer("Width"));
  // A height of 0 is what a dialog save leaves before the window's close
  // stores the real one: it means "not set".
  if (!v.isNull("ImageHeight") && v.integer("ImageHeight") > 0)
    s.IMAGE1_HEIGHT = int(v.integer("ImageHeight"));
  if (!v.text("LastPicture").isEmpty()) s.LASTPICTURE = v.text("LastPicture");
  if (!v.text("ThumbPath").isEmpty()) s.START_THUMBNAILS = v.text("ThumbPath");
  const QString saveTo = v.text("SaveToFolder");
  // The delimiter alone would send received files to the file-system root.
  if (!saveTo.isEmpty() && saveTo != s.FILE_DELIM && QFileInfo(saveTo).isDir())
    s.SAVETOTRAN_FOLDER = saveTo;
  // Set even when the stored folder was rejected, so the download path always starts equal to the
  // folder in use.
  s.WKDWNLD_PATH = s.SAVETOTRAN_FOLDER;
  s.AUTOSAVETRAN_FLG = v.boolean("AutoSaveTrans");
  if (!v.isNull("AlbCounter")) s.WKALBCOUNT = int(v.integer("AlbCounter"));
  if (!v.isNull("VidCounter")) s.WKVIDCOUNT = int(v.integer("VidCounter"));
  if (!v.isNull("MusCounter")) s.WKMUSCOUNT = int(v.integer("MusCounter"));
  // Unlike the neighbouring fields, the user name is copied even when empty, which clears any
  // earlier value.
  s.LOCAL_USER = v.text("LocalUser");
  if (!v.isNull("QuikStrtOff")) s.QKSTRTNO_FLG = v.boolean("QuikStrtOff");
  // Example: stored addresses " a@x ", "" and "b@y" give the To text "a@x;b@y;".
  if (s.USETOEMAIL_FLG) {
    QStringList to;
    for (int i = 1; i <= 10; ++i) to << v.text(QStringLiteral("ToEMail%1").arg(i));
    r.toAddress = joinToAddresses(to);
  }
  table.close();
  r.outcome = OptionsReadResult::Read;
  return r;
}

// Reports success without writing when the options file does not exist yet; only a read creates
// it. Only the fields the window owns are written, so the dialog's settings stay as stored.
bool SaveWindowOptions(const AppState& s, QString* error) {
  const QString path = s.rootFile(kOptionsFile);
  if (!QFileInfo::exists(path)) return true;
  dataset::Table table(optionsSchema());
  if (!table.open(path, error)) return false;
  dataset::View v(table);
  v.setOrder("ID");
  v.first();
  if (v.eof()) {
    // The first run's file holds no record yet: it gets one now, so this
    // run's values are not lost.
    v.append();
    // Beyond the creation values, the lines below also fill ImageHeight and QuikStrtOff.
    setCreationValues(v, s);
  } else if (!v.edit()) {
    if (error) *error = QStringLiteral("The options in %1 cannot be changed.").arg(path);
    return false;
  }
  v.setValue("Left", s.WINLEFT);
  v.setValue("Top", s.WINTOP);
  v.setValue("Height", s.WINHEIGHT);
  v.setValue("Width", s.WINWIDTH);
  // The real picture height is stored here; writeOptionsRecord never changes it on an existing
  // record.
  v.setValue("ImageHeight", s.IMAGE1_HEIGHT);
  v.setValue("LastPicture", pathValue(v, "LastPicture", s.LASTPICTURE));
  v.setValue("AlbCounter", s.WKALBCOUNT);
  v.setValue("VidCounter", s.WKVIDCOUNT);
  v.setValue("MusCounter", s.WKMUSCOUNT);
  v.setValue("QuikStrtOff", s.QKSTRTNO_FLG);
  return v.post(error);
}

// Blank entries are dropped, and each kept address is trimmed and followed by ";". The result
// therefore ends in ";" whenever it is not empty, and a list with no addresses gives an empty
// string.
QString joinToAddresses(const QStringList& addresses) {
  QString out;
  for (const QString& a : addresses) {
    const QString t = a.trimmed();
    if (!t.isEmpty()) out += t + ';';
  }
  return out;
}

// ---------------------------------------------------------------- dialog

QStringList OptionsDialogValues::toAddressList() const {
  // Copies all ten slots in order, blanks included, leaving joinToAddresses to filter them.
  return QStringList(toAddresses.begin(), toAddresses.end());
}

namespace {

// Slot 0 is the field ToEMail1 and slot 9 is ToEMail10.
QString toField(int slot) { return QStringLiteral("ToEMail%1").arg(slot + 1); }

}  // namespace

// A stored empty SlideShow or PhotoAlbum leaves the state's value in place, and out then carries
// that value, so the dialog preselects it.
OptionsReadResult readOptionsForDialog(AppState& s, OptionsDialogValues& out) {
  OptionsReadResult r;
  dataset::Table table(optionsSchema());
  r.outcome = openForRead(s, table, &r.error);
  if (r.outcome != OptionsReadResult::Read) return r;
  const dataset::View& v = table.view();

  if (!v.text("SlideShow").isEmpty()) s.START_SLIDESHOW = v.text("SlideShow");
  if (!v.text("PhotoAlbum").isEmpty()) s.START_FAVORITES = v.text("PhotoAlbum");
  out.slideShow = s.START_SLIDESHOW;
  out.photoAlbum = s.START_FAVORITES;
  out.fromAddress = v.text("FromEMail");
  for (int i = 0; i < 10; ++i) out.toAddresses[std::size_t(i)] = v.text(toField(i));
  out.useToEMail = v.boolean("UseToEMail");
  out.thumbFolder = v.text("ThumbPath");
  out.saveToFolder = v.text("SaveToFolder");
  out.autoSaveTransfers = v.boolean("AutoSaveTrans");
  out.localUser = v.text("LocalUser");
  out.quickStartOff = v.boolean("QuikStrtOff");
  s.USETOEMAIL_FLG = out.useToEMail;
  r.fromAddress = out.fromAddress;
  // Here the To text is always the joined list, whatever UseToEMail holds, unlike
  // readOptionsAtStart.
  r.toAddress = joinToAddresses(out.toAddressList());
  table.close();
  return r;
}

// Checks the fields in the listed order, style first and the ten To addresses last, and reports
// only the first text that is too long. Example: a 60-character From address gives "The From
// address is longer than 50 characters and cannot be stored:" followed by the address. LastPicture
// is not checked, because pathValue stores it as null instead.
QString optionsTextProblem(const AppState& s, const OptionsDialogValues& v) {
  struct Text {
    QString field;
    QString what;
    QString value;
  };
  std::vector<Text> texts = {
      {"Style", "The style name", s.STYLE_NAME},
      {"SlideShow", "The name of the startup slide show", v.slideShow},
      {"PhotoAlbum", "The name of the startup photo album", v.photoAlbum},
      {"FromEMail", "The From address", v.fromAddress},
      {"ThumbPath", "The startup thumbnail folder", s.START_THUMBNAILS},
      {"SaveToFolder", "The folder for phone photos", s.SAVETOTRAN_FOLDER},
      {"LocalUser", "The user name", s.LOCAL_USER},
  };
  for (int i = 0; i < 10; ++i)
    texts.push_back({toField(i), QStringLiteral("To address %1").arg(i + 1), v.toAddresses[std::size_t(i)]});
  const dataset::Schema& schema = optionsSchema();
  for (const Text& t : texts) {
    // Every listed name exists in optionsSchema, so the index is a valid position.
    const dataset::Field& f = schema[std::size_t(dataset::fieldIndex(schema, t.field))];
    if (!dataset::fits(f, t.value))
      return QStringLiteral("%1 is longer than %2 characters and cannot be stored:\n%3")
          .arg(t.what)
          .arg(f.width)
          .arg(t.value);
  }
  return {};
}

// The width check runs before the file is opened, so a refused text leaves the file untouched.
bool writeOptionsRecord(const AppState& s, const OptionsDialogValues& in, QString* error) {
  const QString problem = optionsTextProblem(s, in);
  if (!problem.isEmpty()) {
    if (error) *error = problem;
    return false;
  }
  dataset::Table table(optionsSchema());
  if (!table.open(s.rootFile(kOptionsFile), error)) return false;
  dataset::View& v = table.view();
  if (!v.setOrder("ID", error)) return false;
  v.first();
  const bool added = v.eof();
  // An empty table gets a new record, and otherwise the first record is edited; either failure is
  // reported with the same message.
  if (!(added ? v.append() : v.edit())) {
    if (error) *error = QStringLiteral("The options in %1 cannot be changed.").arg(table.fileName());
    return false;
  }
  const QDateTime now = ui::clock().now();
  v.setValue("Style", s.STYLE_NAME);
  // An empty selection keeps whatever slide show or album is already stored rather than clearing
  // it.
  if (!in.slideShow.isEmpty()) v.setValue("SlideShow", in.slideShow);
  if (!in.photoAlbum.isEmpty()) v.setValue("PhotoAlbum", in.photoAlbum);
  v.setValue("UseHGrid", s.HGRIDLINES_FLG);
  v.setValue("UseVGrid", s.VGRIDLINES_FLG);
  v.setValue("FromEMail", in.fromAddress);
  for (int i = 0; i < 10; ++i) v.setValue(toField(i), in.toAddresses[std::size_t(i)]);
  v.setValue("LastUpdated", QLocale().toString(now, QLocale::ShortFormat));
  v.setValue("UseToEMail", in.useToEMail);
  v.setValue("Left", s.WINLEFT);
  v.setValue("Top", s.WINTOP);
  v.setValue("Height", s.WINHEIGHT);
  v.setValue("Width", s.WINWIDTH);
  v.setValue("ThumbPath", s.START_THUMBNAILS);
  // Only a new record gets 0, which readOptionsAtStart treats as not set.
  if (added) v.setValue("ImageHeight", 0);
  v.setValue("LastPicture", pathValue(v, "LastPicture", s.LASTPICTURE));
  v.setValue("SaveToFolder", s.SAVETOTRAN_FOLDER);
  v.setValue("AutoSaveTrans", s.AUTOSAVETRAN_FLG);
  v.setValue("AlbCounter", s.WKALBCOUNT);
  v.setValue("VidCounter", s.WKVIDCOUNT);
  v.setValue("MusCounter", s.WKMUSCOUNT);
  v.setValue("LocalUser", s.LOCAL_USER);
  v.setValue("QuikStrtOff", in.quickStartOff);
  return v.post(error);
}

// Example: a blank text gives ROOTPATH, the delimiter, "Pictures" and the delimiter again, while
// "x" becomes "x" plus FILE_DELIM. The ending is tested against FILE_DELIM2, but the text appended
// is FILE_DELIM.
QString normaliseSaveFolder(const QString& text, const AppState& s) {
  const QString t = text.trimmed();
  if (t.isEmpty()) return s.ROOTPATH + s.FILE_DELIM + "Pictures" + s.FILE_DELIM;
  return t.endsWith(s.FILE_DELIM2) ? t : t + s.FILE_DELIM;
}

// Checks in order: that the path is a directory, then that it is not the root (tested on the
// absolute path, so a relative path to the root is caught too), then write and search permission
// through POSIX access. The first failure wins.
QString saveFolderProblem(const QString& folder) {
  const QFileInfo fi(folder);
  if (!fi.isDir())
    return QStringLiteral("The folder %1 does not exist. Choose an existing folder for phone photos.")
        .arg(folder);
  if (QDir(fi.absoluteFilePath()).isRoot())
    return QStringLiteral("Phone photos cannot be saved in the top folder of the file system (%1). "
                          "Choose another folder.")
        .arg(folder);
  if (::access(QFile::encodeName(fi.absoluteFilePath()).constData(), W_OK | X_OK) != 0)
    return QStringLiteral("The folder %1 cannot be written. Choose another folder for phone photos.")
        .arg(folder);
  return {};
}

// ---------------------------------------------------------------- styles

int styleIndex(const QString& name) { return int(styleNames().indexOf(name)); }

// Indexes outside 0 to 30, including -1 from styleIndex, fall to white. Example: "Jet.Style" is at
// position 21 and gets the near-white colour, while "Radiant.Style" at 22 gets blue.
Argb listTextColour(int index) {
  switch (index) {
    case 5: case 6: case 7: return 0xFF0000FF;              // blue
    case 8: return 0xFFFFA500;                              // orange
    case 9: case 10: case 11: case 12: return 0xFF000000;   // black
    case 13: case 14: case 16: return 0xFF8A2BE2;           // blue-violet
    case 15: return 0xFFFF6347;                             // tomato
    case 17: case 19: case 21: case 25: return 0xFFF0FBFF;  // near white, a touch of blue
    case 18: case 20: return 0xFF000000;                    // black
    case 22: return 0xFF0000FF;                             // blue
    case 23: return 0xFF008000;                             // green
    case 24: return 0xFF808080;                             // grey
    default: return 0xFFFFFFFF;  // 0 to 4, 26 to 30, and styles not in the list: white
  }
}

// Works by ranges rather than by the cases of listTextColour, so the two can differ: position 21
// ("Jet.Style") gives antique white here. Anything below 5, including -1, gives white, and 13 and
// 14 hand back previous unchanged.
Argb previewTextColour(int index, Argb previous) {
  if (index < 5) return 0xFFFFFFFF;
  if (index <= 7) return 0xFF0000FF;
  if (index == 8) return 0xFFFFA500;
  if (index <= 12) return 0xFF000000;
  if (index <= 14) return previous;
  return 0xFFFAEBD7;  // antique white
}

// Example: "Windows7.Style" at 16 gets "panelstyle", "CoralCrystal.Style" at 17 gets "pushpanel",
// and -1 gets "panelstyle".
QString panelLook(int index) {
  return index > 16 ? QStringLiteral("pushpanel") : QStringLiteral("panelstyle");
}

}  // namespace lv::app
