/*
 * Sending by SMTP is wrapped in sendWith. It connects lambdas to the client's signals, starts the
 * send and spins the event loop until sent or failed sets a flag. PopSession instead keeps a
 * Pop3Client as a member, so a test can issue commands between waits and read each signal's
 * payload from the fields. Both wait through waitUntil and give up after kSessionDeadlineMs.
 * Results only appear once the event loop has run, so callers must wait before reading any field.
 */
#pragma once
// Drives the asynchronous mail clients from a test: records every signal and
// runs the event loop until the session is over.

#include "platform/mail/pop3_client.h"
#include "platform/mail/smtp_client.h"
#include "tests/support/wait.h"

#include <QMap>

#include <optional>
#include <ostream>

#include <gtest/gtest.h>

namespace lv::mailproto {
// Lets gtest print a MailError in a failed assertion as its kind name and message rather than as
// raw bytes.
inline void PrintTo(const MailError& e, std::ostream* os) {
  *os << "{" << kindName(e.kind).toStdString() << ": " << e.message.toStdString() << "}";
}
}  // namespace lv::mailproto

namespace lv::test {

// Generous: only reached when something hangs.
constexpr int kSessionDeadlineMs = 30000;

struct SmtpOutcome {
  bool sent = false;
  QString reply;
  // Set only by the failed signal; it stays empty when the send succeeds.
  std::optional<mailproto::MailError> error;
  QList<int> replyCodes;  // every reply the server gave, in order
};

// The lambdas capture out and done by reference, which holds because waitUntil runs the event loop
// before the function returns and the client is destroyed.
inline SmtpOutcome sendWith(const mailproto::SmtpSettings& settings, const mailproto::SmtpEnvelope& envelope,
                            const QByteArray& message) {
  mailproto::SmtpClient client;
  SmtpOutcome out;
  bool done = false;
  QObject::connect(&client, &mailproto::SmtpClient::replyReceived,
                   [&](int code, const QString&) { out.replyCodes << code; });
  QObject::connect(&client, &mailproto::SmtpClient::sent, [&](const QString& reply) {
    out.sent = true;
    out.reply = reply;
    done = true;
  });
  QObject::connect(&client, &mailproto::SmtpClient::failed, [&](const mailproto::MailError& e) {
    out.error = e;
    done = true;
  });
  client.send(settings, envelope, message);
  // Results must arrive through the event loop; a signal emitted synchronously inside send() would
  // already have set done here.
  EXPECT_FALSE(done) << "a result was signalled from inside send()";
  EXPECT_TRUE(waitUntil([&] { return done; }, kSessionDeadlineMs)) << "the SMTP session did not end";
  // Once a result is in, the client must report itself idle again.
  EXPECT_FALSE(client.isBusy());
  return out;
}

// One POP3 session: records what each signal brought.
struct PopSession {
  mailproto::Pop3Client client;
  bool ready = false;
  bool finished = false;
  std::optional<mailproto::MailError> failure;
  std::optional<std::pair<int, qint64>> stat;
  std::optional<QList<mailproto::Pop3Client::ListEntry>> list;
  QMap<int, QByteArray> headers;
  QMap<int, QByteArray> messages;
  QList<int> deleted;
  int noops = 0;
  struct CommandError {
    mailproto::Pop3Client::Command command;
    int number;
    mailproto::MailError error;
  };
  QList<CommandError> commandErrors;

  PopSession() {
    using C = mailproto::Pop3Client;
    QObject::connect(&client, &C::ready, [this] { ready = true; });
    QObject::connect(&client, &C::finished, [this] { finished = true; });
    QObject::connect(&client, &C::failed, [this](const mailproto::MailError& e) { failure = e; });
    QObject::connect(&client, &C::statReceived, [this](int n, qint64 b) { stat = {n, b}; });
    QObject::connect(&client, &C::listReceived, [this](const QList<C::ListEntry>& l) { list = l; });
    QObject::connect(&client, &C::headersReceived, [this](int n, const QByteArray& h) { headers[n] = h; });
    QObject::connect(&client, &C::messageReceived, [this](int n, const QByteArray& m) { messages[n] = m; });
    QObject::connect(&client, &C::deleted, [this](int n) { deleted << n; });
    QObject::connect(&client, &C::noopDone, [this] { ++noops; });
    QObject::connect(&client, &C::commandFailed,
                     [this](C::Command c, int n, const mailproto::MailError& e) { commandErrors.append({c, n, e}); });
  }
  // A failure ends the session just as finished does, so every wait stops on either.
  bool over() const { return finished || failure.has_value(); }
  // Runs until the session ends (after quit() or a failure).
  bool runToEnd() { return waitUntil([this] { return over(); }, kSessionDeadlineMs); }
  bool runUntil(const std::function<bool()>& done) {
    // Returns true only if the caller's condition held; a session that ended without it counts as
    // false even though the wait itself finished in time.
    return waitUntil([&] { return done() || over(); }, kSessionDeadlineMs) && done();
  }
};

}  // namespace lv::test
