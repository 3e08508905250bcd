// Addresses that may go into SMTP commands and headers, and the DATA block.

#include "platform/mail/address.h"
#include "platform/mail/smtp_client.h"
#include "tests/support/qt_printers.h"

#include <gtest/gtest.h>

namespace lv::mailproto {
namespace {

// Each input must pass and come back in the form to send. Surrounding blanks are trimmed, a
// trailing root dot on the domain is dropped, and a non-ASCII domain is turned into its ASCII
// "xn--" form, while the local part stays as typed.
TEST(CheckAddress, AcceptsPlainAddressesInTheFormToSend) {
  struct Row {
    QString in, out;
  };
  const Row rows[] = {
      {"alice@example.com", "alice@example.com"},
      {"  bob@example.com\t", "bob@example.com"},  // blanks around are the user's typing
      {"first.last+tag@sub.example.co.uk", "first.last+tag@sub.example.co.uk"},
      {"o'brien!#$%&*=?^_`{|}~-@x.org", "o'brien!#$%&*=?^_`{|}~-@x.org"},
      {"alice@localhost", "alice@localhost"},
      {"a@[127.0.0.1]", "a@[127.0.0.1]"},
      {"a@example.com.", "a@example.com"},
      {QStringLiteral("hans@bücher.de"), "hans@xn--bcher-kva.de"},
  };
  for (const Row& r : rows) {
    // ok() and error go together. The error text is streamed only so a failure shows why the input
    // was refused.
    const AddressCheck c = checkAddress(r.in);
    EXPECT_TRUE(c.ok()) << r.in.toStdString() << ": " << c.error.toStdString();
    EXPECT_EQ(c.address, r.out);
  }
}

// Anything that could end an SMTP command or a header line, or add a second recipient, must be
// refused. So must CR, LF, NUL, angle brackets, commas, semicolons, quotes, Unicode line
// separators and direction overrides, along with malformed or over-long addresses.
TEST(CheckAddress, RefusesWhatCouldEndACommandOrHeaderOrIsNoAddress) {
  const QString rows[] = {
      // smuggling attempts
      "bob@x.org\r\nRCPT TO:<eve@x.org>",
      "bob@x.org>\r\nDATA",
      "bob@x.org\nBcc: eve@x.org",
      "bob@x.org\r",
      "bob@x.org\n",
      QString("bob@x.org") + QChar(0) + "eve@y.org",
      "bob@x.org> SIZE=1",
      "<bob@x.org>",
      "Bob <bob@x.org>",
      "bob@x.org, eve@y.org",
      "bob@x.org;eve@y.org",
      "\"bob\"@x.org",
      "bob@x.org\u2028",
      "bob\u202e@x.org",  // right-to-left override
      // not addresses
      "",
      "   ",
      "bob",
      "@x.org",
      "bob@",
      "bob@@x.org",
      "bob@x..org",
      ".bob@x.org",
      "bob.@x.org",
      "bo..b@x.org",
      "bob@-x.org",
      "bob@x-.org",
      "bob@x_y.org",
      "bob@[300.1.1.1]",
      "bob@[127.0.0.1",
      QString(65, 'a') + "@x.org",
      "a@" + QString(64, 'b') + ".org",
      "a@" + (QString(60, 'b') + ".").repeated(5) + "org",
      QStringLiteral("jürgen@x.org"),
  };
  // A refusal must leave address empty and give a non-empty error. Callers can then tell the two
  // outcomes apart without relying on ok() alone.
  for (const QString& r : rows) {
    const AddressCheck c = checkAddress(r);
    EXPECT_FALSE(c.ok()) << "accepted: " << r.toStdString();
    EXPECT_TRUE(c.address.isEmpty());
    EXPECT_FALSE(c.error.isEmpty());
  }
}

// Semicolons and commas both separate addresses. Blanks around each entry are trimmed, and empty
// or blank-only entries vanish, so ";  ;" gives an empty list.
TEST(SplitAddressList, SplitsOnSemicolonAndCommaAndDropsEmptyEntries) {
  EXPECT_EQ(splitAddressList("a@x; b@y;"), (QStringList{"a@x", "b@y"}));
  EXPECT_EQ(splitAddressList(" a@x ,b@y;;  ; c@z"), (QStringList{"a@x", "b@y", "c@z"}));
  EXPECT_EQ(splitAddressList(";  ;"), QStringList{});
}

// dataBlock turns CR LF, a bare LF and a bare CR each into CR LF. It adds a line end to an
// unterminated last line, doubles a dot that starts a line, and appends the "." CR LF terminator.
// Embedded NUL bytes pass through unchanged.
TEST(SmtpDataBlock, DotStuffsAndEndsEveryLineWithCrLf) {
  struct Row {
    QByteArray in, out;
  };
  const Row rows[] = {
      {"a\r\nb\r\n", "a\r\nb\r\n.\r\n"},
      {"a\nb", "a\r\nb\r\n.\r\n"},                       // bare LF, no final line end
      {"a\rb\r\n", "a\r\nb\r\n.\r\n"},                   // bare CR
      {".\r\n", "..\r\n.\r\n"},                          // a lone dot would end the message
      {"x\r\n.\r\ny\r\n", "x\r\n..\r\ny\r\n.\r\n"},      // ... also in the middle
      {".x\n..y\n", "..x\r\n...y\r\n.\r\n"},             // every leading dot doubled
      {"a.b\r\n .c\r\n", "a.b\r\n .c\r\n.\r\n"},         // dots elsewhere stay
      {"\n\n", "\r\n\r\n.\r\n"},
      {"x\r\n\r\n.", "x\r\n\r\n..\r\n.\r\n"},
      {QByteArray("a\0b\n", 4), QByteArray("a\0b\r\n.\r\n", 8)},
  };
  // Streaming the input names the failing row, since the loop checks all rows in one test.
  for (const Row& r : rows) EXPECT_EQ(SmtpClient::dataBlock(r.in), r.out) << r.in.toStdString();
}

}  // namespace
}  // namespace lv::mailproto
