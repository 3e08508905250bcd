#pragma once
// The thumbnail folder that desktop programs share (the freedesktop.org
// thumbnail managing standard): PNG thumbnails under
// $XDG_CACHE_HOME/thumbnails, "normal" (at most 128 px) and "large" (at most
// 256 px), each named by the MD5 of its file's URI and carrying the file's
// URI, modification time and size in tEXt chunks. A thumbnail whose time or
// size no longer match its file, or that cannot be read whole, counts as
// missing and is made again; so does anything else found under its name.
// Files this program cannot read are noted under fail/lumivault-7.9 so they
// are not tried again while they stay the same.
//
// Only thumbnails are written there, through a temporary file renamed into
// place, with mode 0600 in folders of mode 0700. Files inside the thumbnail
// folder itself never get thumbnails. Every function may be called from any
// thread.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <optional>

#include "browse/thumbnail_cache.h"

namespace lv::browse {

class SharedThumbnails {
 public:
  enum class Size { Normal, Large };

  // $XDG_CACHE_HOME/thumbnails (an absolute XDG_CACHE_HOME only), else
  // ~/.cache/thumbnails; empty when there is no home either.
  static QString defaultFolder();
  // The largest edge of a thumbnail of that size: 128 or 256.
  static int edge(Size size);
  // The size whose thumbnails fill `box`; none for boxes over 256 px.
  static std::optional<Size> sizeFor(QSize box);
  // "file://" and the absolute path, escaped as the desktop does.
  static QByteArray uriOf(const QString& path);

  // `folder` empty: nothing is read or written.
  explicit SharedThumbnails(const QString& folder);
  bool enabled() const { return !folder_.isEmpty(); }
  QString folder() const { return folder_; }

  // Where the thumbnail of `file` of `size` lives, and its failure note.
  QString thumbnailPath(const QString& file, Size size) const;
  QString failurePath(const QString& file) const;
  // False for files inside the thumbnail folder (and when disabled).
  bool covers(const QString& file) const;

  struct Found {
    QImage image;    // null when there is no valid thumbnail
    QSize original;  // the picture's own size as shown, when the thumbnail says
  };
  // The stored thumbnail of `file` as `stamp` describes it now.
  Found find(const QString& file, const FileStamp& stamp, Size size) const;
  // Whether this program failed to read `file` as it is now.
  bool failed(const QString& file, const FileStamp& stamp) const;

  // Stores `thumbnail` (at most edge(size) px; larger ones are scaled down)
  // of `file` as `stamp` describes it; `original` is the picture's own size
  // as shown, when known. False when nothing was stored.
  bool store(const QString& file, const FileStamp& stamp, Size size, const QImage& thumbnail,
             QSize original = QSize()) const;
  bool storeFailure(const QString& file, const FileStamp& stamp) const;

 private:
  QString folder_;      // absolute, without a trailing "/"
  QString realFolder_;  // the same with links resolved, when it existed at the start
};

}  // namespace lv::browse
