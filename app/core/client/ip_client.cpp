#include "ip_client.h"

#include "dummy_shell_system.h"
#include "pipeline_command.h"
#include "post_process_thread.h"

#include <zal/zal.h>

#include <QDebug>

Zal::CIPClient* g_pIPClient = nullptr;

namespace Zal {

namespace {

constexpr int kSmallWidth = 512;
constexpr int kSmallHeight = 340;
constexpr int kMergeSmallSide = 1800;
// The full-size worker's results with these ids are the full picture, not a preview.
constexpr int kFullImageRequests[] = {15, 16};

// The document's entities that clearImages empties, large and small.
constexpr const char* kLargeEntities[] = {"SourceImageEntity", "MergeResultImageEntity", "LDRCacheImageEntity",
                                          "ResultImageEntity", "IEResultImageEntity"};
constexpr const char* kSmallEntities[] = {"SourceImageEntitySmall", "LDRCacheImageEntitySmall",
                                          "IEResultImageEntitySmall", "ResultImageEntitySmall"};
// The large entities whose execution refreshes their small twins.
constexpr const char* kRefreshedEntities[] = {"SourceImageEntity", "LDRCacheImageEntity", "ResultImageEntity",
                                              "MergeResultImageEntity"};

bool isToneMappingValue(int pid) { return pid >= EPA_TONEMAPPING && pid <= EPA_FTC_STRENGTH; }
// The held values that the list forms leave alone.
bool isHeldListValue(int pid) { return (pid >= EPA_LTB_STRENGTH && pid <= EPA_FTC_STRENGTH) || pid == EPA_IE_STRENGTH; }

}  // namespace

CIPClient::CIPClient(QObject* parent) : QObject(parent) {
  runOnChange_.fill(true);
  base_ = Zal_CreateBase(QStringLiteral("client.cfg"), QVariantMap(), QStringLiteral("Zal.dmp"));
  shell_ = std::make_unique<CDummyShellSystem>(base_);
  base_->initialise(shell_.get());
  const QString project = base_->getConfigValue("Project", "PipelineFile", QVariant()).toString();
  base_->getLog()->logMessage(project, LML_Information, 0, QString());
  if (base_->getObjectManager()->loadProject(project, 0) != 1)
    base_->getLog()->logMessage(tr("Error in loading project file!"), LML_Error, 0, QString());
  restartPostProcess();
}

CIPClient::~CIPClient() {
  // Each worker stops and releases its instance, which shares our entities, before ours goes.
  small_.reset();
  full_.reset();
  Zal_ReleaseBase(base_);
}

CImageEntity* CIPClient::entity(const char* name) const {
  return dynamic_cast<CImageEntity*>(base_->getObjectManager()->getObject(QString::fromLatin1(name), 0));
}

QImage CIPClient::image(const char* name) const {
  CImageEntity* e = entity(name);
  return e && e->getImageCount() > 0 ? e->getQImage(0) : QImage();
}

void CIPClient::restoreDefaults() {
  held_ = kDefaultHeldValues;
  runOnChange_.fill(true);
}

void CIPClient::reset(int requestId, const QString& scope, int) {
  restoreDefaults();
  restartPostProcess();
  if (scope.isEmpty()) emit resetOK(requestId);
}

void CIPClient::clearImages() {
  const auto clear = [this](const auto& names) {
    for (const char* name : names)
      if (CImageEntity* e = entity(name)) e->setShareImageEntity(nullptr);
    for (const char* name : names)
      if (CImageEntity* e = entity(name)) e->clearImages();
  };
  clear(kLargeEntities);
  clear(kSmallEntities);
  for (const char* name : kSmallEntities)
    if (CImageEntity* e = entity(name)) {
      e->setHeight(kSmallHeight);
      e->setWidth(kSmallWidth);
    }
  restoreDefaults();
  restartPostProcess();
}

void CIPClient::resetEntitySizes() {
  for (const char* name : kSmallEntities)
    if (CImageEntity* e = entity(name)) {
      e->setWidth(kSmallWidth);
      e->setHeight(kSmallHeight);
    }
  if (CImageEntity* e = entity("MergeResultImageEntitySmall")) {
    e->clearImages();
    e->setWidth(kMergeSmallSide);
    e->setHeight(kMergeSmallSide);
  }
  for (const char* name : kRefreshedEntities)
    if (CImageEntity* e = entity(name)) e->execute(true);
}

std::unique_ptr<CPostProcessThread> CIPClient::startPostProcess(bool small) {
  auto worker = std::make_unique<CPostProcessThread>(small, this);
  connect(worker.get(), &CEngineWorker::finished, this, &CIPClient::onThreadFinished, Qt::QueuedConnection);
  connect(worker.get(), &CEngineWorker::log, this, &CIPClient::onThreadLog, Qt::QueuedConnection);
  const char* const suffix = small ? "Small" : "";
  worker->setPostProcessInfo(entity(qPrintable(QStringLiteral("LDRCacheImageEntity%1").arg(suffix))),
                             entity(qPrintable(QStringLiteral("ResultImageEntity%1").arg(suffix))));
  worker->start(QThread::InheritPriority);
  return worker;
}

void CIPClient::restartPostProcess() {
  full_.reset();
  full_ = startPostProcess(false);
  small_.reset();
  small_ = startPostProcess(true);
}

QImage CIPClient::getLDRCacheImage() const { return image("LDRCacheImageEntity"); }

void CIPClient::getLDRCacheSize(int& width, int& height) const {
  CImageEntity* e = entity("LDRCacheImageEntity");
  width = e ? e->getWidth() : 0;
  height = e ? e->getHeight() : 0;
}

void CIPClient::getShareImageSize(int& width, int& height) const { getLDRCacheSize(width, height); }

template <class Post>
void CIPClient::postToBoth(Post post) {
  post(*full_);
  post(*small_);
}

void CIPClient::refreshPipeline(int requestId) {
  resetEntitySizes();
  const CImageEntity* source = entity("SourceImageEntity");
  const CImageEntity* merged = entity("MergeResultImageEntity");
  if (source && merged && source->getImageCount() > 1)
    full_->setOrgSize(merged->getWidth(), merged->getHeight());
  else
    full_->setOrgSize(sourceWidth_, sourceHeight_);
  postToBoth([&](CPostProcessThread& w) { w.pipeline(EPA_NOISE_STRENGTH, -1, requestId, false, false); });
}

void CIPClient::setAlgorithmValue(int pid, int value, int requestId, bool coalesce, bool quiet) {
  if (isToneMappingValue(pid)) {
    emit pipelineInfo(requestId, EPS_TONE_MAPPING_VALUE, QString());
    held_[pid] = value;
    return;
  }
  if (pid == EPA_IE_STRENGTH) {
    if (value != held_[pid]) held_[pid] = value;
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
  if (pid == EPA_PIPELINE_BEGIN)
    postToBoth([&](CPostProcessThread& w) { w.pipeline(EPA_PIPELINE_BEGIN, 0, requestId, false, false); });
}

void CIPClient::applyParameterSet(const int* values, QVector<QPoint> curve) {
  bool toneMappingChanged = false;
  for (int pid = EPA_TONEMAPPING; pid <= EPA_FTC_STRENGTH; ++pid) toneMappingChanged |= values[pid] != held_[pid];
  if (toneMappingChanged) std::copy(values, values + EPA_FTC_STRENGTH + 1, held_.begin());
  if (values[EPA_BLEND] != 0) held_[EPA_IE_STRENGTH] = values[EPA_IE_STRENGTH];
  runOnChange_.fill(true);
  AlgorithmValues all{};
  std::copy(values, values + kAlgorithmValueCount, all.begin());
  postToBoth([&](CPostProcessThread& w) { w.applyParameterSet(all, curve); });
  refreshPipeline(3);
}

void CIPClient::getPreview(double outputWidth, double outputHeight, double left, double top, double width,
                           double height, int rotation, int requestId, bool coalesce, double scale, double zoom) {
  full_->getPreview(outputWidth, outputHeight, left, top, width, height, sourceWidth_, sourceHeight_, scale, zoom,
                    rotation, requestId, coalesce);
}

void CIPClient::onThreadFinished(int, const QString&, int requestId) {
  const QObject* worker = sender();
  if (!worker) return;
  if (worker == full_.get()) {
    const QImage result = image("ResultImageEntity");
    if (std::find(std::begin(kFullImageRequests), std::end(kFullImageRequests), requestId) !=
        std::end(kFullImageRequests))
      emit updateFullImg(requestId, result);
    else
      emit updatePreview(requestId, result);
  } else if (worker == small_.get()) {
    emit updateSmallPreview(requestId, image("ResultImageEntitySmall"));
  }
}

void CIPClient::onThreadLog(const QString& message, int level, int code, int requestId) {
  base_->getLog()->logMessage(message, level, 0, QString());
  emit pipelineInfo(requestId, code, message);
}

void CIPClient::onUpdateBathMsg(const QString& message, int value) { emit updateBatchMsg(message, value); }

}  // namespace Zal
