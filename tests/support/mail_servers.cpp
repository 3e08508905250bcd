/*
 * Starts and stops the private dovecot and postfix instances for one test binary, and reads the
 * mailbox and logs they leave. start() checks for root, the tools and the system users, then
 * builds everything in one mkdtemp folder: an openssl certificate, a passwd-file, dovecot's
 * configuration, then postfix's queue folders and configuration. Dovecot starts first because
 * postfix signs senders in through its auth socket. folder_ and masterPids_ are what stop() uses
 * to tear down in reverse order. A GoogleTest global environment calls start() once before the
 * tests and stop() after them, and publishes the outcome through mailServers() and
 * mailServerStartError().
 */
#include "tests/support/mail_servers.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTcpServer>
#include <QThread>

#include <algorithm>
#include <cstdio>

#include <grp.h>
#include <pwd.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace lv::test {

namespace {

constexpr int kMailUid = 5000;  // no passwd entry needed; dovecot refuses uids below 500

// Looks in the system's tool folders as well as postfix's own library folder, which is where the
// postfix master daemon is looked for; returns an empty string when the tool is in none of them.
QString findTool(const QString& name) {
  return QStandardPaths::findExecutable(
      name, {QStringLiteral("/usr/sbin"), QStringLiteral("/usr/bin"), QStringLiteral("/sbin"),
             QStringLiteral("/bin"), QStringLiteral("/usr/lib/postfix/sbin")});
}

// Fails on any of three steps: the file cannot be opened, fewer bytes than the UTF-8 text were
// written, or the permissions cannot be set. The file is truncated first, so a shorter text fully
// replaces a longer one.
bool writeFile(const QString& path, const QString& text, QFile::Permissions mode) {
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  const QByteArray bytes = text.toUtf8();
  return f.write(bytes) == bytes.size() && f.setPermissions(mode);
}

// Read and write for the owner, read for group and others: configurations the servers, which run
// as other users, must be able to read.
const QFile::Permissions k644 = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::ReadOther;

// Runs a tool to its end; returns its output on failure.
QString run(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  // Stdout and stderr are merged so that a failure message carries the tool's diagnostics
  // whichever stream it used.
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  // Waits at most 30 seconds; a tool that hangs is killed and reaped so no process is left behind,
  // and exitCode is left untouched in that case.
  if (!p.waitForFinished(30000)) {
    p.kill();
    p.waitForFinished();
    return program + QStringLiteral(" did not finish");
  }
  if (exitCode) *exitCode = p.exitCode();
  // A crash counts as failure even when the reported exit code is 0, so success means a normal
  // exit with code 0 and an empty result.
  if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
    return program + QStringLiteral(" failed (exit %1): ").arg(p.exitCode()) + QString::fromLocal8Bit(p.readAll());
  return {};
}

// Returns 0 both when the file does not exist yet and when its text is not a number, which
// waitForPid treats as "not yet".
int readPid(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  return f.readAll().trimmed().toInt();
}

// The daemons write their pid files right after they detach.
int waitForPid(const QString& path) {
  // Polls up to 1000 times with a 5 ms pause, so it gives up after roughly 5 seconds and returns
  // 0.
  for (int i = 0; i < 1000; ++i) {
    if (const int pid = readPid(path)) return pid;
    QThread::msleep(5);
  }
  return 0;
}

// State letter and parent of a process, from /proc; 0 when it is gone.
char procState(int pid, int* parent = nullptr) {
  // The stat line reads "pid (name) state ppid ...", and the name may itself contain spaces or
  // ')', so the parse starts after the last ')'. For "42 (a b) S 1 ..." the text after ") " is "S
  // 1 ...", giving state 'S' and parent 1.
  QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray s = f.readAll();
  const qsizetype close = s.lastIndexOf(')');
  // Also returns 0 when nothing follows the ')', so a truncated line reads as a vanished process.
  if (close < 0 || close + 2 >= s.size()) return 0;
  const QList<QByteArray> rest = s.mid(close + 2).split(' ');
  if (parent && rest.size() > 1) *parent = rest[1].toInt();
  return rest.isEmpty() || rest[0].isEmpty() ? 0 : rest[0][0];
}

// `root` and every process below it.
std::vector<int> processTree(int root) {
  // The tree is taken as one snapshot of /proc: every live process with its parent, then a
  // breadth-first closure from root.
  std::vector<int> tree{root};
  std::vector<std::pair<int, int>> all;  // pid, parent
  for (const QString& e : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
    bool ok = false;
    const int pid = e.toInt(&ok);
    int parent = 0;
    if (ok && procState(pid, &parent)) all.emplace_back(pid, parent);
  }
  // Indexing instead of iterators because push_back grows the vector during the loop; each newly
  // found child is scanned in turn for its own children.
  for (size_t i = 0; i < tree.size(); ++i)
    for (const auto& [pid, parent] : all)
      if (parent == tree[i]) tree.push_back(pid);
  return tree;
}

// Treats a missing process, a zombie and a dead one alike, so stop() does not wait for a parent to
// reap its children.
bool gone(int pid) {
  const char s = procState(pid);
  return s == 0 || s == 'Z' || s == 'X';  // a zombie has let go of everything
}

// Every server stays bound until all n ports are picked, so the n ports differ; the holders are
// destroyed on return, which frees the ports for the daemons. Returns an empty list when any bind
// fails.
std::vector<quint16> freePorts(int n) {
  std::vector<std::unique_ptr<QTcpServer>> holders;
  std::vector<quint16> ports;
  for (int i = 0; i < n; ++i) {
    auto s = std::make_unique<QTcpServer>();
    if (!s->listen(QHostAddress::LocalHost, 0)) return {};
    ports.push_back(s->serverPort());
    holders.push_back(std::move(s));
  }
  return ports;
}

// The postfix services besides the smtpd listeners; start() appends this table after its two smtpd
// lines to form master.cf.
const char* kPostfixServices = R"(pickup    unix  n       -       n       60      1       pickup
cleanup   unix  n       -       n       -       0       cleanup
qmgr      unix  n       -       n       300     1       qmgr
tlsmgr    unix  -       -       n       1000?   1       tlsmgr
rewrite   unix  -       -       n       -       -       trivial-rewrite
bounce    unix  -       -       n       -       0       bounce
defer     unix  -       -       n       -       0       bounce
trace     unix  -       -       n       -       0       bounce
verify    unix  -       -       n       -       1       verify
flush     unix  n       -       n       1000?   0       flush
proxymap  unix  -       -       n       -       -       proxymap
showq     unix  n       -       n       -       -       showq
error     unix  -       -       n       -       -       error
retry     unix  -       -       n       -       -       error
discard   unix  -       -       n       -       -       discard
virtual   unix  -       n       n       -       -       virtual
anvil     unix  -       -       n       -       1       anvil
scache    unix  -       -       n       -       1       scache
postlog   unix-dgram n  -       n       -       1       postlogd
)";

}  // namespace

