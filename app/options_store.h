#pragma once
// The one-record options table "Options.cds" in the working folder: its
// layout, the read at start-up and the write of the window values at close.

#include "app/app_state.h"
#include "platform/dataset/table.h"

#include <QString>
#include <QStringList>

namespace lv::app {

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
// exists and holds a record. Returns false with `error` set on failure.
bool SaveWindowOptions(const AppState& s, QString* error = nullptr);

// The "To" text built from the stored addresses: each non-blank address
// followed by ";".
QString joinToAddresses(const QStringList& addresses);

}  // namespace lv::app
