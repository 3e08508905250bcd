#pragma once
// Albums made from real picture files, and their pages read back through
// libxml2's HTML parser.

#include "batch/batch_run.h"
#include "batch/html_album.h"

#include "tests/batch/batch_fixtures.h"

#include <QUrl>

#include <libxml/HTMLparser.h>
#include <libxml/xpath.h>

#include <memory>

namespace lv::test {

// Runs an album of `job` to the end (thumbnail folder prepared first).
inline batch::RunReport runAlbum(const std::shared_ptr<batch::AlbumJob>& job) {
  const QString error = batch::prepareThumbnailFolder(QFileInfo(job->firstPage).path());
  if (!error.isEmpty()) return {false, false, 0, error};
  auto run = batch::makeAlbumRun(job, 2);
  run->start();
  run->wait();
  return run->report();
}

// A parsed page.
class ParsedPage {
 public:
  explicit ParsedPage(const QByteArray& bytes) {
    doc_ = htmlReadMemory(bytes.constData(), int(bytes.size()), "page.htm", "UTF-8",
                          HTML_PARSE_NOERROR | HTML_PARSE_NOWARNING | HTML_PARSE_NONET);
  }
  ~ParsedPage() {
    if (doc_) xmlFreeDoc(doc_);
  }
  ParsedPage(const ParsedPage&) = delete;
  ParsedPage& operator=(const ParsedPage&) = delete;
  bool ok() const { return doc_ != nullptr; }

  // The values an XPath expression selects (attribute values or text).
  QStringList values(const char* xpath) const {
    QStringList out;
    xmlXPathContextPtr ctx = xmlXPathNewContext(doc_);
    xmlXPathObjectPtr r = xmlXPathEvalExpression(reinterpret_cast<const xmlChar*>(xpath), ctx);
    if (r && r->nodesetval)
      for (int i = 0; i < r->nodesetval->nodeNr; ++i) {
        xmlChar* s = xmlNodeGetContent(r->nodesetval->nodeTab[i]);
        out << QString::fromUtf8(reinterpret_cast<const char*>(s));
        xmlFree(s);
      }
    xmlXPathFreeObject(r);
    xmlXPathFreeContext(ctx);
    return out;
  }
  int count(const char* xpath) const { return int(values(xpath).size()); }

  // The element names in document order: the page's structure.
  QStringList structure() const {
    QStringList out;
    walk(xmlDocGetRootElement(doc_), out);
    return out;
  }

 private:
  static void walk(xmlNodePtr n, QStringList& out) {
    for (; n; n = n->next) {
      if (n->type == XML_ELEMENT_NODE) out << QString::fromUtf8(reinterpret_cast<const char*>(n->name));
      walk(n->children, out);
    }
  }
  htmlDocPtr doc_ = nullptr;
};

// A link of a page as a local file: "File://" addresses, absolute paths and
// names relative to the page's folder, percent-decoded.
inline QString linkedFile(const QString& pageFolder, const QString& href) {
  if (href.startsWith("File://", Qt::CaseInsensitive)) return QUrl(href).toLocalFile();
  const QString path = QUrl::fromPercentEncoding(href.toUtf8());
  return path.startsWith('/') ? path : pageFolder + '/' + path;
}

}  // namespace lv::test