// Returns an empty string on success, or the first failure with the servers' logs appended where
// they exist. Steps after the temporary folder is made may leave it and a started dovecot behind;
// stop(), also run by the destructor, cleans those up.
QString MailServers::start() {
  QElapsedTimer clock;
  clock.start();
  if (geteuid() != 0) return QStringLiteral("the mail server tests must run as root (dovecot and postfix switch users)");
  const QString dovecot = findTool(QStringLiteral("dovecot"));
  const QString master = findTool(QStringLiteral("master"));
  const QString openssl = findTool(QStringLiteral("openssl"));
  if (dovecot.isEmpty() || !QFile::exists(QStringLiteral("/usr/lib/dovecot/pop3")))
    return QStringLiteral("dovecot with POP3 is not installed (dovecot-core, dovecot-pop3d; see scripts/install-deps)");
  if (master.isEmpty() || !QFile::exists(QStringLiteral("/usr/lib/postfix/sbin/virtual")))
    return QStringLiteral("postfix is not installed (see scripts/install-deps)");
  if (openssl.isEmpty()) return QStringLiteral("openssl is not installed (see scripts/install-deps)");
  // getpwnam() and getgrnam() reuse their result: take the numbers at once.
  const passwd* postfixUser = getpwnam("postfix");
  // A missing user or group yields 0 here, but the check below returns before these numbers are
  // used.
  const uid_t pfUid = postfixUser ? postfixUser->pw_uid : 0;
  const group* postdrop = getgrnam("postdrop");
  const gid_t pdGid = postdrop ? postdrop->gr_gid : 0;
  if (!postfixUser || !postdrop || !getpwnam("dovecot"))
    return QStringLiteral("the users postfix, dovecot and the group postdrop are missing (packages half installed?)");

  // A short path: dovecot's sockets live below it and socket paths are short.
  QByteArray tmpl = "/tmp/lvm.XXXXXX";
  // mkdtemp replaces the X's in place, so tmpl then holds the created folder's name.
  if (!mkdtemp(tmpl.data())) return QStringLiteral("cannot make a temporary folder");
  // Set right after creation so that stop() deletes the folder even when a later step fails.
  folder_ = QString::fromLocal8Bit(tmpl);
  const QString w = folder_;
  // Servers running as other users must be able to enter it.
  chmod(tmpl.constData(), 0755);

  QString err = run(openssl, {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"),
                              QStringLiteral("ec"), QStringLiteral("-pkeyopt"),
                              QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
                              QStringLiteral("-keyout"), w + QStringLiteral("/key.pem"), QStringLiteral("-out"),
                              w + QStringLiteral("/cert.pem"), QStringLiteral("-days"), QStringLiteral("2"),
                              QStringLiteral("-subj"), QStringLiteral("/CN=localhost"), QStringLiteral("-addext"),
                              QStringLiteral("subjectAltName=DNS:localhost,IP:127.0.0.1")});
  if (!err.isEmpty()) return err;
  // The file must hold exactly one certificate; it is kept in the public member for the tests to
  // trust.
  const QList<QSslCertificate> certs = QSslCertificate::fromPath(w + QStringLiteral("/cert.pem"));
  if (certs.size() != 1) return QStringLiteral("the test certificate cannot be read");
  certificate = certs.first();

  // The mailbox owner, and the one passwd-file both servers sign in against.
  const QString home = w + QStringLiteral("/home/alice");
  QDir().mkpath(home);
  // mkpath creates folders with the process's default mode, so /home is opened explicitly for the
  // servers running as other users.
  chmod(QFile::encodeName(w + QStringLiteral("/home")).constData(), 0755);
  // The mailbox owner's uid and gid are both kMailUid, matching the passwd-file line and postfix's
  // virtual_uid_maps, so both servers can create and read the Maildir below.
  chown(QFile::encodeName(home).constData(), kMailUid, kMailUid);
  // One passwd-file line for alice with a plain-text password, kMailUid as uid and gid, and the
  // home folder; dovecot uses it both to check passwords and to find the mailbox.
  if (!writeFile(w + QStringLiteral("/users"),
                 QStringLiteral("alice:{PLAIN}secret:%1:%1::%2::\n").arg(kMailUid).arg(home), k644))
    return QStringLiteral("cannot write the passwd-file");

  // Ports are picked just before each server binds them, to keep the window
  // in which another program could take one small. Dovecot refuses a taken
  // port; postfix (SO_REUSEPORT) would share it silently, but a port the
  // kernel hands out as free has no listener to share with.
  const std::vector<quint16> popPorts = freePorts(2);
  // freePorts returns an empty list on failure, hence the size check.
  if (popPorts.size() != 2) return QStringLiteral("no free ports on 127.0.0.1");
  pop3Port = popPorts[0];
  pop3sPort = popPorts[1];
  const QString dovecotConf = w + QStringLiteral("/dovecot.conf");
  // %1 is the temporary folder, %2 and %3 the two POP3 ports. The auth-postfix socket ends up at
  // %1/run/auth-postfix because base_dir is %1/run, which is the path postfix's smtpd_sasl_path
  // names.
  const QString conf = QStringLiteral(R"(protocols = pop3
listen = 127.0.0.1, 127.0.0.2
base_dir = %1/run
state_dir = %1/state
log_path = %1/dovecot.log
ssl = yes
ssl_cert = <%1/cert.pem
ssl_key = <%1/key.pem
disable_plaintext_auth = no
auth_mechanisms = plain login
auth_failure_delay = 0
# no growing delay for an address after failed sign-ins (the wrong-password tests)
mail_location = maildir:~/Maildir
passdb {
  driver = passwd-file
  args = scheme=PLAIN %1/users
}
userdb {
  driver = passwd-file
  args = %1/users
}
service pop3-login {
  inet_listener pop3 {
    port = %2
  }
  inet_listener pop3s {
    port = %3
    ssl = yes
  }
}
service anvil {
  unix_listener anvil-auth-penalty {
    mode = 0
  }
}
service auth {
  unix_listener auth-postfix {
    mode = 0660
    user = postfix
    group = postfix
  }
}
)")
                           .arg(w)
                           .arg(pop3Port)
                           .arg(pop3sPort);
  if (!writeFile(dovecotConf, conf, k644)) return QStringLiteral("cannot write dovecot.conf");
  // Returns once its listeners are bound.
  err = run(dovecot, {QStringLiteral("-c"), dovecotConf});
  // dovecot writes its log into the folder, so logs() can show why it stopped.
  if (!err.isEmpty()) return QStringLiteral("dovecot did not start: ") + err + logs();
  // The pid file lies in base_dir; the pid is kept first, so stop(), walking the list backwards,
  // stops dovecot last.
  if (const int pid = waitForPid(w + QStringLiteral("/run/master.pid"))) masterPids_.push_back(pid);
  else return QStringLiteral("dovecot wrote no process id") + logs();

  // Postfix: a private configuration folder, queue and data folder.
  const QString pf = w + QStringLiteral("/pf");
  const QString queue = w + QStringLiteral("/pfq");
  const QString data = w + QStringLiteral("/pfdata");
  QDir().mkpath(pf);
  QDir().mkpath(queue);
  QDir().mkpath(data);
  // Queue folders owned by the postfix user and root's group, reachable by the postfix user only.
  for (const char* sub : {"active", "bounce", "corrupt", "defer", "deferred", "flush", "hold", "incoming",
                          "private", "saved", "trace"}) {
    const QByteArray path = QFile::encodeName(queue + QLatin1Char('/') + QLatin1String(sub));
    mkdir(path.constData(), 0700);
    chown(path.constData(), pfUid, 0);
  }
  const QByteArray maildrop = QFile::encodeName(queue + QStringLiteral("/maildrop"));
  mkdir(maildrop.constData(), 0730);
  chown(maildrop.constData(), pfUid, pdGid);
  // mkdir's mode is reduced by the process umask, so chmod sets the exact mode after chown; the
  // group postdrop is allowed to drop files into maildrop.
  chmod(maildrop.constData(), 0730);
  const QByteArray pub = QFile::encodeName(queue + QStringLiteral("/public"));
  mkdir(pub.constData(), 0710);
  chown(pub.constData(), pfUid, pdGid);
  // Same for public: group postdrop may reach postfix's public sockets, nobody else may.
  chmod(pub.constData(), 0710);
  mkdir(QFile::encodeName(queue + QStringLiteral("/pid")).constData(), 0755);
  chown(QFile::encodeName(data).constData(), pfUid, 0);
  chmod(QFile::encodeName(data).constData(), 0700);

  // %1 is the temporary folder and %2 kMailUid. Every message goes through the virtual transport
  // to %1/home plus alice/Maildir/, the same folder dovecot serves as ~/Maildir for home
  // %1/home/alice, and only signed-in senders may relay.
  const QString mainCf = QStringLiteral(R"(compatibility_level = 3.6
queue_directory = %1/pfq
data_directory = %1/pfdata
myhostname = localhost
mydestination =
inet_interfaces = 127.0.0.1
inet_protocols = ipv4
alias_maps =
alias_database =
maillog_file = %1/postfix.log
maillog_file_prefixes = %1
message_size_limit = 104857600
virtual_mailbox_limit = 0
smtpd_tls_cert_file = %1/cert.pem
smtpd_tls_key_file = %1/key.pem
smtpd_tls_security_level = may
smtpd_sasl_auth_enable = yes
smtpd_sasl_type = dovecot
smtpd_sasl_path = %1/run/auth-postfix
smtpd_relay_restrictions = permit_sasl_authenticated, reject
smtpd_error_sleep_time = 0
virtual_mailbox_domains = localhost
virtual_mailbox_base = %1/home
virtual_mailbox_maps = static:alice/Maildir/
virtual_uid_maps = static:%2
virtual_gid_maps = static:%2
transport_maps = static:virtual:
)")
                             .arg(w)
                             .arg(kMailUid);
  // Picked only now, after dovecot has bound its ports, so the two sets cannot collide.
  const std::vector<quint16> smtpPorts = freePorts(2);
  if (smtpPorts.size() != 2) return QStringLiteral("no free ports on 127.0.0.1");
  smtpPort = smtpPorts[0];
  smtpsPort = smtpPorts[1];
  // Two smtpd listeners on loopback, the second with TLS from the first byte, followed by the
  // fixed service table.
  const QString masterCf =
      QStringLiteral("127.0.0.1:%1 inet n - n - - smtpd\n"
                     "127.0.0.1:%2 inet n - n - - smtpd -o smtpd_tls_wrappermode=yes\n")
          .arg(smtpPort)
          .arg(smtpsPort) +
      QString::fromLatin1(kPostfixServices);
  if (!writeFile(pf + QStringLiteral("/main.cf"), mainCf, k644) ||
      !writeFile(pf + QStringLiteral("/master.cf"), masterCf, k644))
    return QStringLiteral("cannot write the postfix configuration");
  // Postfix waits for a main.cf younger than about 2 s to "cool down".
  {
    // setFileTime works on an open file, hence the open; setting the modification time a minute
    // back lets postfix start without its wait.
    QFile f(pf + QStringLiteral("/main.cf"));
    f.open(QIODevice::ReadWrite);
    const QDateTime past = QDateTime::currentDateTime().addSecs(-60);
    f.setFileTime(past, QFileDevice::FileModificationTime);
    f.setFileTime(past, QFileDevice::FileAccessTime);
  }
  // -w: returns once the master daemon is up and its ports are bound.
  err = run(master, {QStringLiteral("-c"), pf, QStringLiteral("-w")});
  if (!err.isEmpty()) return QStringLiteral("postfix did not start: ") + err + logs();
  if (const int pid = waitForPid(queue + QStringLiteral("/pid/master.pid"))) masterPids_.push_back(pid);
  else return QStringLiteral("postfix wrote no process id") + logs();

  // Includes tool lookups, certificate creation and both daemon startups, for the time printed by
  // the environment.
  startSeconds = double(clock.elapsed()) / 1000.0;
  return {};
}

