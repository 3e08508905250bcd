/*
 * Keeps FFmpeg to local files: hasProtocolPrefix and localMediaUrl reject names with a scheme and
 * build "file:" URLs, localFileOptions supplies the white list, and openLocalMedia chains these
 * with an empty-file check and probing, refusing files without a usable stream. isSameFile
 * compares device and inode numbers.
 */
#include "platform/media/local_media.h"

#include <sys/stat.h>

#include <QFileInfo>
#include <QRegularExpression>

namespace lv::media {

bool hasProtocolPrefix(const QString& path) {
  // Two or more scheme characters before the first ':' and no '/' before it.
  static const QRegularExpression scheme(QStringLiteral("^[A-Za-z][A-Za-z0-9+.\\-]+:"));
  return scheme.match(path).hasMatch();
}

QString localMediaUrl(const QString& path, bool mustExist, QString* error) {
  // A blank name is refused before anything else.
  if (path.trimmed().isEmpty()) {
    *error = QStringLiteral("no file name given");
    return {};
  }
  if (hasProtocolPrefix(path)) {
    *error = QStringLiteral("\"%1\" is not a local file").arg(path);
    return {};
  }
  const QFileInfo info(path);
  if (mustExist) {
    if (!info.exists()) {
      *error = QStringLiteral("\"%1\" does not exist").arg(path);
      return {};
    }
    if (!info.isFile()) {
      *error = QStringLiteral("\"%1\" is not a file").arg(path);
      return {};
    }
  }
  // A relative path is resolved against the current directory.
  return QStringLiteral("file:") + info.absoluteFilePath();
}

AVDictionary* localFileOptions() {
  AVDictionary* options = nullptr;
  av_dict_set(&options, "protocol_whitelist", "file", 0);
  return options;
}

InputPtr openLocalMedia(const QString& path, QString* error) {
  initFfmpeg();
  const QString url = localMediaUrl(path, true, error);
  if (url.isEmpty()) return nullptr;
  // An empty file is refused before FFmpeg sees it, with a message of its own.
  if (QFileInfo(path).size() == 0) {
    *error = QStringLiteral("\"%1\" is empty").arg(path);
    return nullptr;
  }
  AVFormatContext* raw = nullptr;
  AVDictionary* options = localFileOptions();
  int rc = avformat_open_input(&raw, url.toUtf8().constData(), nullptr, &options);
  av_dict_free(&options);
  if (rc < 0) {
    *error = QStringLiteral("\"%1\" cannot be read as media: %2").arg(path, errorText(rc));
    return nullptr;
  }
  InputPtr input(raw);
  rc = avformat_find_stream_info(input.get(), nullptr);
  if (rc < 0) {
    *error = QStringLiteral("\"%1\" cannot be read as media: %2").arg(path, errorText(rc));
    return nullptr;
  }
  bool usable = false;
  for (unsigned i = 0; i < input->nb_streams; ++i) {
    const AVCodecParameters* par = input->streams[i]->codecpar;
    // Usable means audio with a sample rate and channels, or video with a size that is not an
    // attached cover picture.
    if ((par->codec_type == AVMEDIA_TYPE_AUDIO && par->sample_rate > 0 &&
         par->ch_layout.nb_channels > 0) ||
        (par->codec_type == AVMEDIA_TYPE_VIDEO && par->width > 0 && par->height > 0 &&
         !(input->streams[i]->disposition & AV_DISPOSITION_ATTACHED_PIC)))
      usable = true;
  }
  if (!usable) {
    *error = QStringLiteral("\"%1\" holds no playable audio or video").arg(path);
    return nullptr;
  }
  return input;
}

bool isSameFile(const QString& a, const QString& b) {
  struct stat sa {}, sb {};
  if (::stat(QFile::encodeName(a).constData(), &sa) != 0) return false;
  if (::stat(QFile::encodeName(b).constData(), &sb) != 0) return false;
  // Same device and inode; false when either path cannot be stat'ed.
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

}  // namespace lv::media
