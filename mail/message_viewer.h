#pragma once
// Shows a received message's text in a window of the program's own: HTML is
// laid out without scripts, and nothing is loaded (no remote or local
// pictures, no style sheets); a link opens only when clicked, through the
// URL port.

#include <QTextBrowser>

namespace lv::mail {

class MessageView final : public QTextBrowser {
  Q_OBJECT
 public:
  explicit MessageView(QWidget* parent = nullptr);
  QVariant loadResource(int type, const QUrl& name) override;
  int resourceRequests = 0;  // what the text asked for and did not get
};

// Opens a window (owned by `parent`, deleted when closed) showing `text`.
MessageView* showMessageViewer(QWidget* parent, const QString& title, const QString& text, bool html);

}  // namespace lv::mail