// Both lists are cleared at the end, so a second call, such as the destructor's after TearDown,
// does nothing and returns an empty list.
QStringList MailServers::stop() {
  QStringList problems;
  // Postfix first: its smtpd processes talk to dovecot's auth socket.
  for (auto it = masterPids_.rbegin(); it != masterPids_.rend(); ++it) {
    // Taken before SIGTERM: once a master exits its children get a new parent, and a later scan by
    // parent would no longer find them.
    const std::vector<int> tree = processTree(*it);
    kill(*it, SIGTERM);
    // Waits up to 2000 times 5 ms, about 10 seconds, for the master and every child to be gone.
    for (int i = 0; i < 2000 && !std::all_of(tree.begin(), tree.end(), gone); ++i) QThread::msleep(5);
    for (int pid : tree) {
      if (gone(pid)) continue;
      // Each survivor is reported and then killed, so the run leaves nothing behind but still
      // fails TearDown's check.
      problems << QStringLiteral("process %1 (below server %2) was still running and got killed").arg(pid).arg(*it);
      kill(pid, SIGKILL);
    }
  }
  // Cleared so that a later stop() does not signal pids that may since belong to other processes.
  masterPids_.clear();
  // LV_KEEP_MAIL_SERVER_FOLDER=1 keeps configurations and logs for a look.
  if (!folder_.isEmpty() && qEnvironmentVariableIsSet("LV_KEEP_MAIL_SERVER_FOLDER")) {
    std::fprintf(stderr, "[ mail servers ] kept %s\n", qPrintable(folder_));
    // Clearing the name here is what skips the deletion below.
    folder_.clear();
  }
  if (!folder_.isEmpty()) {
    if (!QDir(folder_).removeRecursively()) problems << QStringLiteral("cannot delete ") + folder_;
    folder_.clear();
  }
  return problems;
}

