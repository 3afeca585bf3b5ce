// The engine client's state: construction and end, the document reset, the entities and queries.
#include "ip_client.h"

#include "batch_thread.h"
#include "dummy_shell_system.h"
#include "effect_icon.h"
#include "effect_thread.h"
#include "engine_options.h"
#include "ie_thread.h"
#include "import_thread.h"
#include "post_process_thread.h"
#include "save_thread.h"
#include "tmo_thread.h"

#include <zal/zal.h>

#include <QPointer>

Zal::CIPClient* g_pIPClient = nullptr;

namespace Zal {

namespace {

constexpr int kSmallWidth = 512;
constexpr int kSmallHeight = 340;
constexpr int kMergeSmallSide = 1800;

// The document's entities that clearImages empties, large and small.
constexpr const char* kLargeEntities[] = {"SourceImageEntity", "MergeResultImageEntity", "LDRCacheImageEntity",
                                          "ResultImageEntity", "IEResultImageEntity"};
constexpr const char* kSmallEntities[] = {"SourceImageEntitySmall", "LDRCacheImageEntitySmall",
                                          "IEResultImageEntitySmall", "ResultImageEntitySmall"};
// The small entities in the order resetEntitySizes sizes them.
constexpr const char* kResizedEntities[] = {"SourceImageEntitySmall", "LDRCacheImageEntitySmall",
                                            "ResultImageEntitySmall", "IEResultImageEntitySmall"};
// The large entities whose execution refreshes their small twins.
constexpr const char* kRefreshedEntities[] = {"SourceImageEntity", "LDRCacheImageEntity", "ResultImageEntity",
                                              "MergeResultImageEntity"};

}  // namespace

CIPClient::CIPClient(QObject* parent) : QObject(parent) {
  runOnChange_.fill(true);
  base_ = Zal_CreateBase(QStringLiteral("client.cfg"), engineOptions(), QStringLiteral("Zal.dmp"));
  shell_ = std::make_unique<CDummyShellSystem>(base_);
  base_->initialise(shell_.get());
  const QString project = base_->getConfigValue("Project", "PipelineFile", QVariant()).toString();
  base_->getLog()->logMessage(project, LML_Information, 0, QString());
  if (base_->getObjectManager()->loadProject(project, 0) != 1)
    base_->getLog()->logMessage(tr("Error in loading project file!"), LML_Error, 0, QString());
  restartPostProcess();
}

CIPClient::~CIPClient() {
  // Each worker stops and releases its instance, which shares our entities, before ours goes; the
  // post-processing workers go last, as the effect preview shares the full-size one's picture. The
  // batch worker shares nothing; a job under way stops at its next check.
  batch_.reset();
  import_.reset();
  icon_.reset();
  hdrIcon_.reset();
  toneMapping_.reset();
  enhancement_.reset();
  save_.reset();
  effectIcon_.reset();
  effect_.reset();
  retiredEffect_.reset();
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
  // Effect thumbnails of the next picture are not made from this one's.
  if (CImageEntity* e = entity(kEffectThumbnailSource)) e->clearImages();
  restoreDefaults();
  restartPostProcess();
}

void CIPClient::resetEntitySizes() {
  for (const char* name : kResizedEntities)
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

void CIPClient::listenTo(CEngineWorker* worker) {
  // The address of a deleted worker can come back for its successor, so the result carries a
  // guarded pointer instead of being matched by sender().
  const QPointer<QObject> guard(worker);
  connect(
      worker, &CEngineWorker::finished, this,
      [this, guard](int code, const QString& message, int requestId) {
        if (guard) handleFinished(guard.data(), code, message, requestId);
      },
      Qt::QueuedConnection);
  connect(worker, &CEngineWorker::log, this, &CIPClient::onThreadLog, Qt::QueuedConnection);
}

std::unique_ptr<CPostProcessThread> CIPClient::startPostProcess(bool small) {
  auto worker = std::make_unique<CPostProcessThread>(small, this);
  listenTo(worker.get());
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

bool CIPClient::isImporting() const { return import_ != nullptr; }

bool CIPClient::isIconBusy() const { return icon_ || effectIcon_; }

bool CIPClient::isHDRIconBusy() const { return hdrIcon_ != nullptr; }

QImage CIPClient::getLDRCacheImage() const { return image("LDRCacheImageEntity"); }

void CIPClient::getLDRCacheSize(int& width, int& height) const {
  CImageEntity* e = entity("LDRCacheImageEntity");
  width = e ? e->getWidth() : 0;
  height = e ? e->getHeight() : 0;
}

void CIPClient::getShareImageSize(int& width, int& height) const { getLDRCacheSize(width, height); }

}  // namespace Zal
