#pragma once
// Replacing a file so that a failure never damages what was there: the bytes go
// to a temporary file in the target's folder, which is flushed to disk and then
// renamed over the target.

#include <QByteArray>
#include <QString>

namespace lv::imaging {

// Writes `bytes` to `path`. A symbolic link is followed (the file it names is
// replaced, the link stays). A replaced file keeps its permission bits (and,
// where allowed, its owner); a new file gets 0666 less the umask. On failure
// `*error` says why, the target is as it was and no temporary file is left.
bool writeFileAtomically(const QString& path, const QByteArray& bytes, QString* error);

}  // namespace lv::imaging
