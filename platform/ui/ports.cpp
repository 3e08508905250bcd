/*
 * Provides process-wide ports for dialogs, URL opening, the clock and random numbers. Each lives
 * in a Slot that hands out the installed object, or else a default built on first use. Installing
 * returns the previous object so a caller can put it back, and slots never own what is installed.
 * The Qt dialogs show modal boxes and file dialogs, while QuietDialogs answers without showing
 * anything. warn and askYesNo go through whichever dialogs port is current.
 */
#include "platform/ui/ports.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>

#include <random>

namespace lv::ui {
namespace {

QMessageBox::StandardButton toQt(Button b) {
  switch (b) {
    case Button::Ok: return QMessageBox::Ok;
    case Button::Cancel: return QMessageBox::Cancel;
    case Button::Yes: return QMessageBox::Yes;
    case Button::No: return QMessageBox::No;
  }
  return QMessageBox::NoButton;
}

class QtDialogs final : public Dialogs {
 public:
  Button message(QWidget* parent, Severity severity, const QString& title, const QString& text,
                 const QList<Button>& buttons) override {
    QMessageBox::Icon icon = QMessageBox::Information;
    switch (severity) {
      case Severity::Information: icon = QMessageBox::Information; break;
      case Severity::Warning: icon = QMessageBox::Warning; break;
      case Severity::Question: icon = QMessageBox::Question; break;
      case Severity::Error: icon = QMessageBox::Critical; break;
    }
    // An empty title falls back to the application's name.
    QMessageBox box(icon, title.isEmpty() ? QApplication::applicationName() : title, text,
                    QMessageBox::NoButton, parent);
    box.setTextFormat(Qt::PlainText);  // texts may carry file names from outside
    // No buttons means a single Ok. The last button is the escape answer, and it is also returned
    // when the clicked button matches none of those shown.
    QList<Button> shown = buttons.isEmpty() ? QList<Button>{Button::Ok} : buttons;
    for (Button b : shown) box.addButton(toQt(b));
    box.setEscapeButton(box.button(toQt(shown.last())));
    box.exec();
    auto* clicked = box.clickedButton();
    for (Button b : shown)
      if (clicked == box.button(toQt(b))) return b;
    return shown.last();
  }

  FileChoice openFiles(QWidget* parent, const FileRequest& r, bool multiple) override {
    QFileDialog d(parent, r.caption, r.directory);
    prepare(d, r);
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    d.setOption(QFileDialog::ReadOnly, false);
    return run(d, r);
  }

  FileChoice saveFile(QWidget* parent, const FileRequest& r) override {
    QFileDialog d(parent, r.caption, r.directory);
    prepare(d, r);
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setFileMode(QFileDialog::AnyFile);
    return run(d, r);
  }

  QString folder(QWidget* parent, const QString& caption, const QString& directory) override {
    return QFileDialog::getExistingDirectory(parent, caption, directory);
  }

  int exec(QDialog& dialog) override { return dialog.exec(); }

 private:
  static void prepare(QFileDialog& d, const FileRequest& r) {
    if (!r.filters.isEmpty()) {
      d.setNameFilters(r.filters);
      // selectedFilter counts from 1, so with two filters, 2 selects the second. A value of 0 or
      // one past the list leaves the dialog's default filter.
      if (r.selectedFilter >= 1 && r.selectedFilter <= r.filters.size())
        d.selectNameFilter(r.filters.at(r.selectedFilter - 1));
    }
    if (!r.defaultSuffix.isEmpty()) d.setDefaultSuffix(r.defaultSuffix);
    if (!r.proposedName.isEmpty()) d.selectFile(r.proposedName);
    d.setSizeGripEnabled(true);
  }
  static FileChoice run(QFileDialog& d, const FileRequest& r) {
    FileChoice c;
    // A cancelled dialog returns no paths and a filterIndex of 0.
    if (d.exec() != QDialog::Accepted) return c;
    c.paths = d.selectedFiles();
    // indexOf gives -1 for a filter not in the list, so filterIndex is 1-based, with 0 meaning no
    // match.
    c.filterIndex = int(r.filters.indexOf(d.selectedNameFilter())) + 1;
    return c;
  }
};

// Shows nothing and answers every question with its cancel answer; what a
// message said goes to the log.
class QuietDialogs final : public Dialogs {
 public:
  Button message(QWidget*, Severity, const QString&, const QString& text,
                 const QList<Button>& buttons) override {
    qWarning("%s", qPrintable(text));
    // Answers as QtDialogs would on Escape: the last button, or Ok when none are given.
    return buttons.isEmpty() ? Button::Ok : buttons.last();
  }
  FileChoice openFiles(QWidget*, const FileRequest&, bool) override { return {}; }
  FileChoice saveFile(QWidget*, const FileRequest&) override { return {}; }
  QString folder(QWidget*, const QString&, const QString&) override { return {}; }
  int exec(QDialog&) override { return QDialog::Rejected; }
};

class QtUrlOpener final : public UrlOpener {
 public:
  bool open(const QUrl& url) override { return QDesktopServices::openUrl(url); }
};

class SystemClock final : public Clock {
 public:
  QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class SystemRandom final : public Random {
 public:
  // Both ends are included, and low must not exceed high.
  int between(int low, int high) override {
    std::uniform_int_distribution<int> d(low, high);
    return d(engine_);
  }

 private:
  // Seeded once, when the default is first built.
  std::mt19937 engine_{std::random_device{}()};
};

template <class Port, class Default>
struct Slot {
  Port* installed = nullptr;
  Port& get() {
    // The default is built on first use and never replaced, so installing null falls back to that
    // same default.
    static Default fallback;
    return installed ? *installed : fallback;
  }
  Port* swap(Port* p) {
    Port* old = installed;
    installed = p;
    return old;
  }
};

Slot<Dialogs, QtDialogs> g_dialogs;
Slot<UrlOpener, QtUrlOpener> g_url;
Slot<Clock, SystemClock> g_clock;
Slot<Random, SystemRandom> g_random;

}  // namespace

Dialogs& dialogs() { return g_dialogs.get(); }
UrlOpener& urlOpener() { return g_url.get(); }
Clock& clock() { return g_clock.get(); }
Random& random() { return g_random.get(); }

Dialogs* installDialogs(Dialogs* port) { return g_dialogs.swap(port); }

// One shared instance, which takes effect only once it is passed to installDialogs.
Dialogs& quietDialogs() {
  static QuietDialogs quiet;
  return quiet;
}
UrlOpener* installUrlOpener(UrlOpener* port) { return g_url.swap(port); }
Clock* installClock(Clock* port) { return g_clock.swap(port); }
Random* installRandom(Random* port) { return g_random.swap(port); }

void warn(QWidget* parent, const QString& text) {
  dialogs().message(parent, Severity::Warning, QString(), text, {Button::Ok});
}

bool askYesNo(QWidget* parent, const QString& text, Severity severity) {
  // True only for Yes. Escape or closing the box gives No, the last button.
  return dialogs().message(parent, severity, QString(), text, {Button::Yes, Button::No}) ==
         Button::Yes;
}

}  // namespace lv::ui
