/*
 * Sets up separate project instances for importing, tone mapping and saving, and connects them to
 * one client. Each constructor points entities of its own instance at the client's through
 * setShareImageEntity, so pictures pass between workers by way of the client, which must outlive
 * them. The constructors also apply the request's settings, and run() then executes the processing
 * objects and returns the code and text of the last error.
 */
#include "worker_setup.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace zal_testing {

namespace {

template <class T>
T& object(const InstalledInstance& base, const char* name) {
  // A missing object or one of the wrong type ends the test with its name in the message, where a
  // null reference would fail later and less clearly.
  T* found = findObject<T>(base, name);
  if (!found) throw std::runtime_error(std::string("no object ") + name);
  return *found;
}

}  // namespace

Zal::CImageEntity& Client::entity(const char* name) const { return object<Zal::CImageEntity>(base_, name); }

ImportWorker::ImportWorker(bool icon) : base_(installedInstance("import.cfg")) {
  base_->getLog()->addListener(&log_);
  importer_ = &object<Zal::CImageImporter>(base_, icon ? "ImageImporterIcon" : "ImageImporter");
}

ImportWorker::ImportWorker(const Client& client, const QString& paths) : ImportWorker(false) {
  // Both entities are shared before the importer runs, so the loaded sources and the merge result
  // end up in the client and remain there when this worker is gone.
  object<Zal::CImageEntity>(base_, "InputImageEntity").setShareImageEntity(&client.entity("SourceImageEntity"));
  object<Zal::CImageEntity>(base_, "OutputImageEntity").setShareImageEntity(&client.entity("MergeResultImageEntity"));
  // Settings are changed between setEnabled(false) and setEnabled(true), here and in the other
  // workers. Keep new setters inside that pair.
  importer_->setEnabled(false);
  importer_->setAdjustTargetSize(true);
  importer_->setReadPreview(false);
  importer_->setSourceImagePath(paths);
  importer_->setAlignment(false);
  importer_->setColorSpace(0);
  importer_->setIntent(0);
  importer_->setSkip(1);
  importer_->setScreenWidth(1280);
  importer_->setScreenHeight(800);
  importer_->setLoadFullTag(true);
  importer_->setEnabled(true);
}

ImportWorker::ImportWorker(const Client& client, const QString& path, const char* iconEntity, int width, int height)
    : ImportWorker(true) {
  object<Zal::CImageEntity>(base_, "OutputImageEntity").setShareImageEntity(&client.entity(iconEntity));
  importer_->setEnabled(false);
  importer_->setTargetWidth(width);
  importer_->setTargetHeight(height);
  importer_->setAdjustTargetSize(true);
  importer_->setReadPreview(true);
  importer_->setSourceImagePath(path);
  importer_->setEnabled(true);
}

ImportOutcome ImportWorker::run() {
  ImportOutcome outcome;
  importer_->execute(true);
  outcome.sourceWidth = importer_->getSourceWidth();
  outcome.sourceHeight = importer_->getSourceHeight();
  outcome.code = importer_->getLastError(&outcome.message);
  return outcome;
}

ToneMappingWorker::ToneMappingWorker(const Client& client, const ToneMappingRequest& request)
    : base_(installedInstance("tmo.cfg")) {
  base_->getLog()->addListener(&log_);
  Zal::CImageEntity& merged = client.entity("MergeResultImageEntity");
  object<Zal::CImageEntity>(base_, "MergeResultImageEntity").setShareImageEntity(&merged);
  object<Zal::CImageEntity>(base_, "SourceImageEntity").setShareImageEntity(&client.entity("SourceImageEntity"));
  object<Zal::CImageEntity>(base_, "OutputImageEntity").setShareImageEntity(&client.entity("LDRCacheImageEntity"));
  auto& merge = object<Zal::CAlgorithmMerge>(base_, "AlgorithmMerge");
  merge.setEnabled(false);
  merge.setAlignment(request.alignment);
  merge.setAntiGhost(request.antiGhost);
  merge.setEnabled(true);
  auto& toneMapping = object<Zal::CAlgorithmToneMapping>(base_, "AlgorithmToneMapping");
  toneMapping.setEnabled(false);
  // Set only when the client has no merge result yet; with one present, the project's own setting
  // stays.
  if (merged.getImageCount() == 0) toneMapping.setResizeMerge(true);
  toneMapping.setResizeNone(true);
  toneMapping.setTMOType(Zal::EToneMappingType(request.type));
  // The values alternate between strength and lighting, so the indices are not in order. The
  // defaults 58, 45, 42, 0, 58 give LTB strength 58 and lighting 45, LTE strength 42 and fill
  // light 0, and FTC strength 58.
  toneMapping.setLTBStrengthValue(request.values[0]);
  toneMapping.setLTEStrengthValue(request.values[2]);
  toneMapping.setFTCStrengthValue(request.values[4]);
  toneMapping.setLTBLocalLightingValue(request.values[1]);
  toneMapping.setLTEFillLightValue(request.values[3]);
  toneMapping.setSourceFileName(request.sources);
  toneMapping.setEnabled(true);
}

