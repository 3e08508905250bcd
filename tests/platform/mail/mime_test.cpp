// Building messages and reading real-world and malformed ones.

#include "platform/mail/mime.h"
#include "tests/support/qt_printers.h"

#include <QRegularExpression>

#include <gtest/gtest.h>

namespace lv::mailproto {
namespace {

// Only the local copy is changed. Raw strings in the tests are written with LF, and this turns
// each LF into CR LF, as messages arrive over the wire.
QByteArray crlf(QByteArray lf) { return lf.replace("\n", "\r\n"); }

// The attachment file names in the order the parser produced them, for comparing against an
// expected list.
QStringList names(const ParsedMessage& m) {
  QStringList out;
  for (const Attachment& a : m.attachments) out << a.fileName;
  return out;
}

// The exact bytes the uuencoded "hello.txt" blocks below must decode to.
QByteArray uuHelloData() { return "Hello, uuencoded world!\n"; }
// Bytes 0 through 89, the expected content of the two-line "range.bin" block.
QByteArray uuRangeData() {
  QByteArray b;
  for (int i = 0; i < 90; ++i) b.append(char(i));
  return b;
}

// ---------------------------------------------------------------- reading

TEST(ParseMessage, QuotedPrintableLatin1WithEncodedHeaders) {
  // Encoded words in different charsets and Q/B encodings, a quoted display name containing a
  // comma, and a quoted-printable body whose "=" at line end is a soft break that joins the next
  // line.
  const ParsedMessage m = parseMessage(
      "From: =?ISO-8859-1?Q?J=F6rg_M=FCller?= <joerg@example.de>\n"
      "To: a@example.com, \"B, Person\" <b@example.com>\n"
      "Cc: =?utf-8?B?w4lsw6h2ZQ==?= <c@example.com>\n"
      "Subject: =?iso-8859-1?q?Gr=FC=DFe?= aus =?utf-8?q?K=C3=B6ln?=\n"
      "Date: Tue, 1 Dec 2026 10:11:12 +0100\n"
      "Message-ID: <1@example.de>\n"
      "MIME-Version: 1.0\n"
      "Content-Type: text/plain; charset=iso-8859-1\n"
      "Content-Transfer-Encoding: quoted-printable\n"
      "\n"
      "Sch=F6ne Gr=FC=DFe=\n"
      " aus K=F6ln\n");
  ASSERT_TRUE(m.ok()) << m.error.toStdString();
  EXPECT_EQ(m.from, QStringLiteral("Jörg Müller <joerg@example.de>"));
  EXPECT_EQ(m.to, QStringLiteral("a@example.com, \"B, Person\" <b@example.com>"));
  EXPECT_EQ(m.cc, QStringLiteral("Élève <c@example.com>"));
  EXPECT_EQ(m.subject, QStringLiteral("Grüße aus Köln"));
  EXPECT_EQ(m.messageId, QStringLiteral("1@example.de"));
  // The Date header's local time 10:11:12 at +0100 is 09:11:12 UTC, and the parsed value also
  // keeps the +3600 second offset.
  EXPECT_EQ(m.date.toUTC(), QDateTime(QDate(2026, 12, 1), QTime(9, 11, 12), Qt::UTC));
  EXPECT_EQ(m.date.offsetFromUtc(), 3600);
  EXPECT_EQ(m.text.trimmed(), QStringLiteral("Schöne Grüße aus Köln"));
  EXPECT_TRUE(m.attachments.isEmpty());
}

// texts collects every inline text part in order, HTML included. text is the last plain-text part
// that is not an attachment. The part with an attachment disposition and the image inside
// multipart/related go to attachments instead. Preamble and epilogue are dropped.
TEST(ParseMessage, NestedMultipartKeepsEveryTextAndTheLastOneIsTheText) {
  const ParsedMessage m = parseMessage(crlf(R"MSG(From: a@example.com
Subject: nested
MIME-Version: 1.0
Content-Type: multipart/mixed; boundary="outer"

preamble to ignore
--outer
Content-Type: multipart/alternative; boundary="inner"

--inner
Content-Type: text/plain; charset=utf-8

plain version
--inner
Content-Type: text/html; charset=utf-8

<p>html version</p>
--inner--
--outer
Content-Type: multipart/related; boundary="deeper"

--deeper
Content-Type: image/png; name="logo.png"
Content-Transfer-Encoding: base64

iVBORw0KGgo=
--deeper--
--outer
Content-Type: text/plain; charset=utf-8
Content-Disposition: attachment; filename="notes.txt"

not the body text
--outer
Content-Type: text/plain; charset=us-ascii

second plain part
--outer--
epilogue to ignore
)MSG"));
  ASSERT_TRUE(m.ok());
  // Three texts: plain, HTML and the second plain part. "notes.txt" is not counted, despite being
  // text/plain.
  ASSERT_EQ(m.texts.size(), 3);
  EXPECT_EQ(m.texts[0].contentType, QStringLiteral("text/plain"));
  EXPECT_EQ(m.texts[0].text.trimmed(), QStringLiteral("plain version"));
  EXPECT_EQ(m.texts[1].contentType, QStringLiteral("text/html"));
  EXPECT_EQ(m.texts[1].text.trimmed(), QStringLiteral("<p>html version</p>"));
  EXPECT_EQ(m.text.trimmed(), QStringLiteral("second plain part"));
  EXPECT_EQ(names(m), (QStringList{"logo.png", "notes.txt"}));
  EXPECT_EQ(m.attachments[0].contentType, QStringLiteral("image/png"));
  EXPECT_EQ(m.attachments[0].data, QByteArray("\x89PNG\r\n\x1a\n"));
  EXPECT_EQ(m.attachments[1].data.trimmed(), QByteArray("not the body text"));
}

// A name taken from the message must reduce to its last path component, with either slash or
// backslash as separator. It must also lose leading dots and surrounding blanks and control or
// direction characters, and fall back to "attachment" when nothing is left. This applies after RFC
// 2047 and RFC 2231 decoding.
TEST(ParseMessage, AttachmentNamesFromOutsideBecomeBareFileNames) {
  struct Row {
    const char* header;  // the part's Content-Disposition / Content-Type lines
    QString expected;
  };
  const Row rows[] = {
      {"Content-Disposition: attachment; filename=\"../../Options.cds\"", "Options.cds"},
      {"Content-Disposition: attachment; filename=\"/etc/passwd\"", "passwd"},
      {"Content-Disposition: attachment; filename=\"C:\\\\Windows\\\\evil.dll\"", "evil.dll"},
      {"Content-Disposition: attachment; filename=\"..\\\\..\\\\x.ini\"", "x.ini"},
      {"Content-Disposition: attachment; filename=\"..\"", "attachment"},
      {"Content-Disposition: attachment; filename=\".\"", "attachment"},
      {"Content-Disposition: attachment; filename=\"\"", "attachment"},
      {"Content-Disposition: attachment; filename=\"dir/\"", "attachment"},
      {"Content-Disposition: attachment", "attachment"},
      {"Content-Disposition: attachment; filename=\".bashrc\"", "bashrc"},
      {"Content-Disposition: attachment; filename=\"  spaced name.txt  \"", "spaced name.txt"},
      // RFC 2047 inside the quotes, as some programs write it, smuggling CR LF, NUL and a path
      {"Content-Disposition: attachment; filename=\"=?UTF-8?B?0J/RgNC40LLQtdGCLmRvYw==?=\"",
       QStringLiteral("Привет.doc")},
      {"Content-Disposition: attachment; filename=\"=?UTF-8?Q?evil=0D=0A=2E=2E=2Fx.txt?=\"", "x.txt"},
      {"Content-Disposition: attachment; filename=\"=?UTF-8?Q?a=00b=09c.txt?=\"", "a?bc.txt"},  // GMime makes NUL "?"
      {"Content-Disposition: attachment; filename=\"=?UTF-8?Q?invoice=E2=80=AEfdp.exe?=\"", "invoicefdp.exe"},
      // RFC 2231 with charset and continuations
      {"Content-Disposition: attachment;\n filename*0*=utf-8''Gr%C3%BC%C3%9Fe%20;\n filename*1*=%E2%82%AC;\n"
       " filename*2=\".txt\"",
       QStringLiteral("Grüße €.txt")},
      {"Content-Disposition: attachment; filename*=iso-8859-1''%2E%2E%2Fna%EFve.txt", QStringLiteral("naïve.txt")},
      // only the Content-Type name
      {"Content-Type: application/pdf; name=\"../report.pdf\"", "report.pdf"},
  };
  for (const Row& r : rows) {
    // A fixed multipart wrapper: a text part, then one part whose header lines come from the row.
    // It ends with the same short base64 body, so every row also checks that the data survives.
    QByteArray raw = "From: a@example.com\nSubject: names\nMIME-Version: 1.0\n"
                     "Content-Type: multipart/mixed; boundary=b\n\n--b\n"
                     "Content-Type: text/plain\n\nbody\n--b\n";
    const QByteArray header = r.header;
    // Rows that give only a Content-Disposition still need a Content-Type, so octet-stream is
    // added before it. The last row supplies its own Content-Type carrying the name.
    if (!header.startsWith("Content-Type:")) raw += "Content-Type: application/octet-stream\n";
    raw += header + "\nContent-Transfer-Encoding: base64\n\nAAEC/w==\n--b--\n";
    const ParsedMessage m = parseMessage(raw);
    SCOPED_TRACE(r.header);
    ASSERT_TRUE(m.ok());
    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.attachments[0].fileName, r.expected);
    EXPECT_EQ(m.attachments[0].data, QByteArray("\x00\x01\x02\xff", 4));
  }
}

// Three cases. A uuencoded block inside a plain message with no MIME becomes an attachment and is
// cut out of the text. A MIME part with x-uuencode transfer encoding decodes the same way. The
// "../" in "../range.bin" is stripped like any other outside name.
TEST(ParseMessage, UuencodedBlocksInTextAndUuencodedPartsBecomeAttachments) {
  // As older programs send files: no MIME at all, the file inside the text.
  const ParsedMessage plain = parseMessage(
      "From: a@example.com\nSubject: uu\n\nHere is the file:\n\n"
      "begin 644 hello.txt\n"
      "82&5L;&\\L('5U96YC;V1E9\"!W;W)L9\"$*\n"
      "`\n"
      "end\n"
      "\nand one more:\nbegin 600 ../range.bin\n"
      "M  $\" P0%!@<(\"0H+# T.#Q 1$A,4%187&!D:&QP='A\\@(2(C)\"4F)R@I*BLL\n"
      "M+2XO,#$R,S0U-C<X.3H[/#T^/T!!0D-$149'2$E*2TQ-3D]045)35%565UA9\n"
      "`\nend\nBye\n");
  ASSERT_TRUE(plain.ok());
  EXPECT_EQ(names(plain), (QStringList{"hello.txt", "range.bin"}));
  ASSERT_EQ(plain.attachments.size(), 2);
  EXPECT_EQ(plain.attachments[0].data, uuHelloData());
  EXPECT_EQ(plain.attachments[1].data, uuRangeData());
  EXPECT_TRUE(plain.text.contains(QStringLiteral("Here is the file:")));
  EXPECT_TRUE(plain.text.contains(QStringLiteral("Bye")));
  // Neither the "begin" line nor any encoded line may remain in the text.
  EXPECT_FALSE(plain.text.contains(QStringLiteral("begin ")));
  EXPECT_FALSE(plain.text.contains(QStringLiteral("82&5L")));

  const ParsedMessage part = parseMessage(
      "From: a@example.com\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n"
      "--b\nContent-Type: text/plain\n\nsee attachment\n"
      "--b\nContent-Type: application/octet-stream; name=\"hello.txt\"\n"
      "Content-Transfer-Encoding: x-uuencode\n\n"
      "begin 644 hello.txt\n82&5L;&\\L('5U96YC;V1E9\"!W;W)L9\"$*\n`\nend\n--b--\n");
  ASSERT_TRUE(part.ok());
  ASSERT_EQ(part.attachments.size(), 1);
  EXPECT_EQ(part.attachments[0].fileName, QStringLiteral("hello.txt"));
  EXPECT_EQ(part.attachments[0].data, uuHelloData());
  EXPECT_EQ(part.text.trimmed(), QStringLiteral("see attachment"));

  // A "begin" line without its "end" is left as text.
  const ParsedMessage open = parseMessage("From: a@example.com\n\nbegin 644 x.txt\n82&5L\n");
  EXPECT_TRUE(open.attachments.isEmpty());
  EXPECT_TRUE(open.text.contains(QStringLiteral("begin 644 x.txt")));
}

// Each body is declared 8bit in the given charset and must come out as Unicode. Unknown labels and
// a us-ascii label on 8-bit bytes fall back to a decoding that still reads the text. UTF-8 bytes
// are tried as UTF-8, Latin-1 bytes as Latin-1.
TEST(ParseMessage, CharsetsComeOutAsUtf8) {
  struct Row {
    const char* charset;
    QByteArray bytes;
    QString text;
  };
  const Row rows[] = {
      {"windows-1251", "\xcf\xf0\xe8\xe2\xe5\xf2", QStringLiteral("Привет")},
      {"koi8-r", "\xf0\xd2\xc9\xd7\xc5\xd4", QStringLiteral("Привет")},
      {"shift_jis", "\x93\xfa\x96\x7b\x8c\xea", QStringLiteral("日本語")},
      {"gb2312", "\xd6\xd0\xce\xc4", QStringLiteral("中文")},
      {"iso-8859-2", "\xa3\xf3\x64\xbc", QStringLiteral("Łódź")},
      {"utf-8", "Gr\xc3\xbc\xc3\x9f" "e", QStringLiteral("Grüße")},
      // wrong or unknown labels: the fallbacks still give readable text
      {"x-unknown-charset", "Gr\xc3\xbc\xc3\x9f" "e", QStringLiteral("Grüße")},
      {"us-ascii", "Gr\xfc\xdf" "e", QStringLiteral("Grüße")},
      {"us-ascii", "Gr\xc3\xbc\xc3\x9f" "e", QStringLiteral("Grüße")},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.charset);
    const QByteArray raw = QByteArray("From: a@example.com\nMIME-Version: 1.0\nContent-Type: text/plain; charset=") +
                           r.charset + "\nContent-Transfer-Encoding: 8bit\n\n" + r.bytes + "\n";
    const ParsedMessage m = parseMessage(raw);
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m.text.trimmed(), r.text);
  }
  // Unencoded 8-bit headers, UTF-8 or Latin-1.
  EXPECT_EQ(parseHeaders("Subject: Gr\xc3\xbc\xc3\x9f" "e\n\n").subject, QStringLiteral("Grüße"));
  EXPECT_EQ(parseHeaders("Subject: Gr\xfc\xdf" "e\n\n").subject, QStringLiteral("Grüße"));
}

