#pragma once
// Checks shared by the tilt-shift tests: what a sharp pixel looks like after the trip through linear
// light, and how much fine detail a part of a picture holds.
#include "ipl_image.h"

#include <opencv2/core.hpp>

#include <functional>

namespace faldrex::testing {

// Noise: fine detail in every channel of every pixel.
IplPtr noisePicture(int width, int height);

// Each byte after the trip through linear light and back, as a pixel rendered sharp comes out.
IplPtr roundTrip(const IplImage* src);

// Sum of the squared 4-neighbour Laplacians of the green channel over the inner pixels of rect.
double laplacianEnergy(const IplImage* image, const cv::Rect& rect);

// Expects a and b to hold the same samples wherever `where` holds; returns how many pixels that was.
int expectSameWhere(const IplImage* a, const IplImage* b, const std::function<bool(int x, int y)>& where);

}  // namespace faldrex::testing
