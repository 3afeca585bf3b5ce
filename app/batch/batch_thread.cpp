/*
 * Works through a batch of pictures on a worker thread. setBatchInfo must come before the thread
 * starts: it builds the engine and keeps the description, which run parses into job_. One of two
 * passes then lists the folder, forms the items and, for an item that is not skipped, empties the
 * image entities, imports, merges and saves. Pause and stop arrive as flags under pauseMutex_ and
 * take effect at the checks between steps. The item and step under way have their own lock,
 * stepMutex_, because engine messages advance them too.
 */
#include "batch_thread.h"

#include "batch_description_reader.h"
#include "batch_output_files.h"
#include "batch_step.h"

#include <tiffio.h>

#include <QFile>
#include <QFileInfo>

#include <cstdarg>
#include <cstdint>
#include <memory>

namespace Zal {

namespace {

const QString kJpegEnding = QStringLiteral(".jpg");
const QString kHdrEnding = QStringLiteral(".hdr");

// A non-zero result tells libtiff that the message is dealt with, so its global handlers stay
// quiet too.
int silent(TIFF*, void*, const char*, const char*, va_list) { return 1; }

// Reads tags only, without decoding pixels. A file that cannot be opened answers false and is left
// for the importer to judge.
bool isSixteenBitTiff(const QString& path) {
  if (!path.endsWith(QLatin1String(".tif")) && !path.endsWith(QLatin1String(".tiff"))) return false;
  // The first directory is enough for the depth: 16-bit colour, as the batch leaves out.
  const std::unique_ptr<TIFFOpenOptions, void (*)(TIFFOpenOptions*)> options(TIFFOpenOptionsAlloc(), TIFFOpenOptionsFree);
  if (!options) return false;
  TIFFOpenOptionsSetErrorHandlerExtR(options.get(), silent, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options.get(), silent, nullptr);
  // Declared after the options, so the file is closed before they are freed.
  const std::unique_ptr<TIFF, void (*)(TIFF*)> tiff(TIFFOpenExt(QFile::encodeName(path).constData(), "r", options.get()),
                                                    TIFFClose);
  std::uint16_t bits = 0, samples = 0;
  // Tags missing from the file come back as their TIFF default of 1. RGB and RGBA at 16 bits
  // match; 16-bit grey, with one sample, does not.
  return tiff && TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_BITSPERSAMPLE, &bits) &&
         TIFFGetFieldDefaulted(tiff.get(), TIFFTAG_SAMPLESPERPIXEL, &samples) && bits == 16 && samples >= 3;
}

}  // namespace

CBatchThread::CBatchThread(QObject* parent) : CEngineWorker(workerProfile(EWorkerKind::Batch), parent) {}

CBatchThread::~CBatchThread() {
  {
    // Sets the flags outright, since stopBatch toggles and would withdraw a stop already
    // requested.
    std::lock_guard lock(pauseMutex_);
    stopRequested_ = true;
    paused_ = false;
  }
  // Wakes a pass waiting in passesPauseAndStop; otherwise tearDown would wait for a run that
  // cannot end.
  pauseCondition_.notify_all();
  tearDown();
}

bool CBatchThread::setBatchInfo(const QString& batchXml, int requestId) {
  setRequestId(requestId);
  // Must precede resetJob, which takes the object manager and the log from this instance.
  setUpEngine({});
  description_ = batchXml;
  resetJob();
  return true;
}

void CBatchThread::resetWorkerState() { engine_ = SBatchEngine(); }

void CBatchThread::pauseBatch() {
  std::lock_guard lock(pauseMutex_);
  paused_ = !paused_;
  if (!paused_) pauseCondition_.notify_one();
}

// A second call before the worker reaches a check takes the request back. The pause is lifted
// either way, since a waiting pass looks at the stop flag only once it wakes.
void CBatchThread::stopBatch() {
  std::lock_guard lock(pauseMutex_);
  stopRequested_ = !stopRequested_;
  paused_ = false;
  pauseCondition_.notify_one();
}

// Uses up a pending stop and empties job_, so a pass must return after this without reading the
// job again. Callers must not hold pauseMutex_, which is not recursive.
void CBatchThread::resetJob() {
  {
    std::lock_guard lock(pauseMutex_);
    paused_ = false;
    stopRequested_ = false;
  }
  job_ = SBatchJob();
  engine_.manager = base() ? base()->getObjectManager() : nullptr;
  engine_.log = base() ? base()->getLog() : nullptr;
  engine_.objects = lookUpBatchObjects(engine_.manager);
}

void CBatchThread::run() {
  // The whole batch is one engine job: tearDown's lock waits for it and sees all it wrote.
  std::lock_guard work(workMutex());
  parseBatchDescription(description_, job_, engine_);
  // Without an input folder no pass runs, but finished is still sent below.
  if (!job_.inputFolder.isEmpty()) {
    if (job_.mode == BM_Compose) runGroupPass();
    else runSinglePass();
    resetJob();
  }
  emit finished(0, QStringLiteral("exitBatch"), requestId());
}

