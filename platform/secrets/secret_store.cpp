/*
 * Tries the secret service unless LV_SECRET_STORE is exactly "sealed" (case counts). Falls back to
 * the sealed file whenever the service gives null.
 */
#include "platform/secrets/secret_store.h"

namespace lv::secrets {

std::unique_ptr<SecretStore> openSecretStore(const QString& folder) {
  if (qEnvironmentVariable("LV_SECRET_STORE") != QLatin1String("sealed"))
    if (auto service = openSecretService(folder)) return service;
  return std::make_unique<SealedFileStore>(folder);
}

}  // namespace lv::secrets
