/*
 * Keeps secrets in a JSON file in the working folder. Each key maps to the base64 of an
 * AES-256-GCM sealing of its secret, made under a 32-byte random key kept in a separate key file.
 * store reads the key, or creates it, then seals the secret with the entry's key as associated
 * data and rewrites the whole JSON object. lookup needs the key file to exist already and never
 * creates it, while remove needs no key at all. Both files change only through writeOwnerOnly, so
 * each write is a whole new owner-only file renamed over the old one.
 */
#include "platform/secrets/secret_store.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace lv::secrets {

namespace {

constexpr int kKeyBytes = 32;
// GCM's 12-byte nonce and 16-byte tag frame each sealed value, which is therefore 12 + secret
// length + 16 bytes.
constexpr int kNonceBytes = 12;
constexpr int kTagBytes = 16;

void setError(QString* error, const QString& text) {
  if (error) *error = text;
}

// Writes `bytes` to `path` through a temporary owner-only file and a rename.
bool writeOwnerOnly(const QString& path, const QByteArray& bytes, QString* error) {
  // The temporary sits beside the target so that the rename stays within one filesystem. A
  // leftover from an earlier failed write is unlinked first, because O_EXCL below refuses a file
  // that already exists.
  const QByteArray temp = QFile::encodeName(path + ".new");
  ::unlink(temp.constData());
  // O_EXCL always creates a fresh file and never opens one already there, and 0600 makes it
  // owner-only from the moment it exists.
  const int fd = ::open(temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (fd < 0) {
    setError(error, QStringLiteral("%1 could not be written.").arg(QDir::toNativeSeparators(path)));
    return false;
  }
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    // A failed or zero-byte write ends the loop; the size check below then reports the failure.
    if (n <= 0) break;
    done += n;
  }
  // fsync before the rename makes the contents reach the disk before the new name does, so a crash
  // cannot leave the target name on a half-written file.
  const bool ok = done == bytes.size() && ::fsync(fd) == 0;
  ::close(fd);
  // On any failure the temporary is removed and the previous file at path stays as it was.
  if (!ok || ::rename(temp.constData(), QFile::encodeName(path).constData()) != 0) {
    ::unlink(temp.constData());
    setError(error, QStringLiteral("%1 could not be written.").arg(QDir::toNativeSeparators(path)));
    return false;
  }
  return true;
}

// The installation's key; made on first use when `create` is set.
std::optional<QByteArray> readKey(const QString& folder, bool create, QString* error) {
  const QString path = QDir(folder).filePath(kKeyFile);
  QFile f(path);
  if (f.open(QIODevice::ReadOnly)) {
    // Reads one byte more than a key so that an overlong file is caught. Reading 33 bytes gives a
    // size other than 32 and counts as damaged, and so does a short file.
    const QByteArray key = f.read(kKeyBytes + 1);
    if (key.size() == kKeyBytes) return key;
    setError(error, QStringLiteral("The key file %1 is damaged.").arg(QDir::toNativeSeparators(path)));
    return std::nullopt;
  }
  // A missing key file is not an error for lookups; they simply find nothing.
  if (!create) return std::nullopt;
  QByteArray key(kKeyBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(key.data()), kKeyBytes) != 1) {
    setError(error, QStringLiteral("No random key could be made."));
    return std::nullopt;
  }
  if (!writeOwnerOnly(path, key, error)) return std::nullopt;
  return key;
}

QJsonObject readSealed(const QString& folder) {
  QFile f(QDir(folder).filePath(kSealedFile));
  if (!f.open(QIODevice::ReadOnly)) return {};
  // A missing file gives an empty object, and so does content that is not a JSON object. Reading
  // stops at 16 MiB.
  return QJsonDocument::fromJson(f.read(16 * 1024 * 1024)).object();
}

bool writeSealed(const QString& folder, const QJsonObject& all, QString* error) {
  return writeOwnerOnly(QDir(folder).filePath(kSealedFile), QJsonDocument(all).toJson(QJsonDocument::Compact),
                        error);
}

struct CipherDeleter {
  void operator()(EVP_CIPHER_CTX* c) const { EVP_CIPHER_CTX_free(c); }
};
using Cipher = std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter>;

const unsigned char* bytes(const QByteArray& a) { return reinterpret_cast<const unsigned char*>(a.constData()); }