QList<CBatchThread::SItem> CBatchThread::formGroups(const QList<SBatchFile>& files) const {
  QList<SItem> groups;
  const int n = job_.composeNumber;
  const QList<int> starts = setStarts(files, n);
  QStringList firstFiles;
  for (int first : starts) firstFiles << files[first].name;
  const QStringList results = setResultNames(firstFiles, n);
  // A start is an index into files: with n = 3 and a start of 6, the group is files 6, 7 and 8.
  // The same g picks the group's result name.
  for (int g = 0; g < starts.size(); ++g) groups << formItem(files.mid(starts[g], n), results[g]);
  return groups;
}

QList<CBatchThread::SItem> CBatchThread::formSingles(const QList<SBatchFile>& files) const {
  QStringList names;
  for (const SBatchFile& file : files) names << file.name;
  const QStringList results = singleResultNames(names);
  QList<SItem> singles;
  for (int i = 0; i < files.size(); ++i) singles << formItem({files[i]}, results[i]);
  return singles;
}

CBatchThread::SItem CBatchThread::formItem(const QList<SBatchFile>& files, const QString& baseName) const {
  SItem item{QString(), baseName, QString()};
  QStringList paths;
  for (const SBatchFile& file : files) {
    paths << job_.inputFolder + QLatin1Char('/') + file.name;
    // The first file that cannot be handed over names the item's failure.
    if (item.unopenable.isEmpty()) item.unopenable = unopenableFile(file, paths.last());
  }
  // A single file yields its plain path, which runSinglePass relies on when it uses sources as a
  // path.
  item.sources = paths.join(QLatin1Char(';'));
  return item;
}

bool CBatchThread::outputExists(const QString& fileName) const {
  return QFileInfo::exists(job_.outputFolder + QLatin1Char('/') + fileName);
}

void CBatchThread::runGroupPass() {
  const QList<SItem> groups = formGroups(listBatchFolder(job_.inputFolder, batchPatterns(BM_Compose)));
  const int count = groups.size();
  int done = 0;
  for (int g = 0; g < count; ++g) {
    const QString jpeg = groups[g].baseName + kJpegEnding;
    const QString hdr = groups[g].baseName + kHdrEnding;
    // A group is skipped only when each requested result exists. With both formats requested and
    // just the JPEG present, the group is merged again and only the HDR file is written.
    if (!job_.overwrite && (!job_.saveJpeg || outputExists(jpeg)) && (!job_.saveHdr || outputExists(hdr))) {
      sendProgress(g, count, stopRequested(), done);
      continue;
    }
    if (!passesPauseAndStop(g, count, done)) return;
    beginItem(g, count);
    clearImageEntities(true);
    QString failure = groups[g].unopenable;
    if (failure.isEmpty() && importAndMerge(groups[g].sources, &failure)) {
      if (!passesPauseAndStop(g, count, done)) return;
      beginStep(BS_Save);
      if (job_.saveJpeg && (job_.overwrite || !outputExists(jpeg)) &&
          !saveImageFile(engine_, job_, jpeg, groups[g].sources, &failure)) {
        endPassOnSaveFailure(g, count, done, failure);
        return;
      }
      if (!passesPauseAndStop(g, count, done)) return;
      if (job_.saveHdr && (job_.overwrite || !outputExists(hdr))) saveHdrFile(engine_, job_, hdr);
      // Skipped groups and those whose import failed leave the count as it was.
      ++done;
    } else if (stopRequested()) {
      // With a stop pending, a failed import ends the pass as stopped and is not reported as a
      // failure.
      endPass(g, count, done);
      return;
    } else {
      emit itemFailed(g, count, failure);
    }
    reportItem(g, count, done);
  }
}

void CBatchThread::runSinglePass() {
  const QList<SItem> singles = formSingles(listBatchFolder(job_.inputFolder, batchPatterns(job_.mode)));
  const int count = singles.size();
  for (int i = 0; i < count; ++i) {
    const QString& path = singles[i].sources;
    const QString jpeg = singles[i].baseName + kJpegEnding;
    if (isSixteenBitTiff(path) || (!job_.overwrite && job_.saveJpeg && outputExists(jpeg))) {
      // Single files carry -1 where the group pass sends its count of finished groups.
      sendProgress(i, count, stopRequested(), -1);
      continue;
    }
    if (!passesPauseAndStop(i, count, -1)) return;
    beginItem(i, count);
    clearImageEntities(true);
    QString failure = singles[i].unopenable;
    if (failure.isEmpty() && importAndMerge(path, &failure)) {
      if (!passesPauseAndStop(i, count, -1)) return;
      beginStep(BS_Save);
      if (job_.saveJpeg && !saveImageFile(engine_, job_, jpeg, path, &failure)) {
        endPassOnSaveFailure(i, count, -1, failure);
        return;
      }
    } else if (stopRequested()) {
      endPass(i, count, -1);
      return;
    } else {
      emit itemFailed(i, count, failure);
    }
    reportItem(i, count, -1);
  }
}

