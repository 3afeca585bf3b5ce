/*
 * Joins each algorithm interface to a plain parameter struct through ParameterObject, giving one
 * node class per adjustment. The setters store values in the struct, and process() takes them from
 * params() when a job runs. In the fields tables a text name is paired with a struct member, and
 * that name is the one the accessor macro uses, so a new value needs a member, a table entry and a
 * macro line. The white balance class turns this round: its struct holds results, so it offers
 * getters and no setters.
 */
#pragma once
// The adjustment classes with more than one value. The colour adjustments add their step to the
// pending edit of their input (edit/adjustment_steps.h); nothing is drawn until a later object
// needs the pixels.
#include "edit/buffer_pool.h"
#include "objects/parameter_macros.h"
#include "parameter_object.h"

#include "zal/adjustment_algorithms.h"

namespace Zal::detail {

struct ExposureParams {
  int exposure = 0;
  static constexpr std::array<Field<ExposureParams>, 1> fields{{{"ExposureValue", &ExposureParams::exposure}}};
};

class ExposureObject : public ParameterObject<CAlgorithmExposure, ExposureParams> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_PARAMETER(int, ExposureValue, exposure)

 protected:
  Status process(Job& job) override;
};

struct LightDarkParams {
  int light = 0;
  int dark = 0;
  // The count is written by hand, so a new entry means raising it too; more entries than the count
  // do not compile.
  static constexpr std::array<Field<LightDarkParams>, 2> fields{{
      {"LightValue", &LightDarkParams::light},
      {"DarkValue", &LightDarkParams::dark},
  }};
};

class LightDarkObject : public ParameterObject<CAlgorithmLightDark, LightDarkParams> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_PARAMETER(int, LightValue, light)
  ZAL_PARAMETER(int, DarkValue, dark)

 protected:
  Status process(Job& job) override;
};

struct WhiteBlackPointParams {
  int white = 0;
  int black = 0;
  static constexpr std::array<Field<WhiteBlackPointParams>, 2> fields{{
      {"WhiteValue", &WhiteBlackPointParams::white},
      {"BlackValue", &WhiteBlackPointParams::black},
  }};
};

class WhiteBlackPointObject : public ParameterObject<CAlgorithmWhiteBlackPoint, WhiteBlackPointParams> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_PARAMETER(int, WhiteValue, white)
  ZAL_PARAMETER(int, BlackValue, black)

 protected:
  Status process(Job& job) override;
};

struct CurveParams {
  QPolygon points;  // empty: the identity curve
  // The points have no text name in a table; they enter the struct through setCurveValue.
  static constexpr const auto& fields = noFields<CurveParams>;
};

class CurveObject : public ParameterObject<CAlgorithmCurve, CurveParams> {
 public:
  using ParameterObject::ParameterObject;
  // Getter and setter are declared apart because their types differ: the polygon is returned by
  // value and passed in by const reference.
  ZAL_GETTER(QPolygon, getCurveValue, points)
  ZAL_SETTER(const QPolygon&, setCurveValue, points)

 protected:
  Status process(Job& job) override;
};

// Temperature and tint on the adjustment scales: 0 to 9000 (neutral 4500) and 0 to 1100 (neutral 550).
struct ColorParams {
  int temperature = 4500;
  int tint = 550;
  static constexpr std::array<Field<ColorParams>, 2> fields{{
      {"TempValue", &ColorParams::temperature},
      {"TintValue", &ColorParams::tint},
  }};
};

class ColorObject : public ParameterObject<CAlgorithmColor, ColorParams> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_PARAMETER(int, TempValue, temperature)
  ZAL_PARAMETER(int, TintValue, tint)

 protected:
  Status process(Job& job) override;
};

// What the last run measured, on the scales of ColorParams.
struct WhiteBalanceResult {
  // Starts at neutral, so the getters have a usable answer before the first run.
  int temperature = 4500;
  int tint = 550;
  static constexpr const auto& fields = noFields<WhiteBalanceResult>;
};

// Measures the white balance of its first input with the effects library's histography.
class AutoWhiteBalanceObject : public ParameterObject<CAlgorithmAutoWhiteBalance, WhiteBalanceResult> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_GETTER(int, getTempValue, temperature)
  ZAL_GETTER(int, getTintValue, tint)

 protected:
  Status process(Job& job) override;

 private:
  BufferPool buffers_;
};

struct SmoothAndSharpParams {
  // Clamped to -100..100 when a run starts; 0 hands the input on.
  int amount = 0;
  // In hundredths of a pixel. After scaling to the working picture it must exceed 0.1 pixel to
  // have an effect, so 10 on a full-size picture still hands the input on.
  double radius = 0.0;
  int threshold = 0;
  // The width that the radius refers to. A radius of 200 is 2 pixels; with 4000 here and a working
  // picture 1000 wide it becomes 2 * 1000 / 4000 = 0.5. With 0 the radius is used unscaled.
  int originalWidth = 0;
  int originalHeight = 0;
  static constexpr std::array<Field<SmoothAndSharpParams>, 3> fields{{
      {"AmountValue", &SmoothAndSharpParams::amount},
      {"RadiusValue", &SmoothAndSharpParams::radius},
      {"ThresholdValue", &SmoothAndSharpParams::threshold},
  }};
};

// Renders the pending edit and smooths (amount < 0) or sharpens it; radius 0..1000 is 0..10 pixels
// of the full picture, threshold 0..100.
class SmoothAndSharpObject : public ParameterObject<CAlgorithmSmoothAndSharp, SmoothAndSharpParams> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_PARAMETER(int, AmountValue, amount)
  ZAL_PARAMETER(double, RadiusValue, radius)
  ZAL_PARAMETER(int, ThresholdValue, threshold)
  void setOrgSize(int width, int height) override {
    // Both dimensions go in through one change, so they are set together.
    change("setOrgSize", {width, height}, [=](SmoothAndSharpParams& p) {
      p.originalWidth = width;
      p.originalHeight = height;
    });
  }

 protected:
  // Unlike the classes that add a map step, this one needs pixels: it renders the edit into
  // writable pictures, filters each in place and writes them to the outputs. When the values have
  // no effect the input goes on with its edit still pending.
  Status process(Job& job) override;

 private:
  // Supplies the buffers that writablePictures renders or copies into, so the filter never writes
  // into the input's own pixels.
  BufferPool buffers_;
};

struct AberrationParams {
  int red = 0;
  int blue = 0;
  static constexpr std::array<Field<AberrationParams>, 2> fields{{
      {"RedValue", &AberrationParams::red},
      {"BlueValue", &AberrationParams::blue},
  }};
};

class AberrationObject : public ParameterObject<CAlgorithmAberration, AberrationParams> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_PARAMETER(int, RedValue, red)
  ZAL_PARAMETER(int, BlueValue, blue)

 protected:
  Status process(Job& job) override;
};

struct LensCorrectionParams {
  int amount = 0;
  int midpoint = 0;
  static constexpr std::array<Field<LensCorrectionParams>, 2> fields{{
      {"AmountValue", &LensCorrectionParams::amount},
      {"MidpointValue", &LensCorrectionParams::midpoint},
  }};
};

class LensCorrectionObject : public ParameterObject<CAlgorithmLensCorrection, LensCorrectionParams> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_PARAMETER(int, AmountValue, amount)
  ZAL_PARAMETER(int, MidpointValue, midpoint)

 protected:
  Status process(Job& job) override;
};

}  // namespace Zal::detail
