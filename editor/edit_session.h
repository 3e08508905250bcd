#pragma once
// The edit session's undo history and write-back: every remembered state of
// the working picture is a complete picture file in the Temp folder, one
// stack for the whole run; each state also remembers which picture file its
// pixels belong to, so a write-back never puts one picture over another's
// file.

#include "core/app_state.h"

#include <QImage>
#include <QString>

#include <array>
#include <functional>

namespace lv::editor {

// Bare file name of history state `n` of the picture file `pictFileName`
// (a path or a name; only its last part counts): base + "@" + n + extension.
// Names that are empty, "." or ".." become "picture".
QString historyFileName(const QString& pictFileName, int n);

// What the undo history knows besides its slots: the owner (the
// picture file the pixels belong to) of each state and of the working
// picture.
struct HistoryOwners {
  std::array<QString, 302> slotOwner;
  QString shownOwner;  // file the working picture's pixels belong to
};

// Remembers `working` as a new top state belonging to `owner`. Does nothing
// at 301 states. Returns false (and the message) when the file cannot be
// written; the slot then keeps its name, as the history expects.
bool AddUndoImage(core::AppState& s, HistoryOwners& owners, const QImage& working,
                  const QString& owner, QString* error = nullptr);

// Steps back one state: deletes the top state's file (never state 1) and
// loads the state below into `working`. Does nothing with an empty history.
// Returns false with a message when the state below cannot be read.
bool UndoLastEdit(core::AppState& s, HistoryOwners& owners, QImage& working,
                  QString* error = nullptr);

// Offers to write back an edited working picture. `ask` gets the question
// and answers true for OK. The picture is written to the file its pixels
// belong to; the flag is cleared in every case. Returns false with a message
// when a write failed (the file is then left as it was).
bool ChkSaveEdits(core::AppState& s, const HistoryOwners& owners, const QImage& working,
                  const std::function<bool(const QString&)>& ask, QString* error = nullptr);

// 1-based entry of the picture filter for a file's extension ("bmp" 1 …
// "wmf" 8, "jpeg" 4), or 0 when the extension is not in the filter.
int saveFilterIndex(const QString& path);

}  // namespace lv::editor