// A message/rfc822 part becomes one attachment that holds the inner message unparsed. Its name is
// the inner subject reduced like any outside name, so "../" goes, plus ".eml". The colon stays.
TEST(ParseMessage, EmbeddedMessageIsOneAttachment) {
  const ParsedMessage m = parseMessage(
      "From: a@example.com\nSubject: fwd\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n"
      "--b\nContent-Type: text/plain\n\nforwarded below\n"
      "--b\nContent-Type: message/rfc822\n\n"
      "From: c@example.com\nSubject: ../Inner: subject\nContent-Type: text/plain\n\ninner body\n"
      "--b--\n");
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m.text.trimmed(), QStringLiteral("forwarded below"));
  ASSERT_EQ(m.attachments.size(), 1);
  EXPECT_EQ(m.attachments[0].fileName, QStringLiteral("Inner: subject.eml"));
  EXPECT_EQ(m.attachments[0].contentType, QStringLiteral("message/rfc822"));
  EXPECT_TRUE(m.attachments[0].data.contains("inner body"));
  // The attachment bytes are a complete message that parses on its own.
  EXPECT_EQ(parseMessage(m.attachments[0].data).from, QStringLiteral("c@example.com"));
}

// Broken input: nothing crashes (the sanitizer build runs these), nothing
// hangs, and what can be salvaged is.
TEST(ParseMessage, MalformedMessagesGiveWhatCanBeSalvaged) {
  const QByteArray head = "From: a@example.com\nSubject: broken\nMIME-Version: 1.0\n";
  // Base64 of 3000 bytes is 4000 characters, used below to cut an encoding mid-stream.
  const QByteArray fullBase64 = QByteArray(3000, 'x').toBase64();
  {
    SCOPED_TRACE("truncated inside a base64 part, no closing boundary");
    // The message stops after 1001 base64 characters. That is 1000 whole four-character groups, or
    // 750 bytes, plus one stray character.
    const QByteArray raw = head + "Content-Type: multipart/mixed; boundary=b\n\n--b\nContent-Type: text/plain\n\n"
                                  "text before\n--b\nContent-Type: application/octet-stream; name=cut.bin\n"
                                  "Content-Transfer-Encoding: base64\n\n" +
                           fullBase64.left(1001);
    const ParsedMessage m = parseMessage(raw);
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m.text.trimmed(), QStringLiteral("text before"));
    ASSERT_EQ(names(m), QStringList{"cut.bin"});
    // At least 740 bytes must survive, and they must be a prefix of the original, so nothing is
    // invented at the cut.
    EXPECT_GE(m.attachments[0].data.size(), 740);
    EXPECT_TRUE(QByteArray(3000, 'x').startsWith(m.attachments[0].data));
  }
  {
    SCOPED_TRACE("truncated inside the headers");
    // No blank line and no line end after the last header. The unterminated header is still read.
    const ParsedMessage m = parseMessage("From: a@example.com\nSubject: trunc");
    ASSERT_TRUE(m.ok());
    EXPECT_EQ(m.subject, QStringLiteral("trunc"));
  }
  {
    SCOPED_TRACE("boundary that never appears");
    // The declared boundary never occurs, so no part is found. Parsing must still succeed.
    const ParsedMessage m = parseMessage(head + "Content-Type: multipart/mixed; boundary=abc\n\n"
                                                "--xyz\nContent-Type: text/plain\n\nlost\n--xyz--\n");
    ASSERT_TRUE(m.ok());
    EXPECT_TRUE(m.attachments.isEmpty());
  }
  {
    SCOPED_TRACE("multipart without a boundary");
    const ParsedMessage m = parseMessage(head + "Content-Type: multipart/mixed\n\n--b\n\nx\n--b--\n");
    ASSERT_TRUE(m.ok());
  }
  {
    // Characters outside the base64 alphabet and blanks inside the encoding are skipped, not
    // treated as the end of the data.
    SCOPED_TRACE("bad base64 characters are skipped");
    const ParsedMessage m = parseMessage(head + "Content-Type: application/octet-stream; name=a.bin\n"
                                                "Content-Transfer-Encoding: base64\n\nSGVs*!!bG8g\nV2 9y~bGQ=\n");
    ASSERT_TRUE(m.ok());
    ASSERT_EQ(m.attachments.size(), 1);
    EXPECT_EQ(m.attachments[0].data, QByteArray("Hello World"));
  }
  {
    SCOPED_TRACE("bad quoted-printable is kept literally");
    // Invalid "=" sequences stay in the text as written rather than failing the part.
    const ParsedMessage m = parseMessage(head + "Content-Type: text/plain\nContent-Transfer-Encoding: quoted-printable\n\n"
                                                "a=ZZb=4\n");
    ASSERT_TRUE(m.ok());
    EXPECT_TRUE(m.text.startsWith(QStringLiteral("a=ZZb"))) << m.text.toStdString();
  }
  {
    SCOPED_TRACE("huge header and very many header lines");
    // A 1 MiB subject followed by 20000 header lines.
    QByteArray raw = "Subject: " + QByteArray(1 << 20, 'S') + "\nFrom: a@example.com\n";
    for (int i = 0; i < 20000; ++i) raw += "X-Filler-" + QByteArray::number(i) + ": " + QByteArray(50, 'f') + "\n";
    raw += "\nbody\n";
    const ParsedMessage m = parseMessage(raw);
    ASSERT_TRUE(m.ok());
    // The subject is cut to the default header length limit. The parser still reads the From
    // header after it and the body after all the filler.
    EXPECT_EQ(m.subject.size(), ParseLimits{}.maxHeaderChars);
    EXPECT_EQ(m.from, QStringLiteral("a@example.com"));
    EXPECT_EQ(m.text.trimmed(), QStringLiteral("body"));
  }
  {
    SCOPED_TRACE("deeply nested multiparts");
    QByteArray raw = head;
    // 3000 levels of nesting. Only ok() is checked: the parser must neither crash nor overflow its
    // stack.
    const int depth = 3000;
    for (int i = 0; i < depth; ++i)
      raw += "Content-Type: multipart/mixed; boundary=b" + QByteArray::number(i) + "\n\n--b" + QByteArray::number(i) + "\n";
    raw += "Content-Type: text/plain\n\ndeep\n";
    for (int i = depth - 1; i >= 0; --i) raw += "--b" + QByteArray::number(i) + "--\n";
    const ParsedMessage m = parseMessage(raw);
    EXPECT_TRUE(m.ok());
  }
  {
    SCOPED_TRACE("not a message at all");
    QByteArray noise;
    // Deterministic bytes covering every value 0 to 255. Results are ignored, because these calls
    // only need to return.
    for (int i = 0; i < 5000; ++i) noise.append(char((i * 131 + 7) % 256));
    parseMessage(noise);
    parseHeaders(noise);
    // Empty input and input of only blank lines.
    parseMessage({});
    parseMessage("\n\n\n");
  }
}

