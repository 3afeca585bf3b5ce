#pragma once
// The classes whose one parameter is a plain value (brightness, contrast, saturation, blend,
// noise, rotation, enhancement strength).
#include "objects/parameter_macros.h"
#include "parameter_object.h"

namespace Zal::detail {

struct ValueParams {
  int value = 0;
  static constexpr std::array<Field<ValueParams>, 1> fields{{{"Value", &ValueParams::value}}};
};

template <class Api>
class SetValueObject : public ParameterObject<Api, ValueParams> {
 public:
  using ParameterObject<Api, ValueParams>::ParameterObject;
  ZAL_SETTER(int, setValue, value)
};

template <class Api>
class ValueObject : public SetValueObject<Api> {
 public:
  using SetValueObject<Api>::SetValueObject;
  ZAL_GETTER(int, getValue, value)
};

}  // namespace Zal::detail
