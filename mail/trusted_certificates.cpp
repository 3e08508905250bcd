/*
 * Keeps, per mail account, a PEM file of certificates the user chose to trust in the EMailCerts
 * folder under root; trustCertificate reads the stored list, adds the new one and rewrites the
 * whole file.
 */
#include "mail/trusted_certificates.h"

#include <QDir>
#include <QFile>

namespace lv::mail {

namespace {

// One file per account; the name is the account's name in hex, so no text of
// the user's can make a path.
QString certificateFile(const QString& root, const QString& account) {
  return QDir(root).filePath(QStringLiteral("EMailCerts/%1.pem").arg(QString::fromLatin1(account.toUtf8().toHex())));
}

}  // namespace

QList<QSslCertificate> trustedCertificates(const QString& root, const QString& account) {
  QFile f(certificateFile(root, account));
  // An empty account name or a missing file yields an empty list; at most 1 MiB is read.
  if (account.isEmpty() || !f.open(QIODevice::ReadOnly)) return {};
  return QSslCertificate::fromData(f.read(1024 * 1024), QSsl::Pem);
}

bool trustCertificate(const QString& root, const QString& account, const QSslCertificate& certificate,
                      QString* error) {
  const QString dir = QDir(root).filePath(QStringLiteral("EMailCerts"));
  // The folder is limited to its owner; if it cannot be made or limited, nothing is written.
  if (!QDir().mkpath(dir) || !QFile::setPermissions(dir, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner)) {
    if (error) *error = QStringLiteral("The folder %1 could not be made.").arg(QDir::toNativeSeparators(dir));
    return false;
  }
  QList<QSslCertificate> all = trustedCertificates(root, account);
  // A certificate already stored is not added again, so trusting it twice keeps one copy.
  if (!all.contains(certificate)) all << certificate;
  QFile f(certificateFile(root, account));
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
      !f.setPermissions(QFile::ReadOwner | QFile::WriteOwner)) {
    if (error) *error = QStringLiteral("%1 could not be written.").arg(QDir::toNativeSeparators(f.fileName()));
    return false;
  }
  for (const QSslCertificate& c : all) f.write(c.toPem());
  return f.flush();
}

}  // namespace lv::mail
