/*
 * Supplies the per-file work and the closing deletion that makeFileRun hands to a BatchRun. Each
 * writeStep records the size it wrote into a slot shared with deleteSources, which checks every
 * output against those sizes before it removes any source.
 */
#include "batch/batch_files.h"

#include "batch/batch_run.h"
#include "platform/imaging/picture_io.h"

#include <QFile>
#include <QFileInfo>

namespace lv::batch {

QString writeStep(const FileJob& job, int index, qint64* writtenSize) {
  const Step& st = job.steps[size_t(index)];
  // A file that is its own target is left untouched unless overwriting was agreed. Its current
  // size is still recorded so that the deletion check passes.
  if (st.ownSource && !job.writeOwnSources) {
    *writtenSize = QFileInfo(st.target).size();
    return {};
  }
  QString error;
  QImage picture = imaging::loadPicture(st.source, &error);
  if (picture.isNull()) return error;
  picture = ApplyBatchAdjustments(picture, job.adjustments);
  if (!imaging::savePicture(picture, st.target, job.jpegQuality, &error)) return error;
  const QFileInfo written(st.target);
  // A missing or empty output counts as a failure even when the encoder reported success.
  if (!written.isFile() || written.size() <= 0)
    return QStringLiteral("%1 could not be written.").arg(st.target);
  *writtenSize = written.size();
  return {};
}

QStringList deleteSources(const FileJob& job, const std::vector<qint64>& sizes) {
  QStringList left;
  // Every output first: one that is missing or changed keeps every source.
  for (size_t i = 0; i < job.steps.size(); ++i) {
    const QFileInfo out(job.steps[i].target);
    if (!out.isFile() || out.size() != sizes[i])
      return {QStringLiteral("%1 does not read back as written; no file was deleted.")
                  .arg(job.steps[i].target)};
  }
  for (const Step& st : job.steps) {
    if (st.ownSource) continue;
    QFile f(st.source);
    if (!f.remove())
      left << QStringLiteral("%1 could not be deleted: %2").arg(st.source, f.errorString());
  }
  return left;
}

std::unique_ptr<BatchRun> makeFileRun(std::shared_ptr<FileJob> job, int threads) {
  // There is one size slot per step, starting at -1. Each index is written by a single worker, so
  // the slots need no lock.
  auto sizes = std::make_shared<std::vector<qint64>>(job->steps.size(), -1);
  QStringList labels;
  for (const Step& st : job->steps) labels << st.source;
  auto work = [job, sizes](int i) { return writeStep(*job, i, &(*sizes)[size_t(i)]); };
  BatchRun::Finish finish;
  if (job->deleteSources)
    finish = [job, sizes] { return deleteSources(*job, *sizes).join('\n'); };
  return std::make_unique<BatchRun>(labels, work, finish, threads);
}

}  // namespace lv::batch
