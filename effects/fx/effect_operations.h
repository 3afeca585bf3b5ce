#pragma once
// The drawing operations that script steps and fx's vignette and frame options share. Each loads
// what it names through the run's loader, releases it before returning, and tells whether it drew;
// an image the host cannot supply, or one the kernel cannot read, draws nothing.
#include "fx/effect_run.h"

#include <string>
#include <vector>

namespace faldrex {

// The vignette mask (BGRA masks lose their alpha) over the picture.
bool drawVignetteMask(EffectRun& run, const std::string& name);

// One BGRA frame picture stretched over the picture.
bool drawFramePicture(EffectRun& run, const std::string& name);

// A border of width (a fraction of the shorter side) from the first eight BGRA pieces of names,
// edges stretched or tiled; fewer than eight names draw nothing.
bool drawFramePieces(EffectRun& run, const std::vector<std::string>& names, float width, bool tiled);

// The eight pieces of base tiled on a transparent canvas, the tint layer base_tt.png blended over
// them with blend mode number mode (0 to 19, others draw nothing) at opacity percent and the given
// placement, and the canvas laid over the picture.
bool drawTintedFrame(EffectRun& run, const std::string& base, float width, int placement, int opacity, int mode);

// The names base_0.png to base_7.png.
std::vector<std::string> framePieceNames(const std::string& base);

}  // namespace faldrex
