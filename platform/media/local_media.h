#pragma once
// Opening media files for FFmpeg as local files only.
//
// A name with a protocol or scheme prefix ("http:", "concat:", "pipe:",
// "file:" ...) is refused before FFmpeg sees it; an accepted path is handed
// over as "file:" + its absolute path with the protocol white list set to
// "file", so neither the name nor anything the file refers to (playlists,
// references inside containers) can reach another protocol.

#include <QString>

#include "platform/media/ffmpeg.h"

namespace lv::media {

// True when `path` starts with a scheme such as "http:" or "concat:".
bool hasProtocolPrefix(const QString& path);

// The name to give FFmpeg for a local path ("file:/abs/path"), or empty with
// `error` set when the path is not acceptable (prefix, empty). `mustExist`
// also requires an existing regular file.
QString localMediaUrl(const QString& path, bool mustExist, QString* error);

// Options every FFmpeg open of a local file gets (protocol white list).
AVDictionary* localFileOptions();

// Opens and probes a local media file. Null with `error` set (naming the
// file) when it cannot be read as media with at least one audio or video
// stream.
InputPtr openLocalMedia(const QString& path, QString* error);

// True when both paths name the same existing file (also through links).
bool isSameFile(const QString& a, const QString& b);

}  // namespace lv::media
