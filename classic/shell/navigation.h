#pragma once
// The folder and picture lists of the classic main window, without widgets:
// the quick folder list, the visited-folder lists behind Scroll Back, Back
// and Forward, the web-address list, scanner file names, help geometry.

#include <QDateTime>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>
#include <vector>

namespace lv::classic {

// One line of the quick folder list: folder + " - " + filter label + " - "
// + filter row.
struct QuickFolder {
  QString folder;  // text before the first " - "
  int row = -1;    // the last two characters as a number; -1 when unreadable
};
QuickFolder ParseQuickFolder(const QString& line);
QString QuickFolderLine(const QString& folder, const QString& label, int row);
// The line after `selected`, wrapping to 0 after the last.
int NextQuickIndex(int selected, int count);

// The distinct folders visited since start (Scroll Back walks them) and the
// history of folder changes (Back and Forward walk it).
class FolderHistory {
 public:
  // A folder change of the file list. `fromBackForward` changes come from
  // Back or Forward and are not appended to the history.
  void visited(const QString& folder, bool fromBackForward);
  // Scroll Back: the folder one line up in the distinct list; reaching the
  // first line puts the selection on the last (the next press goes on from
  // the end). Nothing when the selection is on the first line.
  std::optional<QString> scrollBack();
  std::optional<QString> back();
  std::optional<QString> forward();

  const QStringList& distinct() const { return distinct_; }
  int distinctSelection() const { return distinctSel_; }
  const QStringList& history() const { return history_; }
  int historySelection() const { return historySel_; }

 private:
  QStringList distinct_;
  int distinctSel_ = -1;
  QStringList history_;
  int historySel_ = -1;
};

// Appends `url` unless the list holds it already (compared without regard
// to case). True when appended.
bool AddUrl(QStringList& list, const QString& url);

// The scanner's file name: <folder>/Twain<dd><mm><yyyy><hhmmss>.JPG; when
// that exists (two scans in one second) "-2", "-3" ... go before ".JPG".
QString TwainFileName(const QString& picturesFolder, const QDateTime& when,
                      const std::function<bool(const QString&)>& exists);

// The help window's place from the options: left and top above 1000 become
// 100, height and width above 2000 become 250.
QRect ClampHelpGeometry(int left, int top, int height, int width);

struct HelpTopic {
  const char* caption;
  const char* page;
};
// The help topics, in the order the topic list shows them.
const std::vector<HelpTopic>& HelpTopics();
// The first topic whose caption starts with `typed` (case ignored); -1 if none.
int FindHelpTopic(const QString& typed);

// The tips of a tips file: one a line, "|" separating the lines of a tip.
QStringList ParseTips(const QStringList& fileLines);

}  // namespace lv::classic
