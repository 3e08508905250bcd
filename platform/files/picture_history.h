#pragma once
// The pictures viewed during the run, behind the tool-bar "Previous" and
// "Next".
//
// Every picture loaded into the editor is appended (duplicates kept, never
// trimmed) and becomes the position. Previous and Next only move the position
// and name the entry there; the caller then loads that file for real (so the
// name a later save writes to belongs to the pixels on screen) without
// appending it again.

#include <QString>
#include <QStringList>
#include <optional>

namespace lv::files {

class PictureHistory {
 public:
  // Appends `path`; the position becomes its index.
  void append(const QString& path);

  // Moves one entry back (not below the first) and returns the entry at the
  // new position: on the first entry that is the same entry again. Nothing
  // when the history is empty.
  std::optional<QString> previous();
  // Moves one entry on (not past the last); on the last entry that is the
  // same entry again. Nothing when the history is empty.
  std::optional<QString> next();

  // The entry at the position; nothing when the history is empty.
  std::optional<QString> current() const;
  // -1 when the history is empty.
  int position() const { return position_; }
  int size() const { return int(entries_.size()); }
  bool isEmpty() const { return entries_.isEmpty(); }
  const QStringList& entries() const { return entries_; }

 private:
  QStringList entries_;
  int position_ = -1;
};

}  // namespace lv::files
