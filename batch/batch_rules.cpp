/*
 * Validates a batch target, turns the target dialog's answer into a folder and a name, converts
 * filter texts, and plans each source's target before anything is written. planBatch compares
 * files by device and inode, so the same file reached through another path still counts as the
 * same file.
 */
#include "batch/batch_rules.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>

#include <optional>

#include <sys/stat.h>

namespace lv::batch {

namespace {

const QString kPictureFilter = QStringLiteral(
    "Bitmap | *.bmp;|Icon | *.ico;|Jpg | *.jpg;|Jpeg | *.jpeg;|Png | *.png;|Gif | *.gif;|Tif | "
    "*.tif;|Wmf | *.wmf;|All Files | *.bmp;*.ico;*.jpg;*.jpeg;*.png;*.gif;*.tif;*.wmf");
const QString kHtmlFilter = QStringLiteral("Html Page|*.htm;*.html");

// Identifies a file on disk by the device and inode from stat, so two paths to one file compare
// equal.
struct FileId {
  dev_t dev = 0;
  ino_t ino = 0;
  bool operator==(const FileId&) const = default;
};

std::optional<FileId> idOf(const QString& path) {
  struct stat st {};
  if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
  return FileId{st.st_dev, st.st_ino};
}

}  // namespace

TargetCheck CheckBatchTarget(int count, const QString& dstMode, const QString& edit4) {
  if (count == 0) return {TargetFault::NoFiles, kNoFilesMessage};
  // Send and Edit pass without a target field.
  if (dstMode == mode::Send || dstMode == mode::Edit) return {};
  const QString t = edit4.trimmed();
  if (t.isEmpty()) return {TargetFault::NoTarget, kNoTargetMessage};
  if (dstMode == mode::Rename) {
    // Rename needs a name after the last slash: "/pics/trip" passes, while "/pics/" and "trip"
    // fail.
    const int last = t.lastIndexOf('/');
    if (last < 0 || last == t.size() - 1) return {TargetFault::NoRenameName, kNoRenameNameMessage};
  }
  return {};
}

TargetChoice chooseTarget(const QString& dstMode, const QString& chosen,
                          const QString& renameFile) {
  TargetChoice c;
  c.renameFile = renameFile;
  const bool fileModes = dstMode == mode::Copy || dstMode == mode::Move ||
                         dstMode == mode::Rename || dstMode == mode::Edit;
  // The file modes drop the old rename name, so a choice without a slash leaves it empty; the
  // other modes keep it.
  if (fileModes) c.renameFile.clear();
  const int last = chosen.lastIndexOf('/');
  // "/a/b/trip.jpg" gives folder "/a/b" and name "trip". The field then shows "/a/b" for Copy,
  // Move and Edit, and the full choice for the other modes.
  if (last >= 0) {
    c.folder = chosen.left(last);
    const QString name = chosen.mid(last + 1);
    const int dot = name.lastIndexOf('.');
    c.renameFile = dot >= 0 ? name.left(dot) : name;
  }
  const bool showsFolder = dstMode == mode::Copy || dstMode == mode::Move || dstMode == mode::Edit;
  c.edit4 = showsFolder ? c.folder : chosen;
  return c;
}

QStringList qtNameFilters(const QString& filterText) {
  const QStringList parts = filterText.split('|');
  QStringList out;
  // Parts pair up as label and patterns. An odd last part is ignored and blank patterns are
  // dropped, so "Jpg | *.jpg;" gives "Jpg (*.jpg)".
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(';', Qt::SkipEmptyParts))
      if (!p.trimmed().isEmpty()) patterns << p.trimmed();
    out << QStringLiteral("%1 (%2)").arg(parts[i].trimmed(), patterns.join(' '));
  }
  return out;
}

QStringList targetDialogFilters(const QString& dstMode) {
  return qtNameFilters(dstMode == mode::Html ? kHtmlFilter : kPictureFilter);
}

QString fileNameOf(const QString& path) { return path.mid(path.lastIndexOf('/') + 1); }

QString nameExtension(const QString& path) {
  const QString name = fileNameOf(path);
  const int dot = name.lastIndexOf('.');
  return dot >= 0 ? name.mid(dot + 1) : QString();
}

QString withDelimiter(const QString& folder) {
  return folder.endsWith('/') ? folder : folder + '/';
}

// Folder "/x", base "trip", n 3 and source "/y/p.png" give "/x/trip3.png".
QString renameTarget(const QString& folder, const QString& base, int n, const QString& source) {
  return withDelimiter(folder) + base + QString::number(n) + '.' + nameExtension(source);
}

QString runFolder(const QString& dstMode, const QString& edit4, const QString& copyMoveFolder) {
  const QString t = edit4.trimmed();
  // For Rename the field holds a folder plus a name: "/pics/trip" yields "/pics", and a name
  // without a slash yields an empty folder, which planBatch refuses.
  if (dstMode == mode::Rename) return t.left(std::max<qsizetype>(t.lastIndexOf('/'), 0));
  // In the other modes an empty field falls back to the stored copy or move folder.
  return t.isEmpty() ? copyMoveFolder : t;
}

QString renameBase(const QString& edit4) {
  const QString name = fileNameOf(edit4.trimmed());
  const int dot = name.lastIndexOf('.');
  return dot >= 0 ? name.left(dot) : name;
}

Plan planBatch(const QString& dstMode, const QStringList& sources, const QString& folder,
               const QString& base) {
  Plan plan;
  if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
    plan.error = QStringLiteral("The folder %1 does not exist.").arg(folder);
    return plan;
  }
  std::vector<std::optional<FileId>> ids;
  for (const QString& s : sources) ids.push_back(idOf(s));
  QHash<QString, int> byTarget;
  // Each target is cleaned, then checked against every source's identity and against the earlier
  // targets. The first clash ends planning and returns the plan with its error set.
  for (int i = 0; i < sources.size(); ++i) {
    Step st;
    st.source = sources[i];
    st.target = dstMode == mode::Rename
                    ? renameTarget(folder, base, i + 1, sources[i])
                    : withDelimiter(folder) + fileNameOf(sources[i]);
    st.target = QDir::cleanPath(st.target);
    const auto targetId = idOf(st.target);
    if (targetId) {
      for (int j = 0; j < sources.size(); ++j) {
        // A source whose stat failed never matches, so only files that exist can clash.
        if (ids[j] != targetId) continue;
        if (j == i) {
          st.ownSource = true;
        } else {
          plan.error = QStringLiteral("%1 would be written over the listed file %2.")
                           .arg(sources[i], sources[j]);
          return plan;
        }
      }
    }
    // Targets are compared as cleaned path strings, which catches two sources that share a file
    // name.
    if (const auto it = byTarget.constFind(st.target); it != byTarget.cend()) {
      plan.error = QStringLiteral("%1 and %2 would both be written to %3.")
                       .arg(sources[*it], sources[i], st.target);
      return plan;
    }
    byTarget.insert(st.target, i);
    if (st.ownSource && dstMode == mode::Edit) plan.replacesOriginals = true;
    plan.steps.push_back(std::move(st));
  }
  return plan;
}

}  // namespace lv::batch
