// POP3 and SMTP dialogues against a scripted server: what the clients send,
// how they read odd replies, and what they refuse.

#include "tests/platform/mail/scripted_server.h"
#include "tests/platform/mail/session.h"

#include <gtest/gtest.h>

namespace lv::test {
namespace {

using mailproto::MailError;
using mailproto::TlsMode;
using K = MailError::Kind;

// Drives the POP3 and SMTP clients against a ScriptedServer on a loopback port. The server's
// `answer` function picks the reply to each line, and its `received` list records every line in
// order. Each test builds settings with popAt or smtpAt, then either queues commands on a
// PopSession or calls sendWith. It runs the event loop until the session ends and compares the
// recorded lines with the results, per-command errors or failure that were collected. Table tests
// use one server and one session per row under SCOPED_TRACE, so each row's expected `received`
// list shows exactly where the client stopped talking.
mailproto::Pop3Settings popAt(const ScriptedServer& server, TlsMode tls) {
  mailproto::Pop3Settings s;
  s.server.host = QStringLiteral("127.0.0.1");
  s.server.port = server.port();
  s.server.tls = tls;
  // ScriptedServer never does TLS, so sign-in over the plain socket has to be allowed or every
  // test would stop before USER.
  s.server.allowPasswordInClear = true;
  s.user = QStringLiteral("u");
  s.password = QStringLiteral("p");
  return s;
}

// Like popAt, with the sign-in method chosen by the caller; heloName fixes the argument that every
// expected "EHLO client.example" and "HELO client.example" line compares against.
mailproto::SmtpSettings smtpAt(const ScriptedServer& server, TlsMode tls, mailproto::SmtpAuth auth) {
  mailproto::SmtpSettings s;
  s.server.host = QStringLiteral("127.0.0.1");
  s.server.port = server.port();
  s.server.tls = tls;
  s.server.allowPasswordInClear = true;
  s.auth = auth;
  s.user = QStringLiteral("u");
  s.password = QStringLiteral("p");
  s.heloName = QStringLiteral("client.example");
  return s;
}

// A POP3 mailbox of fixed replies.
QByteArray popAnswer(const QByteArray& line) {
  // CAPA lists USER but not STLS, so StartTlsIfOffered carries on in the clear, and a StartTls row
  // fails right after CAPA.
  if (line == "CAPA") return "+OK\r\nUSER\r\n.\r\n";
  if (line.startsWith("USER") || line.startsWith("PASS")) return "+OK\r\n";
  // Count and total size that the test expects back as the pair {2, 320}.
  if (line == "STAT") return "+OK 2 320\r\n";
  if (line == "LIST") return "+OK 2 messages\r\n1 120\r\n2 200\r\n.\r\n";
  if (line == "RETR 1")  // dot-stuffed lines, a bare LF line end, the terminator in a later line
    return "+OK 120 octets\r\nSubject: dots\r\n\r\n..\r\n..leading dot\r\n...\r\nbare lf\nend\r\n.\r\n";
  if (line == "TOP 2 0") return "+OK\r\nSubject: two\r\n\r\n.\r\n";
  if (line == "NOOP") return "+OK\r\n";
  if (line == "QUIT") return "+OK bye\r\n";
  // DELE falls through to here, which is how DELE 2 in the first test becomes its one command
  // error.
  return "-ERR unknown command\r\n";
}

// All commands are queued before the loop runs; the client still sends CAPA, USER and PASS ahead
// of them.
TEST(Pop3Dialogue, CommandsGoOutInOrderAndMultiLineRepliesAreUnstuffed) {
  ScriptedServer server("+OK ready\r\n");
  server.answer = popAnswer;
  PopSession s;
  s.client.connectToServer(popAt(server, TlsMode::StartTlsIfOffered));
  s.client.stat();
  s.client.list();
  s.client.retrieve(1);
  s.client.top(2);
  // Goes out as "DELE 2", which popAnswer refuses, so the queue must carry on past a refused
  // command.
  s.client.remove(2);
  s.client.quit();
  ASSERT_TRUE(s.runToEnd());
  // gtest only builds the streamed text when the assertion fails, that is when `failure` holds a
  // value, so the dereference always has one.
  ASSERT_FALSE(s.failure) << s.failure->message.toStdString();
  EXPECT_EQ(server.received,
            (QList<QByteArray>{"CAPA", "USER u", "PASS p", "STAT", "LIST", "RETR 1", "TOP 2 0", "DELE 2", "QUIT"}));
  ASSERT_TRUE(s.stat);
  EXPECT_EQ(*s.stat, (std::pair<int, qint64>{2, 320}));
  ASSERT_TRUE(s.list);
  EXPECT_EQ(*s.list, (QList<mailproto::Pop3Client::ListEntry>{{1, 120}, {2, 200}}));
  // Traced from the RETR 1 script: "..", "..leading dot" and "..." lose one leading dot each and
  // become ".", ".leading dot" and "..". "bare lf\n" comes back with CRLF. The final lone "." is
  // the terminator and is not part of the message.
  EXPECT_EQ(s.messages.value(1), QByteArray("Subject: dots\r\n\r\n.\r\n.leading dot\r\n..\r\nbare lf\r\nend\r\n"));
  // TOP 2 0 gives the header block with its blank line kept and no body.
  EXPECT_EQ(s.headers.value(2), QByteArray("Subject: two\r\n\r\n"));
  // "-ERR unknown command" for DELE 2: that command fails, the session goes on.
  ASSERT_EQ(s.commandErrors.size(), 1);
  EXPECT_EQ(s.commandErrors[0].command, mailproto::Pop3Client::Command::Delete);
  // serverReply holds the text after "-ERR ", without the status word.
  EXPECT_EQ(s.commandErrors[0].error.serverReply, QStringLiteral("unknown command"));
  // The refused DELE did not stop the QUIT queued after it, so the session still reached its end.
  EXPECT_TRUE(s.finished);
}

// Each row is one fault: the error kind the client must report and every line the server got,
// which pins down the point where the client stopped.
TEST(Pop3Dialogue, RefusesWhatWouldBreakTheSessionOrItsSecurity) {
  struct Row {
    const char* what;
    QByteArray greeting;
    std::function<QByteArray(const QByteArray&)> answer;
    TlsMode tls;
    K kind;
    QList<QByteArray> received;  // all the server got
  };
  const Row rows[] = {
      {"bytes sent along with the STLS answer are not taken as if they came over TLS", "+OK\r\n",
       [](const QByteArray& l) -> QByteArray {
         // STLS is offered, so StartTlsIfOffered sends STLS next.
         if (l == "CAPA") return "+OK\r\nSTLS\r\nUSER\r\n.\r\n";
         // A second reply arrives in the same write as the go-ahead; the client must fail with
         // Protocol and send nothing more, not USER or anything else.
         if (l == "STLS") return "+OK begin TLS\r\n+OK injected\r\n";
         return "+OK\r\n";
       },
       TlsMode::StartTlsIfOffered, K::Protocol, {"CAPA", "STLS"}},
      {"STLS required but not offered", "+OK\r\n", popAnswer, TlsMode::StartTls, K::Tls, {"CAPA"}},
      {"STLS offered but refused", "+OK\r\n",
       [](const QByteArray& l) -> QByteArray {
         // STLS is advertised but refused, and the client fails with Tls instead of going on
         // without encryption.
         if (l == "CAPA") return "+OK\r\nSTLS\r\n.\r\n";
         return "-ERR not now\r\n";
       },
       TlsMode::StartTlsIfOffered, K::Tls, {"CAPA", "STLS"}},
      {"greeting refused", "-ERR too busy\r\n", popAnswer, TlsMode::None, K::Refused, {}},
      {"a reply that is neither +OK nor -ERR", "+OK\r\n",
       [](const QByteArray&) -> QByteArray { return "250 wrong protocol\r\n"; }, TlsMode::None, K::Protocol,
       {"USER u"}},
      {"wrong password", "+OK\r\n",
       [](const QByteArray& l) -> QByteArray {
         // Only PASS is rejected; the "[AUTH]" reply must come out as K::Auth.
         return l.startsWith("PASS") ? "-ERR [AUTH] Authentication failed.\r\n" : "+OK\r\n";
       },
       TlsMode::None, K::Auth, {"USER u", "PASS p"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ScriptedServer server(r.greeting);
    server.answer = r.answer;
    PopSession s;
    s.client.connectToServer(popAt(server, r.tls));
    s.client.stat();
    // runToEnd returns once the session is over, whether it succeeded or failed.
    ASSERT_TRUE(s.runToEnd());
    ASSERT_TRUE(s.failure);
    EXPECT_EQ(s.failure->kind, r.kind) << s.failure->message.toStdString();
    // The failure happened before sign-in completed, so ready never fired and the queued STAT
    // never produced a result.
    EXPECT_FALSE(s.ready);
    EXPECT_FALSE(s.stat);
    EXPECT_FALSE(s.client.isConnected());
    // Nothing after the failure reaches the server.
    QCoreApplication::processEvents();
    EXPECT_EQ(server.received, r.received);
  }
  // The same script without the fault signs in.
  ScriptedServer server("+OK\r\n");
  server.answer = popAnswer;
  PopSession healthy;
  healthy.client.connectToServer(popAt(server, TlsMode::None));
  EXPECT_TRUE(healthy.runUntil([&] { return healthy.ready; }));
}

// Credentials that contain CR or LF could add a whole command line to the dialogue, so the client
// must reject them.
TEST(Pop3Dialogue, LineBreakInCredentialsIsRefusedBeforeConnecting) {
  ScriptedServer server("+OK\r\n");
  server.answer = popAnswer;
  // One pair carries the line break in the password, the other in the user name.
  for (auto [user, password] : {std::pair{"u", "p\r\nDELE 1"}, std::pair{"u\nQUIT", "p"}}) {
    mailproto::Pop3Settings settings = popAt(server, TlsMode::None);
    settings.user = QString::fromLatin1(user);
    settings.password = QString::fromLatin1(password);
    PopSession s;
    s.client.connectToServer(settings);
    // The failure must arrive later through the event loop, not synchronously inside
    // connectToServer.
    EXPECT_FALSE(s.failure) << "reported from inside the call";
    ASSERT_TRUE(s.runToEnd());
    ASSERT_TRUE(s.failure);
    EXPECT_EQ(s.failure->kind, K::InvalidInput);
    // The error message must not repeat the text that followed the line break.
    EXPECT_FALSE(s.failure->message.contains(QStringLiteral("DELE")));
  }
  // Checked after both cases: neither attempt opened a connection.
  EXPECT_EQ(server.connections, 0);
}

TEST(Pop3Dialogue, LostConnectionEndsTheSessionAndANewOneCanStartFromItsSignal) {
  ScriptedServer server("+OK\r\n");
  // Behaves like popAnswer except for RETR 1, where it drops the client halfway through a
  // multi-line reply.
  server.answer = [&](const QByteArray& l) -> QByteArray {
    if (l == "RETR 1") {
      server.closeClient();  // gone in the middle of a reply
      return "+OK\r\npartial\r\n";
    }
    return popAnswer(l);
  };
  PopSession s;
  int failures = 0;
  // Only the first failure starts a new session; clearing `failure` lets the second session's
  // outcome be judged on its own.
  QObject::connect(&s.client, &mailproto::Pop3Client::failed, [&] {
    if (++failures == 1) {
      s.failure.reset();
      s.client.connectToServer(popAt(server, TlsMode::None));  // again, from inside the signal
      s.client.stat();
      s.client.quit();
    }
  });
  s.client.connectToServer(popAt(server, TlsMode::None));
  s.client.retrieve(1);
  s.client.noop();  // dropped with the session
  // `finished` can only come from the QUIT of the second session, because the first one failed.
  ASSERT_TRUE(s.runUntil([&] { return s.finished; }));
  EXPECT_EQ(failures, 1);
  // The partial "+OK\r\npartial" reply must never be delivered as message 1.
  EXPECT_FALSE(s.messages.contains(1));
  EXPECT_EQ(s.noops, 0);
  // One connection for the dropped session and one for the session restarted from the signal.
  EXPECT_EQ(server.connections, 2);
  ASSERT_TRUE(s.stat);
  // 2 is the count from popAnswer's "+OK 2 320" reply, so the restarted session signed in and ran
  // its STAT.
  EXPECT_EQ(s.stat->first, 2);
}

TEST(MailConnection, RefusedConnectionIsReportedFromTheEventLoop) {
  quint16 closedPort = 0;
  {
    // Listening on port 0 picks a free port; the probe closes when the block ends, leaving nothing
    // on that port.
    QTcpServer probe;
    ASSERT_TRUE(probe.listen(QHostAddress::LocalHost, 0));
    closedPort = probe.serverPort();
  }
  // Implicit TLS must report the same Connection kind as a plain connection, since the handshake
  // never starts.
  for (TlsMode tls : {TlsMode::None, TlsMode::Implicit}) {
    mailproto::Pop3Settings settings;
    settings.server.host = QStringLiteral("127.0.0.1");
    settings.server.port = closedPort;
    settings.server.tls = tls;
    PopSession s;
    s.client.connectToServer(settings);
    EXPECT_FALSE(s.failure) << "reported from inside the call";
    ASSERT_TRUE(s.runToEnd());
    ASSERT_TRUE(s.failure);
    EXPECT_EQ(s.failure->kind, K::Connection);
    // The message names the port that refused the connection.
    EXPECT_TRUE(s.failure->message.contains(QString::number(closedPort))) << s.failure->message.toStdString();

    mailproto::SmtpSettings smtp;
    smtp.server = settings.server;
    // The SMTP client must report the refused connection with the same kind.
    const SmtpOutcome out = sendWith(smtp, {QStringLiteral("a@x.org"), {QStringLiteral("b@x.org")}}, "x");
    ASSERT_TRUE(out.error);
    EXPECT_EQ(out.error->kind, K::Connection);
  }
}

// ---------------------------------------------------------------- SMTP

// A server that takes everything; `ehlo` is its answer to EHLO.
std::function<QByteArray(const QByteArray&)> smtpScript(QByteArray ehlo, QList<QByteArray>* data) {
  // The flag sits in a shared_ptr so the const lambda can change it, and so copies of the returned
  // function, such as `base` captured by other lambdas, share one DATA state.
  auto inData = std::make_shared<bool>(false);
  return [ehlo, data, inData](const QByteArray& l) -> QByteArray {
    // While in DATA, each line is recorded and gets no reply until the lone "." that ends the
    // message.
    if (*inData) {
      if (l == ".") {
        *inData = false;
        return "250 2.0.0 Ok: queued as 42\r\n";
      }
      if (data) *data << l;
      // An empty reply makes ScriptedServer write nothing.
      return {};
    }
    if (l.startsWith("EHLO")) return ehlo;
    if (l.startsWith("HELO")) return "250 hello\r\n";
    // The LOGIN exchange continues only when the next two lines match exactly; any other line
    // falls through to the closing 250 and the recorded list would differ from what the tests
    // expect.
    if (l == "AUTH LOGIN") return "334 VXNlcm5hbWU6\r\n";
    if (l == "dQ==") return "334 UGFzc3dvcmQ6\r\n";
    if (l == "cA==") return "235 2.7.0 Authentication successful\r\n";
    // Any PLAIN initial response is accepted, so the exact encoding is checked only through the
    // expected `received` lines.
    if (l.startsWith("AUTH PLAIN ")) return "235 2.7.0 Authentication successful\r\n";
    if (l == "DATA") {
      *inData = true;
      return "354 End data with <CR><LF>.<CR><LF>\r\n";
    }
    if (l == "QUIT") return "221 2.0.0 Bye\r\n";
    // MAIL FROM, RCPT TO, STARTTLS and every other command get a plain 250.
    return "250 2.1.0 Ok\r\n";
  };
}

// The body "Subject: s\n\n.\n..x\nbody\n." is sent as CRLF lines with each leading dot doubled:
// "." becomes "..", "..x" becomes "...x", and the last "." becomes "..". A separate "." then ends
// DATA.
TEST(SmtpDialogue, WholeSessionAsTheServerSeesIt) {
  ScriptedServer server("220 test ESMTP\r\n");
  QList<QByteArray> data;
  // No STARTTLS is advertised, so StartTlsIfOffered proceeds without TLS; the only AUTH method
  // listed is LOGIN, so Any uses it.
  server.answer = smtpScript("250-test\r\n250-PIPELINING\r\n250-AUTH LOGIN\r\n250 8BITMIME\r\n", &data);
  const SmtpOutcome out =
      sendWith(smtpAt(server, TlsMode::StartTlsIfOffered, mailproto::SmtpAuth::Any),
               {QStringLiteral("a@example.com"), {QStringLiteral("b@example.com"), QStringLiteral(" c@bücher.de ")}},
               "Subject: s\n\n.\n..x\nbody\n.");
  ASSERT_TRUE(out.sent) << out.error->message.toStdString();
  EXPECT_EQ(out.reply, QStringLiteral("250 2.0.0 Ok: queued as 42"));
  EXPECT_EQ(server.received,
            (QList<QByteArray>{"EHLO client.example", "AUTH LOGIN", "dQ==", "cA==", "MAIL FROM:<a@example.com>",
                               "RCPT TO:<b@example.com>", "RCPT TO:<c@xn--bcher-kva.de>", "DATA", "Subject: s", "",
                               "..", "...x", "body", "..", ".", "QUIT"}));
  EXPECT_EQ(data, (QList<QByteArray>{"Subject: s", "", "..", "...x", "body", ".."}));
  // One code per reply: greeting 220, EHLO 250 (one multi-line reply), 334, 334, 235, MAIL 250,
  // two RCPT 250s, DATA 354, 250 after the terminator, QUIT 221. That makes 11.
  EXPECT_EQ(out.replyCodes, (QList<int>{220, 250, 334, 334, 235, 250, 250, 250, 354, 250, 221}));
}

TEST(SmtpDialogue, GreetingFallbackAndSignInChoice) {
  struct Row {
    const char* what;
    QByteArray ehlo;
    mailproto::SmtpAuth auth;
    QList<QByteArray> firstLines;  // what the server got before MAIL FROM
  };
  const Row rows[] = {
      {"EHLO refused: HELO", "502 5.5.2 Error: command not recognized\r\n", mailproto::SmtpAuth::None,
       {"EHLO client.example", "HELO client.example"}},
      {"both offered: PLAIN first", "250-x\r\n250 AUTH LOGIN PLAIN\r\n", mailproto::SmtpAuth::Any,
       {"EHLO client.example", "AUTH PLAIN AHUAcA=="}},
      {"old-style AUTH= line", "250-x\r\n250 AUTH=LOGIN\r\n", mailproto::SmtpAuth::Any,
       {"EHLO client.example", "AUTH LOGIN", "dQ==", "cA=="}},
      {"LOGIN asked for", "250-x\r\n250 AUTH PLAIN LOGIN\r\n", mailproto::SmtpAuth::Login,
       {"EHLO client.example", "AUTH LOGIN", "dQ==", "cA=="}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ScriptedServer server("220 hi\r\n");
    server.answer = smtpScript(r.ehlo, nullptr);
    const SmtpOutcome out = sendWith(smtpAt(server, TlsMode::StartTlsIfOffered, r.auth),
                                     {QStringLiteral("a@x.org"), {QStringLiteral("b@x.org")}}, "x");
    ASSERT_TRUE(out.sent) << out.error->message.toStdString();
    // Only the first lines are compared; everything after MAIL FROM is the same in every row.
    EXPECT_EQ(server.received.mid(0, r.firstLines.size()), r.firstLines);
    EXPECT_EQ(server.received.value(r.firstLines.size()), QByteArray("MAIL FROM:<a@x.org>"));
  }
}

TEST(SmtpDialogue, RefusesWhatWouldBreakTheSessionOrItsSecurity) {
  struct Row {
    const char* what;
    std::function<QByteArray(const QByteArray&)> answer;
    TlsMode tls;
    mailproto::SmtpAuth auth;
    K kind;
    QList<QByteArray> received;  // what the server got before the client let go
  };
  // Advertises STARTTLS and AUTH PLAIN; each row changes one answer of this script.
  const auto base = smtpScript("250-x\r\n250-STARTTLS\r\n250 AUTH PLAIN\r\n", nullptr);
  const Row rows[] = {
      {"bytes sent along with the STARTTLS answer",
       [base](const QByteArray& l) -> QByteArray {
         // Rows where the reply stream itself cannot be trusted (injection, mixed codes, not a
         // reply) expect no QUIT. Rows where the server refuses cleanly expect QUIT as the last
         // line.
         return l == "STARTTLS" ? QByteArray("220 go ahead\r\n250 injected\r\n") : base(l);
       },
       TlsMode::StartTlsIfOffered, mailproto::SmtpAuth::None, K::Protocol, {"EHLO client.example", "STARTTLS"}},
      {"STARTTLS refused", [base](const QByteArray& l) { return l == "STARTTLS" ? "454 4.7.0 TLS not available\r\n" : base(l); },
       TlsMode::StartTlsIfOffered, mailproto::SmtpAuth::None, K::Tls, {"EHLO client.example", "STARTTLS", "QUIT"}},
      {"STARTTLS required, not offered", smtpScript("250-x\r\n250 AUTH PLAIN\r\n", nullptr), TlsMode::StartTls,
       mailproto::SmtpAuth::None, K::Tls, {"EHLO client.example", "QUIT"}},
      {"no sign-in offered", smtpScript("250 x\r\n", nullptr), TlsMode::None, mailproto::SmtpAuth::Any, K::Auth,
       {"EHLO client.example", "QUIT"}},
      {"multi-line reply with mixed codes", [](const QByteArray&) { return "250-x\r\n550 y\r\n"; }, TlsMode::None,
       mailproto::SmtpAuth::None, K::Protocol, {"EHLO client.example"}},
      {"not a reply", [](const QByteArray&) { return "+OK pop3?\r\n"; }, TlsMode::None, mailproto::SmtpAuth::None,
       K::Protocol, {"EHLO client.example"}},
      {"second recipient refused",
       [base](const QByteArray& l) {
         // The first recipient is accepted, but one refused recipient fails the whole send with
         // Refused before DATA.
         return l == "RCPT TO:<c@x.org>" ? QByteArray("550 5.1.1 <c@x.org>: unknown user\r\n") : base(l);
       },
       TlsMode::None, mailproto::SmtpAuth::None, K::Refused,
       {"EHLO client.example", "MAIL FROM:<a@x.org>", "RCPT TO:<b@x.org>", "RCPT TO:<c@x.org>", "QUIT"}},
      {"message refused after DATA",
       [base](const QByteArray& l) { return l == "DATA" ? "554 5.7.0 no thanks\r\n" : base(l); }, TlsMode::None,
       mailproto::SmtpAuth::None, K::Refused,
       {"EHLO client.example", "MAIL FROM:<a@x.org>", "RCPT TO:<b@x.org>", "RCPT TO:<c@x.org>", "DATA", "QUIT"}},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    ScriptedServer server("220 hi\r\n");
    server.answer = r.answer;
    const SmtpOutcome out = sendWith(smtpAt(server, r.tls, r.auth),
                                     {QStringLiteral("a@x.org"), {QStringLiteral("b@x.org"), QStringLiteral("c@x.org")}},
                                     "Subject: x\r\n\r\nx\r\n");
    ASSERT_TRUE(out.error);
    EXPECT_FALSE(out.sent);
    EXPECT_EQ(out.error->kind, r.kind) << out.error->message.toStdString();
    // The server may record its last lines after the outcome is known, so the test waits for the
    // count. One more round of events then lets any extra line show up in the comparison.
    ASSERT_TRUE(waitUntil([&] { return server.received.size() >= r.received.size(); }));
    QCoreApplication::processEvents();
    EXPECT_EQ(server.received, r.received);
  }
}

TEST(SmtpDialogue, ServerRefusalTextReachesTheCaller) {
  ScriptedServer server("220 hi\r\n");
  const auto base = smtpScript("250 x\r\n", nullptr);
  server.answer = [base](const QByteArray& l) {
    return l.startsWith("MAIL") ? QByteArray("550-5.7.1 Sender rejected:\r\n550 5.7.1 see https://example.org/why\r\n")
                                : base(l);
  };
  const SmtpOutcome out = sendWith(smtpAt(server, TlsMode::None, mailproto::SmtpAuth::None),
                                   {QStringLiteral("a@x.org"), {QStringLiteral("b@x.org")}}, "x");
  ASSERT_TRUE(out.error);
  EXPECT_EQ(out.error->kind, K::Refused);
  // The lines are joined with "\n"; the first keeps its code and the continuation loses its "550"
  // prefix: "550-5.7.1 Sender rejected:" becomes "550 5.7.1 Sender rejected:", and the last line
  // becomes "5.7.1 see …".
  EXPECT_EQ(out.error->serverReply, QStringLiteral("550 5.7.1 Sender rejected:\n5.7.1 see https://example.org/why"));
  // The caller's message names the refused sender and includes the server's text as it is.
  EXPECT_TRUE(out.error->message.contains(QStringLiteral("a@x.org")));
  EXPECT_TRUE(out.error->message.contains(out.error->serverReply));
}

TEST(SmtpDialogue, NextMessageCanBeSentFromInsideTheSentSignal) {
  ScriptedServer server("220 hi\r\n");
  QList<QByteArray> data;
  server.answer = smtpScript("250 x\r\n", &data);
  mailproto::SmtpClient client;
  const auto settings = smtpAt(server, TlsMode::None, mailproto::SmtpAuth::None);
  int sent = 0;
  std::optional<MailError> error;
  QObject::connect(&client, &mailproto::SmtpClient::sent, [&] {
    // Only the first `sent` starts another send, so the test ends after exactly two messages.
    if (++sent == 1) client.send(settings, {QStringLiteral("a@x.org"), {QStringLiteral("b@x.org")}}, "second");
  });
  QObject::connect(&client, &mailproto::SmtpClient::failed, [&](const MailError& e) { error = e; });
  client.send(settings, {QStringLiteral("a@x.org"), {QStringLiteral("b@x.org")}}, "first");
  // send only starts the work; the message goes out later from the event loop.
  EXPECT_TRUE(client.isBusy());
  ASSERT_TRUE(waitUntil([&] { return sent == 2 || error; }));
  EXPECT_FALSE(error);
  EXPECT_EQ(data, (QList<QByteArray>{"first", "second"}));
  // Each message uses a connection of its own.
  EXPECT_EQ(server.connections, 2);
}

}  // namespace
}  // namespace lv::test
