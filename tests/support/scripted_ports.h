#pragma once
// Scripted stand-ins for the ports of platform/ui. Each call takes the next
// scripted answer in order; a call with no answer left fails the test and
// gives the "cancel" answer, so nothing ever waits on a window.

#include "platform/ui/ports.h"

#include <QDateTime>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

namespace lv::test {

class ScriptedDialogs final : public ui::Dialogs {
 public:
  struct Message {
    ui::Severity severity;
    QString title;
    QString text;
    QList<ui::Button> buttons;
    QString parentName;          // object name of the window the box belongs to
    bool parentShown = false;    // that window was on the screen when asked
  };
  struct FileCall {
    enum Kind { Open, Save, Folder } kind;
    ui::FileRequest request;
    bool multiple = false;
  };

  ScriptedDialogs();
  ~ScriptedDialogs() override;  // puts the previous port back

  // Answers, consumed in order of use.
  void answer(ui::Button b) { answers_.push_back(b); }
  void chooseFiles(QStringList paths, int filterIndex = 1) {
    files_.push_back({std::move(paths), filterIndex});
  }
  void chooseFolder(QString path) { folders_.push_back(std::move(path)); }
  // `run` gets the dialog and returns its result code (it may click, type,
  // or call accept()/reject() itself).
  void onExec(std::function<int(QDialog&)> run) { execs_.push_back(std::move(run)); }

  // What was asked.
  const std::vector<Message>& messages() const { return messages_; }
  const std::vector<FileCall>& fileCalls() const { return fileCalls_; }
  QStringList messageTexts() const;
  int execCount() const { return execCount_; }
  bool allAnswersUsed() const {
    return answers_.empty() && files_.empty() && folders_.empty() && execs_.empty();
  }

  ui::Button message(QWidget*, ui::Severity, const QString&, const QString&,
                     const QList<ui::Button>&) override;
  ui::FileChoice openFiles(QWidget*, const ui::FileRequest&, bool multiple) override;
  ui::FileChoice saveFile(QWidget*, const ui::FileRequest&) override;
  QString folder(QWidget*, const QString& caption, const QString& directory) override;
  int exec(QDialog& dialog) override;

 private:
  ui::FileChoice nextFile();
  std::deque<ui::Button> answers_;
  std::deque<ui::FileChoice> files_;
  std::deque<QString> folders_;
  std::deque<std::function<int(QDialog&)>> execs_;
  std::vector<Message> messages_;
  std::vector<FileCall> fileCalls_;
  int execCount_ = 0;
  ui::Dialogs* previous_;
};

class RecordingUrlOpener final : public ui::UrlOpener {
 public:
  RecordingUrlOpener();
  ~RecordingUrlOpener() override;
  bool open(const QUrl& url) override {
    opened.push_back(url);
    return true;
  }
  std::vector<QUrl> opened;

 private:
  ui::UrlOpener* previous_;
};

class FixedClock final : public ui::Clock {
 public:
  explicit FixedClock(QDateTime t);
  ~FixedClock() override;
  QDateTime now() const override { return time; }
  QDateTime time;

 private:
  ui::Clock* previous_;
};

class FixedRandom final : public ui::Random {
 public:
  explicit FixedRandom(int value);
  ~FixedRandom() override;
  int between(int low, int high) override { return std::clamp(value, low, high); }
  int value;

 private:
  ui::Random* previous_;
};

}  // namespace lv::test
