#pragma once
// Regions, rotation, and the start and end of the edit graph.
#include "objects/parameter_macros.h"
#include "parameter_object.h"

#include "zal/geometry_algorithms.h"

#include <QRect>

namespace Zal::detail {

struct RegionParams {
  QVector4D region;  // left, top, width, height
  bool apply = false;
  static constexpr std::array<Field<RegionParams>, 1> fields{{{"NeedSetRoI", &RegionParams::apply}}};
};

class ROIMakerObject : public ParameterObject<CROIMaker, RegionParams> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_SETTER(const QVector4D&, setROI, region)
  ZAL_SETTER(bool, needSetRoI, apply)
};

struct GraphEndParams {
  QRect viewFrame;  // the visible frame in the rotated picture; empty: the whole picture
  bool forSave = false;
  static constexpr std::array<Field<GraphEndParams>, 1> fields{{{"IsSavethread", &GraphEndParams::forSave}}};
};

class GlobalEndObject : public ParameterObject<CAlgorithmGlobalEnd, GraphEndParams> {
 public:
  using ParameterObject::ParameterObject;
  void createTransformParam(int x, int y, int width, int height) override {
    change("createTransformParam", {x, y, width, height}, [=](GraphEndParams& p) { p.viewFrame = QRect(x, y, width, height); });
  }
  ZAL_SETTER(bool, setIsSavethread, forSave)
};

// The start of the edit graph: the object a caller executes to re-run every edit. It hands its
// input on as it is.
class GlobalBeginObject final : public NodeObject<CBaseObject> {
 public:
  using NodeObject::NodeObject;
};

// Scales its input down to fit the size set on its output entity, keeping the aspect ratio;
// without a size, or for a smaller input, it hands the input on.
class ImageScalerObject final : public NodeObject<CBaseObject> {
 public:
  using NodeObject::NodeObject;

 protected:
  Status process(Job& job) override;
};

}  // namespace Zal::detail
