/*
 * Test doubles for the ui layer's dialogs, URL opener, clock and random numbers. Each installs
 * itself in its ui hook on construction and puts back the one it replaced on destruction, so their
 * lifetimes must nest. ScriptedDialogs logs every message and file request and answers from queues
 * the test fills; an unscripted question or modal dialog fails the test instead of blocking.
 */
#include "tests/support/scripted_ports.h"

#include <QDialog>
#include <QWidget>
#include <gtest/gtest.h>

namespace lv::test {

ScriptedDialogs::ScriptedDialogs() : previous_(ui::installDialogs(this)) {}
ScriptedDialogs::~ScriptedDialogs() { ui::installDialogs(previous_); }

QStringList ScriptedDialogs::messageTexts() const {
  QStringList out;
  for (const auto& m : messages_) out << m.text;
  return out;
}

ui::Button ScriptedDialogs::message(QWidget* parent, ui::Severity severity, const QString& title,
                                    const QString& text, const QList<ui::Button>& buttons) {
  // Records the owning window's object name and whether it was visible, so tests can check where a
  // message appeared.
  QWidget* window = parent ? parent->window() : nullptr;
  messages_.push_back({severity, title, text, buttons, window ? window->objectName() : QString(),
                       window && window->isVisible()});
  // No buttons means a plain Ok notice; with a single button that button is returned without using
  // a scripted answer.
  const QList<ui::Button> shown = buttons.isEmpty() ? QList<ui::Button>{ui::Button::Ok} : buttons;
  if (shown.size() == 1) return shown.first();  // a plain notice needs no answer
  if (answers_.empty()) {
    ADD_FAILURE() << "unscripted question: " << text.toStdString();
    // With no answer queued, the failure is recorded and the last offered button is returned so
    // the code under test can go on.
    return shown.last();
  }
  ui::Button b = answers_.front();
  answers_.pop_front();
  // The answer is still returned when it was not offered, after recording the failure.
  EXPECT_TRUE(shown.contains(b)) << "scripted answer not offered for: " << text.toStdString();
  return b;
}

ui::FileChoice ScriptedDialogs::nextFile() {
  // An empty queue answers like a cancelled dialog with an empty choice.
  if (files_.empty()) return {};  // cancelled
  ui::FileChoice c = files_.front();
  files_.pop_front();
  return c;
}

ui::FileChoice ScriptedDialogs::openFiles(QWidget*, const ui::FileRequest& r, bool multiple) {
  fileCalls_.push_back({FileCall::Open, r, multiple});
  return nextFile();
}

ui::FileChoice ScriptedDialogs::saveFile(QWidget*, const ui::FileRequest& r) {
  fileCalls_.push_back({FileCall::Save, r, false});
  return nextFile();
}

// Recorded as a FileRequest holding only caption and directory, so tests inspect folder requests
// like file requests; an empty queue answers as cancelled.
QString ScriptedDialogs::folder(QWidget*, const QString& caption, const QString& directory) {
  ui::FileRequest r;
  r.caption = caption;
  r.directory = directory;
  fileCalls_.push_back({FileCall::Folder, r, false});
  if (folders_.empty()) return {};
  QString f = folders_.front();
  folders_.pop_front();
  return f;
}

// Each call is counted even when unscripted; the dialog is then rejected and returns Rejected
// without being shown.
int ScriptedDialogs::exec(QDialog& dialog) {
  ++execCount_;
  if (execs_.empty()) {
    ADD_FAILURE() << "unscripted modal dialog: " << dialog.objectName().toStdString();
    dialog.reject();
    return QDialog::Rejected;
  }
  auto run = std::move(execs_.front());
  execs_.pop_front();
  // The scripted function runs while the dialog is shown and modal, and its result becomes the
  // exec result; the dialog is hidden again afterwards.
  dialog.setModal(true);
  dialog.show();
  const int code = run(dialog);
  dialog.hide();
  return code;
}

RecordingUrlOpener::RecordingUrlOpener() : previous_(ui::installUrlOpener(this)) {}
RecordingUrlOpener::~RecordingUrlOpener() { ui::installUrlOpener(previous_); }

FixedClock::FixedClock(QDateTime t) : time(std::move(t)), previous_(ui::installClock(this)) {}
FixedClock::~FixedClock() { ui::installClock(previous_); }

FixedRandom::FixedRandom(int v) : value(v), previous_(ui::installRandom(this)) {}
FixedRandom::~FixedRandom() { ui::installRandom(previous_); }

}  // namespace lv::test
