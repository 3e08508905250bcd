#pragma once
// Paths of the classic program's own files. Names the program itself spells
// with "\" separators ("\Temp\", "\Help\Index.htm") are joined to a folder
// with "/"; a "\" inside a name that came from disk or from a peer is an
// ordinary character and never passes through here.

#include <QString>

namespace lv::classic {

struct ClassicPath {
  // `folder` + the program's own relative `name`: leading separators of
  // `name` are dropped, its "\" separators become "/", and a trailing
  // separator is kept ("\Temp\" gives "<folder>/Temp/").
  static QString join(const QString& folder, const QString& name);
  // The folder part of a path (text before its last "/"); "/" for a file
  // at the top of the disk.
  static QString folderOf(const QString& path);
  // The name part of a path (text after its last "/").
  static QString nameOf(const QString& path);
};

}  // namespace lv::classic