bool CBatchThread::passesPauseAndStop(int index, int count, int done) {
  // Runs before the lock is taken, so the hook may call pauseBatch or stopBatch, which lock the
  // same mutex.
  if (checkHook_) checkHook_();
  std::unique_lock lock(pauseMutex_);
  // A stop also ends this wait, because stopBatch and the destructor clear paused_ along with it.
  pauseCondition_.wait(lock, [this] { return !paused_; });
  if (!stopRequested_) return true;
  emit finishBathMsg(formatBatchProgress({index, count, paused_, true, done}), requestId());
  // resetJob locks pauseMutex_ itself, so keeping it here would deadlock.
  lock.unlock();
  resetJob();
  return false;
}

bool CBatchThread::stopRequested() {
  std::lock_guard lock(pauseMutex_);
  return stopRequested_;
}

void CBatchThread::sendProgress(int index, int count, bool stopping, int done) {
  bool paused;
  {
    std::lock_guard lock(pauseMutex_);
    paused = paused_;
  }
  emit finishBathMsg(formatBatchProgress({index, count, paused, stopping, done}), requestId());
}

void CBatchThread::reportItem(int index, int count, int done) {
  // A stop found now is reported by the next item's check, or here after the last item.
  const bool stopping = stopRequested();
  // With count = 3, a stop found after item 1 stays silent, as item 2 will report it; after item 2
  // nothing follows, so the message goes out here.
  if (!stopping || index == count - 1) sendProgress(index, count, stopping, done);
}

void CBatchThread::endPass(int index, int count, int done) {
  // Sent before the reset, which would clear the paused flag that the message carries.
  sendProgress(index, count, true, done);
  resetJob();
}

void CBatchThread::endPassOnSaveFailure(int index, int count, int done, const QString& reason) {
  // The folder or the disk that refused this result refuses the next ones too.
  emit itemFailed(index, count, reason);
  endPass(index, count, done);
}

void CBatchThread::onLogMessage(const QString& message, ELogMessageLevel level, int code, const QString& text) {
  CEngineWorker::onLogMessage(message, level, code, text);
  if (const int step = batchStepOfStage(code); step >= 0) beginStep(step);
}

void CBatchThread::beginItem(int index, int count) {
  {
    std::lock_guard lock(stepMutex_);
    itemIndex_ = index;
    itemCount_ = count;
    // One below BS_Read (0), so that beginStep accepts the new item's read step.
    itemStep_ = -1;
  }
  beginStep(BS_Read);
}

void CBatchThread::beginStep(int step) {
  std::lock_guard lock(stepMutex_);
  // Before the first item the index is -1 and nothing is announced. Repeated or late stages are
  // dropped: after BS_Merge (2), a BS_Align (1) has no effect.
  if (itemIndex_ < 0 || step <= itemStep_) return;
  itemStep_ = step;
  // Emitted under the lock, so that steps logged from different threads go out in order.
  emit stepReached(itemIndex_, itemCount_, step);
}

void CBatchThread::clearImageEntities(bool withOutput) {
  QStringList names{"MergeResultImageEntity", "InputImageEntity", "LDRCacheImageEntity", "WorkingImageEntity"};
  if (withOutput) names << QStringLiteral("OutputImageEntity");
  for (const QString& name : names) {
    // A missing entity is logged and passed over; the remaining ones are still emptied.
    if (auto* entity = findObject<CImageEntity>(name)) entity->clearImages();
    else engine_.logMessage(QStringLiteral("Can not find image entity:%1").arg(name), LML_Information);
  }
}

bool CBatchThread::importAndMerge(const QString& sources, QString* failure) {
  auto* importer = dynamic_cast<CImageImporter*>(engine_.objects[kImporterEntry]);
  if (!importer) {
    *failure = QStringLiteral("Can not find importer:%1").arg(QStringLiteral("ImageImporter#0"));
    engine_.logMessage(*failure, LML_Information);
    return false;
  }
  // Without the merge object the import still runs, but the job's alignment and ghost settings are
  // not applied.
  if (auto* merge = findObject<CAlgorithmMerge>(QStringLiteral("AlgorithmMerge"))) {
    merge->setEnabled(false);
    merge->setAlignment(job_.alignment);
    merge->setAntiGhost(job_.antiGhost);
    merge->setEnabled(true);
  }
  importer->setEnabled(false);
  importer->setAdjustTargetSize(true);
  importer->setReadPreview(false);
  importer->setLoadFullTag(true);
  importer->setSourceImagePath(sources);
  importer->setColorSpace(job_.colorSpace);
  importer->setIntent(job_.intent);
  importer->setSkip(1);
  importer->setScreenWidth(1);
  importer->setScreenHeight(1);
  importer->setEnabled(true);
  importer->execute(true);
  // Zero means success; otherwise the caller passes the text in failure on to itemFailed, unless a
  // stop is pending.
  return importer->getLastError(failure) == 0;
}

}  // namespace Zal
