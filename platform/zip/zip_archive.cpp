/*
 * Writes archives from (source file, entry name) pairs and lists an archive's central directory as
 * EntryInfo records. writeArchive checks every source and name before it opens anything, so a bad
 * pair writes nothing. listArchive produces the records that extractAll checks, in index order, so
 * a record's position is also its libzip index.
 */
#include "platform/zip/zip_archive.h"

#include "platform/zip/zip_handle.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QSet>

#include <sys/stat.h>

namespace lv::zip {

using detail::ArchivePtr;

namespace {

// An archive without entries is its end record alone (libzip removes the
// file instead of writing one).
bool writeEmptyArchive(const QString& path, QString* error) {
  // The record is 22 bytes: the 4-byte signature followed by 18 zero bytes for its counts, offsets
  // and comment length. QSaveFile replaces the target only on commit.
  QSaveFile f(path);
  const QByteArray end("PK\x05\x06", 4);
  if (f.open(QIODevice::WriteOnly) && f.write(end + QByteArray(18, '\0')) == 22 && f.commit())
    return true;
  *error = QStringLiteral("Cannot write the archive %1: %2").arg(path, f.errorString());
  return false;
}

EntryKind kindOf(zip_t* z, zip_uint64_t index, const QString& name) {
  zip_uint8_t opsys = 0;
  zip_uint32_t attributes = 0;
  if (zip_file_get_external_attributes(z, index, 0, &opsys, &attributes) == 0 &&
      opsys == ZIP_OPSYS_UNIX) {
    // On Unix-made entries the file mode sits in the upper 16 bits of the external attributes. A
    // mode of 0 says nothing, so the entry falls through to the name test.
    const mode_t mode = mode_t(attributes >> 16);
    if (S_ISLNK(mode)) return EntryKind::Link;
    if (S_ISDIR(mode)) return EntryKind::Folder;
    if (mode != 0 && !S_ISREG(mode)) return EntryKind::Other;  // device, pipe, socket
  }
  // Entries from other systems, or without a Unix type, are a folder only when the name ends in
  // '/'.
  return name.endsWith('/') ? EntryKind::Folder : EntryKind::File;
}

}  // namespace

WriteResult writeArchive(const QString& archivePath, const std::vector<ArchiveEntry>& entries) {
  WriteResult r;
  QSet<QString> names;
  // This pass opens nothing, so a missing source or a repeated or empty name fails before any file
  // is touched.
  for (const ArchiveEntry& e : entries) {
    const QFileInfo source(e.source);
    if (!source.isFile() || !source.isReadable()) {
      r.error = QStringLiteral("Cannot add %1 to the archive %2: the file is missing or unreadable")
                    .arg(e.source, archivePath);
      return r;
    }
    if (e.name.isEmpty() || names.contains(e.name)) {
      r.error = QStringLiteral("The archive %1 cannot hold the name \"%2\" twice or empty")
                    .arg(archivePath, e.name);
      return r;
    }
    names.insert(e.name);
  }
  if (entries.empty()) {
    r.ok = writeEmptyArchive(archivePath, &r.error);
    return r;
  }
  // ZIP_TRUNCATE: an existing file is not read; libzip replaces it only when
  // zip_close has written the whole new archive.
  ArchivePtr z = detail::openArchive(archivePath, ZIP_CREATE | ZIP_TRUNCATE, &r.error);
  if (!z) return r;
  for (const ArchiveEntry& e : entries) {
    // Start 0 with length -1 takes the whole file. The bytes are read at zip_close, not here.
    zip_source_t* src = zip_source_file(z.get(), QFile::encodeName(e.source).constData(), 0, -1);
    const zip_int64_t index =
        src ? zip_file_add(z.get(), e.name.toUtf8().constData(), src, ZIP_FL_ENC_UTF_8) : -1;
    if (index < 0) {
      // zip_file_add takes ownership of the source only on success, so a failed add must free it
      // here.
      if (src) zip_source_free(src);
      r.error = QStringLiteral("Cannot add %1 to the archive %2: %3")
                    .arg(e.source, archivePath, QString::fromUtf8(zip_strerror(z.get())));
      return r;  // discarded: nothing written
    }
    zip_set_file_compression(z.get(), zip_uint64_t(index), ZIP_CM_DEFLATE, 0);
  }
  if (zip_close(z.get()) != 0) {
    // The source that changed or vanished since it was checked is not named
    // by libzip; the archive is.
    r.error = QStringLiteral("Cannot write the archive %1: %2")
                  .arg(archivePath, QString::fromUtf8(zip_strerror(z.get())));
    return r;  // `z` discards: the temporary file is gone, an older archive stays
  }
  // zip_close has already freed the handle on success; release() keeps the ArchiveCloser from
  // discarding it again.
  z.release();  // closed
  r.ok = true;
  return r;
}

ListResult listArchive(const QString& archivePath, qint64 maxEntries) {
  ListResult r;
  ArchivePtr z = detail::openArchive(archivePath, ZIP_RDONLY, &r.error);
  if (!z) return r;
  const zip_int64_t count = zip_get_num_entries(z.get(), 0);
  if (count < 0 || count > maxEntries) {
    r.error = QStringLiteral("The archive %1 holds %2 entries, more than %3")
                  .arg(archivePath)
                  .arg(count)
                  .arg(maxEntries);
    return r;
  }
  r.entries.reserve(size_t(count));
  for (zip_uint64_t i = 0; i < zip_uint64_t(count); ++i) {
    zip_stat_t st;
    zip_stat_init(&st);
    // ZIP_FL_ENC_GUESS has libzip convert a name not marked UTF-8 to UTF-8, so fromUtf8 applies to
    // every name.
    if (zip_stat_index(z.get(), i, ZIP_FL_ENC_GUESS, &st) != 0) {
      r.error = QStringLiteral("The archive %1 is damaged at entry %2").arg(archivePath).arg(i + 1);
      return r;
    }
    EntryInfo e;
    // A missing name gives an empty string, which isSafeEntryName later refuses.
    e.name = (st.valid & ZIP_STAT_NAME) && st.name ? QString::fromUtf8(st.name) : QString();
    e.size = qint64(st.size);
    e.compressedSize = qint64(st.comp_size);
    e.kind = kindOf(z.get(), i, e.name);
    e.encrypted = (st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE;
    // An unknown method counts as unsupported, so the entry is refused rather than inflated.
    e.methodSupported = (st.valid & ZIP_STAT_COMP_METHOD) &&
                        zip_compression_method_supported(st.comp_method, 0);
    r.entries.push_back(std::move(e));
  }
  r.ok = true;
  return r;
}

}  // namespace lv::zip
