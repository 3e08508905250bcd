#pragma once
// Server certificates the user chose to trust for one mail account (a
// provider's own CA, a self-signed server), kept owner-only under
// "EMailCerts" in the working folder. They are trusted in addition to the
// system's authorities; the server's name is still checked.

#include <QList>
#include <QSslCertificate>
#include <QString>

namespace lv::mail {

QList<QSslCertificate> trustedCertificates(const QString& root, const QString& account);
bool trustCertificate(const QString& root, const QString& account, const QSslCertificate& certificate,
                      QString* error = nullptr);

}  // namespace lv::mail
