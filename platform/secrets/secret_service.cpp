// The desktop's secret service through libsecret. Built without libsecret,
// there is none and the sealed file serves.
#include "platform/secrets/secret_store.h"

#ifdef LV_HAVE_LIBSECRET

#include <QDir>

#include <libsecret/secret.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace lv::secrets {

namespace {

// Secrets are found by two string attributes, the working folder and the key, so the same key in
// two folders names two separate secrets.
const SecretSchema* schema() {
  static const SecretSchema s = {"org.lumivault.Secret",
                                 SECRET_SCHEMA_NONE,
                                 {{"folder", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {"key", SECRET_SCHEMA_ATTRIBUTE_STRING},
                                  {nullptr, SecretSchemaAttributeType(0)}},
                                 0, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  return &s;
}

// Whether a Secret Service answers on the session bus. Asked on a thread of
// its own so that a bus that never answers costs at most `wait`.
bool serviceAnswers(std::chrono::milliseconds wait) {
  // Without a session bus address there is nothing to ask, so no thread is started.
  if (qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS")) return false;
  struct Probe {
    std::mutex m;
    std::condition_variable cv;
    bool done = false, ok = false;
  };
  // The probe is shared with the thread. After a timeout the detached thread can still finish and
  // write its answer into memory that lives until it is done.
  auto probe = std::make_shared<Probe>();
  std::thread([probe] {
    GError* err = nullptr;
    SecretService* service = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &err);
    const bool ok = service && !err;
    if (err) g_error_free(err);
    if (service) g_object_unref(service);
    std::lock_guard lock(probe->m);
    probe->done = true;
    probe->ok = ok;
    probe->cv.notify_all();
  }).detach();
  std::unique_lock lock(probe->m);
  // Returns when the thread reports or when wait runs out. A timeout leaves done false, so the
  // answer is false.
  probe->cv.wait_for(lock, wait, [&] { return probe->done; });
  return probe->done && probe->ok;
}

class SecretServiceStore final : public SecretStore {
 public:
  explicit SecretServiceStore(const QString& folder)
      : folder_(QDir::cleanPath(QDir(folder).absolutePath()).toUtf8()) {}

  bool store(const QString& key, const QString& secret, QString* error) override {
    GError* err = nullptr;
    const QByteArray k = key.toUtf8(), s = secret.toUtf8();
    const QByteArray label = "Lumivault " + k;
    const bool ok = secret_password_store_sync(schema(), SECRET_COLLECTION_DEFAULT, label.constData(),
                                               s.constData(), nullptr, &err, "folder", folder_.constData(),
                                               "key", k.constData(), nullptr);
    // A false result without an error returns false and leaves error untouched.
    if (err) {
      if (error) *error = QStringLiteral("The secret service refused the password: %1").arg(QString::fromUtf8(err->message));
      g_error_free(err);
      return false;
    }
    return ok;
  }

  std::optional<QString> lookup(const QString& key) override {
    GError* err = nullptr;
    const QByteArray k = key.toUtf8();
    gchar* found = secret_password_lookup_sync(schema(), nullptr, &err, "folder", folder_.constData(), "key",
                                               k.constData(), nullptr);
    // Lookup errors are dropped, so a failing service reads as no secret.
    if (err) g_error_free(err);
    if (!found) return std::nullopt;
    QString secret = QString::fromUtf8(found);
    secret_password_free(found);
    return secret;
  }

  bool remove(const QString& key, QString* error) override {
    GError* err = nullptr;
    const QByteArray k = key.toUtf8();
    // The return value, whether anything was removed, is not checked, so clearing an absent key
    // succeeds.
    secret_password_clear_sync(schema(), nullptr, &err, "folder", folder_.constData(), "key", k.constData(), nullptr);
    if (err) {
      if (error) *error = QStringLiteral("The secret service could not remove the password: %1").arg(QString::fromUtf8(err->message));
      g_error_free(err);
      return false;
    }
    return true;
  }

  QString kind() const override { return QStringLiteral("secret service"); }

 private:
  QByteArray folder_;
};

}  // namespace

std::unique_ptr<SecretStore> openSecretService(const QString& folder) {
  // Waits at most 1.5 seconds for the service before giving null.
  if (!serviceAnswers(std::chrono::milliseconds(1500))) return nullptr;
  return std::make_unique<SecretServiceStore>(folder);
}

}  // namespace lv::secrets

#else

namespace lv::secrets {

// Built without libsecret this is always null, so openSecretStore always uses the sealed file.
std::unique_ptr<SecretStore> openSecretService(const QString&) { return nullptr; }

}  // namespace lv::secrets

#endif
