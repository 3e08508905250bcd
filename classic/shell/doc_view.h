#pragma once
// A document view for local pages and text: shows HTML without running
// anything and without loading anything from the network. Links to other
// local pages are followed inside the view; web addresses go to the system
// browser through the URL port; other local files are never handed to the
// desktop. The help window uses it, and the document tab will.

#include <QTextBrowser>

namespace lv::classic {

class DocView : public QTextBrowser {
  Q_OBJECT
 public:
  explicit DocView(QWidget* parent = nullptr);

  // Shows a local page or text file; false when it cannot be read.
  bool showFile(const QString& path);
  // Sends an http or https address to the system browser.
  static bool openInBrowser(const QString& address);

  QVariant loadResource(int type, const QUrl& name) override;

 private:
  void onAnchor(const QUrl& url);
};

}  // namespace lv::classic
