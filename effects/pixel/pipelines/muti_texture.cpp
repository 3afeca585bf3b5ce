#include "pixel/core/placement.h"
#include "pixel/core/run_loop.h"
#include "pixel/pipelines/kernel_setup.h"
#include "pixel/pipelines/texture.h"
#include "pixel/pipelines/texture_nodes.h"

namespace faldrex {

namespace {

using namespace texture;

using Image = const IplImage*;

// Each record: source, matrix, levels, then the layers and placements of the variant in slot order.

// images[2] BGR fitted top-left; images[1] and images[0] BGRA, both stretched as images[0] is.
using Muti1Args = NodeArgs<Image, Matrix3Q15, AutoLevelsResult, Image, TexturePlacement, Image, Image, TexturePlacement>;
using Muti1 = Over4<Over4<Over3<Base, 3, 4, 18350, blend::HardLight>, 5, 7, 32768, blend::Overlay>, 6, 7, 32768,
                    blend::SoftLight>;

// images[1] BGR stretched; images[0] BGRA three times the covering scale, on the right edge.
using Muti2Args = NodeArgs<Image, Matrix3Q15, AutoLevelsResult, Image, TexturePlacement, Image, TexturePlacement>;
using Muti2 = Over4<Over3<Base, 3, 4, 24248, blend::LinearLight>, 5, 6, 32768, blend::Opacity>;

// Full-opacity normal blends leave only the last layer: images[0], placed half-wide.
using Muti3Args = NodeArgs<Image, Matrix3Q15, AutoLevelsResult, Image, TexturePlacement, Image, TexturePlacement, Image,
                           TexturePlacement>;
using Muti3 = LayerSampler<7, 8, 3>;

// images[1], images[2], images[0], all BGR, all with the cover-centred placement of images[1].
using Muti4Args = NodeArgs<Image, Matrix3Q15, AutoLevelsResult, Image, TexturePlacement, Image, Image>;
using Muti4 = Over3<Over3<Over3<Base, 3, 4, 32768, blend::Screen>, 5, 4, 22609, blend::VividLight>, 6, 4, 28180,
                    blend::Multiply>;

// images[4] down to images[0], all BGRA, all with the stretch placement of images[4].
using Muti5Args = NodeArgs<Image, Matrix3Q15, AutoLevelsResult, Image, TexturePlacement, Image, Image, Image, Image>;
using Muti5 = Over4<Over4<Over4<Over4<Over4<Base, 3, 4, 32768, blend::Opacity>, 5, 4, 32768, blend::Overlay>, 6, 4, 32768,
                                      blend::Exclude>,
                                7, 4, 32768, blend::Screen>,
                          8, 4, 32768, blend::ColorBurn>;

// How many images a variant reads and the channel counts of images[0], images[1], ...
struct LayerNeeds {
  int count;
  int channels[5];
};
constexpr LayerNeeds kLayerNeeds[] = {{3, {4, 4, 3}}, {2, {4, 3}}, {3, {3, 3, 3}}, {3, {3, 3, 3}}, {5, {4, 4, 4, 4, 4}}};

bool layersOk(IplImage* const* images, int count, const LayerNeeds& needs) {
  if (!images || count < needs.count) return false;
  for (int k = 0; k < needs.count; ++k)
    if (!pxIsImage8(images[k], needs.channels[k])) return false;
  return true;
}

TexturePlacement place(TexturePlacement& (*fn)(TexturePlacement&, const RegionRect&, const IplImage&),
                       const RegionRect& r, const IplImage* image) {
  TexturePlacement p;
  return fn(p, r, *image);
}

}  // namespace

int applyMutiTexture(IplImage* src, IplImage* dst, IplImage* const* images, int count, int variant,
                     const EffectRegion* region) {
  if (variant < 1 || variant > 5 || !pxKernelImagesOk(src, dst, region) ||
      !layersOk(images, count, kLayerNeeds[variant - 1]))
    return -1;
  const LevelledBase b = pxPrepareLevelledBase(src, region, variant == 1 ? 0.1f : 0.01f, 0.01f, 1.0f);
  const RegionRect& r = b.region;
  Image i0 = images[0], i1 = images[1];
  switch (variant) {
    case 1: {
      Muti1Args args(src, b.matrix, b.levels, images[2], place(pxPlaceFitTopLeft, r, images[2]), i1, i0,
                     place(pxPlaceStretch, r, i0));
      return runPipeline<Muti1>(args, dst, r);
    }
    case 2: {
      Muti2Args args(src, b.matrix, b.levels, i1, place(pxPlaceStretch, r, i1), i0, place(pxPlaceTripleRight, r, i0));
      return runPipeline<Muti2>(args, dst, r);
    }
    case 3: {
      Muti3Args args(src, b.matrix, b.levels, i1, place(pxPlaceStretch, r, i1), images[2],
                     place(pxPlaceFitTopLeft, r, images[2]), i0, place(pxPlaceHalfWide, r, i0));
      return runPipeline<Muti3>(args, dst, r);
    }
    case 4: {
      Muti4Args args(src, b.matrix, b.levels, i1, place(pxPlaceCoverCentred, r, i1), images[2], i0);
      return runPipeline<Muti4>(args, dst, r);
    }
    default: {
      Muti5Args args(src, b.matrix, b.levels, images[4], place(pxPlaceStretch, r, images[4]), images[3], images[2], i1,
                     i0);
      return runPipeline<Muti5>(args, dst, r);
    }
  }
}

}  // namespace faldrex
