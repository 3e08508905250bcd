// The POP3 and SMTP clients against real servers on loopback (see
// mail_servers.h): what our SMTP client sends comes back through our POP3
// client, over every secured route.

#include "platform/mail/mime.h"
#include "tests/support/mail_servers.h"
#include "tests/platform/mail/session.h"

#include <QBuffer>
#include <QImage>

#include <gtest/gtest.h>

namespace lv::test {
namespace {

using mailproto::MailError;
using mailproto::TlsMode;
using K = MailError::Kind;

// Sends messages built with buildMessage through the SMTP client to real servers on loopback and
// reads them back with the POP3 client. Each test checks that text, attachments, sizes and errors
// come through unchanged. MailServerTest::SetUp fails the test if the servers did not start and
// empties the mailbox, so message numbers start at 1. The pop and smtp helpers build settings
// that, unless `trusted` is false, add the servers' certificate as an extra CA. sendAndDeliver
// waits for the delivered files because delivery happens after the 250 reply. binaryBlob makes
// attachment bytes that follow a fixed rule from their index and end in line-end and dot
// sequences.
QByteArray binaryBlob() {
  QByteArray b;
  // The bytes depend only on the index, so every run sends the same 6000 bytes.
  for (int i = 0; i < 6000; ++i) b.append(char((i * 7919) >> 3));
  // What a careless encoder or SMTP layer would break.
  b.append("\r\n.\r\n\0\0.\n..\r", 12);
  return b;
}

QByteArray pngBytes() {
  // A 40×30 image whose pixels depend only on their coordinates, with alpha 200, so a PNG with an
  // alpha channel is sent.
  QImage img(40, 30, QImage::Format_ARGB32);
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) img.setPixel(x, y, qRgba(x * 6, y * 8, (x * y) & 255, 200));
  QByteArray png;
  // The PNG is written into the in-memory buffer around `png`, so no file is involved.
  QBuffer buf(&png);
  buf.open(QIODevice::WriteOnly);
  img.save(&buf, "PNG");
  return png;
}

mailproto::OutgoingMessage testMessage(const QString& subject) {
  mailproto::OutgoingMessage m;
  // A non-ASCII display name, which must come back as "Älice Test <alice@localhost>" in the From
  // line.
  m.fromName = QStringLiteral("Älice Test");
  m.fromAddress = mailServers().address();
  m.to = {mailServers().address()};
  m.subject = subject;
  // Contains a line with a lone "." and one starting with ".x"; got.text must equal it exactly
  // after the trip through both clients.
  m.text = QStringLiteral("Grüße aus dem Test.\n.\n.x\nA line after the dots.\n");
  // The non-ASCII file name and both attachments are compared byte for byte after the round trip.
  m.attachments = {{QStringLiteral("Fotó 1.png"), QStringLiteral("image/png"), pngBytes()},
                   {QStringLiteral("data.bin"), QStringLiteral("application/octet-stream"), binaryBlob()}};
  return m;
}

class MailServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const QString error = mailServerStartError();
    // Failing here stops the test before any client connects.
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // Every test starts with an empty mailbox, so sendAndDeliver's file counts and the POP3
    // message numbers begin from zero.
    mailServers().clearMailbox();
  }

  MailServers& servers() { return mailServers(); }

  // With `trusted` false, no extra CA is given, so the servers' certificate has to fail
  // verification.
  mailproto::Pop3Settings pop(quint16 port, TlsMode tls, bool trusted = true) {
    mailproto::Pop3Settings s;
    s.server.host = servers().host();
    s.server.port = port;
    s.server.tls = tls;
    if (trusted) s.server.extraCaCertificates = {servers().certificate};
    s.user = servers().user();
    s.password = servers().password();
    return s;
  }
  mailproto::SmtpSettings smtp(quint16 port, TlsMode tls, mailproto::SmtpAuth auth, bool trusted = true) {
    mailproto::SmtpSettings s;
    s.server.host = servers().host();
    s.server.port = port;
    s.server.tls = tls;
    if (trusted) s.server.extraCaCertificates = {servers().certificate};
    s.auth = auth;
    s.user = servers().user();
    s.password = servers().password();
    return s;
  }

  // Sends and waits until the server has delivered `expectFiles` files in all.
  void sendAndDeliver(const mailproto::SmtpSettings& settings, const mailproto::OutgoingMessage& m,
                      const QStringList& recipients, int expectFiles) {
    const mailproto::BuiltMessage built = mailproto::buildMessage(m);
    ASSERT_TRUE(built.ok()) << built.error.toStdString();
    // The sender comes from the message, the envelope recipients from the caller, so several
    // recipients can receive one message.
    const SmtpOutcome out = sendWith(settings, {m.fromAddress, recipients}, built.bytes);
    ASSERT_TRUE(out.sent) << (out.error ? out.error->message.toStdString() : "") << servers().logs().toStdString();
    EXPECT_TRUE(out.reply.startsWith(QStringLiteral("250"))) << out.reply.toStdString();
    // `expectFiles` counts all files in the mailbox, not only the ones from this send.
    ASSERT_TRUE(waitUntil([&] { return servers().mailFiles().size() == expectFiles; }, kSessionDeadlineMs))
        << "not delivered" << servers().logs().toStdString();
  }

  // STAT in a session of its own.
  int countMessages() {
    // Uses its own session so it can be called between other sessions without affecting them.
    PopSession s;
    s.client.connectToServer(pop(servers().pop3sPort, TlsMode::Implicit));
    s.client.stat();
    s.client.quit();
    EXPECT_TRUE(s.runToEnd());
    EXPECT_FALSE(s.failure) << s.failure->message.toStdString();
    // -1 means STAT never answered; the failure has already been reported by the EXPECT above.
    return s.stat ? s.stat->first : -1;
  }
};

