#include "pixel/core/matrix.h"
#include "pixel/core/placement.h"
#include "pixel/core/run_loop.h"
#include "pixel/pipelines/kernel_setup.h"
#include "pixel/pipelines/three_image/chains.h"
#include "pixel/pipelines/three_image/three_image.h"
#include "pt/curve_builders.h"

#include <array>
#include <type_traits>
#include <utility>

namespace faldrex {

namespace {

using namespace three_image;

using Image = const IplImage*;

// Everything a kernel prepares for a run; a record layout picks its slots from it.
struct Parts {
  Image source;
  std::array<Image, 3> layers;
  std::array<TexturePlacement, 3> placements;
  Matrix3Q15 matrix;
  LutTable levels;
};

// The kinds of slot a record holds, each read from the parts.
struct Source {
  static Image get(const Parts& p) { return p.source; }
};
template <int K>
struct Layer {
  static Image get(const Parts& p) { return p.layers[K - 1]; }
};
template <int K>
struct Placement {
  static TexturePlacement get(const Parts& p) { return p.placements[K - 1]; }
};
// A scratch pixel: written by a store before any recall of the same pixel reads it.
struct Scratch {
  static PixelQ15 get(const Parts&) { return PixelQ15{}; }
};
struct Mix {
  static Matrix3Q15 get(const Parts& p) { return p.matrix; }
};
// The record keeps its own copy of the levels table.
struct Levels {
  static LutTable get(const Parts& p) { return p.levels; }
};

template <class... Slots>
struct Layout {
  using Args = NodeArgs<decltype(Slots::get(std::declval<const Parts&>()))...>;
  static Args make(const Parts& p) { return Args(Slots::get(p)...); }
};

using L1 = Layer<1>;
using L2 = Layer<2>;
using L3 = Layer<3>;
using P1 = Placement<1>;
using P2 = Placement<2>;
using P3 = Placement<3>;

using Glimmer1Layout = Layout<Source, L1, P1, L2, P2, L3, P3>;
using Glimmer4Layout = Layout<Source, L1, P1, L2, P2>;
using Pervol1Layout = Layout<Source, Scratch, L1, P1, L2, P2, Scratch, Mix>;
using Pervol2Layout = Layout<Source, Scratch, L1, P1, L2, P2>;
using Pervol3Layout = Layout<Source, Scratch, L1, P1, L2, P2, L3, P3, Scratch, Mix>;
using Beattle1Layout = Layout<Source, L1, P1, L2, P2, L3, P3, Mix, Scratch>;
using Beattle4Layout = Layout<Source, L1, P1, L2, P2, Scratch, Scratch>;
using Beattle5Layout = Layout<Source, L1, P1, L2, P2, L3, P3, Mix, Scratch, Scratch>;
using Strumo1Layout = Layout<Source, Scratch, L1, P1>;
using Strumo4Layout = Layout<Source, Scratch, L1, P1, L2, P2, Mix>;
using Strumo5Layout = Layout<Source, Scratch, L1, P1, Levels>;

using RunFn = int (*)(const Parts&, IplImage*, const RegionRect&);

template <class Layout, class Chain>
int run(const Parts& parts, IplImage* dst, const RegionRect& rect) {
  typename Layout::Args args = Layout::make(parts);
  return runPipeline<Chain>(args, dst, rect);
}

struct MonoWeights {
  float r, g, b;
};
constexpr MonoWeights kPervolGrey{0.81f, 0.07f, 0.12f};
constexpr MonoWeights kToneGrey{-0.04f, 1.13f, -0.09f};
constexpr MonoWeights kBeattleGrey{0.98f, 0.68f, -0.66f};

// One variant: the channel counts of the layers it reads (0: not read), the weights of its grey mix
// (null: none), whether it ends in the levels-and-gamma table, and its run.
struct Recipe {
  std::array<int, 3> channels;
  const MonoWeights* mix;
  bool levels;
  RunFn run;
};

const Recipe kGlimmer[] = {
    {{4, 3, 3}, nullptr, false, run<Glimmer1Layout, Glimmer1>},
    {{4, 3, 4}, nullptr, false, run<Glimmer1Layout, Glimmer2>},
    {{4, 3, 4}, nullptr, false, run<Glimmer1Layout, Glimmer3>},
    {{4, 3, 0}, nullptr, false, run<Glimmer4Layout, Glimmer4>},
};

const Recipe kPervol[] = {
    {{3, 3, 0}, &kPervolGrey, false, run<Pervol1Layout, Pervol1>},
    {{3, 3, 0}, nullptr, false, run<Pervol2Layout, Pervol2>},
    {{3, 3, 4}, &kToneGrey, false, run<Pervol3Layout, Pervol3>},
};

const Recipe kBeattle[] = {
    {{3, 4, 3}, &kBeattleGrey, false, run<Beattle1Layout, Beattle1>},
    {{3, 4, 0}, nullptr, false, run<Glimmer4Layout, Beattle2>},
    {{3, 4, 0}, nullptr, false, run<Glimmer4Layout, Beattle3>},
    {{3, 4, 0}, nullptr, false, run<Beattle4Layout, Beattle4>},
    {{3, 4, 3}, &kToneGrey, false, run<Beattle5Layout, Beattle5>},
};

const Recipe kStrumo[] = {
    {{4, 0, 0}, nullptr, false, run<Strumo1Layout, Strumo1>},
    {{4, 0, 0}, nullptr, false, run<Strumo1Layout, Strumo2>},
    {{4, 4, 0}, nullptr, false, run<Pervol2Layout, Strumo3>},
    {{4, 3, 0}, &kToneGrey, false, run<Strumo4Layout, Strumo4>},
    {{4, 0, 0}, nullptr, true, run<Strumo5Layout, Strumo5>},
};

// Checks the images, stretches every layer the variant reads over the full picture, builds the
// grey mix and the levels table where the variant has them, and runs it.
int runRecipe(const Recipe& recipe, IplImage* src, const std::array<IplImage*, 3>& layers, IplImage* dst,
              const EffectRegion* region) {
  // No statistics are taken, so the region's full picture is not read.
  if (!pxKernelImagesOk(src, dst, nullptr)) return -1;
  for (int k = 0; k < 3; ++k)
    if (recipe.channels[k] != 0 && !pxIsImage8(layers[k], recipe.channels[k])) return -1;
  Parts parts{src, {layers[0], layers[1], layers[2]}, {}, {}, {}};
  RegionRect rect;
  pxRegionResolve(rect, src, region);
  for (int k = 0; k < 3; ++k)
    if (recipe.channels[k] != 0) pxPlaceStretch(parts.placements[k], rect, *layers[k]);
  if (const MonoWeights* w = recipe.mix) parts.matrix = pxMonoMixMatrix(w->r, w->g, w->b);
  if (recipe.levels) parts.levels = buildLevelsTable(pxMakeGammaLevels(20, 255, 1.3f));
  return recipe.run(parts, dst, rect);
}

}  // namespace

int applyGlimmer(IplImage* src, IplImage* layer1, IplImage* layer2, IplImage* layer3, IplImage* dst, int variant,
                 const EffectRegion* region) {
  if (variant < 1 || variant > 4) return -1;
  return runRecipe(kGlimmer[variant - 1], src, {layer1, layer2, layer3}, dst, region);
}

int applyPervol(IplImage* src, IplImage* layer1, IplImage* layer2, IplImage* layer3, IplImage* dst, int variant,
                const EffectRegion* region) {
  if (variant < 1 || variant > 3) return -1;
  return runRecipe(kPervol[variant - 1], src, {layer1, layer2, layer3}, dst, region);
}

int applyBeattle(IplImage* src, IplImage* layer1, IplImage* layer2, IplImage* layer3, IplImage* dst, int variant,
                 const EffectRegion* region) {
  const Recipe& recipe = kBeattle[variant >= 1 && variant <= 5 ? variant - 1 : 1];
  return runRecipe(recipe, src, {layer1, layer2, layer3}, dst, region);
}

int applyStrumo(IplImage* src, IplImage* layer1, IplImage* layer2, IplImage* dst, int variant,
                const EffectRegion* region) {
  const Recipe& recipe = kStrumo[variant >= 1 && variant <= 5 ? variant - 1 : 0];
  return runRecipe(recipe, src, {layer1, layer2, nullptr}, dst, region);
}

}  // namespace faldrex
