#pragma once
// What the POP3 and SMTP clients share: where a server is, how the link to it
// is secured, and how a failure is described to the caller.

#include <QList>
#include <QMetaType>
#include <QSslCertificate>
#include <QString>

namespace lv::mailproto {

// How the link to a server is secured.
enum class TlsMode {
  // By port: TLS from the first byte on the protocol's TLS port (995 for
  // POP3, 465 for SMTP); elsewhere STARTTLS when the server offers it.
  Auto,
  Implicit,           // TLS from the first byte
  StartTls,           // STARTTLS (POP3: STLS) is required; fail when not offered
  StartTlsIfOffered,  // STARTTLS when offered, otherwise stay in the clear
  None,               // never TLS
};

struct ServerSettings {
  QString host;
  quint16 port = 0;
  TlsMode tls = TlsMode::Auto;
  // Trusted in addition to the system's certificate authorities (a company
  // CA, a test server's own certificate). The server's certificate is always
  // verified, including its name; there is no switch to turn that off.
  QList<QSslCertificate> extraCaCertificates;
  // A password is only ever sent over TLS unless this is set.
  bool allowPasswordInClear = false;
  // Gives up when the server stays silent this long while a reply is due;
  // 0 waits for ever.
  int inactivityTimeoutMs = 60'000;
};

struct MailError {
  enum class Kind {
    None,
    InvalidInput,  // refused before anything was sent (bad address, CR/LF in a name ...)
    Connection,    // could not connect, connection lost, host not found
    Certificate,   // the server's certificate failed verification
    Tls,           // any other TLS failure, or TLS required but not offered
    Insecure,      // a password would have gone out in the clear
    Auth,          // the server refused the sign-in
    Refused,       // the server refused a command (its reply is in serverReply)
    Protocol,      // the server's reply made no sense
    TooLarge,      // a reply or message exceeded its size limit
    Timeout,       // the server went silent
    Aborted,       // the caller aborted
  };
  Kind kind = Kind::None;
  QString message;      // one readable sentence for the user, with the server's text when there is one
  QString serverReply;  // the server's reply text exactly as received (may be empty)

  bool isError() const { return kind != Kind::None; }
};

QString kindName(MailError::Kind kind);

}  // namespace lv::mailproto

Q_DECLARE_METATYPE(lv::mailproto::MailError)