TEST_F(MailServerTest, MessageWithTwoAttachmentsComesBackIdenticalOverEverySecuredRoute) {
  struct Route {
    const char* name;
    // Pointers to members select which MailServers port each route uses.
    quint16 MailServers::*smtpPort;
    TlsMode smtpTls;
    mailproto::SmtpAuth auth;
    quint16 MailServers::*popPort;
    TlsMode popTls;
  };
  const Route routes[] = {
      {"SMTP with STARTTLS and AUTH PLAIN, then POP3S", &MailServers::smtpPort, TlsMode::StartTlsIfOffered,
       mailproto::SmtpAuth::Plain, &MailServers::pop3sPort, TlsMode::Implicit},
      {"SMTPS with AUTH LOGIN, then POP3 with STLS", &MailServers::smtpsPort, TlsMode::Implicit,
       mailproto::SmtpAuth::Login, &MailServers::pop3Port, TlsMode::StartTls},
      {"STARTTLS required with either sign-in, then POP3 STLS when offered", &MailServers::smtpPort,
       TlsMode::StartTls, mailproto::SmtpAuth::Any, &MailServers::pop3Port, TlsMode::StartTlsIfOffered},
  };
  for (const Route& r : routes) {
    SCOPED_TRACE(r.name);
    // Cleared for each route, so message 1 is always this route's message.
    servers().clearMailbox();
    const QString subject = QStringLiteral("Route: %1 – ünïcödé").arg(QLatin1String(r.name));
    const mailproto::OutgoingMessage sent = testMessage(subject);
    sendAndDeliver(smtp(servers().*r.smtpPort, r.smtpTls, r.auth), sent, {servers().address()}, 1);

    PopSession s;
    bool encryptedWhenReady = false;
    // The value is taken when `ready` fires; a route with StartTlsIfOffered must already be
    // encrypted at that point.
    QObject::connect(&s.client, &mailproto::Pop3Client::ready,
                     [&] { encryptedWhenReady = s.client.isEncrypted(); });
    s.client.connectToServer(pop(servers().*r.popPort, r.popTls));
    // The NOOP is queued first, and s.noops must count exactly one.
    s.client.noop();
    s.client.stat();
    s.client.list();
    s.client.top(1, 0);
    s.client.retrieve(1);
    s.client.quit();
    ASSERT_TRUE(s.runToEnd());
    ASSERT_FALSE(s.failure) << s.failure->message.toStdString();
    EXPECT_TRUE(s.ready);
    EXPECT_TRUE(encryptedWhenReady);
    EXPECT_TRUE(s.finished);
    EXPECT_EQ(s.noops, 1);
    ASSERT_TRUE(s.stat);
    EXPECT_EQ(s.stat->first, 1);
    ASSERT_TRUE(s.list);
    ASSERT_EQ(s.list->size(), 1);
    EXPECT_EQ(s.list->at(0).number, 1);
    ASSERT_TRUE(s.messages.contains(1));
    const QByteArray raw = s.messages[1];
    // LIST and STAT count the message as the server stores it, RETR gives exactly that.
    EXPECT_EQ(s.list->at(0).size, raw.size());
    EXPECT_EQ(s.stat->second, raw.size());

    // TOP n 0 is the header block of the same message.
    ASSERT_TRUE(s.headers.contains(1));
    const QByteArray head = s.headers[1];
    // The last two bytes of the header block are left out of the prefix comparison.
    EXPECT_TRUE(raw.startsWith(head.left(head.size() - 2))) << head.toStdString();
    EXPECT_EQ(mailproto::parseHeaders(head).subject, subject);

    const mailproto::ParsedMessage got = mailproto::parseMessage(raw);
    ASSERT_TRUE(got.ok()) << got.error.toStdString();
    EXPECT_EQ(got.subject, subject);
    EXPECT_EQ(got.from, QStringLiteral("Älice Test <alice@localhost>"));
    EXPECT_EQ(got.to, QStringLiteral("alice@localhost"));
    EXPECT_EQ(got.text, sent.text);
    EXPECT_TRUE(got.problems.isEmpty()) << got.problems.join('\n').toStdString();
    ASSERT_EQ(got.attachments.size(), 2);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(got.attachments[i].fileName, sent.attachments[i].fileName);
      EXPECT_EQ(got.attachments[i].contentType, sent.attachments[i].contentType);
      // A plain comparison, so a failure prints the two sizes instead of several kilobytes of
      // bytes.
      EXPECT_TRUE(got.attachments[i].data == sent.attachments[i].data)
          << "attachment " << i << " differs: " << got.attachments[i].data.size() << " bytes against "
          << sent.attachments[i].data.size();
    }
  }
}

