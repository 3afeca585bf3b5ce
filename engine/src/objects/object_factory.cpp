/*
 * Links the class names used in project files to functions that construct the matching node. The
 * standard table is filled on first use and then shared as a constant, and the project loader asks
 * it for a node for each object line. A name without an entry gives null rather than an error, so
 * the caller has to check.
 */
#include "objects/object_factory.h"

#include "objects/adjustment_objects.h"
#include "objects/effect_objects.h"
#include "objects/geometry_objects.h"
#include "objects/hdr_objects.h"
#include "objects/image_importer.h"
#include "objects/save_object.h"
#include "objects/value_adjustments.h"

#include "zal/adjustment_algorithms.h"
#include "zal/effect_algorithms.h"

namespace Zal::detail {

namespace {

// The keys are the words a project file writes, so changing one makes existing files fail to load.
// A new class needs a line here before a project can name it. Entities have no entry because the
// loader constructs them itself.
ObjectFactory makeStandard() {
  ObjectFactory factory;
  factory.add("CImageImporter", ObjectFactory::maker<ImageImporterObject>());
  factory.add("CAlgorithmMerge", ObjectFactory::maker<MergeObject>());
  factory.add("CAlgorithmToneMapping", ObjectFactory::maker<ToneMappingObject>());
  factory.add("CAlgorithmImageEnhance", ObjectFactory::maker<ImageEnhanceObject>());
  factory.add("CAlgorithmGlobalBrightness", ObjectFactory::maker<BrightnessObject>());
  factory.add("CAlgorithmGlobalContrast", ObjectFactory::maker<ContrastObject>());
  factory.add("CAlgorithmGlobalSaturation", ObjectFactory::maker<SaturationObject>());
  factory.add("CAlgorithmExposure", ObjectFactory::maker<ExposureObject>());
  factory.add("CAlgorithmLightDark", ObjectFactory::maker<LightDarkObject>());
  factory.add("CAlgorithmWhiteBlackPoint", ObjectFactory::maker<WhiteBlackPointObject>());
  factory.add("CAlgorithmCurve", ObjectFactory::maker<CurveObject>());
  factory.add("CAlgorithmColor", ObjectFactory::maker<ColorObject>());
  factory.add("CAlgorithmAutoWhiteBalance", ObjectFactory::maker<AutoWhiteBalanceObject>());
  factory.add("CAlgorithmSmoothAndSharp", ObjectFactory::maker<SmoothAndSharpObject>());
  factory.add("CAlgorithmAberration", ObjectFactory::maker<AberrationObject>());
  factory.add("CAlgorithmLensCorrection", ObjectFactory::maker<LensCorrectionObject>());
  factory.add("CAlgorithmNoise", ObjectFactory::maker<NoiseObject>());
  factory.add("CAlgorithmGlobalEffect", ObjectFactory::maker<GlobalEffectObject>());
  factory.add("CAlgorithmImageBlend", ObjectFactory::maker<BlendObject>());
  factory.add("CROIMaker", ObjectFactory::maker<ROIMakerObject>());
  factory.add("CRotate", ObjectFactory::maker<RotateObject>());
  factory.add("CAlgorithmGlobalBegin", ObjectFactory::maker<GlobalBeginObject>());
  factory.add("CAlgorithmGlobalEnd", ObjectFactory::maker<GlobalEndObject>());
  factory.add("CImageScaler", ObjectFactory::maker<ImageScalerObject>());
  factory.add("CAlgorithmSave", ObjectFactory::maker<SaveObject>());
  return factory;
}

}  // namespace

const ObjectFactory& ObjectFactory::standard() {
  // A local static is initialised once, even when several threads arrive together, and the
  // returned reference stays valid until the program ends.
  static const ObjectFactory factory = makeStandard();
  return factory;
}

// Adding a name a second time replaces its earlier maker, as QHash keeps one value per key here.
void ObjectFactory::add(const QString& className, Maker maker) { makers_.insert(className, std::move(maker)); }

std::unique_ptr<Node> ObjectFactory::make(const QString& className, Engine& engine, const QString& name) const {
  // The match is exact and case-sensitive: "CRotate" is found, "crotate" is not. The class name is
  // also passed on to the node's constructor.
  const auto maker = makers_.constFind(className);
  return maker == makers_.constEnd() ? nullptr : (*maker)(engine, name, className);
}

}  // namespace Zal::detail
