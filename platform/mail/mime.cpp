// GLib names a struct field "signals", which Qt defines as a keyword: GMime
// comes before any Qt header.
#include <gmime/gmime.h>

#include "platform/mail/mime.h"

#include "platform/mail/address.h"

#include <QCoreApplication>
#include <QRegularExpression>

#include <mutex>

namespace lv::mailproto {

namespace {

// Free functions have no QObject tr(), so texts here are translated under the fixed context
// "lv::mailproto::Mime".
QString tr(const char* text) { return QCoreApplication::translate("lv::mailproto::Mime", text); }

// GMime is initialised at most once per process, on the first parse or build. std::call_once also
// holds when several threads get here at the same time.
void ensureGMime() {
  static std::once_flag once;
  std::call_once(once, [] { g_mime_init(); });
}

// Owns one GObject reference.
template <class T>
struct Ref {
  T* p = nullptr;
  Ref() = default;
  explicit Ref(T* ptr) : p(ptr) {}
  Ref(const Ref&) = delete;
  Ref& operator=(const Ref&) = delete;
  ~Ref() {
    if (p) g_object_unref(p);
  }
  T* get() const { return p; }
  explicit operator bool() const { return p != nullptr; }
};

struct GFree {
  void operator()(void* p) const { g_free(p); }
};
using GString_ = std::unique_ptr<char, GFree>;

// A null C string becomes a null QString rather than an empty one.
QString fromG(const char* s) { return s ? QString::fromUtf8(s) : QString(); }
// For strings GMime hands over: the g_free happens when `owned` leaves scope, after the text has
// been converted to UTF-16.
QString takeG(char* s) {
  GString_ owned(s);
  return fromG(s);
}

// Removes what must never reach a header line or a file name shown to the
// user: C0/C1 controls (CR, LF, NUL ...) and invisible format characters.
QString withoutControls(const QString& s, QChar replacement) {
  QString out;
  out.reserve(s.size());
  // Works on UTF-16 units. Surrogate halves are neither in the listed ranges nor in the listed
  // categories, so characters outside the BMP pass through unchanged.
  for (QChar c : s) {
    const auto cat = c.category();
    // Code points below 0x20 and 0x7F–0x9F are caught by value. The categories add format
    // characters such as bidi overrides, plus U+2028/U+2029. For example "a\r\nb" with a space
    // replacement becomes "a  b".
    if (c.unicode() < 0x20 || (c.unicode() >= 0x7f && c.unicode() < 0xa0) || cat == QChar::Other_Control ||
        cat == QChar::Other_Format || cat == QChar::Separator_Line || cat == QChar::Separator_Paragraph) {
      // A null replacement drops the character entirely, which is what safeAttachmentName asks
      // for.
      if (!replacement.isNull()) out += replacement;
      continue;
    }
    out += c;
  }
  return out;
}

// Controls become spaces and simplified() then collapses runs and trims, so "Re:\r\n\tHi " ends up
// as "Re: Hi".
QString headerText(const QString& s) { return withoutControls(s, QLatin1Char(' ')).simplified(); }

// The limit counts QChars, that is UTF-16 units, not bytes.
QString cut(QString s, int limit) {
  if (s.size() > limit) s.truncate(limit);
  return s;
}

// Copies the memory stream's buffer, so the result stays valid after the stream's Ref releases it.
QByteArray streamBytes(GMimeStream* mem) {
  GByteArray* a = g_mime_stream_mem_get_byte_array(GMIME_STREAM_MEM(mem));
  return a ? QByteArray(reinterpret_cast<const char*>(a->data), qsizetype(a->len)) : QByteArray();
}

QString addressList(InternetAddressList* list) {
  // A missing or empty list yields an empty string. Otherwise the list is rendered decoded (FALSE:
  // not RFC 2047 encoded) in the form "Name <addr>".
  if (!list || internet_address_list_length(list) == 0) return {};
  return takeG(internet_address_list_to_string(list, nullptr, FALSE));
}

QString mimeTypeOf(GMimeObject* object) {
  GMimeContentType* ct = g_mime_object_get_content_type(object);
  // Parts without a content type are treated as opaque binary. The result is lower-cased so the
  // comparisons with "text/plain" below match whatever case the sender used.
  if (!ct) return QStringLiteral("application/octet-stream");
  return takeG(g_mime_content_type_get_mime_type(ct)).toLower();
}

// Runs the block through GMime's uudecode filter into a memory stream.
QByteArray uudecode(const QByteArray& block) {
  Ref<GMimeStream> out(g_mime_stream_mem_new());
  Ref<GMimeStream> filtered(g_mime_stream_filter_new(out.get()));
  Ref<GMimeFilter> filter(g_mime_filter_basic_new(GMIME_CONTENT_ENCODING_UUENCODE, FALSE));
  g_mime_stream_filter_add(GMIME_STREAM_FILTER(filtered.get()), filter.get());
  g_mime_stream_write(filtered.get(), block.constData(), size_t(block.size()));
  // The flush makes the filter emit whatever it still buffers before the output bytes are read.
  g_mime_stream_flush(filtered.get());
  return streamBytes(out.get());
}

// Walks the MIME tree depth first and appends text parts, attachments and problem notes to the
// ParsedMessage it was given. Children are visited in order, so `texts` keeps the order of the
// message.
class Walker {
 public:
  Walker(ParsedMessage& out, const ParseLimits& limits) : out_(out), limits_(limits) {}

