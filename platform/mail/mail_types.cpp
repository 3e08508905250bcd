/*
 * Gives each MailError kind a short fixed lower-case label; unlike the message texts, these
 * strings are not passed through translation.
 */
#include "platform/mail/mail_types.h"

namespace lv::mailproto {

QString kindName(MailError::Kind kind) {
  using K = MailError::Kind;
  switch (kind) {
    case K::None: return QStringLiteral("none");
    case K::InvalidInput: return QStringLiteral("invalid input");
    case K::Connection: return QStringLiteral("connection");
    case K::Certificate: return QStringLiteral("certificate");
    case K::Tls: return QStringLiteral("tls");
    case K::Insecure: return QStringLiteral("insecure");
    case K::Auth: return QStringLiteral("auth");
    case K::Refused: return QStringLiteral("refused");
    case K::Protocol: return QStringLiteral("protocol");
    case K::TooLarge: return QStringLiteral("too large");
    case K::Timeout: return QStringLiteral("timeout");
    case K::Aborted: return QStringLiteral("aborted");
  }
  // Reached only for a value outside the listed kinds, such as one cast from an integer, because
  // the switch has no default branch.
  return QStringLiteral("unknown");
}

}  // namespace lv::mailproto
