#pragma once
// Ports through which the program asks the user something or reaches the
// desktop. The Qt implementations are the defaults; tests install scripted
// ones so that no test ever waits on a modal window.

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace lv::ui {

enum class Button { Ok, Cancel, Yes, No };
enum class Severity { Information, Warning, Question, Error };

// One file or folder dialog request. `filters` are Qt name filters
// ("Jpg (*.jpg)"); `selectedFilter` is the 1-based entry to preselect
// (0 leaves the dialog's own choice).
struct FileRequest {
  QString caption;
  QString directory;
  QString proposedName;
  QStringList filters;
  int selectedFilter = 0;
  QString defaultSuffix;
};

// Result of an open or save dialog: the chosen paths (empty when cancelled)
// and the 1-based filter entry the user ended on.
struct FileChoice {
  QStringList paths;
  int filterIndex = 0;
  bool accepted() const { return !paths.isEmpty(); }
};

class Dialogs {
 public:
  virtual ~Dialogs() = default;
  // A message box; returns the button pressed (closing the box counts as the
  // last of `buttons`, which callers give as the "cancel" answer).
  virtual Button message(QWidget* parent, Severity severity, const QString& title,
                         const QString& text, const QList<Button>& buttons) = 0;
  virtual FileChoice openFiles(QWidget* parent, const FileRequest& request, bool multiple) = 0;
  virtual FileChoice saveFile(QWidget* parent, const FileRequest& request) = 0;
  virtual QString folder(QWidget* parent, const QString& caption, const QString& directory) = 0;
  // Runs a modal dialog of the program and returns its result code.
  virtual int exec(QDialog& dialog) = 0;
};

class UrlOpener {
 public:
  virtual ~UrlOpener() = default;
  virtual bool open(const QUrl& url) = 0;
};

class Clock {
 public:
  virtual ~Clock() = default;
  virtual QDateTime now() const = 0;
};

class Random {
 public:
  virtual ~Random() = default;
  // A whole number from `low` to `high`, both included.
  virtual int between(int low, int high) = 0;
};

// The ports in force. Each getter returns the installed port or the Qt
// default; `install` returns what was there so a caller can put it back.
Dialogs& dialogs();
UrlOpener& urlOpener();
Clock& clock();
Random& random();

Dialogs* installDialogs(Dialogs* port);
UrlOpener* installUrlOpener(UrlOpener* port);
Clock* installClock(Clock* port);
Random* installRandom(Random* port);

// A port that shows nothing and gives every question its cancel answer
// (messages go to the log): for a program that is ending on its own.
Dialogs& quietDialogs();

// Shorthands for the common boxes.
void warn(QWidget* parent, const QString& text);
bool askYesNo(QWidget* parent, const QString& text, Severity severity = Severity::Warning);

}  // namespace lv::ui
