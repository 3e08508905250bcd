#pragma once
// Field layout of the mail account table "EMailCfg.cds".

#include "platform/dataset/table.h"

#include <QString>

namespace lv::mail {

inline const QString kAccountFile = QStringLiteral("EMailCfg.cds");

const dataset::Schema& accountSchema();

}  // namespace lv::mail