  void walk(GMimeObject* object) {
    if (!object) return;
    // parts_ counts every object visited, multiparts included. With maxParts = 1000, the 1001st
    // object adds the one problem note, and later objects return silently.
    if (++parts_ > limits_.maxParts) {
      if (parts_ == limits_.maxParts + 1)
        out_.problems << tr("The message has more than %1 parts; the rest were left out.").arg(limits_.maxParts);
      return;
    }
    if (GMIME_IS_MULTIPART(object)) {
      GMimeMultipart* mp = GMIME_MULTIPART(object);
      const int n = g_mime_multipart_get_count(mp);
      // Recursion depth follows the nesting of the message. The total number of objects is capped
      // by the maxParts check above.
      for (int i = 0; i < n; ++i) walk(g_mime_multipart_get_part(mp, i));
    } else if (GMIME_IS_MESSAGE_PART(object)) {
      embeddedMessage(GMIME_MESSAGE_PART(object));
    } else if (GMIME_IS_PART(object)) {
      part(GMIME_PART(object));
    }
  }

 private:
  // An attached message is not walked. It is written back out as bytes and kept whole as a .eml
  // attachment, and the size check applies to that serialised form.
  void embeddedMessage(GMimeMessagePart* mp) {
    GMimeMessage* inner = g_mime_message_part_get_message(mp);
    if (!inner) return;
    Ref<GMimeStream> mem(g_mime_stream_mem_new());
    g_mime_object_write_to_stream(GMIME_OBJECT(inner), nullptr, mem.get());
    QByteArray data = streamBytes(mem.get());
    if (data.size() > limits_.maxPartBytes) {
      out_.problems << tr("An attached message larger than %1 bytes was left out.").arg(limits_.maxPartBytes);
      return;
    }
    // The name comes from the disposition's filename, else the inner subject, else "message". For
    // example the subject "Q3/report" gives "report", then "report.eml". The second
    // safeAttachmentName call re-applies the 255-byte limit after ".eml" is appended.
    QString name = fromG(g_mime_object_get_content_disposition_parameter(GMIME_OBJECT(mp), "filename"));
    if (name.isEmpty()) name = fromG(g_mime_message_get_subject(inner));
    name = safeAttachmentName(name, QStringLiteral("message"));
    if (!name.endsWith(QStringLiteral(".eml"), Qt::CaseInsensitive)) name += QStringLiteral(".eml");
    out_.attachments.append({safeAttachmentName(name), QStringLiteral("message/rfc822"), std::move(data)});
  }