// Only files in new and cur count, as full paths; the list is empty when the Maildir does not
// exist yet.
QStringList MailServers::mailFiles() const {
  QStringList files;
  for (const char* sub : {"new", "cur"}) {
    const QDir d(folder_ + QStringLiteral("/home/alice/Maildir/") + QLatin1String(sub));
    for (const QString& f : d.entryList(QDir::Files)) files << d.filePath(f);
  }
  return files;
}

// Deletes only files in new and cur, leaving the folders in place.
void MailServers::clearMailbox() const {
  for (const QString& f : mailFiles()) QFile::remove(f);
}

bool MailServers::deliver(const QByteArray& message) const {
  // Static, so it is shared by all instances and keeps counting across calls; with the millisecond
  // time in the name, two messages in one millisecond still get different names.
  static int serial = 0;
  const QString maildir = folder_ + QStringLiteral("/home/alice/Maildir");
  for (const char* sub : {"", "/new", "/cur", "/tmp"}) {
    const QString d = maildir + QLatin1String(sub);
    // The Maildir and each subfolder are handed to the mailbox owner, so the servers acting as
    // that uid can move and delete the files.
    if (!QDir().mkpath(d) || ::chown(QFile::encodeName(d).constData(), kMailUid, kMailUid) != 0) return false;
  }
  // Named "<milliseconds>.<serial>.test" in new, where a newly delivered message waits.
  const QString path = maildir + QStringLiteral("/new/%1.%2.test").arg(QDateTime::currentMSecsSinceEpoch()).arg(++serial);
  QFile f(path);
  if (!f.open(QIODevice::WriteOnly) || f.write(message) != message.size()) return false;
  f.close();
  return ::chown(QFile::encodeName(path).constData(), kMailUid, kMailUid) == 0;
}

