/*
 * Blurs a source picture with an aperture-shaped kernel and renders focus effects from the stored
 * results. The start function converts the source to 16-bit linear light, filters it at a quarter,
 * half and full strength, and hands the three 8-bit results and an untouched copy of the source to
 * one state object. The render functions only read that state, so one start can serve many renders
 * with different focus positions. Destinations must match the stored images in size and type, and
 * the renders do not check this themselves.
 */
#include "fx/aperture_shift.h"

#include "pixel/pipelines/linear_light.h"
#include "pt/image_checks.h"
#include "pt/numeric.h"

#include <opencv2/imgproc/imgproc_c.h>

#include <algorithm>
#include <cstdint>

namespace faldrex {

int apertureKernelSide(int width, int height, float strength) {
  // With a 640 x 480 picture and strength 0.25, reach is 120 and the side 241; a strength of 0
  // gives 1, raised to 3.
  const int smaller = std::min(width, height);
  const float reach = std::min(float(smaller) * strength, float(smaller));
  return std::max(2 * truncSaturate(reach) + 1, 3);
}

cv::Mat apertureKernel(const IplImage& aperture, int side) {
  ImagePtr resized = createImage(side, side, IPL_DEPTH_8U, 3);
  cvResize(&aperture, resized.get(), CV_INTER_AREA);
  const double green = cvSum(resized.get()).val[1];
  cv::Mat kernel(side, side, CV_32FC1);
  // Without green the reciprocal below would divide by zero, so the kernel becomes a plain box
  // average.
  if (green <= 0) {
    kernel.setTo(1.0 / (double(side) * side));
    return kernel;
  }
  const float reciprocal = float(1.0 / green);
  for (int y = 0; y < side; ++y) {
    const auto* px = reinterpret_cast<const std::uint8_t*>(resized->imageData + std::ptrdiff_t(resized->widthStep) * y);
    auto* k = kernel.ptr<float>(y);
    for (int x = 0; x < side; ++x) k[x] = float(px[3 * x + 1]) * reciprocal;
  }
  return kernel;
}

void ApertureStateRelease::operator()(ApertureShiftState* state) const {
  for (IplImage*& image : state->images) cvReleaseImage(&image);
  delete state;
}

namespace {

// from blurred into to with the aperture kernel of strength, anchored at its centre.
void filterWithAperture(const IplImage& from, IplImage& to, const IplImage& aperture, float strength) {
  const cv::Mat kernel = apertureKernel(aperture, apertureKernelSide(to.width, to.height, strength));
  const CvMat weights = cvMat(kernel);
  // The CvMat header shares the kernel's data without copying it, so kernel must live until this
  // call returns.
  cvFilter2D(&from, &to, &weights, cvPoint(-1, -1));
}

ImagePtr toEightBits(const IplImage& linear, const DelinearizeTable& table) {
  ImagePtr image = createImage(linear.width, linear.height, IPL_DEPTH_8U, 3);
  DelinearizeArgs args = makeNodeArgs_delinearize(&linear, table);
  RegionRect whole;
  runPipeline_delinearize(args, image.get(), pxRegionInit(whole, false));
  return image;
}

}  // namespace

ApertureStatePtr startApertureShift(const IplImage& src, const IplImage& aperture, float strength) {
  const TransferCurve curve = pxSrgbTransferCurve();
  const DelinearizeTable back = makeDelinearizeTable(curve);
  ImagePtr linear = createImage(src.width, src.height, IPL_DEPTH_16U, 3);
  LinearizeArgs args = makeNodeArgs_linearize(&src, makeLinearizeTable(curve));
  RegionRect whole;
  runPipeline_linearize(args, linear.get(), pxRegionInit(whole, false));

  // Every blur reads the unblurred linear copy.
  ImagePtr blurred = createImage(src.width, src.height, IPL_DEPTH_16U, 3);
  ImagePtr copies[4];
  const float strengths[4] = {0, strength / 4, strength / 2, strength};
  // For a smaller side of 480 and strength 0.25, the kernel sides are 241, 121 and 61. The one
  // blurred buffer can be reused because each result is converted into its own image before the
  // next pass.
  for (int k = 3; k >= 1; --k) {
    filterWithAperture(*linear, *blurred, aperture, strengths[k]);
    copies[k] = toEightBits(*blurred, back);
  }
  // Copied straight from the source, so the sharp level keeps its exact bytes instead of passing
  // through the linear conversion and back.
  copies[0] = createImage(src.width, src.height, IPL_DEPTH_8U, 3);
  cvCopy(&src, copies[0].get());

  ApertureStatePtr state(new ApertureShiftState{});
  // Ownership moves to the state here, and its deleter releases all four images.
  for (int k = 0; k < 4; ++k) state->images[k] = copies[k].release();
  return state;
}

bool apertureDestinationFits(const ApertureShiftState& state, const IplImage* dst) {
  // The type check comes first, so the sizes are compared only for an image that passed it.
  return isImage(dst, IPL_DEPTH_8U, 3) && dst->width == state.images[0]->width &&
         dst->height == state.images[0]->height;
}

namespace {

// A band without width becomes one pixel wide.
int widened(int inner, int outer) { return outer == inner ? inner + 1 : outer; }

RegionRect wholeDestination() {
  RegionRect whole;
  return pxRegionInit(whole, false);
}

}  // namespace

void renderApertureRound(const ApertureShiftState& state, IplImage& dst, int cx, int cy, int innerRadius,
                         int outerRadius) {
  ApCircleFocus field;
  setApCircleFocus(field, cx, cy, innerRadius, widened(innerRadius, outerRadius));
  ApertureRoundArgs args = makeNodeArgs_shiftAp_round(state, field);
  runPipeline_shiftAp_round(args, &dst, wholeDestination());
}

void renderApertureLine(const ApertureShiftState& state, IplImage& dst, int x1, int y1, int x2, int y2,
                        int innerDistance, int outerDistance) {
  ApLineFocus field;
  // When no line field can be set up, the full blur is drawn and field stays unused.
  if (!setApLineFocus(field, x1, y1, x2, y2, innerDistance, widened(innerDistance, outerDistance))) {
    renderApertureBlur(state, dst);
    return;
  }
  ApertureLineArgs args = makeNodeArgs_shiftAp_line(state, field);
  runPipeline_shiftAp_line(args, &dst, wholeDestination());
}

void renderApertureBlur(const ApertureShiftState& state, IplImage& dst) { cvCopy(state.images[3], &dst); }

}  // namespace faldrex