TEST_F(MailServerTest, LargeAttachmentRoundTrip) {
  // Several megabytes: some ten thousand lines each way through both clients.
  QByteArray big(3 * 1024 * 1024, Qt::Uninitialized);
  quint32 x = 12345;
  // Each step updates the state by multiply-add and keeps its top byte, so the 3 MiB are the same
  // on every run and can be compared exactly.
  for (char& c : big) {
    x = x * 1664525u + 1013904223u;
    c = char(x >> 24);
  }
  mailproto::OutgoingMessage m = testMessage(QStringLiteral("large"));
  m.attachments = {{QStringLiteral("big.raw"), QStringLiteral("application/octet-stream"), big}};
  // STARTTLS is required here, so the large message only travels over an encrypted connection.
  sendAndDeliver(smtp(servers().smtpPort, TlsMode::StartTls, mailproto::SmtpAuth::Any), m, {servers().address()}, 1);
  PopSession s;
  s.client.connectToServer(pop(servers().pop3sPort, TlsMode::Implicit));
  s.client.retrieve(1);
  s.client.quit();
  ASSERT_TRUE(s.runToEnd());
  ASSERT_FALSE(s.failure) << s.failure->message.toStdString();
  const mailproto::ParsedMessage got = mailproto::parseMessage(s.messages.value(1));
  ASSERT_EQ(got.attachments.size(), 1);
  EXPECT_TRUE(got.attachments[0].data == big);
}

