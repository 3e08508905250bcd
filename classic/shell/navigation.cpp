/*
 * Holds the widget-free logic behind the main window's folder lists: reading and writing
 * quick-folder lines, two visited-folder lists each with its own selection, the web address list,
 * scanner file names, help window geometry, the help topic table and tips. FolderHistory's methods
 * share four members. visited appends to both lists, scrollBack moves only the distinct selection,
 * and back and forward move only the history selection. The remaining functions depend only on
 * their arguments, or on the fixed topic table.
 */
#include "classic/shell/navigation.h"

#include <vector>

namespace lv::classic {

QuickFolder ParseQuickFolder(const QString& line) {
  QuickFolder q;
  const qsizetype cut = line.indexOf(QLatin1String(" - "));
  q.folder = cut < 0 ? line : line.left(cut);
  bool ok = false;
  // Only the last two characters are read. For "Pics - JPEG - 3" the folder is "Pics" and " 3"
  // trims to row 3; text with no number there leaves the row at -1.
  const int row = line.right(2).trimmed().toInt(&ok);
  if (ok) q.row = row;
  return q;
}

QString QuickFolderLine(const QString& folder, const QString& label, int row) {
  return folder + " - " + label + " - " + QString::number(row);
}

int NextQuickIndex(int selected, int count) {
  if (count <= 0) return -1;
  // With count 3, selected 2 wraps to 0 and selected -1 gives 0; an empty list gives -1.
  return selected + 1 >= count ? 0 : selected + 1;
}

void FolderHistory::visited(const QString& folder, bool fromBackForward) {
  // A folder seen for the first time moves the distinct selection to it; a repeat leaves that
  // selection where it was.
  if (!distinct_.contains(folder)) {  // exact text, as the folder list shows it
    distinct_ << folder;
    distinctSel_ = int(distinct_.size()) - 1;
  }
  // Back and Forward pass true so walking the history does not grow it. A normal change still
  // appends after stepping back, and the later entries stay in the list.
  if (!fromBackForward) {
    history_ << folder;
    historySel_ = int(history_.size()) - 1;
  }
}

std::optional<QString> FolderHistory::scrollBack() {
  if (distinctSel_ <= 0) return std::nullopt;
  --distinctSel_;
  const QString folder = distinct_.at(distinctSel_);
  // With [A, B, C] and C selected, presses return B, then A (with the selection jumping to C),
  // then B again.
  if (distinctSel_ == 0) distinctSel_ = int(distinct_.size()) - 1;
  return folder;
}

std::optional<QString> FolderHistory::back() {
  if (historySel_ <= 0) return std::nullopt;
  return history_.at(--historySel_);
}

std::optional<QString> FolderHistory::forward() {
  // In history [A, B, C] at C, back gives B and forward then gives C. Forward at the end or on an
  // empty history gives nothing.
  if (historySel_ < 0 || historySel_ + 1 >= history_.size()) return std::nullopt;
  return history_.at(++historySel_);
}

bool AddUrl(QStringList& list, const QString& url) {
  // Blank or whitespace-only text is refused, and two addresses differing only in letter case
  // count as the same.
  if (url.trimmed().isEmpty() || list.contains(url, Qt::CaseInsensitive)) return false;
  list << url;
  return true;
}

QString TwainFileName(const QString& folder, const QDateTime& when,
                      const std::function<bool(const QString&)>& exists) {
  const QString stem = folder + "/Twain" + when.toString("ddMMyyyy") + when.toString("hhmmss");
  QString name = stem + ".JPG";
  // The stem is day, month, year, then hours, minutes and seconds, all as digits. The loop stops
  // at the first name the callback reports as free.
  for (int n = 2; exists(name); ++n) name = stem + '-' + QString::number(n) + ".JPG";
  return name;
}

QRect ClampHelpGeometry(int left, int top, int height, int width) {
  if (left > 1000) left = 100;
  if (top > 1000) top = 100;
  if (height > 2000) height = 250;
  if (width > 2000) width = 250;
  // height and width arrive in that order, but QRect takes width first. (1200, 50, 3000, 400)
  // gives left 100, top 50, width 400, height 250.
  return QRect(left, top, width, height);
}

const std::vector<HelpTopic>& HelpTopics() {
  static const std::vector<HelpTopic> topics = {
      {"About Lumi Vault", "About.htm"},
      {"Back and Forward through Pictures", "Pictures.htm"},
      {"Colors of the Program Windows", "Settings.htm"},
      {"Copy a File", "Files.htm"},
      {"Create a New Folder", "Files.htm"},
      {"Delete a File", "Files.htm"},
      {"Display HTML or DOC Source", "Settings.htm"},
      {"Documents and Web Pages", "Documents.htm"},
      {"EMail", "EMail.htm"},
      {"File Types and Filters", "Filters.htm"},
      {"Folder Browser", "Folders.htm"},
      {"Folder List for Quick Viewing", "FolderList.htm"},
      {"Getting Started", "Welcome.htm"},
      {"Help Contents", "Index.htm"},
      {"Menus", "Menus.htm"},
      {"Multimedia Files", "Multimedia.htm"},
      {"Open a File", "Files.htm"},
      {"Options of the Program", "Settings.htm"},
      {"Organize Files", "Organizer.htm"},
      {"Pictures on the Internet", "Internet.htm"},
      {"Printer Setup", "Files.htm"},
      {"Quick Tips", "Tips.htm"},
      {"Rename a File", "Files.htm"},
      {"Save File As", "Files.htm"},
      {"Scanner and Camera", "Scanner.htm"},
      {"Slide Shows", "SlideShow.htm"},
      {"Status Bar", "Menus.htm"},
      {"Thumbnails", "Thumbnails.htm"},
      {"Tool Bar", "Menus.htm"},
      {"Unzip an Archive", "Files.htm"},
      {"View Styles of the File List", "Folders.htm"},
      {"Welcome", "Welcome.htm"},
  };
  return topics;
}

int FindHelpTopic(const QString& typed) {
  if (typed.isEmpty()) return -1;
  const auto& topics = HelpTopics();
  // Scans in table order: "s" finds "Save File As", while "sc" finds "Scanner and Camera".
  for (size_t i = 0; i < topics.size(); ++i)
    if (QString::fromLatin1(topics[i].caption).startsWith(typed, Qt::CaseInsensitive))
      return int(i);
  return -1;
}

QStringList ParseTips(const QStringList& fileLines) {
  QStringList tips;
  for (const QString& l : fileLines)
    if (!l.trimmed().isEmpty()) tips << QString(l).replace('|', '\n');
  return tips;
}

}  // namespace lv::classic
