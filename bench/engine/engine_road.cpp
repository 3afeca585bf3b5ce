/*
 * Runs import, merge, tone mapping and save by finding objects by name in three engine instances
 * and executing them in turn. The client's image entities are shared into the import and save
 * instances, which is how one step's picture reaches the next. Options and tone values must be set
 * before the step that uses them, and importFrames comes first because it also sizes the crop the
 * save instance works with. A last error below zero after a step becomes an exception.
 */
#include "engine_road.h"

#include <QVector4D>

#include <stdexcept>
#include <string>

namespace tarnwick::bench {

using namespace Zal;

namespace {

void check(CBaseObject& object, const char* what) {
  QString message;
  // Only negative codes count as failure; zero and positive codes pass.
  if (object.getLastError(&message) < 0) throw std::runtime_error(std::string(what) + ": " + message.toStdString());
}

template <class T>
void run(const Instance& base, const char* name) {
  auto& step = object<T>(base, name);
  step.execute(false);
  check(step, name);
}

}  // namespace

EngineRoad::EngineRoad(const QString& sources, const QString& target) {
  // The shared pointers lead to objects held by client_, which is declared first in the class and
  // therefore destroyed last.
  object<CImageEntity>(import_, "InputImageEntity").setShareImageEntity(&object<CImageEntity>(client_, "SourceImageEntity"));
  object<CImageEntity>(import_, "OutputImageEntity").setShareImageEntity(&object<CImageEntity>(client_, "MergeResultImageEntity"));
  object<CImageImporter>(import_, "ImageImporter").setSourceImagePath(sources);
  object<CImageEntity>(save_, "SourceImageEntity").setShareImageEntity(&object<CImageEntity>(client_, "SourceImageEntity"));
  object<CAlgorithmSave>(save_, "Algorithm_Save").setSaveImagePath(target);
  object<CAlgorithmSave>(save_, "Algorithm_Save").setLoadFileName(sources);
  object<CAlgorithmSave>(save_, "Algorithm_Save").setQualityType(SQT_Superb);
  object<CAlgorithmGlobalEnd>(save_, "AlgorithmGlobalEnd").setIsSavethread(true);
}

void EngineRoad::setMergeOptions(bool alignment, bool antiGhost) {
  auto& merge = object<CAlgorithmMerge>(save_, "AlgorithmMerge");
  merge.setAlignment(alignment);
  merge.setAntiGhost(antiGhost);
}

CAlgorithmToneMapping& EngineRoad::toneMapping() { return object<CAlgorithmToneMapping>(save_, "AlgorithmToneMapping"); }

void EngineRoad::importFrames() {
  auto& importer = object<CImageImporter>(import_, "ImageImporter");
  importer.execute(false);
  check(importer, "import");
  const CImageEntity& source = object<CImageEntity>(client_, "SourceImageEntity");
  auto& cut = object<CImageEntity>(save_, "CutImageEntity");
  // The size is known only after the import, so the full-frame crop is set here: a 4000x3000
  // source gives (0, 0, 4000, 3000).
  cut.setWidth(source.getWidth());
  cut.setHeight(source.getHeight());
  auto& crop = object<CROIMaker>(save_, "CutROIMaker");
  crop.setROI(QVector4D(0, 0, source.getWidth(), source.getHeight()));
  crop.needSetRoI(false);
}

void EngineRoad::merge() { run<CAlgorithmMerge>(save_, "AlgorithmMerge"); }

void EngineRoad::toneMap() { run<CAlgorithmToneMapping>(save_, "AlgorithmToneMapping"); }

void EngineRoad::renderAndSave() {
  auto& noise = object<CAlgorithmNoise>(save_, "Algorithm_Noise");
  // Algorithm_Save is set up in the constructor but not executed directly; this call is the only
  // one that starts the final stage.
  noise.execute(true);
  check(noise, "render and save");
}

}  // namespace tarnwick::bench
