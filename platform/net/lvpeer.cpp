// lvpeer: a small command-line peer of the local-network exchange, built from
// the program's own code, for tests and the benchmark.
//
//   lvpeer listen   --code C [--profile TEXT] [--out DIR] [--count N]
//   lvpeer discover --code C
//   lvpeer send     --code C --to TEXT [--desc TEXT] FILE
// Common: --port UDP (20210), --target ADDR (repeatable), --bind ADDR, --ms N.
// "listen" prints "ready" once it answers, then one line per resource
// ("received SIZE DESCRIPTION"), keeping each in DIR when given.

#include "platform/net/lan_manager.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTextStream>
#include <QTimer>

#include <cstdio>

using lv::net::LanManager;
using lv::net::RemoteManager;

namespace {

// Flushes after every line, so a process reading the output sees "ready" and each result as soon
// as it happens.
void say(const QString& line) {
  std::fputs(qPrintable(line + '\n'), stdout);
  std::fflush(stdout);
}

// Pairs with every manager found; `done` runs once all have answered.
void pairAll(LanManager& manager, std::function<void()> done) {
  // The handler is connected once, but each time the discovery signal fires it connects the
  // pairing handlers again.
  QObject::connect(&manager, &LanManager::managersDiscovered, &manager,
                   [&manager, done](const QList<RemoteManager>& found) {
                     // The counter is shared between the two pairing handlers below, so together
                     // they count how many pairings are still open.
                     auto pending = std::make_shared<int>(0);
                     auto step = [pending, done](const QString&) {
                       // A success and a failure each count down once; `done` runs when the last
                       // one answers.
                       if (--*pending == 0) done();
                     };
                     for (const RemoteManager& m : found) {
                       // Only managers whose text matches this manager's own text are paired.
                       // Others found on the same port are ignored.
                       if (m.text != manager.options().managerText) continue;
                       ++*pending;
                       manager.pairManager(m);
                     }
                     QObject::connect(&manager, &LanManager::profilesDiscovered, &manager, step);
                     QObject::connect(&manager, &LanManager::pairingFailed, &manager,
                                      [step](const QString& mid, const QString& why) {
                                        say("pairing failed: " + mid + " " + why);
                                        step(mid);
                                      });
                     // With no matching manager, nothing will answer, so `done` runs at once.
                     if (*pending == 0) done();
                   });
  manager.discoverManagers();
}

}  // namespace

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  QCommandLineParser parser;
  parser.addPositionalArgument("command", "listen, discover or send");
  parser.addOptions({
      {"port", "UDP discovery port", "port", "20210"},
      {"target", "query target address", "addr"},
      {"bind", "TCP listening address", "addr", "0.0.0.0"},
      {"ms", "discovery time", "ms", "1500"},
      {"code", "pairing code", "code"},
      {"profile", "profile text", "text", "SlidewellApp1:lvpeer"},
      {"out", "folder for received resources", "dir"},
      {"count", "exit after this many resources", "n", "0"},
      {"to", "receiving profile text", "text"},
      {"desc", "resource description", "text", "File"},
  });
  parser.addHelpOption();
  parser.process(app);
  const QStringList args = parser.positionalArguments();
  // `showHelp` prints the usage and ends the process with exit code 2.
  if (args.isEmpty() || !parser.isSet("code")) parser.showHelp(2);

  lv::net::LanOptions options;
  // An unparsable port text gives 0.
  options.udpPort = quint16(parser.value("port").toUInt());
  for (const QString& t : parser.values("target")) options.targets.append(QHostAddress(t));
  options.tcpBind = QHostAddress(parser.value("bind"));
  options.discoveryMs = parser.value("ms").toInt();
  LanManager manager(options);
  manager.setPairingCode(parser.value("code"));
  // The profile is added before any pairing, so every link made later carries it.
  manager.addLocalProfile(parser.value("profile"));
  const QString command = args.first();

  if (command == "listen") {
    if (!manager.listen()) {
      say(manager.errorString());
      return 1;
    }
    const int count = parser.value("count").toInt();
    const QString out = parser.value("out");
    int received = 0;
    QObject::connect(&manager, &LanManager::resourceReceived, &app,
                     [&](const lv::net::ReceivedResource& r) {
                       ++received;
                       if (!out.isEmpty()) {
                         // Resources are numbered from 1 in the order they arrive: resource-1,
                         // resource-2 and so on.
                         QFile file(QDir(out).filePath(QStringLiteral("resource-%1").arg(received)));
                         if (file.open(QIODevice::WriteOnly)) {
                           QByteArray chunk;
                           while (!(chunk = r.data->read(1 << 20)).isEmpty()) file.write(chunk);
                         }
                       }
                       say(QStringLiteral("received %1 %2").arg(r.data->size()).arg(r.description));
                       // A count of 0 means never quit on count; otherwise the process exits after
                       // the Nth resource.
                       if (count > 0 && received >= count) QCoreApplication::quit();
                     });
    say("ready");
    return app.exec();
  }
  if (command == "discover") {
    // Prints the text of each profile of each paired manager, then quits.
    pairAll(manager, [&] {
      for (const auto& p : manager.remoteProfiles()) say(p.text);
      QCoreApplication::quit();
    });
    return app.exec();
  }
  // Exactly one file argument is required; any other form falls through to the help text.
  if (command == "send" && args.size() == 2) {
    auto file = std::make_unique<QFile>(args[1]);
    if (!file->open(QIODevice::ReadOnly)) {
      say("cannot read " + args[1]);
      return 1;
    }
    // Stays 1 unless `sendFinished` reports success; main returns this after the event loop ends.
    int rc = 1;
    QElapsedTimer clock;
    pairAll(manager, [&] {
      for (const auto& p : manager.remoteProfiles()) {
        if (p.text != parser.value("to")) continue;
        // Connected before the send starts, so the result signal cannot be missed.
        QObject::connect(&manager, &LanManager::sendFinished, &app,
                         [&](quint64, bool ok, const QString& error) {
                           say(ok ? QStringLiteral("sent in %1 ms").arg(clock.elapsed()) : error);
                           rc = ok ? 0 : 1;
                           QCoreApplication::quit();
                         });
        clock.start();
        // The open file is handed to the manager. Only the first profile whose text matches gets
        // it, because of the return below.
        manager.sendStream(p.id, parser.value("desc"), std::move(file));
        return;
      }
      say("no such profile: " + parser.value("to"));
      QCoreApplication::quit();
    });
    app.exec();
    return rc;
  }
  // Any unknown command ends here; `showHelp` exits the process, so no return follows.
  parser.showHelp(2);
}
