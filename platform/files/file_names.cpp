/*
 * Helpers on plain strings for file names and dialog filter texts: finding a character from the
 * end, taking a file's upper-case extension, and turning "Label|patterns" texts into the "Label
 * (patterns)" entries a Qt file dialog lists.
 */
#include "platform/files/file_names.h"

#include <algorithm>

namespace lv::files {

int InStrRev(const QString& text, QChar ch) {
  const qsizetype pos = text.lastIndexOf(ch);
  // The result is 1-based, e.g. "a.b.c" with '.' has lastIndexOf 3 and gives 4.
  return pos < 0 ? -1 : int(pos) + 1;
}

QString UpperFileExt(const QString& name) {
  // Only the file name counts: a dot in a folder name is no extension.
  const qsizetype slash = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
  const QString base = slash < 0 ? name : name.mid(slash + 1);
  const qsizetype dot = base.lastIndexOf('.');
  if (dot < 0) return {};
  return base.mid(dot + 1).toUpper();
}

QString JoinFilters(const QString& first, const QString& second) {
  return first + QStringLiteral(";|") + second;
}

QStringList ToQtNameFilters(const QString& filterText) {
  QStringList out;
  const QStringList parts = filterText.split('|');
  // Parts are read in label/pattern pairs, so a label with no pattern part after it is dropped:
  // "Pics|*.png;|Rest" splits into three parts and gives only "Pics (*.png)", the empty pattern
  // after ";" being skipped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    const QString label = parts[i].trimmed();
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(';')) {
      const QString pat = p.trimmed();
      if (!pat.isEmpty()) patterns << pat;
    }
    if (label.isEmpty() && patterns.isEmpty()) continue;
    out << QStringLiteral("%1 (%2)").arg(label, patterns.join(' '));
  }
  return out;
}

}  // namespace lv::files