TEST(ParseMessage, SizesAreBounded) {
  // One text part plus 30 base64 parts whose encodings are 30 + 40·i characters long: 30, 70, …
  // 1190.
  QByteArray raw = "From: a@example.com\nMIME-Version: 1.0\nContent-Type: multipart/mixed; boundary=b\n\n"
                   "--b\nContent-Type: text/plain\n\nhi\n";
  for (int i = 0; i < 30; ++i)
    raw += "--b\nContent-Type: application/octet-stream; name=f" + QByteArray::number(i) +
           ".bin\nContent-Transfer-Encoding: base64\n\n" + QByteArray(30 + i * 40, 'A') + "\n";
  raw += "--b--\n";

  ParseLimits limits;
  // With the default limits all 30 attachments come through, and no problem is recorded.
  const ParsedMessage all = parseMessage(raw, limits);
  EXPECT_EQ(all.attachments.size(), 30);
  EXPECT_TRUE(all.problems.isEmpty());

  // The multipart itself and the text part use two of the ten, leaving eight attachments. Reaching
  // the limit records one problem, not one per dropped part.
  limits.maxParts = 10;  // the multipart and the text count too
  const ParsedMessage few = parseMessage(raw, limits);
  EXPECT_EQ(few.attachments.size(), 8);
  EXPECT_EQ(few.problems.size(), 1);

  // Assigning {} restores every limit to its default before the next one is set.
  limits = {};
  // Part 11 is 30 + 440 = 470 characters and fits. Part 12 is 510 and does not. So 12 attachments
  // are kept, and each of the 18 larger parts records a problem, while the text still comes
  // through.
  limits.maxPartBytes = 500;  // encoded size: parts 0..11 fit
  const ParsedMessage small = parseMessage(raw, limits);
  EXPECT_EQ(small.attachments.size(), 12);
  EXPECT_EQ(small.attachments.last().fileName, QStringLiteral("f11.bin"));
  EXPECT_EQ(small.problems.size(), 18);
  EXPECT_EQ(small.text.trimmed(), QStringLiteral("hi"));

  limits = {};
  // One byte under the message's size refuses the whole message, with no attachments salvaged.
  limits.maxMessageBytes = raw.size() - 1;
  const ParsedMessage refused = parseMessage(raw, limits);
  EXPECT_FALSE(refused.ok());
  EXPECT_TRUE(refused.attachments.isEmpty());
}

