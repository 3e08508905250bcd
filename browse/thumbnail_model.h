#pragma once
// The entries of the thumbnail list: key text (the picture's full path, or a
// bare name for a picture added from memory), caption (the file name) and the
// small picture, which is a placeholder until the loader delivers it.
//
// For a folder listing an entry whose file cannot be read is removed; for an
// album or slide-show listing it stays with an empty picture.

#include <QAbstractListModel>
#include <QImage>
#include <QMultiHash>
#include <QPixmap>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QStringList>
#include <vector>

namespace lv::browse {

class ThumbnailLoader;

class ThumbnailModel : public QAbstractListModel {
  Q_OBJECT
 public:
  enum Role {
    KeyRole = Qt::UserRole + 1,  // QString: full path or bare name
    LoadedRole,                  // bool: the picture has arrived
    HintRole,                    // QString: a search word kept with the entry, not shown
  };
  enum class WhenUnreadable { Remove, ShowEmpty };

  explicit ThumbnailModel(QObject* parent = nullptr);

  // Replaces the entries by `paths` (in that order) with placeholders and asks
  // `loader` for their thumbnails fitting `box`. Returns the generation.
  int showFiles(ThumbnailLoader& loader, const QStringList& paths, QSize box,
                WhenUnreadable unreadable = WhenUnreadable::Remove);
  // The rows [first, last] are on screen: their pictures are made before
  // all others, the nearest rows below them next. Call it whenever the
  // visible rows change (scrolling, resizing, a new listing shown); rows out
  // of range are clipped, and loaded rows are passed over.
  void setVisibleRows(int first, int last);
  // Gives the entries of the current listing their own captions and hints,
  // row by row (rows beyond either list keep theirs).
  void setLabels(const QStringList& captions, const QStringList& hints);
  // Appends an entry that shows `image` as it is (not loaded from a file).
  void addPicture(const QString& key, const QString& caption, const QImage& image);
  void clear();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool removeRows(int row, int count, const QModelIndex& parent = QModelIndex()) override;

  QString keyAt(int row) const;
  // First row of an entry with key text `key`; -1 when there is none.
  int rowOf(const QString& key) const;
  bool isLoaded(int row) const;
  QStringList keys() const;

 signals:
  // The requested listing has all its pictures (or their failures).
  void listingFinished();

 private:
  struct Entry {
    QString key;
    QString caption;
    QString hint;
    QPixmap picture;
    bool loaded = false;
    int request = -1;  // index in the loader's request, -1 for none
  };
  void onReady(int generation, const QString& path, const QImage& image);
  void onFailed(int generation, const QString& path, const QString& message);
  void onFinished(int generation);
  void reindex();

  std::vector<Entry> entries_;
  QMultiHash<QString, int> rows_;  // a slide show may hold a picture twice
  QPixmap placeholder_;
  QPointer<ThumbnailLoader> loader_;
  int generation_ = -1;
  WhenUnreadable unreadable_ = WhenUnreadable::Remove;
};

}  // namespace lv::browse