  void part(GMimePart* p) {
    GMimeObject* object = GMIME_OBJECT(p);
    const QString type = mimeTypeOf(object);
    const QString rawName = fromG(g_mime_part_get_filename(p));
    GMimeDataWrapper* content = g_mime_part_get_content(p);
    GMimeStream* encoded = content ? g_mime_data_wrapper_get_stream(content) : nullptr;
    // The size checked is that of the still-encoded content, so a base64 part is measured at
    // roughly 4/3 of its decoded size. A part without content counts as 0.
    const gint64 encodedSize = encoded ? g_mime_stream_length(encoded) : 0;
    if (encodedSize > limits_.maxPartBytes) {
      out_.problems << tr("A part larger than %1 bytes (%2) was left out.")
                           .arg(limits_.maxPartBytes)
                           .arg(rawName.isEmpty() ? type : safeAttachmentName(rawName));
      return;
    }
    const bool isText = GMIME_IS_TEXT_PART(p) && type.startsWith(QStringLiteral("text/")) &&
                        !g_mime_part_is_attachment(p) && rawName.isEmpty();
    if (isText) {
      text(GMIME_TEXT_PART(p), type);
      return;
    }
    QByteArray data;
    if (content) {
      Ref<GMimeStream> mem(g_mime_stream_mem_new());
      // Writing the data wrapper out decodes the transfer encoding, so `data` holds the decoded
      // bytes.
      g_mime_data_wrapper_write_to_stream(content, mem.get());
      data = streamBytes(mem.get());
    }
    out_.attachments.append({safeAttachmentName(rawName), type, std::move(data)});
  }

  void text(GMimeTextPart* tp, const QString& type) {
    // The charset must be corrected before get_text, which converts to UTF-8 according to that
    // label.
    relabelEightBitAscii(tp);
    QString body = takeG(g_mime_text_part_get_text(tp));
    // CR LF is replaced first, then any lone CR. "a\r\nb\rc" thus becomes "a\nb\nc" without a
    // doubled line break.
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    body.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    // Embedded uuencoded blocks are looked for only in text/plain, not in HTML or other text
    // types.
    if (type == QStringLiteral("text/plain")) body = takeUuencoded(body);
    out_.texts.append({type, body});
  }

  // Text labelled US-ASCII (or not labelled) that holds 8-bit bytes is
  // read as UTF-8 when it is valid UTF-8, else as Windows-1252, instead of
  // losing those characters.
  static void relabelEightBitAscii(GMimeTextPart* tp) {
    const QString charset = fromG(g_mime_text_part_get_charset(tp)).toLower();
    // Only parts labelled us-ascii or ascii, or not labelled at all, are examined. Any other
    // declared charset is left as it stands.
    if (!charset.isEmpty() && charset != QStringLiteral("us-ascii") && charset != QStringLiteral("ascii")) return;
    GMimeDataWrapper* content = g_mime_part_get_content(GMIME_PART(tp));
    if (!content) return;
    Ref<GMimeStream> mem(g_mime_stream_mem_new());
    g_mime_data_wrapper_write_to_stream(content, mem.get());
    const QByteArray bytes = streamBytes(mem.get());
    bool eightBit = false;
    // A single byte of 0x80 or above is enough to relabel. Pure 7-bit content keeps its label.
    for (char c : bytes) eightBit = eightBit || uchar(c) >= 0x80;
    if (!eightBit) return;
    const bool utf8 = g_utf8_validate(bytes.constData(), bytes.size(), nullptr);
    // For example bytes C3 A9 validate as UTF-8 ("é"), while a lone E9 does not, so that part is
    // read as windows-1252.
    g_mime_text_part_set_charset(tp, utf8 ? "utf-8" : "windows-1252");
  }