// The same reduction used for outside names, tested directly. Every leading dot goes, as do
// trailing dots and blanks, and C0, C1, zero-width and line-separator characters. Non-ASCII
// letters and symbols are kept.
TEST(SafeAttachmentName, ReducesToABareNonEmptyName) {
  struct Row {
    QString in, out;
  };
  const Row rows[] = {
      {"photo.jpg", "photo.jpg"},
      {"../../Options.cds", "Options.cds"},
      {"/etc/x", "x"},
      {"a\\b", "b"},
      {"..", "attachment"},
      {".", "attachment"},
      {"", "attachment"},
      {"   ", "attachment"},
      {"x\r\n", "x"},
      {"a\tb\x7f" "c", "abc"},
      {QStringLiteral("a\u0085b\u200bc\u2028d"), "abcd"},
      {"...hidden", "hidden"},
      {"trailing. . ", "trailing"},
      {QStringLiteral("Grüße €.png"), QStringLiteral("Grüße €.png")},
      {"dir/", "attachment"},
  };
  for (const Row& r : rows) EXPECT_EQ(safeAttachmentName(r.in), r.out) << r.in.toStdString();
  // The second argument is used when the name reduces to nothing.
  EXPECT_EQ(safeAttachmentName("..", "message.eml"), QStringLiteral("message.eml"));
  // The fallback itself is reduced too, so it cannot bring back a path.
  EXPECT_EQ(safeAttachmentName("", "../x"), QStringLiteral("x"));

  // Cut to 255 bytes of UTF-8 with the extension kept and no broken character.
  const QString longName = QString(300, QChar(0x00e9)) + QStringLiteral(".jpeg");
  const QString cut = safeAttachmentName(longName);
  EXPECT_LE(cut.toUtf8().size(), 255);
  EXPECT_GE(cut.toUtf8().size(), 253);
  EXPECT_TRUE(cut.endsWith(QStringLiteral("é.jpeg")));
  // Four-byte characters (two UTF-16 units): the cut never splits one.
  const QString emoji = QString::fromUcs4(U"\U0001F600").repeated(100) + QStringLiteral("x");
  const QString cutEmoji = safeAttachmentName(emoji);
  EXPECT_EQ(cutEmoji.toUtf8().size(), 252);
  EXPECT_EQ(QString::fromUtf8(cutEmoji.toUtf8()), cutEmoji);
}

