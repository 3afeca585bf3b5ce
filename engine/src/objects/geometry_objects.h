#pragma once
// Regions, rotation, and the start and end of the edit graph.
#include "edit/buffer_pool.h"
#include "objects/parameter_macros.h"
#include "parameter_object.h"

#include "zal/geometry_algorithms.h"

#include <QRect>

#include <cstdint>
#include <vector>

namespace Zal::detail {

struct RegionParams {
  QVector4D region;  // left, top, width, height
  bool apply = false;
  static constexpr std::array<Field<RegionParams>, 1> fields{{{"NeedSetRoI", &RegionParams::apply}}};
};

// Shows a region of its input at the size set on its output entity (at its own size when none is
// set). A region reaching outside the picture is clipped; an empty one fails the run.
class ROIMakerObject : public ParameterObject<CROIMaker, RegionParams> {
 public:
  using ParameterObject::ParameterObject;
  ZAL_SETTER(const QVector4D&, setROI, region)
  ZAL_SETTER(bool, needSetRoI, apply)

 protected:
  Status process(Job& job) override;
};

struct GraphEndParams {
  // The visible frame in the turned picture, as the view computes it. The region and the output
  // size come from the main region maker and its entity, so the render does not need it.
  QRect viewFrame;
  bool forSave = false;
  static constexpr std::array<Field<GraphEndParams>, 1> fields{{{"IsSavethread", &GraphEndParams::forSave}}};
};

// The end of the edit graph: renders the pending edit in one pass, at the size the view asked for
// through the main region maker, or at full resolution for saving.
class GlobalEndObject : public ParameterObject<CAlgorithmGlobalEnd, GraphEndParams> {
 public:
  using ParameterObject::ParameterObject;
  void createTransformParam(int x, int y, int width, int height) override {
    change("createTransformParam", {x, y, width, height}, [=](GraphEndParams& p) { p.viewFrame = QRect(x, y, width, height); });
  }
  ZAL_SETTER(bool, setIsSavethread, forSave)

 protected:
  Status process(Job& job) override;

 private:
  BufferPool buffers_;
};

// The start of the edit graph: the object a caller executes to re-run every edit. It reports the
// stage and hands its input on as it is.
class GlobalBeginObject final : public NodeObject<CBaseObject> {
 public:
  using NodeObject::NodeObject;

 protected:
  Status process(Job& job) override;
};

// Scales its input down to fit the size set on its output entity, keeping the aspect ratio;
// without a size, or for a smaller input, it hands the input on.
class ImageScalerObject final : public NodeObject<CBaseObject> {
 public:
  using NodeObject::NodeObject;

 protected:
  Status process(Job& job) override;

 private:
  // The images of the last run: a twin refreshed again from the same list (the same generation)
  // into the same size gets them again without scaling. Only the results are held, not the input.
  struct Scaled {
    std::uint64_t generation = 0;  // no list has generation 0
    QSize box;
    std::vector<cv::Mat> images;
  };
  std::vector<cv::Mat> scaled(const Job& job, const ImageSet& input, const QSize& box);

  Scaled last_;
};

}  // namespace Zal::detail