  // Blocks "begin <mode> <name>" ... "end" inside plain text (how some
  // programs still attach files) become attachments and leave the text.
  QString takeUuencoded(const QString& body) {
    // Matches lines such as "begin 644 file.txt" and captures "file.txt". The mode is three or
    // four octal digits, and MultilineOption makes ^ and $ apply per line.
    static const QRegularExpression begin(QStringLiteral(R"(^begin(?:-base64)? [0-7]{3,4} (.+)$)"),
                                          QRegularExpression::MultilineOption);
    // This cheap test skips the regex and the copies for the usual body without any block.
    if (!body.contains(QStringLiteral("begin "))) return body;
    QString rest = body;
    QString kept;
    for (;;) {
      const QRegularExpressionMatch m = begin.match(rest);
      // A begin-base64 line, or no further begin line, ends the scan. That block and everything
      // after it stay in the text.
      if (!m.hasMatch() || m.captured(0).startsWith(QStringLiteral("begin-base64"))) break;
      static const QRegularExpression endLine(QStringLiteral(R"(^end[ \t]*$)"),
                                              QRegularExpression::MultilineOption);
      // The end line is searched only after the begin line, so an "end" earlier in the text cannot
      // close this block.
      const QRegularExpressionMatch e = endLine.match(rest, m.capturedEnd());
      // A block with no closing "end" line is left in the text untouched.
      if (!e.hasMatch()) break;
      const qsizetype blockEnd = e.capturedEnd();
      // Uuencoded text is ASCII, so toLatin1 loses nothing. The appended newline terminates the
      // "end" line for the decoder.
      const QByteArray block = rest.mid(m.capturedStart(), blockEnd - m.capturedStart()).toLatin1() + '\n';
      // An oversized block is still removed from the text, below; it is reported instead of
      // decoded.
      if (block.size() > limits_.maxPartBytes) {
        out_.problems << tr("A uuencoded block larger than %1 bytes was left out.").arg(limits_.maxPartBytes);
      } else {
        out_.attachments.append({safeAttachmentName(m.captured(1).trimmed()),
                                 QStringLiteral("application/octet-stream"), uudecode(block)});
      }
      // The text before the block is kept, and the block plus one following newline are dropped.
      // For example "hi\nbegin 644 a\n…\nend\nbye" keeps "hi\n" and continues with "bye".
      kept += rest.left(m.capturedStart());
      rest = rest.mid(blockEnd);
      if (rest.startsWith(QLatin1Char('\n'))) rest.remove(0, 1);
    }
    return kept + rest;
  }

