#pragma once
// The one-record options table "Options.cds" in the working folder: its
// layout, the read at start-up, the read and write for the options dialog,
// the write of the window values at close, and the list colours and panel
// looks that go with each style.

#include "core/app_state.h"
#include "platform/dataset/table.h"

#include <QString>
#include <QStringList>

#include <array>

namespace lv::app {

// The working state and file types are shared with every subsystem.
using namespace lv::core;

inline const QString kOptionsFile = QStringLiteral("Options.cds");

const dataset::Schema& optionsSchema();

// The style names the program knows, index 0 first.
const QStringList& styleNames();

// Values read from the options that belong to controls rather than to the
// working state (the mail panel's address edits).
struct OptionsReadResult {
  enum Outcome { CreatedFile, AddedRecord, Read, Failed } outcome = Failed;
  QString error;
  QString fromAddress;  // "From" edit of the mail panel, when stored
  QString toAddress;    // "To" edit of the mail panel, when stored
};

// Reads the options into the working state (the read made during start-up:
// no dialog is touched). A missing file is created empty; an empty table
// gets its first record with the creation values. `SKIP_FLG` keeps the
// caller's value.
OptionsReadResult readOptionsAtStart(AppState& s);

// Fills `rec` (the current row of an options view in Insert state) with the
// creation values of a new options record.
void setCreationValues(dataset::View& rec, const AppState& s);

// Stores the window place and size, picture height, last picture, the three
// counters and the quick-start switch in the first record, when the file
// exists; a file without a record gets one (the creation values for the
// other fields). Returns false with `error` set on failure.
bool SaveWindowOptions(const AppState& s, QString* error = nullptr);

// The "To" text built from the stored addresses: each non-blank address
// followed by ";".
QString joinToAddresses(const QStringList& addresses);

// ---------------------------------------------------------------- dialog

// The values of the options dialog's controls that the record holds.
struct OptionsDialogValues {
  QString slideShow;                    // entry chosen in CMBSLS; empty: none
  QString photoAlbum;                   // entry chosen in CMBPHOTOALB; empty: none
  QString fromAddress;                  // Edit1
  std::array<QString, 10> toAddresses;  // Edit2 .. Edit11
  bool useToEMail = false;              // CHKTOEMAIL
  QString thumbFolder;                  // Edit14
  QString saveToFolder;                 // Edit12
  bool autoSaveTransfers = false;       // CHKRMTSAVE
  QString localUser;                    // Edit13
  bool quickStartOff = false;           // CHKQKSTOF

  QStringList toAddressList() const;
  bool operator==(const OptionsDialogValues&) const = default;
};

// The read made when the options dialog is about to open. It fills `v` from
// the record and sets START_SLIDESHOW and START_FAVORITES (when stored) and
// USETOEMAIL_FLG; nothing else of the working state changes, so the window
// keeps its place and the picture being edited stays. A missing file is
// created empty and an empty table gets its first record, as at start-up;
// `v` is then left as it was.
OptionsReadResult readOptionsForDialog(AppState& s, OptionsDialogValues& v);

// The first text of `v` or of the working state that the record cannot hold
// whole, as a message for the user; empty when everything fits.
QString optionsTextProblem(const AppState& s, const OptionsDialogValues& v);

// Writes the whole record from the working state and the dialog's values
// (creating the file and the record when missing) and stamps LastUpdated.
// A text that does not fit its field is refused (nothing is written);
// ImageHeight of an existing record is left alone (the window's close
// stores the real height). Returns false with `error` set on failure.
bool writeOptionsRecord(const AppState& s, const OptionsDialogValues& v, QString* error = nullptr);

// The folder for received files as the "Options" tab stores it: a blank text
// means the default "Pictures" folder of the working folder; any other text
// gets a trailing delimiter.
QString normaliseSaveFolder(const QString& text, const AppState& s);
// Why `folder` cannot take received files (missing, not writable, or the
// file-system root); empty when it can.
QString saveFolderProblem(const QString& folder);

// ---------------------------------------------------------------- styles

// Position of `name` in styleNames() (exact match), or -1.
int styleIndex(const QString& name);
// Text colour of the lists for the style at `index` (-1: a style not listed).
Argb listTextColour(int index);
// Text colour the mail list gets while styles are tried in the dialog's
// style list: 13 and 14 keep `previous`.
Argb previewTextColour(int index, Argb previous);
// Look of the main window's panels: "pushpanel" above index 16, else
// "panelstyle". Style sheets match it as the property `styleLook`.
QString panelLook(int index);
inline constexpr char kPanelLookProperty[] = "styleLook";

}  // namespace lv::app
