/*
 * Loads the images an operation names, checks their format and passes them to the drawing kernels.
 * The loaded images are held by owning pointers for the length of the call, while the kernels get
 * bare pointers to them. Each operation reads run.source() and writes run.dst(), but none marks
 * the run as drawn: the caller does that after a true result, or the next operation would read the
 * untouched source again.
 */
#include "fx/effect_operations.h"

#include "fx/kernels.h"
#include "pixel/blend/blend_modes.h"
#include "pt/image_checks.h"

#include <array>

namespace faldrex {

namespace {

constexpr int kFramePieces = 8;

bool isBgr(const ImagePtr& image) { return isImage(image.get(), IPL_DEPTH_8U, 3); }
bool isBgra(const ImagePtr& image) { return isImage(image.get(), IPL_DEPTH_8U, 4); }

// The pieces of names loaded in order; empty unless there are eight BGRA ones first.
std::vector<ImagePtr> loadPieces(const EffectRun& run, const std::vector<std::string>& names) {
  std::vector<ImagePtr> pieces;
  for (const std::string& name : names) pieces.push_back(run.load(EffectImageFrame, name));
  if (pieces.size() < kFramePieces) return {};
  // Only the first eight are checked; a later entry, such as the tint layer, may be null and is
  // the caller's to test.
  for (int k = 0; k < kFramePieces; ++k)
    if (!isBgra(pieces[std::size_t(k)])) return {};
  return pieces;
}

// Borrowed pointers, valid only while pieces lives; pieces must hold at least eight entries.
std::array<IplImage*, kFramePieces> firstEight(const std::vector<ImagePtr>& pieces) {
  std::array<IplImage*, kFramePieces> raw{};
  for (int k = 0; k < kFramePieces; ++k) raw[std::size_t(k)] = pieces[std::size_t(k)].get();
  return raw;
}

}  // namespace

std::vector<std::string> framePieceNames(const std::string& base) {
  std::vector<std::string> names;
  for (int k = 0; k < kFramePieces; ++k) names.push_back(base + "_" + std::to_string(k) + ".png");
  return names;
}

bool drawVignetteMask(EffectRun& run, const std::string& name) {
  const ImagePtr mask = withoutAlpha(run.load(EffectImageVignette, name));
  if (!isBgr(mask)) return false;
  // AppplyEffect passes the same three numbers for its kind 2; changing them here alone makes the
  // two vignettes differ.
  applyVignetting(run.source(), run.dst(), mask.get(), 0.1f, 0.2f, 1.3f, run.region());
  return true;
}

bool drawFramePicture(EffectRun& run, const std::string& name) {
  const ImagePtr frame = run.load(EffectImageFrame, name);
  if (!isBgra(frame)) return false;
  applyFrame(run.source(), run.dst(), frame.get(), run.region());
  return true;
}

bool drawFramePieces(EffectRun& run, const std::vector<std::string>& names, float width, bool tiled) {
  const std::vector<ImagePtr> pieces = loadPieces(run, names);
  if (pieces.empty()) return false;
  std::array<IplImage*, kFramePieces> raw = firstEight(pieces);
  applyFrame2(run.source(), run.dst(), raw.data(), width, tiled ? 1 : 0, run.region());
  return true;
}

bool drawTintedFrame(EffectRun& run, const std::string& base, float width, int placement, int opacity, int mode) {
  // The mode indexes BlendModeNames below, so it is checked before anything is loaded.
  if (mode < 0 || mode >= kBlendModeCount) return false;
  std::vector<std::string> names = framePieceNames(base);
  // The tint layer goes last: firstEight then sees just the border pieces, and pieces.back() is
  // the tint.
  names.push_back(base + "_tt.png");
  const std::vector<ImagePtr> pieces = loadPieces(run, names);
  if (pieces.empty() || !pieces.back()) return false;
  IplImage* source = run.source();
  const ImagePtr canvas = createImage(source->width, source->height, source->depth, 4);
  // The border pieces leave the inside of the frame as they find it, so it has to start out
  // transparent for the picture to show through.
  cvSetZero(canvas.get());
  std::array<IplImage*, kFramePieces> raw = firstEight(pieces);
  // The canvas is both source and destination, and its four channels make the kernel composite
  // with alpha. The region applies here, on a canvas as large as the picture, which puts the
  // border in its final place.
  applyFrame2(canvas.get(), canvas.get(), raw.data(), width, 1, run.region());
  blendByName(canvas.get(), canvas.get(), pieces.back().get(), 1, opacity, BlendModeNames[mode], placement,
              run.region());
  // The canvas has the picture's own size: it lies over it without a region.
  return blendByName(source, run.dst(), canvas.get(), 0, 100, "opacity", 0, nullptr) == 0;
}

}  // namespace faldrex