TEST_F(MailServerTest, DeleteTakesEffectAtQuitAndNotWhenTheLinkIsDropped) {
  // Two recipients that both end in the one mailbox: two deliveries.
  sendAndDeliver(smtp(servers().smtpsPort, TlsMode::Implicit, mailproto::SmtpAuth::Any),
                 testMessage(QStringLiteral("twice")),
                 {servers().address(), QStringLiteral("bob@localhost")}, 2);
  ASSERT_EQ(countMessages(), 2);

  {
    PopSession s;
    s.client.connectToServer(pop(servers().pop3sPort, TlsMode::Implicit));
    s.client.remove(1);
    // Waits until the DELE has been answered before dropping the link.
    ASSERT_TRUE(s.runUntil([&] { return !s.deleted.isEmpty(); }));
    s.client.abort();  // no QUIT: the server must keep the message
    EXPECT_FALSE(s.client.isConnected());
  }
  // The DELE never took effect, because a POP3 server removes marked messages only when a session
  // ends with QUIT.
  EXPECT_EQ(countMessages(), 2);

  PopSession s;
  // A different route from the aborted session: POP3 with STARTTLS.
  s.client.connectToServer(pop(servers().pop3Port, TlsMode::StartTls));
  s.client.remove(2);
  s.client.quit();
  ASSERT_TRUE(s.runToEnd());
  ASSERT_FALSE(s.failure) << s.failure->message.toStdString();
  // Only the number given to remove is reported, after its DELE succeeded.
  EXPECT_EQ(s.deleted, QList<int>{2});
  EXPECT_EQ(countMessages(), 1);
  // The mailbox directory now holds only the message that was not deleted.
  EXPECT_EQ(servers().mailFiles().size(), 1);
}

TEST_F(MailServerTest, WrongPasswordGivesTheServersText) {
  for (auto [port, tls] : {std::pair{&MailServers::pop3sPort, TlsMode::Implicit},
                           std::pair{&MailServers::pop3Port, TlsMode::StartTls}}) {
    PopSession s;
    mailproto::Pop3Settings settings = pop(servers().*port, tls);
    settings.password = QStringLiteral("wrong");
    s.client.connectToServer(settings);
    s.client.stat();
    ASSERT_TRUE(s.runToEnd());
    ASSERT_TRUE(s.failure);
    EXPECT_EQ(s.failure->kind, K::Auth) << s.failure->message.toStdString();
    // Dovecot's own words, as it sent them.
    EXPECT_TRUE(s.failure->serverReply.contains(QStringLiteral("Authentication failed")))
        << s.failure->serverReply.toStdString();
    EXPECT_TRUE(s.failure->message.contains(s.failure->serverReply));
    // The rejected password must not appear in the message passed to the caller.
    EXPECT_FALSE(s.failure->message.contains(QStringLiteral("wrong")));
    EXPECT_FALSE(s.ready);
    EXPECT_FALSE(s.stat);
  }
  for (auto [port, tls, auth] :
       {std::tuple{&MailServers::smtpsPort, TlsMode::Implicit, mailproto::SmtpAuth::Plain},
        std::tuple{&MailServers::smtpPort, TlsMode::StartTls, mailproto::SmtpAuth::Login}}) {
    mailproto::SmtpSettings settings = smtp(servers().*port, tls, auth);
    settings.password = QStringLiteral("wrong");
    const SmtpOutcome out =
        sendWith(settings, {servers().address(), {servers().address()}}, "Subject: x\r\n\r\nx\r\n");
    ASSERT_TRUE(out.error);
    EXPECT_FALSE(out.sent);
    EXPECT_EQ(out.error->kind, K::Auth) << out.error->message.toStdString();
    // 535 is the SMTP reply code for failed authentication; the kind must be Auth for both PLAIN
    // and LOGIN.
    EXPECT_TRUE(out.error->serverReply.startsWith(QStringLiteral("535"))) << out.error->serverReply.toStdString();
    EXPECT_TRUE(out.error->serverReply.contains(QStringLiteral("authentication failed"), Qt::CaseInsensitive));
  }
}

