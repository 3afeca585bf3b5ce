// Smoothing of the 8x8 block borders that compressed sources leave in a merged image: a smooth sky
// decoded from a JPEG is a mosaic of flat blocks one or two levels apart, which tone mapping would
// bring out. Only small steps between smooth sides are spread out; edges and texture stay.
#pragma once

#include <opencv2/core.hpp>

namespace Zal::hdr {

// The phase (0..7) of the block grid along x (`alongX`) or y in a 32FC3 linear image: the position
// modulo 8 where small steps between flat neighbours gather, or -1 when no grid stands out.
int blockGridPhase(const cv::Mat& hdr, bool alongX);

// Spreads each small step across a block border of the grid found in `hdr` (32FC3, linear) over
// the six samples around it, in each channel's logarithm; a step larger than a few percent, or one
// beside samples that are not smooth, is an edge or texture and is left alone.
void smoothBlockBorders(cv::Mat& hdr);

}  // namespace Zal::hdr
