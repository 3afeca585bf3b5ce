#pragma once
// The aperture tilt-shift: the source blurred once, in linear light, with a kernel shaped like an
// aperture image at three strengths; renders then only pick or mix the sharp and blurred copies by
// a focus field.
#include "fx/owned_image.h"
#include "pixel/pipelines/aperture_mix.h"

#include <opencv2/core.hpp>

#include <memory>

namespace faldrex {

// The side of the square kernel of strength s on a width x height picture: odd, at least 3, and at
// most twice the smaller side plus one (strength 1): a longer kernel blurs nothing more.
int apertureKernelSide(int width, int height, float strength);

// The aperture's green channel resized to side x side (area interpolation), as weights summing to
// 1. An aperture without green gives equal weights.
cv::Mat apertureKernel(const IplImage& aperture, int side);

struct ApertureStateRelease {
  void operator()(ApertureShiftState* state) const;
};
using ApertureStatePtr = std::unique_ptr<ApertureShiftState, ApertureStateRelease>;

// src and aperture 8-bit with three channels.
ApertureStatePtr startApertureShift(const IplImage& src, const IplImage& aperture, float strength);

// Whether dst is an 8-bit three-channel image of the state's size.
bool apertureDestinationFits(const ApertureShiftState& state, const IplImage* dst);

// A sharp disc or band, fully blurred from the outer radius or distance on. Equal inner and outer
// values give a hard edge; two equal points of the line give the full blur everywhere.
void renderApertureRound(const ApertureShiftState& state, IplImage& dst, int cx, int cy, int innerRadius,
                         int outerRadius);
void renderApertureLine(const ApertureShiftState& state, IplImage& dst, int x1, int y1, int x2, int y2,
                        int innerDistance, int outerDistance);
void renderApertureBlur(const ApertureShiftState& state, IplImage& dst);

}  // namespace faldrex