  // Both are references to parse()'s locals, so a Walker must not outlive that call.
  ParsedMessage& out_;
  const ParseLimits& limits_;
  int parts_ = 0;
};

ParsedMessage parse(const QByteArray& raw, const ParseLimits& limits, bool withBody) {
  ParsedMessage out;
  // An oversized message is refused before GMime is touched. Only `error` is set and every other
  // field stays empty.
  if (raw.size() > limits.maxMessageBytes) {
    out.error = tr("The message is larger than %1 bytes.").arg(limits.maxMessageBytes);
    return out;
  }
  ensureGMime();
  GMimeParserOptions* options = g_mime_parser_options_new();
  // Charsets tried, in order, for text whose declared charset is missing or does not fit its
  // bytes.
  const char* fallback[] = {"utf-8", "windows-1252", nullptr};
  g_mime_parser_options_set_fallback_charsets(options, fallback);
  // Loose mode accepts malformed encoded words, parameters and addresses that real mail often
  // carries, instead of failing on them.
  g_mime_parser_options_set_rfc2047_compliance_mode(options, GMIME_RFC_COMPLIANCE_LOOSE);
  g_mime_parser_options_set_parameter_compliance_mode(options, GMIME_RFC_COMPLIANCE_LOOSE);
  g_mime_parser_options_set_address_compliance_mode(options, GMIME_RFC_COMPLIANCE_LOOSE);

  Ref<GMimeStream> stream(
      g_mime_stream_mem_new_with_buffer(raw.constData(), size_t(raw.size())));
  Ref<GMimeParser> parser(g_mime_parser_new_with_stream(stream.get()));
  g_mime_parser_set_format(parser.get(), GMIME_FORMAT_MESSAGE);
  Ref<GMimeMessage> message(g_mime_parser_construct_message(parser.get(), options));
  g_mime_parser_options_free(options);
  // A null message means GMime could not read any message from the bytes.
  if (!message) {
    out.error = tr("This is not a mail message.");
    return out;
  }
  GMimeMessage* m = message.get();
  // Each header is decoded, stripped of control characters and cut to maxHeaderChars before it is
  // stored.
  const int limit = limits.maxHeaderChars;
  out.from = cut(headerText(addressList(g_mime_message_get_from(m))), limit);
  out.to = cut(headerText(addressList(g_mime_message_get_to(m))), limit);
  out.cc = cut(headerText(addressList(g_mime_message_get_cc(m))), limit);
  out.replyTo = cut(headerText(addressList(g_mime_message_get_reply_to(m))), limit);
  out.subject = cut(headerText(fromG(g_mime_message_get_subject(m))), limit);
  out.messageId = cut(headerText(fromG(g_mime_message_get_message_id(m))), limit);
  if (GDateTime* d = g_mime_message_get_date(m)) {
    const qint64 secs = g_date_time_to_unix(d);
    // GLib gives the offset in microseconds. For "+0200", 7 200 000 000 / G_TIME_SPAN_SECOND =
    // 7200 seconds, so the QDateTime keeps the sender's offset.
    const int offset = int(g_date_time_get_utc_offset(d) / G_TIME_SPAN_SECOND);
    out.date = QDateTime::fromSecsSinceEpoch(secs, Qt::OffsetFromUTC, offset);
  }
  // Headers only: `texts`, `attachments` and `text` stay empty.
  if (!withBody) return out;

  Walker walker(out, limits);
  walker.walk(g_mime_message_get_mime_part(m));
  // The last text part wins. For multipart/alternative with plain text and then HTML, `text` is
  // the HTML.
  if (!out.texts.isEmpty()) out.text = out.texts.last().text;
  return out;
}

QString mailboxHeaderName(const QString& name) { return headerText(name); }

// Labels an existing parameter UTF-8 so its non-ASCII value is written RFC 2231-encoded as UTF-8.
// A missing list or parameter leaves things unchanged.
void setParamCharset(GMimeParamList* list, const char* name) {
  if (!list) return;
  if (GMimeParam* p = g_mime_param_list_get_parameter(list, name)) g_mime_param_set_charset(p, "utf-8");
}

}  // namespace

ParsedMessage parseMessage(const QByteArray& raw, const ParseLimits& limits) {
  return parse(raw, limits, true);
}

ParsedMessage parseHeaders(const QByteArray& raw, const ParseLimits& limits) {
  return parse(raw, limits, false);
}

QString safeAttachmentName(const QString& name, const QString& fallback) {
  QString s = name;
  // Keeps only what follows the last "/" or "\". "..\\x/ .hidden. " leaves " .hidden. ", and the
  // trimming below turns that into "hidden".
  const qsizetype cutAt = std::max(s.lastIndexOf(QLatin1Char('/')), s.lastIndexOf(QLatin1Char('\\')));
  if (cutAt >= 0) s = s.mid(cutAt + 1);
  s = withoutControls(s, QChar());
  qsizetype b = 0, e = s.size();
  while (b < e && (s[b] == QLatin1Char('.') || s[b].isSpace())) ++b;
  while (e > b && (s[e - 1] == QLatin1Char('.') || s[e - 1].isSpace())) --e;
  s = s.mid(b, e - b);
  // Most file systems take 255 bytes a name; keep the extension when cutting.
  if (s.toUtf8().size() > 255) {
    QString ext;
    const qsizetype dot = s.lastIndexOf(QLatin1Char('.'));
    // The extension is kept only if its dot is not the first character and it is at most 16 QChars
    // including the dot.
    if (dot > 0 && s.size() - dot <= 16) ext = s.mid(dot);
    QString stem = s.left(s.size() - ext.size());
    // The stem is shortened one QChar at a time until the UTF-8 size of stem plus extension is at
    // most 255. A 300-byte "aaa….pdf" ends as 251 bytes of stem plus ".pdf".
    while (!stem.isEmpty() && (stem + ext).toUtf8().size() > 255) {
      stem.chop(1);
      // If the removed QChar was a low surrogate, its high surrogate goes too, so no half of a
      // pair is left behind.
      if (!stem.isEmpty() && stem.back().isHighSurrogate()) stem.chop(1);
    }
    s = stem + ext;
  }
  // The fallback is sanitised with an empty fallback of its own, so the recursion goes only one
  // level. If it too comes out empty, "attachment" is returned.
  if (s.isEmpty()) return fallback.isEmpty() ? QStringLiteral("attachment") : safeAttachmentName(fallback, {});
  return s;
}

BuiltMessage buildMessage(const OutgoingMessage& message) {
  BuiltMessage result;
  // Every address is checked before GMime is touched. On failure only `error` is set and `bytes`
  // stays empty.
  const AddressCheck from = checkAddress(message.fromAddress);
  if (!from.ok()) {
    result.error = tr("The sender address cannot be used: %1").arg(from.error);
    return result;
  }
  // Stops at the first unusable address. The error text passes it through headerText so control
  // characters in the input do not reach the message shown to the user.
  auto checkedList = [&result](const QStringList& list, QStringList& out) {
    for (const QString& a : list) {
      const AddressCheck c = checkAddress(a);
      if (!c.ok()) {
        result.error = tr("The address \"%1\" cannot be used: %2").arg(headerText(a), c.error);
        return false;
      }
      // The checked form returned by checkAddress is stored, not the caller's raw string.
      out << c.address;
    }
    return true;
  };
  QStringList to, cc, replyTo;
  if (!checkedList(message.to, to) || !checkedList(message.cc, cc)) return result;
  if (!message.replyTo.isEmpty() && !checkedList({message.replyTo}, replyTo)) return result;

  ensureGMime();
  Ref<GMimeMessage> msg(g_mime_message_new(TRUE));
  GMimeMessage* m = msg.get();
  {
    // UTF-8 for every non-ASCII header text, rather than GMime's pick of a
    // smaller charset.
    InternetAddress* sender = internet_address_mailbox_new(mailboxHeaderName(message.fromName).toUtf8().constData(),
                                                           from.address.toUtf8().constData());
    internet_address_set_charset(sender, "utf-8");
    internet_address_list_add(g_mime_message_get_from(m), sender);
    g_object_unref(sender);
  }
  // Recipients are added with no display name, as bare checked addresses.
  for (const QString& a : to) g_mime_message_add_mailbox(m, GMIME_ADDRESS_TYPE_TO, nullptr, a.toUtf8().constData());
  for (const QString& a : cc) g_mime_message_add_mailbox(m, GMIME_ADDRESS_TYPE_CC, nullptr, a.toUtf8().constData());
  for (const QString& a : replyTo)
    g_mime_message_add_mailbox(m, GMIME_ADDRESS_TYPE_REPLY_TO, nullptr, a.toUtf8().constData());
  g_mime_message_set_subject(m, headerText(message.subject).toUtf8().constData(), "utf-8");

  // An invalid date means now. The instant is rebuilt in a GLib zone with the same UTC offset, so
  // offsetFromUtc() = 3600 yields a Date header ending in "+0100".
  const QDateTime when = message.date.isValid() ? message.date : QDateTime::currentDateTime();
  {
    GTimeZone* tz = g_time_zone_new_offset(when.offsetFromUtc());
    GDateTime* utc = g_date_time_new_from_unix_utc(when.toSecsSinceEpoch());
    GDateTime* local = g_date_time_to_timezone(utc, tz);
    g_mime_message_set_date(m, local);
    g_date_time_unref(local);
    g_date_time_unref(utc);
    g_time_zone_unref(tz);
  }
  // The domain is what follows the last "@". With no "@", lastIndexOf gives -1 and the whole
  // address is used.
  const QString domain = from.address.mid(from.address.lastIndexOf(QLatin1Char('@')) + 1);
  {
    GString_ id(g_mime_utils_generate_message_id(domain.toUtf8().constData()));
    g_mime_message_set_message_id(m, id.get());
  }

  QString text = message.text;
  // The text is normalised to LF here. The DOS newline format chosen at the end writes every line
  // break as CR LF.
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
  Ref<GMimeTextPart> body(g_mime_text_part_new_with_subtype("plain"));
  {
    const QByteArray utf8 = text.toUtf8();
    Ref<GMimeStream> stream(g_mime_stream_mem_new_with_buffer(utf8.constData(), size_t(utf8.size())));
    // DEFAULT marks the bytes as not yet encoded; the transfer encoding set below is applied when
    // the part is written.
    Ref<GMimeDataWrapper> wrapper(g_mime_data_wrapper_new_with_stream(stream.get(), GMIME_CONTENT_ENCODING_DEFAULT));
    g_mime_part_set_content(GMIME_PART(body.get()), wrapper.get());
    g_mime_text_part_set_charset(body.get(), "utf-8");
  }
  {
    // Plain ASCII with short lines goes as it is; anything else as
    // quoted-printable, which stays readable for mostly-ASCII text.
    bool plain = true;
    for (const QString& line : text.split(QLatin1Char('\n'))) {
      // 998 is the line limit of RFC 5322, excluding CR LF. A single "é", or one line of 999
      // characters, switches the whole body to quoted-printable.
      if (line.size() > 998) plain = false;
      for (QChar c : line) plain = plain && c.unicode() < 0x80;
    }
    g_mime_part_set_content_encoding(GMIME_PART(body.get()), plain ? GMIME_CONTENT_ENCODING_7BIT
                                                                   : GMIME_CONTENT_ENCODING_QUOTEDPRINTABLE);
  }

  // With no attachments the text part is the whole body. Otherwise it becomes the first child of a
  // multipart/mixed.
  if (message.attachments.isEmpty()) {
    g_mime_message_set_mime_part(m, GMIME_OBJECT(body.get()));
  } else {
    Ref<GMimeMultipart> mixed(g_mime_multipart_new_with_subtype("mixed"));
    g_mime_multipart_add(mixed.get(), GMIME_OBJECT(body.get()));
    // Lower-case type/subtype made only of token characters. Anything else, such as "text/html;
    // charset=x" or an empty string, becomes application/octet-stream, so the split at "/" below
    // always finds a slash.
    static const QRegularExpression typeShape(QStringLiteral(R"(^[a-z0-9][a-z0-9!#$&^_.+-]*/[a-z0-9][a-z0-9!#$&^_.+-]*$)"));
    for (const Attachment& a : message.attachments) {
      QString type = a.contentType.toLower();
      if (!typeShape.match(type).hasMatch()) type = QStringLiteral("application/octet-stream");
      const qsizetype slash = type.indexOf(QLatin1Char('/'));
      Ref<GMimePart> part(g_mime_part_new_with_type(type.left(slash).toUtf8().constData(),
                                                    type.mid(slash + 1).toUtf8().constData()));
      Ref<GMimeStream> data(g_mime_stream_mem_new_with_buffer(a.data.constData(), size_t(a.data.size())));
      Ref<GMimeDataWrapper> wrapper(g_mime_data_wrapper_new_with_stream(data.get(), GMIME_CONTENT_ENCODING_DEFAULT));
      g_mime_part_set_content(part.get(), wrapper.get());
      g_mime_part_set_filename(part.get(), safeAttachmentName(a.fileName).toUtf8().constData());
      // Both the disposition's filename and the content type's name parameter are labelled UTF-8,
      // so a non-ASCII name is encoded the same way in both places.
      setParamCharset(g_mime_content_disposition_get_parameters(
                          g_mime_object_get_content_disposition(GMIME_OBJECT(part.get()))),
                      "filename");
      setParamCharset(g_mime_content_type_get_parameters(g_mime_object_get_content_type(GMIME_OBJECT(part.get()))),
                      "name");
      // Every attachment is sent as base64, whatever its type.
      g_mime_part_set_content_encoding(part.get(), GMIME_CONTENT_ENCODING_BASE64);
      g_mime_multipart_add(mixed.get(), GMIME_OBJECT(part.get()));
    }
    g_mime_message_set_mime_part(m, GMIME_OBJECT(mixed.get()));
  }

  GMimeFormatOptions* format = g_mime_format_options_new();
  // GMime writes every line break as CR LF, the form required on the wire.
  g_mime_format_options_set_newline_format(format, GMIME_NEWLINE_FORMAT_DOS);
  Ref<GMimeStream> out(g_mime_stream_mem_new());
  const gssize written = g_mime_object_write_to_stream(GMIME_OBJECT(m), format, out.get());
  g_mime_format_options_free(format);
  // A negative count means writing to the memory stream failed. No partial bytes are returned in
  // that case.
  if (written < 0) {
    result.error = tr("The message could not be written.");
    return result;
  }
  result.bytes = streamBytes(out.get());
  return result;
}

}  // namespace lv::mailproto
