#pragma once
// An edit collected along a graph and rendered once: the colour-map steps of the adjustments and
// the geometry (region, output size, quarter turns) of the objects that cut, scale and turn.
#include "status.h"

#include <opencv2/core.hpp>

#include <functional>
#include <vector>

struct ColorMap;

namespace Zal::detail {

// One adjustment's contribution to the colour map, called in graph order.
using MapStep = std::function<void(ColorMap*)>;

struct PendingEdit {
  cv::Size baseSize;        // the first base image's size
  std::vector<MapStep> steps;
  bool positional = false;  // a step depends on where a pixel lies (lens fall-off, aberration)
  cv::Rect2d frame;         // the picture those steps are centred on, in base pixels
  cv::Rect2d region;        // the part of the base shown, in base pixels
  cv::Size size;            // the size the region is shown at, before the turns
  int turns = 0;            // counter-clockwise quarter turns, 0..3

  // An edit that shows the whole base unchanged.
  static PendingEdit over(cv::Size base);

  cv::Size resultSize() const;
  bool changesPixels() const { return !steps.empty(); }
  bool isIdentity() const;

  void addStep(MapStep step, bool positional);
  // Cuts `part` (in the coordinates of the result so far) out of the picture and shows it at
  // `shownAt` (0 x 0: at the present scale). A part reaching outside the picture is clipped and
  // its size shrunk in proportion; an empty part is refused.
  Status addRegion(const cv::Rect2d& part, cv::Size shownAt);
  void addTurns(int counterClockwiseQuarterTurns);
  // Shows the region at its own resolution, dropping any scaling.
  void dropScaling();
};

}  // namespace Zal::detail
