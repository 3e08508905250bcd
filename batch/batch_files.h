#pragma once
// The file work of Copy, Move, Rename and Edit: each listed picture decoded
// (upright), adjusted and written through the picture encoder that its
// target's extension names; for Move and Rename the sources go only once
// every output is written and reads back at its size.

#include "batch/batch_adjust.h"
#include "batch/batch_rules.h"

#include <QStringList>

#include <memory>
#include <vector>

namespace lv::batch {

class BatchRun;

struct FileJob {
  std::vector<Step> steps;
  Adjustments adjustments;
  int jpegQuality = 90;
  bool deleteSources = false;  // Move, Rename
  bool writeOwnSources = false;  // Edit over the originals, once the user agreed
};

// Writes step `index` of `job`; empty on success, else a message naming the file.
QString writeStep(const FileJob& job, int index, qint64* writtenSize);

// Deletes the sources of `job` whose outputs exist at `sizes` (never a
// source that is its own output); returns the messages of those not deleted.
QStringList deleteSources(const FileJob& job, const std::vector<qint64>& sizes);

// A run doing `job` (not started). Deletion failures end it with a message
// naming every source left.
std::unique_ptr<BatchRun> makeFileRun(std::shared_ptr<FileJob> job, int threads = 2);

}  // namespace lv::batch
