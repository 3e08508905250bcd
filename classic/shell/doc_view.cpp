/*
 * Makes a QTextBrowser that decides every link itself. Automatic link opening is switched off so
 * that onAnchor handles each click, and loadResource refuses any resource that is neither a local
 * file nor a relative address. Local pages go to setSource, fragments scroll the page, and other
 * addresses must pass a fetchability check before the URL port opens them.
 */
#include "classic/shell/doc_view.h"

#include "platform/net/file_download.h"
#include "platform/ui/ports.h"

#include <QFile>
#include <QFileInfo>

namespace lv::classic {

DocView::DocView(QWidget* parent) : QTextBrowser(parent) {
  // With both switches off, a click only emits anchorClicked, so onAnchor is the one route a link
  // takes.
  setOpenLinks(false);
  setOpenExternalLinks(false);
  connect(this, &QTextBrowser::anchorClicked, this, &DocView::onAnchor);
}

bool DocView::showFile(const QString& path) {
  const QFileInfo info(path);
  // A missing, non-regular or unreadable path returns false and leaves the current page shown.
  if (!info.isFile() || !info.isReadable()) return false;
  setSource(QUrl::fromLocalFile(info.absoluteFilePath()));
  return true;
}

bool DocView::openInBrowser(const QString& address) {
  QUrl url = QUrl::fromUserInput(address);
  if (!net::isFetchableUrl(url)) return false;
  return ui::urlOpener().open(url);
}

QVariant DocView::loadResource(int type, const QUrl& name) {
  // Only local files; a page cannot pull anything from the network.
  if (!name.isLocalFile() && !name.isRelative()) return QVariant();
  return QTextBrowser::loadResource(type, name);
}

void DocView::onAnchor(const QUrl& url) {
  // Relative links are resolved against the current page, so "b.htm" clicked on "/help/a.htm"
  // becomes "/help/b.htm".
  const QUrl target = url.isRelative() ? source().resolved(url) : url;
  if (target.isLocalFile()) {
    const QString suffix = QFileInfo(target.toLocalFile()).suffix().toLower();
    // Suffixes beginning with "htm" (htm, html) and txt are shown in the view itself.
    if (suffix.startsWith("htm") || suffix == "txt") setSource(target);
    return;  // other local files are never opened from a page
  }
  // A link with a fragment but no scheme only scrolls within the page.
  if (target.scheme().isEmpty() && target.hasFragment()) {
    scrollToAnchor(target.fragment());
    return;
  }
  openInBrowser(target.toString());
}

}  // namespace lv::classic