// ---------------------------------------------------------------- building

TEST(BuildMessage, AttachmentsAndTextComeBackThroughTheReader) {
  // Byte values wrap as i·37 runs past 255. The trailer adds CR LF, a lone dot and NUL, which
  // would break a message if the attachment were not encoded for transport.
  QByteArray binary;
  for (int i = 0; i < 1000; ++i) binary.append(char(i * 37));
  binary += QByteArray("\r\n.\r\n\0", 6);
  OutgoingMessage out;
  out.fromName = QStringLiteral("Jörg \"JM\" Müller");
  out.fromAddress = "joerg@example.de";
  out.replyTo = "reply@example.de";
  out.to = {"a@example.com", " b@example.com "};
  out.cc = {QStringLiteral("c@bücher.de")};
  out.subject = QStringLiteral("Grüße, 日本語 and a long subject line that has to be folded somewhere along the way");
  out.text = QStringLiteral("Line one\r\n.\r\n.x\nÜmlaut line\n") + QString(1200, 'w') + "\n";
  out.date = QDateTime(QDate(2026, 3, 4), QTime(5, 6, 7), Qt::OffsetFromUTC, -5 * 3600);
  // Names with non-ASCII characters, a path, an empty name, a content type with CR LF and an extra
  // header line inside, and a 304-character name.
  out.attachments = {
      {QStringLiteral("Grüße €.png"), "image/png", binary},
      {QStringLiteral("日本語のファイル名.pdf"), "application/pdf", "%PDF-1.4\n"},
      {"../../etc/passwd", "text/plain", "root:x:0:0\n"},
      {"", "application/octet-stream", {}},
      {"x.bin", "text/html\r\nX-Evil: 1", "y"},
      {QString(300, 'n') + ".txt", "text/plain", "long"},
  };
  const BuiltMessage built = buildMessage(out);
  ASSERT_TRUE(built.ok()) << built.error.toStdString();

  // 7-bit, CR LF only, no over-long lines.
  for (char c : built.bytes) ASSERT_LT(uchar(c), 0x80);
  EXPECT_FALSE(built.bytes.contains("\r\r"));
  EXPECT_EQ(built.bytes.count("\n"), built.bytes.count("\r\n"));
  // Each line, without its line end, stays within 998 characters, even the 1200-character text
  // line.
  for (const QByteArray& line : built.bytes.split('\n')) EXPECT_LE(line.size(), 998);
  // The content type carrying CR LF must not reach the output. Below it comes back as
  // application/octet-stream.
  EXPECT_FALSE(built.bytes.contains("X-Evil"));
  // Non-ASCII header text and names are UTF-8 throughout (RFC 2047 words, RFC 2231 parameters).
  static const QRegularExpression word(QStringLiteral(R"(=\?([^?]+)\?[bBqQ]\?)"));
  int words = 0;
  for (auto it = word.globalMatch(QString::fromLatin1(built.bytes)); it.hasNext(); ++words)
    EXPECT_EQ(it.next().captured(1).toLower(), QStringLiteral("utf-8"));
  EXPECT_GE(words, 2);  // sender name and subject
  // The non-ASCII attachment name is written as an RFC 2231 parameter with percent-encoded UTF-8.
  EXPECT_TRUE(built.bytes.contains("filename*=UTF-8''Gr%C3%BC%C3%9Fe%20%E2%82%AC.png"));
  EXPECT_TRUE(built.bytes.contains("Content-Type: text/plain; charset=utf-8"));

  // Reading the built bytes back must give the original fields. The address lists are trimmed,
  // joined with ", " and shown with the domain in ASCII form.
  const ParsedMessage m = parseMessage(built.bytes);
  ASSERT_TRUE(m.ok());
  EXPECT_EQ(m.from, QStringLiteral("Jörg \"JM\" Müller <joerg@example.de>"));
  EXPECT_EQ(m.to, QStringLiteral("a@example.com, b@example.com"));
  EXPECT_EQ(m.cc, QStringLiteral("c@xn--bcher-kva.de"));
  EXPECT_EQ(m.replyTo, QStringLiteral("reply@example.de"));
  EXPECT_EQ(m.subject, out.subject);
  EXPECT_EQ(m.date, out.date);
  EXPECT_TRUE(m.messageId.endsWith(QStringLiteral("@example.de")));
  // The text returns with every CR LF turned into LF. Lines starting with a dot and the
  // 1200-character line come back unchanged.
  EXPECT_EQ(m.text, QStringLiteral("Line one\n.\n.x\nÜmlaut line\n") + QString(1200, 'w') + "\n");
  ASSERT_EQ(m.attachments.size(), out.attachments.size());
  // The path is reduced to "passwd", the empty name becomes "attachment", and the long name is cut
  // as safeAttachmentName cuts it.
  const QStringList expectedNames{QStringLiteral("Grüße €.png"), QStringLiteral("日本語のファイル名.pdf"), "passwd",
                                  "attachment", "x.bin", safeAttachmentName(QString(300, 'n') + ".txt")};
  EXPECT_EQ(names(m), expectedNames);
  // The cut long name is 255 characters, which is also 255 bytes since it is ASCII.
  EXPECT_EQ(m.attachments[5].fileName.size(), 255);
  const QStringList expectedTypes{"image/png", "application/pdf", "text/plain", "application/octet-stream",
                                  "application/octet-stream", "text/plain"};
  for (int i = 0; i < m.attachments.size(); ++i) {
    EXPECT_EQ(m.attachments[i].contentType, expectedTypes[i]) << i;
    EXPECT_EQ(m.attachments[i].data, out.attachments[i].data) << i;
  }
}

