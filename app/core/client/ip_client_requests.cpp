// The engine client's requests: each hands its work to a worker and returns at once; the result
// comes back as one of the client's signals with the caller's request id.
#include "ip_client.h"

#include "batch_thread.h"
#include "effect_icon.h"
#include "effect_thread.h"
#include "ie_thread.h"
#include "import_thread.h"
#include "pipeline_command.h"
#include "post_process_thread.h"
#include "save_thread.h"
#include "tmo_thread.h"

#include <zal/zal.h>

#include <QDebug>

namespace Zal {

namespace {

bool isToneMappingValue(int pid) { return pid >= EPA_TONEMAPPING && pid <= EPA_FTC_STRENGTH; }
// The held values that the list forms leave alone.
bool isHeldListValue(int pid) { return (pid >= EPA_LTB_STRENGTH && pid <= EPA_FTC_STRENGTH) || pid == EPA_IE_STRENGTH; }

AlgorithmValues algorithmValues(const int* values) {
  AlgorithmValues all{};
  std::copy(values, values + kAlgorithmValueCount, all.begin());
  return all;
}

}  // namespace


template <class Worker, class SetUp>
void CIPClient::startWorker(std::unique_ptr<Worker>& slot, SetUp setUp) {
  slot.reset();
  slot = std::make_unique<Worker>(this);
  listenTo(slot.get());
  setUp(*slot);
  slot->start(QThread::InheritPriority);
}

template <class Post>
void CIPClient::postToBoth(Post post) {
  post(*full_);
  post(*small_);
}

void CIPClient::importImages(const QString& paths, bool alignment, bool antiGhost, int requestId, int colorSpace,
                             int intent, int screenWidth, int screenHeight, int) {
  sourcePaths_ = paths;
  alignment_ = alignment;
  antiGhost_ = antiGhost;
  clearImages();
  startWorker(import_, [&](CImportThread& worker) {
    worker.setImportInfo(paths, entity("SourceImageEntity"), entity("MergeResultImageEntity"), false, alignment,
                         colorSpace, intent, 1, screenWidth, screenHeight, requestId, 0);
  });
}

void CIPClient::cancelImport() {
  if (import_) import_->cancel();
}

void CIPClient::runToneMapping(int requestId) {
  CImageEntity* merged = entity("MergeResultImageEntity");
  const CImageEntity* mergedSmall = entity("MergeResultImageEntitySmall");
  // The reduced HDR image keeps tone-mapping changes quick; the save renders from the full one.
  if (merged && merged->getImage(0) && mergedSmall && mergedSmall->getDepth() == 32 &&
      mergedSmall->getImageCount() >= 1)
    merged = entity("MergeResultImageEntitySmall");
  ToneMappingValues values{};
  std::copy(held_.begin(), held_.end(), values.begin());
  startWorker(toneMapping_, [&](CTMOThread& worker) {
    worker.setTMOInfo(entity("SourceImageEntity"), merged, entity("LDRCacheImageEntity"), values, sourcePaths_,
                      alignment_, antiGhost_, requestId);
  });
}

void CIPClient::runImageEnhance(int requestId) {
  startWorker(enhancement_, [&](CIEThread& worker) {
    worker.setIEInfo(entity("SourceImageEntity"), entity("IEResultImageEntity"), held_[EPA_IE_STRENGTH], requestId);
  });
}

void CIPClient::refreshPipeline(int requestId) { rerunFromNoise(requestId, false); }

void CIPClient::rerunFromNoise(int requestId, bool viewAsks) {
  resetEntitySizes();
  const CImageEntity* source = entity("SourceImageEntity");
  const CImageEntity* merged = entity("MergeResultImageEntity");
  if (source && merged && source->getImageCount() > 1)
    full_->setOrgSize(merged->getWidth(), merged->getHeight());
  else
    full_->setOrgSize(sourceWidth_, sourceHeight_);
  full_->pipeline(EPA_NOISE_STRENGTH, -1, requestId, false, viewAsks);
  small_->pipeline(EPA_NOISE_STRENGTH, -1, requestId, false, false);
}

void CIPClient::rerunFromBlend(int requestId) {
  // Neither post coalesces: the full-size worker answers this re-run only to a caller that waits
  // for it, and the main window leaves its busy state on the full-size preview.
  postToBoth([&](CPostProcessThread& w) { w.pipeline(EPA_BLEND, -1, requestId, false, false); });
}

void CIPClient::setAlgorithmValue(int pid, int value, int requestId, bool coalesce, bool quiet) {
  if (isToneMappingValue(pid)) {
    emit pipelineInfo(requestId, EPS_TONE_MAPPING_VALUE, QString());
    held_[pid] = value;
    if (runOnChange_[pid]) runToneMapping(requestId);
    return;
  }
  if (pid == EPA_IE_STRENGTH) {
    // The panel asks from the main window's busy state, which only an answer ends: an unchanged
    // strength is answered by the pictures as they are.
    if (value == held_[pid]) {
      rerunFromBlend(requestId);
      return;
    }
    held_[pid] = value;
    if (runOnChange_[pid]) runImageEnhance(requestId);
    return;
  }
  full_->pipeline(pid, value, requestId, coalesce, quiet);
  if (pid != EPA_FULL_IMAGE) small_->pipeline(pid, value, requestId, coalesce, quiet);
}

void CIPClient::setAlgorithmValues(int pid, const QVector<int>& values, int requestId, bool coalesce) {
  if (isHeldListValue(pid)) return;
  postToBoth([&](CPostProcessThread& w) { w.pipeline(pid, values, requestId, coalesce); });
}

void CIPClient::setAlgorithmPoints(int pid, const QVector<QPoint>& points, int requestId, bool coalesce) {
  if (isHeldListValue(pid)) return;
  postToBoth([&](CPostProcessThread& w) { w.pipeline(pid, points, requestId, coalesce); });
}

QVector<double> CIPClient::scaleCropToSmall(const QVector<double>& crop, int fullWidth, int fullHeight,
                                            int smallWidth, int smallHeight) {
  QVector<double> scaled = crop;
  // Single precision, as the small worker's crop has always been computed.
  const float rw = float(smallWidth) / (float(fullWidth) + 0.5f);
  const float rh = float(smallHeight) / (float(fullHeight) + 0.5f);
  for (int i = 0; i < std::min<int>(6, scaled.size()); ++i) scaled[i] *= (i % 2 == 0) ? rw : rh;
  // A crop thinner than one small pixel still has to give the small worker a picture.
  if (scaled.size() >= 6 && (scaled[2] < 1.0 || scaled[3] < 1.0))
    for (int i = 2; i < 6; ++i) scaled[i] = 1.0;
  return scaled;
}

void CIPClient::setAlgorithmRect(int pid, const QVector<double>& values, int requestId, bool coalesce) {
  QVector<double> small = values;
  if (pid == EPA_CROP) {
    int fw = 0, fh = 0;
    getLDRCacheSize(fw, fh);
    const CImageEntity* e = entity("LDRCacheImageEntitySmall");
    small = scaleCropToSmall(values, fw, fh, e ? e->getWidth() : 0, e ? e->getHeight() : 0);
    qDebug() << "crop" << values.mid(0, 6) << "small crop" << small.mid(0, 6);
  }
  full_->pipeline(pid, values, requestId, coalesce);
  small_->pipeline(pid, small, requestId, coalesce);
}

void CIPClient::enableAlgorithm(int pid, bool enable) {
  if (isHeldListValue(pid)) {
    runOnChange_[pid] = enable;
    return;
  }
  postToBoth([&](CPostProcessThread& w) { w.postEnable(pid, enable, -1); });
}

void CIPClient::runAlgorithm(int pid, int requestId) {
  if (isToneMappingValue(pid))
    runToneMapping(requestId);
  else if (pid == EPA_IE_STRENGTH)
    runImageEnhance(requestId);
  else if (pid == EPA_PIPELINE_BEGIN)
    postToBoth([&](CPostProcessThread& w) { w.pipeline(EPA_PIPELINE_BEGIN, 0, requestId, false, false); });
}

void CIPClient::applyParameterSet(const int* values, QVector<QPoint> curve) {
  constexpr int kParameterSetRequest = 3;
  bool toneMappingChanged = false;
  for (int pid = EPA_TONEMAPPING; pid <= EPA_FTC_STRENGTH; ++pid) toneMappingChanged |= values[pid] != held_[pid];
  if (toneMappingChanged) std::copy(values, values + EPA_FTC_STRENGTH + 1, held_.begin());
  if (values[EPA_BLEND] != 0) held_[EPA_IE_STRENGTH] = values[EPA_IE_STRENGTH];
  runOnChange_.fill(true);
  const AlgorithmValues all = algorithmValues(values);
  postToBoth([&](CPostProcessThread& w) { w.applyParameterSet(all, curve); });
  if (toneMappingChanged)
    runToneMapping(kParameterSetRequest);
  else
    refreshPipeline(kParameterSetRequest);
}

void CIPClient::getPreview(double outputWidth, double outputHeight, double left, double top, double width,
                           double height, int rotation, int requestId, bool coalesce, double scale, double zoom) {
  full_->getPreview(outputWidth, outputHeight, left, top, width, height, sourceWidth_, sourceHeight_, scale, zoom,
                    rotation, requestId, coalesce);
}

void CIPClient::importIcon(const QString& path, int targetWidth, int targetHeight, int requestId, int) {
  startWorker(icon_, [&](CImportThread& worker) {
    worker.setImportInfo(path, nullptr, entity("IconImageEntity"), true, false, 0, 0, 1, targetWidth, targetHeight,
                         requestId, 0);
  });
}

void CIPClient::importHDRIcon(const QString& path, int targetWidth, int targetHeight, int requestId, int) {
  startWorker(hdrIcon_, [&](CImportThread& worker) {
    worker.setImportInfo(path, nullptr, entity("HDRIconImageEntity"), true, false, 0, 0, 1, targetWidth,
                         targetHeight, requestId, 0);
  });
}

void CIPClient::renderEffectIcon(int effectIndex, int reserved, int requestId) {
  // The picture as the effect preview shows it, once a preview worker has rendered it; the plain
  // working picture before that.
  CImageEntity* edited = entity(kEffectThumbnailSource);
  CImageEntity* source = edited && edited->getImageCount() > 0 ? edited : entity("LDRCacheImageEntitySmall");
  startWorker(effectIcon_, [&](CEffectIcon& worker) {
    worker.setEffectIconInfo(source, entity("IconImageEntity"), effectIndex, reserved, requestId);
  });
}

int CIPClient::effectThumbnailRevision() {
  const QImage current = image(kEffectThumbnailSource);
  if (current != effectThumbnailSource_) {
    effectThumbnailSource_ = current;
    ++effectThumbnailRevision_;
  }
  return effectThumbnailRevision_;
}

void CIPClient::startEffectThread(const int* values, QVector<QPoint> curve) {
  // A worker that may still be rendering is not waited for: it stops after its command, and its
  // successor, which writes the same picture, starts when it has ended. One never started is
  // simply replaced.
  if (effect_ && effect_->isRunning() && !retiredEffect_) {
    retiredEffect_ = std::move(effect_);
    connect(retiredEffect_.get(), &QThread::finished, this, &CIPClient::onEffectWorkerRetired, Qt::QueuedConnection);
    retiredEffect_->requestStop();
  }
  effect_.reset();
  effect_ = std::make_unique<CEffectThread>(this);
  listenTo(effect_.get());
  effect_->setEffectInfo(full_->getCutResultImageEntity(), entity("EffectImageEntity"), entity(kEffectThumbnailSource),
                         algorithmValues(values), curve);
  if (!retiredEffect_) effect_->start(QThread::InheritPriority);
}

void CIPClient::onEffectWorkerRetired() {
  retiredEffect_.reset();
  if (effect_ && !effect_->isRunning() && !effect_->isFinished()) effect_->start(QThread::InheritPriority);
}

void CIPClient::setEffectValue(int pid, int value, int requestId, bool coalesce) {
  if (effect_) effect_->pipeline(pid, value, requestId, coalesce);
}

void CIPClient::scaleCutRectToMerge(QVector<double>& cutRect, int fromWidth, int fromHeight, int toWidth,
                                    int toHeight) {
  // Single precision, as the save crop has always been computed.
  const float rw = float(toWidth) / (float(fromWidth) + 0.5f);
  const float rh = float(toHeight) / (float(fromHeight) + 0.5f);
  for (int i = 0; i < std::min<int>(4, cutRect.size()); ++i) cutRect[i] *= (i % 2 == 0) ? rw : rh;
}

void CIPClient::saveImage(const QString& outputPath, const int* values, QVector<QPoint> curve,
                          QVector<double>& cutRect, int colorSpace, int quality, bool tiff16, int requestId, int, int,
                          int) {
  // The crop is in the working picture's pixels; the save renders from the full merge result,
  // which is larger when the working picture was tone-mapped from the reduced one.
  const CImageEntity* merged = entity("MergeResultImageEntity");
  const CImageEntity* working = entity("LDRCacheImageEntity");
  if (merged && merged->getImage(0) && working &&
      (working->getWidth() != merged->getWidth() || working->getHeight() != merged->getHeight()))
    scaleCutRectToMerge(cutRect, working->getWidth(), working->getHeight(), merged->getWidth(), merged->getHeight());
  startWorker(save_, [&](CSaveThread& worker) {
    worker.setSaveInfo(outputPath, sourcePaths_, entity("SourceImageEntity"), entity("MergeResultImageEntity"),
                       algorithmValues(values), curve, cutRect, colorSpace, quality, tiff16, requestId);
  });
}

void CIPClient::startBatch(const QString& batchXml, int requestId) {
  if (CBatchThread* earlier = batch_.release()) {
    // Its result no longer counts; it goes once its thread has ended.
    connect(earlier, &QThread::finished, earlier, &QObject::deleteLater);
    if (earlier->isFinished() || !earlier->isRunning()) earlier->deleteLater();
  }
  batch_ = std::make_unique<CBatchThread>(this);
  listenTo(batch_.get());
  connect(batch_.get(), &CBatchThread::finishBathMsg, this, &CIPClient::onUpdateBathMsg, Qt::QueuedConnection);
  connect(batch_.get(), &CBatchThread::stepReached, this, &CIPClient::batchStep, Qt::QueuedConnection);
  connect(batch_.get(), &CBatchThread::itemFailed, this, &CIPClient::batchItemFailed, Qt::QueuedConnection);
  batch_->setBatchInfo(batchXml, requestId);
  batch_->start(QThread::InheritPriority);
}

void CIPClient::pauseBatch() {
  if (batch_) batch_->pauseBatch();
}

void CIPClient::stopBatch() {
  if (batch_) batch_->stopBatch();
}

}  // namespace Zal
