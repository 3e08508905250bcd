// The desktop secret service through libsecret, against a real
// gnome-keyring on a private session bus (see with_keyring.sh), and the
// fall-back to the sealed file when no service answers.
#include "platform/secrets/secret_store.h"

#include "tests/support/temp_root.h"

#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

namespace {

using lv::secrets::openSecretService;
using lv::secrets::openSecretStore;

class SecretService : public lv::test::RootTest {};

TEST_F(SecretService, KeepsEachFoldersSecretsInTheKeyring) {
  ASSERT_FALSE(qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) << "run through with_keyring.sh";
  auto store = openSecretStore(root.path());
  ASSERT_TRUE(store);
  ASSERT_EQ(store->kind(), "secret service");
  const QString password = QString::fromUtf8("pw with ; \" and Ωmega, well over twenty characters");
  ASSERT_TRUE(store->store("mail/Home/pop", password));
  EXPECT_EQ(store->lookup("mail/Home/pop"), std::optional<QString>(password));
  EXPECT_EQ(store->lookup("mail/Home/smtp"), std::nullopt);
  // Nothing of it in the working folder.
  EXPECT_FALSE(QFileInfo::exists(root.file(lv::secrets::kKeyFile)));
  EXPECT_FALSE(QFileInfo::exists(root.file(lv::secrets::kSealedFile)));

  // The keyring itself holds it, under this folder only.
  QProcess tool;
  tool.start("secret-tool", {"lookup", "folder", root.path(), "key", "mail/Home/pop"});
  ASSERT_TRUE(tool.waitForFinished(10000));
  EXPECT_EQ(QString::fromUtf8(tool.readAllStandardOutput()), password);
  lv::test::TempRoot other;
  EXPECT_EQ(openSecretService(other.path())->lookup("mail/Home/pop"), std::nullopt);

  ASSERT_TRUE(store->remove("mail/Home/pop"));
  EXPECT_EQ(store->lookup("mail/Home/pop"), std::nullopt);
}

// Run with a bus address nobody answers on (its own CTest test): the
// sealed file serves, without a long wait; so it does with no bus at all.
TEST_F(SecretService, WithoutAnAnsweringBusTheSealedFileServesAtOnce) {
  ASSERT_TRUE(qgetenv("DBUS_SESSION_BUS_ADDRESS").contains("nonexistent")) << "run with a dead bus address";
  for (const char* address : {"keep", ""}) {
    if (QByteArray(address) != "keep") qputenv("DBUS_SESSION_BUS_ADDRESS", address);
    QElapsedTimer t;
    t.start();
    auto store = openSecretStore(root.path());
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_EQ(store->kind(), "sealed file") << address;
  }
  qputenv("LV_SECRET_STORE", "sealed");
  EXPECT_EQ(openSecretStore(root.path())->kind(), "sealed file");
  qunsetenv("LV_SECRET_STORE");
}

}  // namespace