TEST_F(MailServerTest, UntrustedCertificateIsAClearErrorOnEveryRoute) {
  // Without the test's certificate among the trusted ones.
  for (auto [port, tls] : {std::pair{&MailServers::pop3sPort, TlsMode::Implicit},
                           std::pair{&MailServers::pop3Port, TlsMode::StartTlsIfOffered}}) {
    PopSession s;
    // StartTlsIfOffered must also fail with Certificate, not fall back to the clear when
    // verification fails.
    s.client.connectToServer(pop(servers().*port, tls, /*trusted=*/false));
    s.client.stat();
    ASSERT_TRUE(s.runToEnd());
    ASSERT_TRUE(s.failure);
    EXPECT_EQ(s.failure->kind, K::Certificate) << s.failure->message.toStdString();
    EXPECT_TRUE(s.failure->message.contains(QStringLiteral("certificate"), Qt::CaseInsensitive));
    EXPECT_FALSE(s.ready);
  }
  for (auto [port, tls] : {std::pair{&MailServers::smtpsPort, TlsMode::Implicit},
                           std::pair{&MailServers::smtpPort, TlsMode::StartTlsIfOffered}}) {
    const SmtpOutcome out = sendWith(smtp(servers().*port, tls, mailproto::SmtpAuth::Any, false),
                                     {servers().address(), {servers().address()}}, "Subject: x\r\n\r\nx\r\n");
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->kind, K::Certificate) << out.error->message.toStdString();
  }
  // The certificate names localhost and 127.0.0.1, not this name.
  mailproto::Pop3Settings other = pop(servers().pop3sPort, TlsMode::Implicit);
  // Connection failure would give Connection, so the expected Certificate kind means the server is
  // reached at this address and the name check is what fails.
  other.server.host = QStringLiteral("127.0.0.2");
  PopSession s;
  s.client.connectToServer(other);
  ASSERT_TRUE(s.runToEnd());
  ASSERT_TRUE(s.failure);
  EXPECT_EQ(s.failure->kind, K::Certificate) << s.failure->message.toStdString();
}

TEST_F(MailServerTest, PasswordGoesOutInTheClearOnlyWhenAllowed) {
  PopSession refused;
  // TlsMode::None without allowPasswordInClear fails with Insecure before any credentials are
  // sent.
  refused.client.connectToServer(pop(servers().pop3Port, TlsMode::None));
  ASSERT_TRUE(refused.runToEnd());
  ASSERT_TRUE(refused.failure);
  EXPECT_EQ(refused.failure->kind, K::Insecure);

  mailproto::Pop3Settings clear = pop(servers().pop3Port, TlsMode::None);
  clear.server.allowPasswordInClear = true;
  PopSession allowed;
  // Starts as true, so the check below also fails if `ready` never fired.
  bool encrypted = true;
  QObject::connect(&allowed.client, &mailproto::Pop3Client::ready,
                   [&] { encrypted = allowed.client.isEncrypted(); });
  allowed.client.connectToServer(clear);
  allowed.client.stat();
  allowed.client.quit();
  ASSERT_TRUE(allowed.runToEnd());
  EXPECT_FALSE(allowed.failure) << allowed.failure->message.toStdString();
  EXPECT_FALSE(encrypted);
  EXPECT_TRUE(allowed.stat);

  const SmtpOutcome out = sendWith(smtp(servers().smtpPort, TlsMode::None, mailproto::SmtpAuth::Any),
                                   {servers().address(), {servers().address()}}, "Subject: x\r\n\r\nx\r\n");
  ASSERT_TRUE(out.error);
  EXPECT_EQ(out.error->kind, K::Insecure);
  // No 235 means the server never accepted a sign-in on the plain connection.
  EXPECT_FALSE(out.replyCodes.contains(235));
}

