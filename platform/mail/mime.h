#pragma once
// Mail messages: building one with text and attachments, and reading one as
// it arrives, through GMime 3.
//
// Reading takes real-world mail: nested multiparts, base64, quoted-printable,
// RFC 2047 headers, RFC 2231 parameters, any charset (text comes out as
// UTF-8), uuencoded parts and uuencoded blocks inside text. Every text part is
// kept in order and the last one is "the text". Attachment names are reduced
// to a bare file name (safeAttachmentName) before they leave this file, and
// sizes are bounded (ParseLimits). Broken input never fails the whole read
// when something can be salvaged; what was dropped is listed in `problems`.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

namespace lv::mailproto {

struct Attachment {
  QString fileName;     // bare file name, never empty
  QString contentType;  // "type/subtype", lower case
  QByteArray data;      // decoded bytes
};

struct OutgoingMessage {
  QString fromName;  // display name, may be empty
  QString fromAddress;
  QString replyTo;  // address; empty for none
  QStringList to;
  QStringList cc;
  QString subject;
  QString text;  // plain text body
  QList<Attachment> attachments;
  QDateTime date;  // invalid means now
};

struct BuiltMessage {
  QByteArray bytes;  // the message with CR LF line ends, 7-bit clean
  QString error;     // why it could not be built; bytes empty then
  bool ok() const { return error.isEmpty(); }
};

// Addresses are checked (checkAddress); header texts lose control characters
// (a line break cannot start a new header); non-ASCII header text is RFC 2047
// encoded, attachment names RFC 2231; attachments are base64, the text
// quoted-printable or base64 as fits.
BuiltMessage buildMessage(const OutgoingMessage& message);

struct ParseLimits {
  qint64 maxMessageBytes = 64 * 1024 * 1024;
  qint64 maxPartBytes = 32 * 1024 * 1024;  // encoded size of one part
  int maxParts = 1000;
  int maxHeaderChars = 16 * 1024;  // longer header texts (subject, addresses) are cut
};

struct TextPart {
  QString contentType;  // "text/plain", "text/html" ...
  QString text;         // UTF-8, LF line ends
};

struct ParsedMessage {
  QString error;  // set when nothing could be read (not a message, over the size limit)
  QString from;   // as in the header, decoded: "Name <addr>"
  QString to;
  QString cc;
  QString replyTo;
  QString subject;
  QString messageId;
  QDateTime date;  // invalid when missing or unreadable
  QString text;    // the last text part ("" when there is none)
  QList<TextPart> texts;
  QList<Attachment> attachments;
  QStringList problems;  // parts left out (too large, too many) and the like

  bool ok() const { return error.isEmpty(); }
};

ParsedMessage parseMessage(const QByteArray& raw, const ParseLimits& limits = {});
// Headers only (what POP3 "TOP n 0" returns); the body, if any, is ignored.
ParsedMessage parseHeaders(const QByteArray& raw, const ParseLimits& limits = {});

// A name from outside reduced to a bare file name: the part after the last
// "/" or "\", without control or bidi-format characters, without leading
// dots and blanks or trailing dots and blanks, at most 255 bytes of UTF-8
// (the extension kept). Never empty, never "." or "..": `fallback` then.
QString safeAttachmentName(const QString& name, const QString& fallback = QStringLiteral("attachment"));

}  // namespace lv::mailproto
