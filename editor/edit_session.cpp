/*
 * Keeps the undo history as numbered picture files in PICTFOLDER, with IMAGE_ARRPOS in the shared
 * AppState as the top slot and HistoryOwners naming the file each state's pixels came from.
 * AddUndoImage pushes a state, UndoLastEdit pops one and reloads the state below, and ChkSaveEdits
 * writes the working picture back to its owner after asking. Slot 1 is the floor that undo never
 * deletes.
 */
#include "editor/edit_session.h"

#include "platform/imaging/picture_io.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace lv::editor {

QString historyFileName(const QString& pictFileName, int n) {
  QString name = pictFileName;
  const qsizetype cut = std::max(name.lastIndexOf('/'), name.lastIndexOf('\\'));
  if (cut >= 0) name = name.mid(cut + 1);
  if (name.isEmpty() || name == "." || name == "..") name = QStringLiteral("picture");
  const qsizetype dot = name.lastIndexOf('.');
  const QString base = dot < 0 ? name : name.left(dot);
  const QString ext = dot < 0 ? QString() : name.mid(dot);
  return base + "@" + QString::number(n) + ext;
}

namespace {

QString historyPath(const core::AppState& s, const QString& slotName) {
  return QDir(s.PICTFOLDER).filePath(slotName);
}

}  // namespace

bool AddUndoImage(core::AppState& s, HistoryOwners& owners, const QImage& working,
                  const QString& owner, QString* error) {
  // Slots run from 1 to 301 in arrays of 302, and slot 0 is unused. At 301 the push is skipped but
  // still reported as success.
  if (s.IMAGE_ARRPOS >= 301) return true;
  const int n = ++s.IMAGE_ARRPOS;
  s.DRWIMAGE_ARR[n] = historyFileName(s.PICTFILENAME, n);
  owners.slotOwner[n] = owner;
  owners.shownOwner = owner;
  return imaging::savePicture(working, historyPath(s, s.DRWIMAGE_ARR[n]), -1, error);
}

bool UndoLastEdit(core::AppState& s, HistoryOwners& owners, QImage& working, QString* error) {
  if (s.IMAGE_ARRPOS < 1) return true;  // nothing remembered yet
  const int top = s.IMAGE_ARRPOS;
  if (s.DRWIMAGE_ARR[top].trimmed().isEmpty()) return true;
  // Slot 1 is kept so undo can always reload the first state. A top file that no longer exists
  // keeps its name in the slot.
  if (top > 1) {
    const QString file = historyPath(s, s.DRWIMAGE_ARR[top]);
    if (QFileInfo::exists(file)) {
      QFile::remove(file);
      s.DRWIMAGE_ARR[top].clear();
    }
  }
  s.IMAGE_ARRPOS = std::max(1, top - 1);
  const int n = s.IMAGE_ARRPOS;
  const QImage back = imaging::loadPicture(historyPath(s, s.DRWIMAGE_ARR[n]), error);
  if (back.isNull()) return false;
  working = back;
  owners.shownOwner = owners.slotOwner[n];
  return true;
}

bool ChkSaveEdits(core::AppState& s, const HistoryOwners& owners, const QImage& working,
                  const std::function<bool(const QString&)>& ask, QString* error) {
  bool ok = true;
  if (s.NEEDSAVE_FLG && working.width() > 0) {
    // The pixels may belong to another picture than the one named now (after
    // an undo across pictures): they go back to their own file.
    const QString target = owners.shownOwner.isEmpty() ? s.CURRENT_PHOTOPATH : owners.shownOwner;
    const QString name = target == s.CURRENT_PHOTOPATH ? s.PICTFILENAME : QFileInfo(target).fileName();
    s.MESSAGEWIN_MSG = "Do you want to Save Changes to the File - " + name + " ?";
    if (!target.isEmpty() && ask(s.MESSAGEWIN_MSG)) ok = imaging::savePicture(working, target, -1, error);
  }
  // The flag clears even when the user declines or there is no target, so each edit is asked about
  // only once.
  s.NEEDSAVE_FLG = false;
  return ok;
}

int saveFilterIndex(const QString& path) {
  static const QStringList order = {"BMP", "ICO", "JPG", "JPEG", "PNG", "GIF", "TIF", "WMF"};
  // indexOf gives -1 for an unknown extension, so adding 1 yields 0; "PNG" at index 4 gives 5.
  return int(order.indexOf(core::UpperFileExt(path))) + 1;
}

}  // namespace lv::editor