TEST_F(MailServerTest, RefusalsAreHandedToTheCaller) {
  // Without sign-in postfix relays nothing: its refusal of the recipient comes back.
  const SmtpOutcome out = sendWith(smtp(servers().smtpPort, TlsMode::StartTls, mailproto::SmtpAuth::None),
                                   {servers().address(), {servers().address()}}, "Subject: x\r\n\r\nx\r\n");
  ASSERT_TRUE(out.error);
  EXPECT_EQ(out.error->kind, K::Refused);
  // Only the start of the reply is checked, and the message must name the refused recipient.
  EXPECT_TRUE(out.error->serverReply.startsWith(QStringLiteral("554 5.7.1 <alice@localhost>: Recipient address rejected")))
      << out.error->serverReply.toStdString();
  EXPECT_TRUE(out.error->message.contains(QStringLiteral("alice@localhost")));
  // Greeting, EHLO, STARTTLS, EHLO, MAIL; then the refusal.
  EXPECT_EQ(out.replyCodes, (QList<int>{220, 250, 220, 250, 250, 554}));

  // A refused POP3 command ends only itself.
  sendAndDeliver(smtp(servers().smtpsPort, TlsMode::Implicit, mailproto::SmtpAuth::Any),
                 testMessage(QStringLiteral("one")), {servers().address()}, 1);
  PopSession s;
  s.client.connectToServer(pop(servers().pop3sPort, TlsMode::Implicit));
  // Message 7 does not exist; its RETR and DELE are each refused on their own, while the NOOP and
  // QUIT after them still run.
  s.client.retrieve(7);
  s.client.remove(7);
  s.client.noop();
  s.client.quit();
  ASSERT_TRUE(s.runToEnd());
  EXPECT_FALSE(s.failure);
  EXPECT_TRUE(s.finished);
  ASSERT_EQ(s.commandErrors.size(), 2);
  EXPECT_EQ(s.commandErrors[0].command, mailproto::Pop3Client::Command::Retrieve);
  EXPECT_EQ(s.commandErrors[1].command, mailproto::Pop3Client::Command::Delete);
  for (const auto& e : s.commandErrors) {
    EXPECT_EQ(e.number, 7);
    EXPECT_EQ(e.error.kind, K::Refused);
    EXPECT_FALSE(e.error.serverReply.isEmpty());
  }
  EXPECT_EQ(s.noops, 1);
  // The refused DELE removed nothing.
  EXPECT_EQ(countMessages(), 1);
}

TEST_F(MailServerTest, OversizedMessageFailsOnlyItsOwnCommand) {
  sendAndDeliver(smtp(servers().smtpsPort, TlsMode::Implicit, mailproto::SmtpAuth::Any),
                 testMessage(QStringLiteral("big")), {servers().address()}, 1);
  mailproto::Pop3Settings settings = pop(servers().pop3sPort, TlsMode::Implicit);
  // The delivered message is larger than this limit, so its RETR has to be refused by the client.
  settings.maxMessageBytes = 4000;  // the message has two attachments of several kB
  PopSession s;
  s.client.connectToServer(settings);
  s.client.retrieve(1);
  s.client.top(1, 0);
  s.client.quit();
  ASSERT_TRUE(s.runToEnd());
  // The oversized reply fails only its RETR, not the session.
  EXPECT_FALSE(s.failure);
  ASSERT_EQ(s.commandErrors.size(), 1);
  EXPECT_EQ(s.commandErrors[0].command, mailproto::Pop3Client::Command::Retrieve);
  EXPECT_EQ(s.commandErrors[0].error.kind, K::TooLarge);
  EXPECT_FALSE(s.messages.contains(1));
  // The session read past the dropped reply and stays in step.
  ASSERT_TRUE(s.headers.contains(1));
  // The TOP reply was read correctly after the discarded RETR data, which shows the dialogue
  // stayed aligned.
  EXPECT_EQ(mailproto::parseHeaders(s.headers[1]).subject, QStringLiteral("big"));
}

TEST_F(MailServerTest, SmugglingAddressIsRefusedBeforeConnecting) {
  for (const QString& bad : {QStringLiteral("bob@localhost>\r\nRCPT TO:<eve@localhost"),
                             QStringLiteral("bob@localhost\nDATA"), QStringLiteral("")}) {
    SCOPED_TRACE(bad.toStdString());
    const SmtpOutcome out = sendWith(smtp(servers().smtpsPort, TlsMode::Implicit, mailproto::SmtpAuth::Any),
                                     {servers().address(), {bad}}, "Subject: x\r\n\r\nx\r\n");
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->kind, K::InvalidInput);
    // No reply code means the client never read a greeting, so it refused the address before
    // connecting.
    EXPECT_TRUE(out.replyCodes.isEmpty()) << "the server was contacted";
  }
}

}  // namespace
}  // namespace lv::test