// nonce | ciphertext | tag, with `aad` bound in.
std::optional<QByteArray> seal(const QByteArray& key, const QByteArray& aad, const QByteArray& plain) {
  QByteArray nonce(kNonceBytes, '\0');
  if (RAND_bytes(reinterpret_cast<unsigned char*>(nonce.data()), kNonceBytes) != 1) return std::nullopt;
  Cipher c(EVP_CIPHER_CTX_new());
  // GCM adds no padding, so the ciphertext is exactly as long as the plaintext; the 16 extra bytes
  // are room for EVP_EncryptFinal_ex.
  QByteArray out(plain.size() + 16, '\0');
  int len = 0, total = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  // The associated data goes in through an update with a null output buffer, before the plaintext.
  // It is authenticated but not encrypted.
  if (!c || EVP_EncryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) != 1 ||
      EVP_EncryptUpdate(c.get(), nullptr, &len, bytes(aad), int(aad.size())) != 1 ||
      EVP_EncryptUpdate(c.get(), o, &len, bytes(plain), int(plain.size())) != 1)
    return std::nullopt;
  total = len;
  if (EVP_EncryptFinal_ex(c.get(), o + total, &len) != 1) return std::nullopt;
  total += len;
  out.resize(total);
  QByteArray tag(kTagBytes, '\0');
  if (EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_GET_TAG, kTagBytes, tag.data()) != 1) return std::nullopt;
  // A 10-byte secret gives 12 + 10 + 16 = 38 bytes, which are stored as 52 base64 characters.
  return nonce + out + tag;
}

std::optional<QByteArray> open(const QByteArray& key, const QByteArray& aad, const QByteArray& sealed) {
  // Anything shorter than 28 bytes cannot hold both a nonce and a tag.
  if (sealed.size() < kNonceBytes + kTagBytes) return std::nullopt;
  const QByteArray nonce = sealed.left(kNonceBytes);
  const QByteArray body = sealed.mid(kNonceBytes, sealed.size() - kNonceBytes - kTagBytes);
  QByteArray tag = sealed.right(kTagBytes);
  Cipher c(EVP_CIPHER_CTX_new());
  QByteArray out(body.size() + 16, '\0');
  int len = 0, total = 0;
  auto* o = reinterpret_cast<unsigned char*>(out.data());
  if (!c || EVP_DecryptInit_ex(c.get(), EVP_aes_256_gcm(), nullptr, bytes(key), bytes(nonce)) != 1 ||
      EVP_DecryptUpdate(c.get(), nullptr, &len, bytes(aad), int(aad.size())) != 1 ||
      EVP_DecryptUpdate(c.get(), o, &len, bytes(body), int(body.size())) != 1)
    return std::nullopt;
  total = len;
  // The expected tag must be set before EVP_DecryptFinal_ex, which checks it against the key,
  // nonce, associated data and ciphertext. On a mismatch nothing is returned and the bytes already
  // decrypted are dropped.
  if (EVP_CIPHER_CTX_ctrl(c.get(), EVP_CTRL_GCM_SET_TAG, kTagBytes, tag.data()) != 1 ||
      EVP_DecryptFinal_ex(c.get(), o + total, &len) != 1)
    return std::nullopt;  // wrong key or altered
  total += len;
  out.resize(total);
  return out;
}

}  // namespace

SealedFileStore::SealedFileStore(const QString& folder) : folder_(folder) {}

bool SealedFileStore::store(const QString& key, const QString& secret, QString* error) {
  // The key file is created on the first store. If it was lost while entries remain, a new key is
  // made and entries sealed under the old key no longer open.
  const std::optional<QByteArray> k = readKey(folder_, true, error);
  if (!k) return false;
  // The entry's key is the associated data, so a sealed value copied under another key fails to
  // open.
  const std::optional<QByteArray> sealed = seal(*k, key.toUtf8(), secret.toUtf8());
  if (!sealed) {
    setError(error, QStringLiteral("The password could not be sealed."));
    return false;
  }
  // Reads and rewrites the whole file, so each store replaces one entry and keeps all the others.
  QJsonObject all = readSealed(folder_);
  all.insert(key, QString::fromLatin1(sealed->toBase64()));
  return writeSealed(folder_, all, error);
}

std::optional<QString> SealedFileStore::lookup(const QString& key) {
  // Without a key file nothing here can be read. The file is not created, and errors are not
  // reported.
  const std::optional<QByteArray> k = readKey(folder_, false, nullptr);
  if (!k) return std::nullopt;
  const QJsonValue v = readSealed(folder_).value(key);
  if (!v.isString()) return std::nullopt;
  const std::optional<QByteArray> plain = open(*k, key.toUtf8(), QByteArray::fromBase64(v.toString().toLatin1()));
  if (!plain) return std::nullopt;
  return QString::fromUtf8(*plain);
}

bool SealedFileStore::remove(const QString& key, QString* error) {
  QJsonObject all = readSealed(folder_);
  // Removing an absent key succeeds without touching the file.
  if (!all.contains(key)) return true;
  all.remove(key);
  return writeSealed(folder_, all, error);
}

}  // namespace lv::secrets
