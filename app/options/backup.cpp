/*
 * Copies the program's table files into a folder and restores them from one, asking before any
 * existing file is replaced and reporting through the ui ports. tableFiles lists the working
 * files. backupAll walks that list and writes each entry through copyTableTo, which takes the data
 * from the open table object when there is one and otherwise loads the working file against its
 * schema. restoreAll first finds every backup with findBackupFile and loads it against its schema.
 * Only when every found backup loads does it overwrite working files and reread their table
 * objects.
 */
#include "app/options/backup.h"

#include "app/options/options_store.h"
#include "catalog/catalog_schema.h"
#include "mail/account_schema.h"
#include "platform/ui/ports.h"

#include <QDir>
#include <QFileInfo>

#include <memory>

namespace lv::app {

namespace {

// Matches only when both files exist and resolve to one canonical path, so a symlink or a
// different spelling of the same file is caught. A target that does not exist yet never matches,
// because canonicalFilePath is empty for it.
bool sameFile(const QString& a, const QString& b) {
  const QFileInfo fa(a), fb(b);
  if (!fa.exists() || !fb.exists()) return false;
  return fa.canonicalFilePath() == fb.canonicalFilePath();
}

// Stores the message when a slot was given and returns false, so a caller can report and bail in
// one statement. A null `error` drops the text.
bool fail(QString* error, const QString& text) {
  if (error) *error = text;
  return false;
}

// An intro of "Failed:" with entries {"a", "b"} gives "Failed:\na\nb".
QString listed(const QString& intro, const QStringList& lines) {
  return intro + QStringLiteral("\n") + lines.join(QStringLiteral("\n"));
}

}  // namespace

QString replaceQuestion(const QString& path) {
  return QStringLiteral("File: ") + path + QStringLiteral(" AlreadyExists. Do you want to Replace the File ?");
}

// The list order is the order of the prompts and of the failure lines. No entry has a table
// object, so copyTableTo reads every one of them from its working file.
std::vector<WorkingTable> tableFiles(const AppState& s) {
  using namespace catalog;
  return {
      {kCatalogFile, s.folderFile(kCatalogFolder, kCatalogFile), &catalogSchema(), nullptr},
      {kSlideShowFile, s.folderFile(kSlideShowFolder, kSlideShowFile), &slideShowPictureSchema(), nullptr},
      {kSlideShowAudioFile, s.folderFile(kSlideShowFolder, kSlideShowAudioFile), &slideShowSoundSchema(), nullptr},
      {kSlideShowHeaderFile, s.folderFile(kSlideShowFolder, kSlideShowHeaderFile), &slideShowHeaderSchema(), nullptr},
      {kOptionsFile, s.rootFile(kOptionsFile), &optionsSchema(), nullptr},
      {mail::kAccountFile, s.rootFile(mail::kAccountFile), &mail::accountSchema(), nullptr},
      {kGroupsFile, s.rootFile(kGroupsFile), &groupsSchema(), nullptr},
  };
}

bool copyTableTo(const WorkingTable& t, const QString& target, QString* error) {
  // The absolute, native form of the target, used only in the error text.
  const QString shown = QDir::toNativeSeparators(QFileInfo(target).absoluteFilePath());
  // Copying onto the working file is refused, so the file being read is never also written.
  if (sameFile(target, t.path))
    return fail(error, QStringLiteral("%1: this is the working file itself").arg(shown));
  // An open table object writes its own contents. Otherwise the working file is loaded as a
  // foreign table checked against the schema, and that loaded copy is written.
  if (t.table && t.table->isOpen()) return t.table->saveCopyTo(target, error);
  QString why;
  const std::unique_ptr<dataset::Table> copy = dataset::Table::loadForeign(t.path, *t.schema, &why);
  // The loader's own message is passed through as the error.
  if (!copy) return fail(error, why);
  return copy->saveCopyTo(target, error);
}

QString findBackupFile(const QString& folder, const QString& workingName, QString* error) {
  const QDir dir(folder);
  // The exact name wins outright. Only when it is absent is the folder listed and compared
  // ignoring case, with hidden and system files included so they can still match.
  if (QFileInfo(dir.filePath(workingName)).isFile()) return dir.filePath(workingName);
  QStringList matches;
  for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name))
    if (name.compare(workingName, Qt::CaseInsensitive) == 0) matches << name;
  if (matches.size() == 1) return dir.filePath(matches.first());
  // Two matches such as "a.cds" and "A.CDS" give no choice, and the error names both. With zero
  // matches the error is left untouched, so the caller sees the table as simply having no backup.
  if (matches.size() > 1 && error)
    *error = QStringLiteral("%1: several files could be the backup of %2 (%3)")
                 .arg(QDir::toNativeSeparators(dir.absolutePath()), workingName, matches.join(", "));
  return {};
}

// ---------------------------------------------------------------- backup

QString BackupResult::statusText() const {
  // For example, 3 copies give "3 Files Copied.", and 0 gives the second text.
  return copied > 0 ? QStringLiteral("%1 Files Copied.").arg(copied) : QStringLiteral("No file was copied.");
}