std::pair<int, QString> ToneMappingWorker::run() {
  QString message;
  auto& merge = object<Zal::CAlgorithmMerge>(base_, "AlgorithmMerge");
  merge.execute(true);
  const int code = merge.getLastError(&message);
  return {code, message};
}

SaveWorker::SaveWorker(const Client& client, const SaveRequest& request) : base_(installedInstance("save.cfg")) {
  base_->getLog()->addListener(&log_);
  object<Zal::CImageEntity>(base_, "SourceImageEntity").setShareImageEntity(&client.entity("SourceImageEntity"));
  Zal::CImageEntity& merged = client.entity("MergeResultImageEntity");
  // An empty merge result is not shared, unlike in the tone-mapping worker; the save project then
  // keeps its own entity.
  if (merged.getImageCount() > 0) object<Zal::CImageEntity>(base_, "MergeResultImageEntity").setShareImageEntity(&merged);

  auto& save = object<Zal::CAlgorithmSave>(base_, "Algorithm_Save");
  save.setEnabled(false);
  save.setSaveImagePath(request.path);
  save.setLoadFileName(request.sources);
  save.setQualityType(Zal::ESaveQualityType(request.quality));
  save.setIsTif16(request.tiff16);
  save.setEnabled(true);
  auto& output = object<Zal::CImageEntity>(base_, "OutputImageEntity");
  output.setEnabled(false);
  output.setColorSpace(request.colorSpace);
  output.setEnabled(true);
  // The program switches the merge for these suffixes as written, in lower case.
  if (request.path.endsWith(".hdr") || request.path.endsWith(".exr")) {
    auto& merge = object<Zal::CAlgorithmMerge>(base_, "AlgorithmMerge");
    merge.setEnabled(false);
    merge.setIsSaveHDR(true);
    merge.setEnabled(true);
  }
  // No crop: the whole picture, as the program passes it.
  const Zal::CImageEntity& source = client.entity("SourceImageEntity");
  auto& cut = object<Zal::CImageEntity>(base_, "CutImageEntity");
  cut.setWidth(source.getWidth());
  cut.setHeight(source.getHeight());
  auto& crop = object<Zal::CROIMaker>(base_, "CutROIMaker");
  crop.setEnabled(false);
  // The region is x, y, width, height in source pixels, so a 1080 x 720 source gives (0, 0, 1080,
  // 720).
  crop.setROI(QVector4D(0, 0, source.getWidth(), source.getHeight()));
  crop.setEnabled(true);
  crop.setEnabled(false);
  // This takes a second round of disabling and enabling, after the region has been applied by the
  // first. Keep the two rounds in this order.
  crop.needSetRoI(false);
  crop.setEnabled(true);
  auto& end = object<Zal::CAlgorithmGlobalEnd>(base_, "AlgorithmGlobalEnd");
  end.setEnabled(false);
  end.setIsSavethread(true);
  end.setEnabled(true);
}

// Gives access to the save object by itself, so that a test can change its path and run it again
// without the rest of the chain.
Zal::CAlgorithmSave& SaveWorker::save() const { return object<Zal::CAlgorithmSave>(base_, "Algorithm_Save"); }

std::pair<int, QString> SaveWorker::run() {
  QString message;
  auto& merge = object<Zal::CAlgorithmMerge>(base_, "AlgorithmMerge");
  merge.execute(true);
  int code = merge.getLastError(&message);
  // A failed merge stops the run here, so its code and text are not overwritten by those of the
  // next step. Codes of zero and above go on.
  if (code < 0) return {code, message};
  // The save object is not executed directly: running this object with true is what brings the
  // picture to the file.
  auto& noise = object<Zal::CAlgorithmNoise>(base_, "Algorithm_Noise");
  noise.execute(true);
  code = noise.getLastError(&message);
  return {code, message};
}

}  // namespace zal_testing
