// The fine structure of a tone-mapped picture made to follow the radiance's. A local operator
// decides the levels of each part of the picture; within a few pixels its picture should show what
// the radiance shows there. Where the radiance is flat, nothing: an operator that normalises detail
// turns a flat part's rounding and faint noise into streaks and waves. Where the radiance has
// detail short of an edge between two parts, at least what a plain exposure shows (a change of log level of 1 / 2.2 per change of log
// radiance), more by the method's strength: the operators compress the detail of the bright parts
// with the rest of their range.
#pragma once

#include "bright_end.h"

#include <opencv2/core.hpp>

#include <span>

namespace Zal::hdr {

struct FineDetail {
  int radius;        // of the windows in which the picture's levels are fitted to the radiance
  float flatness;    // log-radiance variance of a window below which it counts as flat
  float edge;        // ... and above which it holds an edge, whose steepness is the operator's to set
  float leastSlope;  // the least change of log level per change of log radiance where it has detail
  float texture;     // log-radiance variance of a textured window: a window's fit counts less as its
                     // variance grows beyond it, as one across an edge fits either side poorly
};

// Refits the brightest-channel levels of `picture` (8UC3, changed in place, colour ratios kept) to
// the log radiance of `hdr` (32FC3, the picture's size; radiance below `darkest` counts as
// `darkest`), window by window: a linear fit of the levels' logarithm to the radiance's, whose
// slope is at least the least slope where the window holds detail (neither flat nor an edge),
// blended over the windows that hold each pixel, each weighted by how little beyond a texture's its
// log radiance varies, so that a pixel beside an edge follows the windows on its own side.
// Brightening stops short of white, so that nothing new clips; the levels then take the `lift` of
// the bright end. `scratch` holds the working planes as far as it goes, the rest comes from the heap.
void followRadianceDetail(cv::Mat& picture, const cv::Mat& hdr, float darkest, const FineDetail& detail,
                          std::span<float> scratch, const WhiteLift& lift = {});

}  // namespace Zal::hdr
