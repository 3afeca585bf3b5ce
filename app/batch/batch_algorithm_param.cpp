/*
 * Applies one stored parameter to the engine object that belongs to its id. A constant table pairs
 * each id with a function instantiated from the apply template for one class and one setter, so a
 * further parameter of this kind takes a row and no new branch. setAlgorithmParam finds the row,
 * takes the object from engine.objects under the same id and calls the row's function. An object
 * that does not fit is logged as an error, while an id without a row is passed over in silence.
 */
#include "batch_algorithm_param.h"

#include "pipeline_command.h"

#include <QCoreApplication>
#include <QPolygon>

#include <type_traits>

namespace Zal {

namespace {

using Apply = bool (*)(CBaseObject*, const BatchAlgorithmParam&);

// Calls `Setter` of the object as a `T`, with the curve's points or the value as it stands (a
// double setter gets it unscaled); false when the object is not a `T`.
template <class T, auto Setter>
bool apply(CBaseObject* object, const BatchAlgorithmParam& param) {
  // A null entry and an object of another class both give null here, so the caller has one failure
  // to handle, and the object is left untouched.
  auto* target = dynamic_cast<T*>(object);
  if (!target) return false;
  // The setter runs while the object is disabled. The earlier state is not kept: the object ends
  // up enabled even if it was disabled before the call.
  target->setEnabled(false);
  // The setter's signature decides this at compile time, not the id. The other branch is not
  // instantiated, so a setter that takes a number need not accept a polygon.
  if constexpr (std::is_invocable_v<decltype(Setter), T*, const QPolygon&>)
    (target->*Setter)(QPolygon(param.points));
  else
    (target->*Setter)(param.value);
  target->setEnabled(true);
  return true;
}

struct SParamRow {
  // Both the key of the search and the index into engine.objects.
  int id;
  // Used in the error message alone. Ids may share a name, as EPA_SHADOWS and EPA_HIGHLIGHTS do,
  // and differ only in their setter.
  const char* objectName;
  Apply apply;
};

// clang-format off
constexpr SParamRow kRows[] = {
    {EPA_LTB_STRENGTH, "AlgorithmToneMapping", apply<CAlgorithmToneMapping, &CAlgorithmToneMapping::setLTBStrengthValue>},
    {EPA_LTB_LOCAL_LIGHTING, "AlgorithmToneMapping", apply<CAlgorithmToneMapping, &CAlgorithmToneMapping::setLTBLocalLightingValue>},
    {EPA_LTE_STRENGTH, "AlgorithmToneMapping", apply<CAlgorithmToneMapping, &CAlgorithmToneMapping::setLTEStrengthValue>},
    {EPA_LTE_FILL_LIGHT, "AlgorithmToneMapping", apply<CAlgorithmToneMapping, &CAlgorithmToneMapping::setLTEFillLightValue>},
    {EPA_FTC_STRENGTH, "AlgorithmToneMapping", apply<CAlgorithmToneMapping, &CAlgorithmToneMapping::setFTCStrengthValue>},
    {EPA_IE_STRENGTH, "Algorithm_ImageEnhance", apply<CAlgorithmImageEnhance, &CAlgorithmImageEnhance::setValue>},
    {EPA_BLEND, "AlgorithmImage_Blend#0", apply<CAlgorithmImageBlend, &CAlgorithmImageBlend::setValue>},
    {EPA_BRIGHTNESS, "AlgorithmGlobal_Brightness#0", apply<CAlgorithmGlobalBrightness, &CAlgorithmGlobalBrightness::setValue>},
    {EPA_CONTRAST, "AlgorithmGlobal_Contrast#0", apply<CAlgorithmGlobalContrast, &CAlgorithmGlobalContrast::setValue>},
    {EPA_SATURATION, "AlgorithmGlobal_Saturation#0", apply<CAlgorithmGlobalSaturation, &CAlgorithmGlobalSaturation::setValue>},
    {EPA_EXPOSURE, "AlgorithmGlobal_Exposure#0", apply<CAlgorithmExposure, &CAlgorithmExposure::setExposureValue>},
    {EPA_SHADOWS, "AlgorithmGlobal_LightDark#0", apply<CAlgorithmLightDark, &CAlgorithmLightDark::setDarkValue>},
    {EPA_HIGHLIGHTS, "AlgorithmGlobal_LightDark#0", apply<CAlgorithmLightDark, &CAlgorithmLightDark::setLightValue>},
    {EPA_WHITE_POINT, "AlgorithmGlobal_WhiteBlackPoint#0", apply<CAlgorithmWhiteBlackPoint, &CAlgorithmWhiteBlackPoint::setWhiteValue>},
    {EPA_BLACK_POINT, "AlgorithmGlobal_WhiteBlackPoint#0", apply<CAlgorithmWhiteBlackPoint, &CAlgorithmWhiteBlackPoint::setBlackValue>},
    {EPA_CURVE, "AlgorithmGlobal_Curve#0", apply<CAlgorithmCurve, &CAlgorithmCurve::setCurveValue>},
    {EPA_TEMP, "AlgorithmColor#0", apply<CAlgorithmColor, &CAlgorithmColor::setTempValue>},
    {EPA_TINT, "AlgorithmColor#0", apply<CAlgorithmColor, &CAlgorithmColor::setTintValue>},
    {EPA_SMOOTHSHARP_AMOUNT, "Algorithm_SmoonthSharp#0", apply<CAlgorithmSmoothAndSharp, &CAlgorithmSmoothAndSharp::setAmountValue>},
    {EPA_SMOOTHSHARP_RADIUS, "Algorithm_SmoonthSharp#0", apply<CAlgorithmSmoothAndSharp, &CAlgorithmSmoothAndSharp::setRadiusValue>},
    {EPA_SMOOTHSHARP_THRESHOLD, "Algorithm_SmoonthSharp#0", apply<CAlgorithmSmoothAndSharp, &CAlgorithmSmoothAndSharp::setThresholdValue>},
    {EPA_ABERRATION_RED, "Algorithm_Aberration#0", apply<CAlgorithmAberration, &CAlgorithmAberration::setRedValue>},
    {EPA_ABERRATION_BLUE, "Algorithm_Aberration#0", apply<CAlgorithmAberration, &CAlgorithmAberration::setBlueValue>},
    {EPA_LENS_AMOUNT, "Algorithm_LensCorrection#0", apply<CAlgorithmLensCorrection, &CAlgorithmLensCorrection::setAmountValue>},
    {EPA_LENS_MIDPOINT, "Algorithm_LensCorrection#0", apply<CAlgorithmLensCorrection, &CAlgorithmLensCorrection::setMidpointValue>},
    {EPA_NOISE_STRENGTH, "Algorithm_Noise#0", apply<CAlgorithmNoise, &CAlgorithmNoise::setValue>},
};
// clang-format on

const SParamRow* findRow(int id) {
  for (const SParamRow& row : kRows)
    if (row.id == id) return &row;
  return nullptr;
}

}  // namespace

void setAlgorithmParam(const BatchAlgorithmParam& param, const SBatchEngine& engine) {
  // -1 gets past this test and, having no row, ends quietly at the lookup below; only ids under it
  // are logged as misuse.
  if (param.algorithm < -1) {
    engine.logMessage(QStringLiteral("error use CZalServerThread::setAlgorithmParam!"), LML_Information);
    return;
  }
  const SParamRow* row = findRow(param.algorithm);
  if (!row) return;
  // The context and the source text together are the key to the translation, so changing either
  // one loses the translated message.
  if (!row->apply(engine.objects[row->id], param))
    engine.logMessage(QCoreApplication::translate("Zal::CBatchThread", "Can not find algorithm %1!")
                          .arg(QString::fromLatin1(row->objectName)),
                      LML_Error);
}

}  // namespace Zal
