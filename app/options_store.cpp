/*
 * Keeps the program's options in a single-record table in the working folder and moves its values
 * into and out of the working state. optionsSchema fixes the field layout that every open uses.
 * readOptionsAtStart creates a missing file or first record, or else copies the stored values into
 * the state. SaveWindowOptions writes back only the window-related fields of a record that already
 * exists.
 */
#include "app/options_store.h"

#include "platform/ui/ports.h"

#include <QDir>
#include <QFileInfo>
#include <QLocale>

namespace lv::app {

using dataset::FieldType;

// Built once, on the first call. The field order is ID, six settings, ToEMail1 to ToEMail10, then
// sixteen more, 33 fields in all.
const dataset::Schema& optionsSchema() {
  static const dataset::Schema s = [] {
    dataset::Schema f = {
        {"ID", FieldType::AutoInc, 0},       {"Style", FieldType::Text, 25},
        {"SlideShow", FieldType::Text, 150}, {"PhotoAlbum", FieldType::Text, 150},
        {"UseHGrid", FieldType::Boolean, 0}, {"UseVGrid", FieldType::Boolean, 0},
        {"FromEMail", FieldType::Text, 50},
    };
    for (int i = 1; i <= 10; ++i) f.push_back({QStringLiteral("ToEMail%1").arg(i), FieldType::Text, 50});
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

// Exact, case-sensitive matching against this list decides whether a stored style is accepted at
// start-up.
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
  return v.table() && v.table()->fits(field, path) ? QVariant(path) : QVariant();
}

}  // namespace

// Leaves SlideShow, PhotoAlbum, the mail addresses, ThumbPath, SaveToFolder and QuikStrtOff unset.
// Window place, size, counters and user name come from the current working state.
void setCreationValues(dataset::View& rec, const AppState& s) {
  rec.setValue("Style", QStringLiteral("Air.Style"));
  rec.setValue("UseHGrid", false);
  rec.setValue("UseVGrid", false);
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

OptionsReadResult readOptionsAtStart(AppState& s) {
  OptionsReadResult r;
  const QString path = s.rootFile(kOptionsFile);
  // Checked before open, since opening creates a missing file; a new file is closed again with no
  // record.
  const bool existed = QFileInfo::exists(path);
  dataset::Table table(optionsSchema());
  // The default outcome is Failed, so each early return of r reports failure together with the
  // table's error text.
  if (!table.open(path, &r.error)) return r;
  if (!existed) {
    table.close();
    r.outcome = OptionsReadResult::CreatedFile;
    return r;
  }
  // A view of its own on the table, ordered by ID so that first() is the oldest record.
  dataset::View v(table);
  if (!v.setOrder("ID", &r.error)) return r;
  v.first();
  if (v.eof()) {
    // The fresh record is posted at once and nothing is read from it, since the working state
    // already holds those values.
    v.append();
    setCreationValues(v, s);
    if (!v.post(&r.error)) return r;
    r.outcome = OptionsReadResult::AddedRecord;
    return r;
  }

  const QString style = v.text("Style");
  if (!style.isEmpty() && styleNames().contains(style)) s.STYLE_NAME = style;
  s.HGRIDLINES_FLG = v.boolean("UseHGrid");
  s.VGRIDLINES_FLG = v.boolean("UseVGrid");
  r.fromAddress = v.text("FromEMail");
  r.toAddress = v.text("ToEMail1");
  s.USETOEMAIL_FLG = v.boolean("UseToEMail");
  if (!v.isNull("Left")) s.WINLEFT = int(v.integer("Left"));
  if (!v.isNull("Top")) s.WINTOP = int(v.integer("Top"));
  // Null fields keep the state's value. Height and width must also be positive, while left and top
  // may take any value.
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
  // Set even when the stored folder was rejected, so the download path starts equal to the folder
  // in use.
  s.WKDWNLD_PATH = s.SAVETOTRAN_FOLDER;
  s.AUTOSAVETRAN_FLG = v.boolean("AutoSaveTrans");
  if (!v.isNull("AlbCounter")) s.WKALBCOUNT = int(v.integer("AlbCounter"));
  if (!v.isNull("VidCounter")) s.WKVIDCOUNT = int(v.integer("VidCounter"));
  if (!v.isNull("MusCounter")) s.WKMUSCOUNT = int(v.integer("MusCounter"));
  // Copied even when empty, which clears an earlier user name.
  s.LOCAL_USER = v.text("LocalUser");
  if (!v.isNull("QuikStrtOff")) s.QKSTRTNO_FLG = v.boolean("QuikStrtOff");
  // With UseToEMail set, the To text becomes all ten addresses joined instead of ToEMail1 alone.
  if (s.USETOEMAIL_FLG) {
    QStringList to;
    for (int i = 1; i <= 10; ++i) to << v.text(QStringLiteral("ToEMail%1").arg(i));
    r.toAddress = joinToAddresses(to);
  }
  table.close();
  r.outcome = OptionsReadResult::Read;
  return r;
}

bool SaveWindowOptions(const AppState& s, QString* error) {
  const QString path = s.rootFile(kOptionsFile);
  // A missing file is left missing and counts as success; only a read creates it.
  if (!QFileInfo::exists(path)) return true;
  dataset::Table table(optionsSchema());
  if (!table.open(path, error)) return false;
  dataset::View v(table);
  v.setOrder("ID");
  v.first();
  // A file with no record is also left as it is and counts as success, so nothing is stored in
  // that case.
  if (v.eof()) return true;
  if (!v.edit()) {
    if (error) *error = QStringLiteral("The options in %1 cannot be changed.").arg(path);
    return false;
  }
  v.setValue("Left", s.WINLEFT);
  v.setValue("Top", s.WINTOP);
  v.setValue("Height", s.WINHEIGHT);
  v.setValue("Width", s.WINWIDTH);
  v.setValue("ImageHeight", s.IMAGE1_HEIGHT);
  v.setValue("LastPicture", pathValue(v, "LastPicture", s.LASTPICTURE));
  v.setValue("AlbCounter", s.WKALBCOUNT);
  v.setValue("VidCounter", s.WKVIDCOUNT);
  v.setValue("MusCounter", s.WKMUSCOUNT);
  v.setValue("QuikStrtOff", s.QKSTRTNO_FLG);
  return v.post(error);
}

// Each non-blank address is trimmed and followed by ";". For example, " a@x ", "" and "b@y" give
// "a@x;b@y;".
QString joinToAddresses(const QStringList& addresses) {
  QString out;
  for (const QString& a : addresses) {
    const QString t = a.trimmed();
    if (!t.isEmpty()) out += t + ';';
  }
  return out;
}

}  // namespace lv::app
