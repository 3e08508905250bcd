#pragma once
// Where the program keeps secrets (mail passwords): never in its tables.
//
// A SecretStore maps a key ("mail/<account>/pop") to a secret. Two kinds:
// - the desktop's secret service (libsecret), when a session bus and a
//   Secret Service answer;
// - a sealed file in the working folder: each secret encrypted with
//   AES-256-GCM (its key bound in as associated data) under a random key kept
//   in an owner-only key file beside it. Without the key file nothing can be
//   read back: lookups then find nothing. Backups and packages never copy the
//   key file.
// No secret is ever written to a log or an error text.

#include <QString>

#include <memory>
#include <optional>

namespace lv::secrets {

// File names in the working folder.
inline const QString kKeyFile = QStringLiteral("Secrets.key");
inline const QString kSealedFile = QStringLiteral("Secrets.sealed");

class SecretStore {
 public:
  virtual ~SecretStore() = default;
  virtual bool store(const QString& key, const QString& secret, QString* error = nullptr) = 0;
  // Nothing when the key has no secret (or it cannot be read back).
  virtual std::optional<QString> lookup(const QString& key) = 0;
  virtual bool remove(const QString& key, QString* error = nullptr) = 0;
  virtual QString kind() const = 0;  // "secret service" or "sealed file"
};

class SealedFileStore final : public SecretStore {
 public:
  explicit SealedFileStore(const QString& folder);
  bool store(const QString& key, const QString& secret, QString* error = nullptr) override;
  std::optional<QString> lookup(const QString& key) override;
  bool remove(const QString& key, QString* error = nullptr) override;
  QString kind() const override { return QStringLiteral("sealed file"); }

 private:
  QString folder_;
};

// The desktop secret service for this working folder, or null when no
// session bus or no Secret Service answers within a short wait.
std::unique_ptr<SecretStore> openSecretService(const QString& folder);

// The secret service when one answers, else the sealed file in `folder`.
// LV_SECRET_STORE=sealed forces the sealed file.
std::unique_ptr<SecretStore> openSecretStore(const QString& folder);

}  // namespace lv::secrets
