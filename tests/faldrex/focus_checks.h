#pragma once
// Checks shared by the tilt-shift tests: what a sharp pixel looks like after the trip through linear
// light, and how much fine detail a part of a picture holds.
#include "faldrex/tilt_shift.h"
#include "ipl_image.h"

#include <opencv2/core.hpp>

#include <functional>
#include <memory>

namespace faldrex::testing {

// States released by their end calls.
struct ShiftStateEnd {
  void operator()(TiltShiftState* state) const { doShiftEnd(state); }
  void operator()(ApertureShiftState* state) const { doShiftApEnd(state); }
};
using ShiftStatePtr = std::unique_ptr<TiltShiftState, ShiftStateEnd>;
using ApertureStatePtr = std::unique_ptr<ApertureShiftState, ShiftStateEnd>;

inline ShiftStatePtr startShift(IplImage* src) { return ShiftStatePtr(doShiftStart(src)); }
inline ApertureStatePtr startAperture(IplImage* src, IplImage* aperture, float strength) {
  return ApertureStatePtr(doShiftApStart(src, aperture, strength));
}

// Noise: fine detail in every channel of every pixel.
IplPtr noisePicture(int width, int height);

// Each byte after the trip through linear light and back, as a pixel rendered sharp comes out.
IplPtr roundTrip(const IplImage* src);

// Sum of the squared 4-neighbour Laplacians of the green channel over the inner pixels of rect.
double laplacianEnergy(const IplImage* image, const cv::Rect& rect);

// Expects a and b to hold the same samples wherever `where` holds; returns how many pixels that was.
int expectSameWhere(const IplImage* a, const IplImage* b, const std::function<bool(int x, int y)>& where);

}  // namespace faldrex::testing
