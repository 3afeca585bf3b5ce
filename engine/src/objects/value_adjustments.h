#pragma once
// The one-value classes and their work: brightness, contrast and saturation add colour-map steps;
// noise reduction, rotation, blend and enhancement make or change pictures.
#include "edit/buffer_pool.h"
#include "objects/value_objects.h"

#include "zal/adjustment_algorithms.h"
#include "zal/effect_algorithms.h"
#include "zal/geometry_algorithms.h"
#include "zal/hdr_algorithms.h"

namespace Zal::detail {

class BrightnessObject final : public ValueObject<CAlgorithmGlobalBrightness> {
 public:
  using ValueObject::ValueObject;

 protected:
  Status process(Job& job) override;
};

class ContrastObject final : public ValueObject<CAlgorithmGlobalContrast> {
 public:
  using ValueObject::ValueObject;

 protected:
  Status process(Job& job) override;
};

class SaturationObject final : public ValueObject<CAlgorithmGlobalSaturation> {
 public:
  using ValueObject::ValueObject;

 protected:
  Status process(Job& job) override;
};

// Edge-preserving smoothing of the first input; strength 0..100, 0 leaves it as it is.
class NoiseObject final : public SetValueObject<CAlgorithmNoise> {
 public:
  using SetValueObject::SetValueObject;

 protected:
  Status process(Job& job) override;

 private:
  BufferPool buffers_;
};

// Turns the picture counter-clockwise by the value in degrees, rounded to quarter turns.
class RotateObject final : public SetValueObject<CRotate> {
 public:
  using SetValueObject::SetValueObject;

 protected:
  Status process(Job& job) override;
};

// Mixes the effect (first input) with the picture under it (second input): 0 gives the effect,
// 100 the picture.
class BlendObject final : public ValueObject<CAlgorithmImageBlend> {
 public:
  using ValueObject::ValueObject;

 protected:
  Status process(Job& job) override;

 private:
  BufferPool buffers_;
};

// Local tone mapping of each picture with strength 0..100 as its amount; 0 leaves it as it is.
class ImageEnhanceObject final : public SetValueObject<CAlgorithmImageEnhance> {
 public:
  using SetValueObject::SetValueObject;

 protected:
  Status process(Job& job) override;
};

}  // namespace Zal::detail
