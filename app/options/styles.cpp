/*
 * Reads the style sheets compiled into the program's resources under ":/styles", copies them into
 * a folder without overwriting what is there, and applies a style file to the whole application.
 * Each entry point registers the resources first, so any of them may be called first.
 */
#include "app/options/styles.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

// Resources of a static library must be registered by name.
static void initStyleResources() { Q_INIT_RESOURCE(lv_styles); }

namespace lv::app {

namespace {

// One MiB. The size is tested before open, and the read is capped at one byte more.
constexpr qint64 kLargestStyle = 1 << 20;  // far above any real style sheet

QString resourcePath(const QString& name) { return QStringLiteral(":/styles/") + name; }

}  // namespace

QStringList shippedStyleNames() {
  initStyleResources();
  return QDir(QStringLiteral(":/styles")).entryList(QDir::Files, QDir::Name);
}

QByteArray shippedStyle(const QString& name) {
  initStyleResources();
  // A name containing "/" could reach outside ":/styles", so it is refused.
  if (name.isEmpty() || name.contains(QLatin1Char('/'))) return {};
  QFile f(resourcePath(name));
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QStringList installShippedStyles(const QString& folder, QStringList* failures) {
  QStringList written;
  QDir().mkpath(folder);
  for (const QString& name : shippedStyleNames()) {
    const QString target = QDir(folder).filePath(name);
    const QFileInfo existing(target);
    // exists() is false for a link whose target is gone, so isSymLink is tested too.
    if (existing.exists() || existing.isSymLink()) continue;
    const QByteArray text = shippedStyle(name);
    QFile out(target);
    // NewOnly: never opens (or follows a link to) a file that appeared meanwhile.
    if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
      if (failures) *failures << target;
      continue;
    }
    const bool ok = out.write(text) == text.size() && out.flush();
    out.close();
    if (ok) {
      written << name;
    } else {
      out.remove();  // ours, and incomplete
      if (failures) *failures << target;
    }
  }
  return written;
}

bool applyStyleFile(const QString& path) {
  QFile f(path);
  if (!QFileInfo(path).isFile() || f.size() > kLargestStyle || !f.open(QIODevice::ReadOnly)) return false;
  const QByteArray text = f.read(kLargestStyle + 1);
  if (f.error() != QFile::NoError) return false;
  qApp->setStyleSheet(QString::fromUtf8(text));
  return true;
}

}  // namespace lv::app
