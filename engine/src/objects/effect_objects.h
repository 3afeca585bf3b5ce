#pragma once
// Photo effects.
#include "objects/parameter_macros.h"
#include "parameter_object.h"

#include "zal/effect_algorithms.h"

#include <atomic>

namespace Zal::detail {

struct EffectParams {
  int type = 0;
  int index = 0;  // 0 to 148
  static constexpr std::array<Field<EffectParams>, 2> fields{{
      {"Effecttype", &EffectParams::type},
      {"Index", &EffectParams::index},
  }};
};

// The effect catalogue is not part of the engine yet: the picture passes as it is, and the first
// run says so in the log.
class GlobalEffectObject : public ParameterObject<CAlgorithmGlobalEffect, EffectParams> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_SETTER(int, setEffecttype, type)
  ZAL_SETTER(int, setIndex, index)

 protected:
  Status process(Job& job) override;

 private:
  std::atomic<bool> reported_{false};
};

}  // namespace Zal::detail