BackupResult backupAll(QWidget* parent, const QString& folder, const std::vector<WorkingTable>& tables) {
  BackupResult r;
  const QDir dir(folder);
  for (const WorkingTable& t : tables) {
    // A table with neither an open object nor a file on disk is skipped and counted nowhere.
    const bool held = t.table && t.table->isOpen();
    if (!held && !QFileInfo(t.path).isFile()) continue;  // nothing of this table yet
    const QString target = QDir::toNativeSeparators(dir.absoluteFilePath(t.fileName));
    // exists() follows links and is false for a dangling symlink, so isSymLink is also tested.
    // Without it, such a link would be replaced without asking.
    if (QFileInfo(target).exists() || QFileInfo(target).isSymLink()) {
      // Declining counts the table and moves on to the next one.
      if (!ui::askYesNo(parent, replaceQuestion(target))) {
        ++r.declined;
        continue;
      }
    }
    QString error;
    // A failure adds one line and does not stop the remaining tables.
    if (!copyTableTo(t, target, &error)) {
      r.failures << error;
      continue;
    }
    ++r.copied;
    // Marks that the mail-account note must be added to the report.
    if (t.fileName == mail::kAccountFile) r.accountsCopied = true;
  }

  QStringList report;
  if (!r.failures.isEmpty()) report << listed(QStringLiteral("These files could not be copied:"), r.failures);
  if (r.accountsCopied)
    report << QStringLiteral(
                  "The copy of %1 holds the settings of your mail accounts but not their "
                  "passwords, which stay in this computer's secret store: restored elsewhere, "
                  "each account asks for its password again.")
                  .arg(mail::kAccountFile);
  // A dialog is shown only when there is a failure or the account note. It is a Warning when
  // anything failed and Information otherwise, and its text is the status line followed by each
  // section.
  if (!report.isEmpty())
    ui::dialogs().message(parent, r.failures.isEmpty() ? ui::Severity::Information : ui::Severity::Warning,
                          QString(), r.statusText() + QStringLiteral("\n\n") + report.join("\n\n"),
                          {ui::Button::Ok});
  return r;
}

// ---------------------------------------------------------------- restore

QString RestoreResult::statusText() const {
  return restored > 0 ? QStringLiteral("%1 Files Restored.").arg(restored)
                      : QStringLiteral("No file was restored.");
}

RestoreResult restoreAll(QWidget* parent, const QString& folder, const std::vector<WorkingTable>& tables) {
  RestoreResult r;
  // Keeps the loaded contents, so the second pass writes exactly what was checked without reading
  // the backup again.
  struct Candidate {
    const WorkingTable* table;
    QString backup;
    std::unique_ptr<dataset::Table> contents;
  };
  std::vector<Candidate> found;
  QStringList unusable;

  // Read and check every backup file before anything is replaced.
  for (const WorkingTable& t : tables) {
    QString error;
    const QString backup = findBackupFile(folder, t.fileName, &error);
    // An empty result with no error means this table has no backup and is skipped. An empty result
    // with an error means the name was ambiguous, and that counts as unusable.
    if (backup.isEmpty()) {
      if (!error.isEmpty()) unusable << error;
      continue;
    }
    // Choosing the program's own folder finds the working files themselves, and those are skipped.
    if (sameFile(backup, t.path)) continue;  // the working file itself: nothing to restore
    std::unique_ptr<dataset::Table> contents = dataset::Table::loadForeign(backup, *t.schema, &error);
    if (!contents) {
      unusable << error;
      continue;
    }
    found.push_back({&t, backup, std::move(contents)});
  }
  // Any single unusable backup cancels the whole restore before anything is written. `failures`
  // then holds the reasons.
  if (!unusable.isEmpty()) {
    r.refused = true;
    r.failures = unusable;
    ui::warn(parent, listed(QStringLiteral("Nothing was restored. These backup files cannot be used:"), unusable));
    return r;
  }
  // Reached when every table was skipped, for example when the folder holds no matching names.
  if (found.empty()) {
    ui::warn(parent, QStringLiteral("No Lumivault table files were found in %1. Nothing was restored.")
                         .arg(QDir::toNativeSeparators(QDir(folder).absolutePath())));
    return r;
  }

  for (Candidate& c : found) {
    const WorkingTable& t = *c.table;
    const QString working = QDir::toNativeSeparators(t.path);
    // Only an existing working file prompts. A missing one is written without a question.
    if (QFileInfo::exists(t.path) && !ui::askYesNo(parent, replaceQuestion(working))) {
      ++r.declined;
      continue;
    }
    QString error;
    const bool written = c.contents->saveCopyTo(t.path, &error);
    if (!written) r.failures << error;
    // The table object rereads its file whatever happened, so that it never
    // stays closed or stale.
    if (t.table) {
      QString again;
      const bool reopened = t.table->isOpen() ? t.table->reload(&again) : t.table->open(t.path, &again);
      if (!reopened) r.failures << again;
    }
    // Only a successful write counts as restored. If the reopen failed, the table is still counted
    // and its reopen error is also listed.
    if (written) {
      ++r.restored;
      r.taken << c.backup;
    }
  }
  // The summary appears only when something failed. A clean restore reports only through
  // statusText.
  if (!r.failures.isEmpty())
    ui::warn(parent, r.statusText() + QStringLiteral("\n\n") +
                         listed(QStringLiteral("These files could not be restored:"), r.failures));
  return r;
}

}  // namespace lv::app