// Counts occurrences of dovecot's sign-in log text in the whole log; 0 when the log cannot be
// read.
int MailServers::loginCount() const {
  QFile f(folder_ + QStringLiteral("/dovecot.log"));
  return f.open(QIODevice::ReadOnly) ? int(f.readAll().count("Login: user=<")) : 0;
}

// Only the last 4000 bytes of each log, each behind a header with its name; a log that cannot be
// opened is left out.
QString MailServers::logs() const {
  QString out;
  for (const char* name : {"dovecot.log", "postfix.log"}) {
    QFile f(folder_ + QLatin1Char('/') + QLatin1String(name));
    if (f.open(QIODevice::ReadOnly))
      out += QStringLiteral("\n--- %1 ---\n").arg(QLatin1String(name)) + QString::fromUtf8(f.readAll().right(4000));
  }
  return out;
}

namespace {

// Null whenever the servers are not running, before SetUp, after TearDown or after a failed start;
// mailServerStartError() tells these cases apart.
MailServers* g_servers = nullptr;
QString g_startError;

class MailServerEnvironment final : public ::testing::Environment {
 public:
  void SetUp() override {
    // On failure the half-built servers are deleted at once, and the destructor's stop() kills
    // whatever was started and removes the folder.
    g_servers = new MailServers;
    g_startError = g_servers->start();
    // Reported by every test (serversOrFail), so that each fails instead of being skipped.
    if (!g_startError.isEmpty()) {
      delete g_servers;
      g_servers = nullptr;
      return;
    }
    std::printf("[ mail servers ] up in %.2f s (POP3 %d, POP3S %d, SMTP %d, SMTPS %d)\n",
                g_servers->startSeconds, g_servers->pop3Port, g_servers->pop3sPort, g_servers->smtpPort,
                g_servers->smtpsPort);
  }
  // A null g_servers means start failed, and the servers were already removed in SetUp.
  void TearDown() override {
    if (!g_servers) return;
    QElapsedTimer t;
    t.start();
    const QStringList problems = g_servers->stop();
    delete g_servers;
    g_servers = nullptr;
    std::printf("[ mail servers ] stopped in %.2f s\n", double(t.elapsed()) / 1000.0);
    // Nothing may outlive the run.
    EXPECT_TRUE(problems.isEmpty()) << problems.join(QLatin1Char('\n')).toStdString();
  }
};

// Registering starts nothing: SetUp() runs when the tests run, not when they are listed.
[[maybe_unused]] ::testing::Environment* const g_environment =
    ::testing::AddGlobalTestEnvironment(new MailServerEnvironment);

}  // namespace

// Dereferences without a check: callers must first see an empty mailServerStartError().
MailServers& mailServers() { return *g_servers; }

// An empty g_startError with no servers means SetUp never ran, which gets its own message.
QString mailServerStartError() {
  if (g_servers) return {};
  return QStringLiteral("The test mail servers could not start: ") +
         (g_startError.isEmpty() ? QStringLiteral("the global environment did not run") : g_startError);
}

}  // namespace lv::test
