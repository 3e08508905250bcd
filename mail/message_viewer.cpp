/*
 * Shows a message in its own window: MessageView stops QTextBrowser following links itself, passes
 * each clicked link to the URL port, and refuses every resource the text asks for.
 */
#include "mail/message_viewer.h"

#include "platform/ui/ports.h"

#include <QDialog>
#include <QVBoxLayout>

namespace lv::mail {

MessageView::MessageView(QWidget* parent) : QTextBrowser(parent) {
  setObjectName("MessageView");
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, [](const QUrl& url) { ui::urlOpener().open(url); });
}

// Every request, whatever its type or URL, gets an empty value, so nothing loads; only the count
// grows.
QVariant MessageView::loadResource(int, const QUrl&) {
  ++resourceRequests;
  return {};
}

MessageView* showMessageViewer(QWidget* parent, const QString& title, const QString& text, bool html) {
  auto* window = new QDialog(parent, Qt::Window);
  window->setObjectName("MessageViewer");
  window->setAttribute(Qt::WA_DeleteOnClose);
  // An empty title falls back to "EMail".
  window->setWindowTitle(title.isEmpty() ? QStringLiteral("EMail") : title);
  window->resize(640, 480);
  auto* view = new MessageView(window);
  auto* v = new QVBoxLayout(window);
  v->addWidget(view);
  if (html) view->setHtml(text);
  else view->setPlainText(text);
  window->show();
  return view;
}

}  // namespace lv::mail
