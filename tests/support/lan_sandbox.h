#pragma once
// Guard for tests that broadcast: they run only inside scripts/lan-sandbox
// (a private network namespace with loopback alone), never on a real network.

#include <QNetworkInterface>
#include <QString>

namespace lv::test {

// Empty when discovery may run here; otherwise why not.
inline QString lanSandboxRefusal() {
  if (qEnvironmentVariableIsEmpty("LV_LAN_SANDBOX"))
    return QStringLiteral("not inside scripts/lan-sandbox");
  for (const QNetworkInterface& iface : QNetworkInterface::allInterfaces())
    if (iface.flags().testFlag(QNetworkInterface::IsUp) &&
        !iface.flags().testFlag(QNetworkInterface::IsLoopBack))
      return QStringLiteral("interface %1 is up besides loopback").arg(iface.name());
  return {};
}

}  // namespace lv::test

// In a test body or SetUp: skip outside the sandbox, and fail (never
// broadcast) when another interface is up.
#define LV_REQUIRE_LAN_SANDBOX()                                                    \
  do {                                                                              \
    if (qEnvironmentVariableIsEmpty("LV_LAN_SANDBOX"))                              \
      GTEST_SKIP() << "run through scripts/lan-sandbox";                            \
    const QString refusal = lv::test::lanSandboxRefusal();                          \
    ASSERT_TRUE(refusal.isEmpty()) << refusal.toStdString();                        \
  } while (0)
