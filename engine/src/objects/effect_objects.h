#pragma once
// Photo effects.
#include "edit/buffer_pool.h"
#include "objects/parameter_macros.h"
#include "parameter_object.h"

#include "zal/effect_algorithms.h"

namespace Zal::detail {

struct EffectParams {
  int type = 0;   // 1: the built-in effect script of the index
  int index = 0;  // 0 to 152; any other index draws nothing
  static constexpr std::array<Field<EffectParams>, 2> fields{{
      {"Effecttype", &EffectParams::type},
      {"Index", &EffectParams::index},
  }};
};

// Draws Faldrex's effect script of the index over the picture, with the effect images of the
// program folder; other effect types and indexes hand the picture on.
class GlobalEffectObject : public ParameterObject<CAlgorithmGlobalEffect, EffectParams> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_SETTER(int, setEffecttype, type)
  ZAL_SETTER(int, setIndex, index)

 protected:
  Status process(Job& job) override;

 private:
  BufferPool buffers_;
};

}  // namespace Zal::detail
