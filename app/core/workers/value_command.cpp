/*
 * Maps a pipeline id to a pair of functions, one that compares an engine object with a command's
 * value and one that writes the value into it. Most entries are generated by intValue from a
 * getter and setter; those with a double, two ints or a point list are written out. The functions
 * downcast without a check, so id and object must belong together.
 */
#include "value_command.h"

#include <QHash>

namespace Zal {

namespace {

// Takes the class out of a const getter's member pointer type, so a table row names only the
// getter and setter and never the class to cast to.
template <class>
struct MemberOf;
template <class T, class R>
struct MemberOf<R (T::*)() const> {
  using type = T;
};

// A command whose value goes through one int getter and setter pair.
template <auto get, auto set>
SValueCommand intValue() {
  using T = typename MemberOf<decltype(get)>::type;
  // Neither lambda captures anything, since get and set are template arguments; that is what lets
  // them convert to the plain function pointers in SValueCommand.
  return {[](const CBaseObject& o, const SPipelineParam& p) { return (static_cast<const T&>(o).*get)() == p.value; },
          [](CBaseObject& o, const SPipelineParam& p) { (static_cast<T&>(o).*set)(p.value); }};
}

using Color = CAlgorithmColor;
using Smooth = CAlgorithmSmoothAndSharp;
using Lens = CAlgorithmLensCorrection;

const QHash<int, SValueCommand>& valueCommands() {
  // Built on the first call and never changed afterwards, so pointers to its entries stay valid
  // for callers.
  static const QHash<int, SValueCommand> commands = {
      {EPA_BRIGHTNESS, intValue<&CAlgorithmGlobalBrightness::getValue, &CAlgorithmGlobalBrightness::setValue>()},
      {EPA_CONTRAST, intValue<&CAlgorithmGlobalContrast::getValue, &CAlgorithmGlobalContrast::setValue>()},
      {EPA_SATURATION, intValue<&CAlgorithmGlobalSaturation::getValue, &CAlgorithmGlobalSaturation::setValue>()},
      {EPA_EXPOSURE, intValue<&CAlgorithmExposure::getExposureValue, &CAlgorithmExposure::setExposureValue>()},
      {EPA_SHADOWS, intValue<&CAlgorithmLightDark::getDarkValue, &CAlgorithmLightDark::setDarkValue>()},
      {EPA_HIGHLIGHTS, intValue<&CAlgorithmLightDark::getLightValue, &CAlgorithmLightDark::setLightValue>()},
      {EPA_WHITE_POINT, intValue<&CAlgorithmWhiteBlackPoint::getWhiteValue, &CAlgorithmWhiteBlackPoint::setWhiteValue>()},
      {EPA_BLACK_POINT, intValue<&CAlgorithmWhiteBlackPoint::getBlackValue, &CAlgorithmWhiteBlackPoint::setBlackValue>()},
      {EPA_TEMP, intValue<&Color::getTempValue, &Color::setTempValue>()},
      {EPA_TINT, intValue<&Color::getTintValue, &Color::setTintValue>()},
      {EPA_SMOOTHSHARP_AMOUNT, intValue<&Smooth::getAmountValue, &Smooth::setAmountValue>()},
      {EPA_SMOOTHSHARP_THRESHOLD, intValue<&Smooth::getThresholdValue, &Smooth::setThresholdValue>()},
      {EPA_ABERRATION_RED, intValue<&CAlgorithmAberration::getRedValue, &CAlgorithmAberration::setRedValue>()},
      {EPA_ABERRATION_BLUE, intValue<&CAlgorithmAberration::getBlueValue, &CAlgorithmAberration::setBlueValue>()},
      {EPA_LENS_AMOUNT, intValue<&Lens::getAmountValue, &Lens::setAmountValue>()},
      {EPA_LENS_MIDPOINT, intValue<&Lens::getMidpointValue, &Lens::setMidpointValue>()},
      // The radius is a double in the engine; the value converts without scaling.
      {EPA_SMOOTHSHARP_RADIUS,
       {[](const CBaseObject& o, const SPipelineParam& p) {
          return static_cast<const Smooth&>(o).getRadiusValue() == double(p.value);
        },
        [](CBaseObject& o, const SPipelineParam& p) { static_cast<Smooth&>(o).setRadiusValue(double(p.value)); }}},
      // {temperature, tint}; the tint is stored first.
      {EPA_TEMP_TINT,
       {[](const CBaseObject& o, const SPipelineParam& p) {
          // Both values must match: with {10, 5} against a stored temperature of 10 and tint of 4
          // the command still counts as a change.
          const auto& color = static_cast<const Color&>(o);
          return color.getTempValue() == p.ints[0] && color.getTintValue() == p.ints[1];
        },
        [](CBaseObject& o, const SPipelineParam& p) {
          auto& color = static_cast<Color&>(o);
          color.setTintValue(p.ints[1]);
          color.setTempValue(p.ints[0]);
        },
        2}},
      {EPA_CURVE,
       {[](const CBaseObject& o, const SPipelineParam& p) {
          // Compares point by point and in order, so the same points in another order count as a
          // different curve.
          return QVector<QPoint>(static_cast<const CAlgorithmCurve&>(o).getCurveValue()) == p.points;
        },
        [](CBaseObject& o, const SPipelineParam& p) { static_cast<CAlgorithmCurve&>(o).setCurveValue(QPolygon(p.points)); }}},
  };
  return commands;
}

}  // namespace

const SValueCommand* valueCommand(int pid) {
  const auto& commands = valueCommands();
  const auto found = commands.constFind(pid);
  // Points into the static table, so the caller must not delete it.
  return found == commands.constEnd() ? nullptr : &*found;
}

}  // namespace Zal
