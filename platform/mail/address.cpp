/*
 * Checks one mail address and normalizes it. Blanks are trimmed, controls and spaces refused, and
 * the text is split at its last "@". The local part must be a dot-atom of ASCII characters, and
 * the domain an IPv4 literal in brackets or a host name, converted to ASCII first when it is
 * international. Each refusal returns a translated reason with an empty address, while
 * splitAddressList only splits and trims.
 */
#include "platform/mail/address.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QUrl>

namespace lv::mailproto {

namespace {

QString tr(const char* text) { return QCoreApplication::translate("lv::mailproto::Address", text); }

// Characters above 0x7f are refused first, so the cast to char below cannot fold them onto ASCII.
// The dot is absent from the list because checkAddress handles it separately.
bool isAtext(QChar c) {
  const ushort u = c.unicode();
  if (u >= 0x80) return false;
  if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9')) return true;
  return QByteArrayView("!#$%&'*+-/=?^_`{|}~").contains(char(u));
}

bool isIpv4Literal(const QString& domain) {
  static const QRegularExpression re(
      QStringLiteral(R"(^\[(25[0-5]|2[0-4]\d|1?\d?\d)(\.(25[0-5]|2[0-4]\d|1?\d?\d)){3}\]$)"));
  return re.match(domain).hasMatch();
}

QString checkHostName(const QString& domain) {
  if (domain.isEmpty()) return tr("The domain after \"@\" is missing.");
  if (domain.size() > 253) return tr("The domain is too long.");
  // The caller has already removed one trailing dot, so "example.com." passes while
  // "example.com.." leaves an empty label.
  const QStringList labels = domain.split(QLatin1Char('.'));
  for (const QString& label : labels) {
    if (label.isEmpty()) return tr("The domain has an empty part.");
    if (label.size() > 63) return tr("A part of the domain is too long.");
    if (label.startsWith(QLatin1Char('-')) || label.endsWith(QLatin1Char('-')))
      return tr("A part of the domain starts or ends with \"-\".");
    for (QChar c : label) {
      const ushort u = c.unicode();
      const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') || u == '-';
      if (!ok) return tr("The domain contains a character that is not allowed.");
    }
  }
  return {};
}

}  // namespace

AddressCheck checkAddress(const QString& text) {
  // Only blanks are trimmed: a control character anywhere refuses the address.
  qsizetype b = 0, e = text.size();
  while (b < e && (text[b] == QLatin1Char(' ') || text[b] == QLatin1Char('\t'))) ++b;
  while (e > b && (text[e - 1] == QLatin1Char(' ') || text[e - 1] == QLatin1Char('\t'))) --e;
  const QString a = text.mid(b, e - b);
  if (a.isEmpty()) return {{}, tr("The address is empty.")};
  for (QChar c : a) {
    if (c.unicode() < 0x20 || c.unicode() == 0x7f || c.category() == QChar::Other_Control ||
        c.category() == QChar::Other_Format || c.isSpace())
      return {{}, tr("The address contains a space or a control character.")};
  }
  // Splitting at the last "@" leaves no "@" in the domain; an "@" in the local part is then
  // refused by the atext check.
  const qsizetype at = a.lastIndexOf(QLatin1Char('@'));
  if (at < 0) return {{}, tr("The address has no \"@\".")};
  const QString local = a.left(at);
  QString domain = a.mid(at + 1);
  if (local.isEmpty()) return {{}, tr("The name before \"@\" is missing.")};
  if (local.size() > 64) return {{}, tr("The name before \"@\" is too long.")};
  if (local.startsWith(QLatin1Char('.')) || local.endsWith(QLatin1Char('.')) ||
      local.contains(QStringLiteral("..")))
    return {{}, tr("The name before \"@\" has a misplaced dot.")};
  for (QChar c : local) {
    if (c == QLatin1Char('.')) continue;
    if (c.unicode() >= 0x80) return {{}, tr("The name before \"@\" must be plain ASCII.")};
    if (!isAtext(c)) return {{}, tr("The address contains a character that is not allowed.")};
  }
  if (domain.startsWith(QLatin1Char('['))) {
    if (!isIpv4Literal(domain)) return {{}, tr("The address literal after \"@\" is not valid.")};
  } else {
    bool ascii = true;
    for (QChar c : domain) ascii = ascii && c.unicode() < 0x80;
    if (!ascii) {
      // The ASCII form also goes through checkHostName, and the final length limit counts it
      // rather than the text as typed.
      const QByteArray ace = QUrl::toAce(domain, QUrl::IgnoreIDNWhitelist);
      if (ace.isEmpty()) return {{}, tr("The domain is not a valid international name.")};
      domain = QString::fromLatin1(ace);
    }
    if (domain.endsWith(QLatin1Char('.'))) domain.chop(1);
    const QString why = checkHostName(domain);
    if (!why.isEmpty()) return {{}, why};
  }
  const QString result = local + QLatin1Char('@') + domain;
  if (result.size() > 254) return {{}, tr("The address is too long.")};
  return {result, {}};
}

QStringList splitAddressList(const QString& text) {
  QStringList out;
  // All whitespace, not only blanks, is trimmed: "a@x; b@y;" gives two entries.
  static const QRegularExpression sep(QStringLiteral("[;,]"));
  for (const QString& part : text.split(sep)) {
    const QString t = part.trimmed();
    if (!t.isEmpty()) out << t;
  }
  return out;
}

}  // namespace lv::mailproto
