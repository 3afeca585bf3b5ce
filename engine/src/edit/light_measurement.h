#pragma once
// The picture that the automatic white balance measures the light on.
//
// The light estimate leaves out every pixel with a channel at its ceiling. A colour cast that
// pushes one channel of the brightest near-white surfaces to the ceiling would take exactly the
// surfaces that show the light out of the measurement, and the remaining, more colourful pixels
// would pull the estimate far past the cast (up to the end of the temperature slider). So a pixel
// clipped in one channel gets that channel back from pixels of the same colour nearby that the
// ceiling did not cut: a cast scales a channel's ratio to the other two the same way everywhere,
// so the filled-in value moves with the cast as the lost one would have.
#include <opencv2/core.hpp>

namespace Zal::detail {

class BufferPool;

// The light estimate's ceiling on an 8-bit scale: pixels with a channel at or above it are left out.
inline constexpr int kEstimateCeiling = 250;

// From an 8- or 16-bit blue-green-red picture (16-bit samples counted by their high byte, as the
// estimate does), or from a lattice of every 2nd, 3rd... pixel of every 2nd, 3rd... row of one
// larger than 2048 pixels along its longer side: the picture itself when no pixel has exactly one
// channel at the ceiling; otherwise an 8-bit picture with those channels filled in, scaled so that
// every value lies under the ceiling (the estimate reads only the ratios of its channel means), and
// with the pixels that cannot be filled in (two or three channels at the ceiling, a black channel,
// no pixel of their colour to learn from) at white, which the estimate leaves out. Its working
// pictures come from `pool` when one is given.
cv::Mat lightMeasurementPicture(const cv::Mat& bgr, BufferPool* pool = nullptr);

}  // namespace Zal::detail