// Line breaks inside the sender name and subject must not produce header lines of their own. The
// parsed subject shows each CR LF, and the CR LF CR LF pair, as a single space.
TEST(BuildMessage, HeaderTextCannotStartANewHeader) {
  OutgoingMessage out;
  out.fromName = "Eve\r\nX-Injected: 1";
  out.fromAddress = "eve@example.com";
  out.to = {"a@example.com"};
  out.subject = "Hi\r\nBcc: victim@example.com\r\n\r\nforged body";
  out.text = "real body";
  const BuiltMessage built = buildMessage(out);
  ASSERT_TRUE(built.ok());
  // Everything up to and including the line end before the first blank line, which is the header
  // block.
  const QByteArray headers = built.bytes.left(built.bytes.indexOf("\r\n\r\n") + 2);
  // Checks for the injected names at the start of any header line, in any letter case.
  static const QRegularExpression injected(QStringLiteral("^(Bcc|X-Injected):"),
                                           QRegularExpression::MultilineOption | QRegularExpression::CaseInsensitiveOption);
  EXPECT_FALSE(injected.match(QString::fromLatin1(headers)).hasMatch()) << headers.toStdString();
  const ParsedMessage m = parseMessage(built.bytes);
  EXPECT_EQ(m.subject, QStringLiteral("Hi Bcc: victim@example.com forged body"));
  EXPECT_EQ(m.text.trimmed(), QStringLiteral("real body"));
}

