#pragma once
// Fetching one web address into a file, asynchronously, for both programs.
//
// Only http and https are fetched, and a redirect is followed only to another
// http or https address (never from https down to http). The body goes to a
// temporary file beside the target and replaces the target only when the
// whole body arrived within the size cap; on any failure the target is as it
// was. TLS certificates are verified (Qt's default).

#include <QNetworkReply>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QUrl>

#include <memory>

class QNetworkAccessManager;

class QSaveFile;

namespace lv::net {

// True for an http or https address with a host.
bool isFetchableUrl(const QUrl& url);

class FileDownload : public QObject {
  Q_OBJECT
 public:
  struct Options {
    qint64 maxBytes = qint64(512) * 1024 * 1024;
    int maxRedirects = 5;
  };

  explicit FileDownload(QNetworkAccessManager* manager, QObject* parent = nullptr);
  ~FileDownload() override;

  // Starts fetching `url` into `targetPath`. Returns false (and emits nothing)
  // when the address is not fetchable, a fetch runs already, or the temporary
  // file cannot be made; `finished` follows otherwise.
  bool start(const QUrl& url, const QString& targetPath, const Options& options);
  bool start(const QUrl& url, const QString& targetPath) { return start(url, targetPath, Options{}); }
  // Stops a running fetch; `finished(false, ...)` follows.
  void abort();
  bool isRunning() const { return reply_ != nullptr; }

 signals:
  // `error` names the address on failure; empty on success.
  void finished(bool ok, const QString& error);

 private:
  void onReadyRead();
  void onFinished();
  void fail(const QString& error);

  QNetworkAccessManager* manager_;
  QPointer<QNetworkReply> reply_;
  std::unique_ptr<QSaveFile> file_;
  QUrl url_;
  Options options_;
  qint64 received_ = 0;
  QString failure_;
};

}  // namespace lv::net
