#pragma once
// Fetches the certificate chain a mail server presents, without signing in
// and without trusting it: for asking the user whether to trust a server
// whose certificate failed verification. POP3 and SMTP servers that start
// TLS with STLS/STARTTLS are followed that far and no further.

#include <QList>
#include <QObject>
#include <QSslCertificate>

#include <functional>

namespace lv::mail {

enum class MailProtocol { Pop3, Smtp };

// `done` gets the chain (empty when none could be had) from the event loop,
// within about 15 seconds; never from inside this call.
void probeCertificate(QObject* context, MailProtocol protocol, const QString& host, quint16 port,
                      std::function<void(const QList<QSslCertificate>&)> done);

// The text of the question: who the certificate names, who issued it, and
// its SHA-256 fingerprint.
QString describeCertificate(const QSslCertificate& certificate);

}  // namespace lv::mail
