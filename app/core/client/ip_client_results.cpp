// The engine client's result side: what each worker's finished and log become, and the stage a
// finished one-shot worker chains to.
#include "ip_client.h"

#include "batch_thread.h"
#include "effect_icon.h"
#include "effect_thread.h"
#include "ie_thread.h"
#include "import_thread.h"
#include "post_process_thread.h"
#include "save_thread.h"
#include "tmo_thread.h"

#include <zal/zal.h>

namespace Zal {

namespace {

// The full-size worker's results with these ids are the full picture, not a preview.
bool isFullImageRequest(int requestId) { return requestId == 15 || requestId == 16; }

}  // namespace

void CIPClient::onThreadFinished(int code, const QString& message, int requestId) {
  if (const QObject* worker = sender()) handleFinished(worker, code, message, requestId);
}

void CIPClient::handleFinished(const QObject* worker, int code, const QString& message, int requestId) {
  if (worker == import_.get()) {
    importFinished(code, requestId);
  } else if (worker == toneMapping_.get()) {
    toneMappingFinished(code, message, requestId);
  } else if (worker == full_.get()) {
    const QImage result = image("ResultImageEntity");
    if (isFullImageRequest(requestId))
      emit updateFullImg(requestId, result);
    else
      emit updatePreview(requestId, result);
  } else if (worker == small_.get()) {
    emit updateSmallPreview(requestId, image("ResultImageEntitySmall"));
  } else if (worker == icon_.get()) {
    thumbnailFinished(icon_, "IconImageEntity", &CIPClient::updateIcon, code, message, requestId);
  } else if (worker == save_.get()) {
    save_.reset();
    emit saveOK(requestId, code >= 0);
  } else if (worker == hdrIcon_.get()) {
    thumbnailFinished(hdrIcon_, "HDRIconImageEntity", &CIPClient::updateHDRIcon, code, message, requestId);
  } else if (worker == effectIcon_.get()) {
    effectIcon_.reset();
    emit updateEffectIcon(requestId, image("IconImageEntity"), code, sourceWidth_, sourceHeight_);
  } else if (worker == effect_.get()) {
    // The worker converted its picture before it answered.
    emit updateEffect(requestId, effect_->preview(), code);
  } else if (worker == batch_.get()) {
    // The progress messages tell how the job ended; this tells that it has, also when no message
    // came (when the folder changed after the dialog looked at it).
    batch_.reset();
    emit batchFinished(requestId);
  } else if (worker == enhancement_.get()) {
    // The enhanced picture enters the edit at the blend step; the worker stays until the next run.
    rerunFromBlend(requestId);
  }
}

void CIPClient::reportNoPicture(int requestId, const QString& why) {
  emit updateWorkingImg(requestId, 0, 0, 0, 0, -1, why, false, QString(), QString(), QString(), false);
  emit updateSmallPreview(requestId, QImage());
}

void CIPClient::importFinished(int code, int requestId) {
  if (code < 0) {
    import_.reset();
    reportNoPicture(requestId, QString());
    return;
  }
  sourceWidth_ = import_->sourceWidth();
  sourceHeight_ = import_->sourceHeight();
  const CImageEntity* source = entity("SourceImageEntity");
  const QStringList exif = source ? source->getExifInfo() : QStringList();
  for (int i = 0; i < int(exif_.size()); ++i) exif_[i] = exif.value(i);
  // A merge or an opened HDR image is first shown as the panel shows it checked: the Balancer at
  // its default strengths. A single 8-bit or 16-bit picture needs no tone mapping.
  if (source && (source->getImageCount() > 1 || source->getDepth() == 32)) held_[EPA_TONEMAPPING] = TMO_Balancer;
  resetEntitySizes();
  import_.reset();
  runToneMapping(requestId);
}

void CIPClient::toneMappingFinished(int code, const QString& message, int requestId) {
  toneMapping_.reset();
  if (code < 0) {
    // The window is told why, as for a failed import, instead of waiting for a preview of nothing.
    reportNoPicture(requestId, message);
    return;
  }
  bool single16Bit = false;
  if (firstToneMapping_) {
    firstToneMapping_ = false;
    const CImageEntity* source = entity("SourceImageEntity");
    single16Bit = source && source->getDepth() == 16 && source->getImageCount() == 1;
  }
  // Refreshes the reduced merge result that later tone mappings start from.
  const CImageEntity* mergedSmall = entity("MergeResultImageEntitySmall");
  if (!(mergedSmall && mergedSmall->getImageCount() >= 1 && mergedSmall->getDepth() == 32))
    if (CImageEntity* merged = entity("MergeResultImageEntity")) merged->execute(true);
  // The working image makes its receiver ask for the preview of the view's region: the full-size
  // worker's own re-run answers nothing, or the request would be answered twice.
  rerunFromNoise(requestId, true);
  int width = 0, height = 0;
  getLDRCacheSize(width, height);
  emit updateWorkingImg(requestId, width, height, sourceWidth_, sourceHeight_, 0, QString(), single16Bit, exif_[0],
                        exif_[1], exif_[2], true);
}

void CIPClient::thumbnailFinished(std::unique_ptr<CImportThread>& worker, const char* entityName,
                                  ThumbnailSignal signal, int code, const QString& message, int requestId) {
  worker.reset();
  // A thumbnail's text is the source size as "width,height"; a failed one has no size.
  const QStringList size = code >= 0 ? message.split(QLatin1Char(',')) : QStringList();
  emit(this->*signal)(requestId, image(entityName), code, size.value(0).toInt(), size.value(1).toInt());
}

void CIPClient::onThreadLog(const QString& message, int level, int code, int requestId) {
  base_->getLog()->logMessage(message, level, 0, QString());
  emit pipelineInfo(requestId, code, message);
}

void CIPClient::onUpdateBathMsg(const QString& message, int value) { emit updateBatchMsg(message, value); }

}  // namespace Zal