TEST(BuildMessage, RefusesBadAddresses) {
  struct Row {
    const char* what;
    OutgoingMessage message;
  };
  // A minimal message that builds successfully. Each variant below changes one address field, so
  // the refusal comes from that field alone.
  auto base = [] {
    OutgoingMessage m;
    m.fromAddress = "a@example.com";
    m.to = {"b@example.com"};
    return m;
  };
  OutgoingMessage badTo = base(), badCc = base(), badFrom = base(), badReply = base();
  badTo.to << "c@example.com\r\nBcc: d@example.com";
  badCc.cc << "not an address";
  badFrom.fromAddress = "Eve <e@example.com>";
  badReply.replyTo = "r@example.com\n";
  // A single bad address anywhere refuses the whole message and leaves bytes empty, so nothing
  // partial can be sent.
  for (const Row& r : {Row{"to", badTo}, Row{"cc", badCc}, Row{"from", badFrom}, Row{"reply-to", badReply}}) {
    const BuiltMessage built = buildMessage(r.message);
    EXPECT_FALSE(built.ok()) << r.what;
    EXPECT_TRUE(built.bytes.isEmpty()) << r.what;
  }
  EXPECT_TRUE(buildMessage(base()).ok());
}

}  // namespace
}  // namespace lv::mailproto
