#pragma once
// Copying and moving a file over another without ever losing either: the
// bytes go to a temporary file beside the target, which then replaces it.
// Copying or moving a file onto itself does nothing (and succeeds).

#include <QString>

namespace lv::classic {

bool CopyFileOver(const QString& source, const QString& target);
bool MoveFileOver(const QString& source, const QString& target);

}  // namespace lv::classic
