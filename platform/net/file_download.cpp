/*
 * Fetches one http or https address into a file through QNetworkAccessManager, writing through a
 * QSaveFile so the target changes only on commit. start opens the file and wires the reply's
 * redirected, metaDataChanged, readyRead and finished signals. fail keeps the first error and
 * aborts the reply. onFinished then decides the outcome, commits or cancels the file, and emits
 * finished. A non-null reply_ marks a running fetch.
 */
#include "platform/net/file_download.h"

#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSaveFile>

namespace lv::net {
namespace {

bool isHttp(const QUrl& url) {
  const QString scheme = url.scheme().toLower();
  return scheme == "http" || scheme == "https";
}

}  // namespace

bool isFetchableUrl(const QUrl& url) {
  return url.isValid() && isHttp(url) && !url.host().isEmpty();
}

FileDownload::FileDownload(QNetworkAccessManager* manager, QObject* parent)
    : QObject(parent), manager_(manager) {}

FileDownload::~FileDownload() {
  if (reply_) {
    // Disconnected first, so the abort cannot reach onFinished and emit finished from an object
    // being destroyed.
    reply_->disconnect(this);
    reply_->abort();
    reply_->deleteLater();
  }
}

bool FileDownload::start(const QUrl& url, const QString& targetPath, const Options& options) {
  if (reply_ || !isFetchableUrl(url)) return false;
  auto file = std::make_unique<QSaveFile>(targetPath);
  // The file is opened before any request, so an unwritable target is rejected synchronously and
  // nothing is emitted.
  if (!file->open(QIODevice::WriteOnly)) return false;
  file_ = std::move(file);
  url_ = url;
  options_ = options;
  received_ = 0;
  failure_.clear();

  QNetworkRequest request(url);
  // With this policy, each redirect waits until the redirected handler below emits
  // redirectAllowed.
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                       QNetworkRequest::UserVerifiedRedirectPolicy);
  request.setMaximumRedirectsAllowed(options.maxRedirects);
  reply_ = manager_->get(request);
  QNetworkReply* reply = reply_;
  connect(reply, &QNetworkReply::redirected, this, [this, reply](const QUrl& to) {
    // A relative Location is resolved against the reply's current address, so the downgrade check
    // compares each hop with the one before it.
    const QUrl target = reply->url().resolved(to);
    const bool downgrade = reply->url().scheme().toLower() == "https" &&
                           target.scheme().toLower() != "https";
    if (!isFetchableUrl(target) || downgrade) {
      fail(QStringLiteral("Refused redirect from %1 to %2")
               .arg(url_.toDisplayString(), target.toDisplayString()));
      return;
    }
    emit reply->redirectAllowed();
  });
  connect(reply, &QNetworkReply::metaDataChanged, this, [this, reply] {
    const QVariant length = reply->header(QNetworkRequest::ContentLengthHeader);
    // Only an early check; onReadyRead still counts bytes, because the header can be missing.
    if (length.isValid() && length.toLongLong() > options_.maxBytes)
      fail(QStringLiteral("%1 is larger than %2 bytes").arg(url_.toDisplayString()).arg(options_.maxBytes));
  });
  connect(reply, &QNetworkReply::readyRead, this, &FileDownload::onReadyRead);
  connect(reply, &QNetworkReply::finished, this, &FileDownload::onFinished);
  return true;
}

void FileDownload::abort() {
  if (reply_) fail(QStringLiteral("Fetching %1 was stopped").arg(url_.toDisplayString()));
}

void FileDownload::fail(const QString& error) {
  // Only the first error is kept, so the error the abort itself causes later does not replace the
  // real reason.
  if (failure_.isEmpty()) failure_ = error;
  if (reply_) reply_->abort();  // finished() follows
}

void FileDownload::onReadyRead() {
  if (!reply_ || !failure_.isEmpty()) return;
  const QByteArray chunk = reply_->readAll();
  received_ += chunk.size();
  if (received_ > options_.maxBytes) {
    fail(QStringLiteral("%1 is larger than %2 bytes").arg(url_.toDisplayString()).arg(options_.maxBytes));
    return;
  }
  if (file_->write(chunk) != chunk.size())
    fail(QStringLiteral("Cannot write %1").arg(file_->fileName()));
}

void FileDownload::onFinished() {
  QNetworkReply* reply = reply_;
  if (!reply) return;
  // Drains bytes still buffered in the reply before its result is judged.
  onReadyRead();
  // Cleared before finished is emitted, so isRunning is false and a slot may call start again.
  reply_ = nullptr;
  reply->deleteLater();
  QString error = failure_;
  if (error.isEmpty() && reply->error() != QNetworkReply::NoError)
    error = QStringLiteral("%1: %2").arg(url_.toDisplayString(), reply->errorString());
  if (error.isEmpty()) {
    // The status is 0 when there is no HTTP status, which also counts as a failure here, as does
    // 404.
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (status < 200 || status > 299)
      error = QStringLiteral("%1: HTTP status %2").arg(url_.toDisplayString()).arg(status);
  }
  if (error.isEmpty() && !file_->commit())
    error = QStringLiteral("Cannot write %1").arg(file_->fileName());
  // Discards the temporary file and leaves the target as it was.
  if (!error.isEmpty()) file_->cancelWriting();
  file_.reset();
  emit finished(error.isEmpty(), error);
}

}  // namespace lv::net
