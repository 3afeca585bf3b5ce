#pragma once
// The images that the effect scripts name, with how each one is drawn. One entry per file name;
// the names are exactly those of the scripts (case matters).
#include <opencv2/core.hpp>

#include <cstdint>
#include <span>

namespace Zal::effect_images {

// What an image looks like. The blend that uses an image decides its tone: textures laid on with
// overlay, soft or hard light sit around mid grey (which leaves a picture unchanged), those laid
// on with screen or lighten are dark with light parts, those laid on with multiply, darken or
// burn are light with dark parts. The *Alpha looks carry their shape in an alpha channel.
enum class Look {
  Paper,           // mid grey paper: blotches and fibres
  Canvas,          // mid grey woven canvas
  Crumpled,        // mid grey creased paper, lit from the top left
  Concrete,        // mid grey rough plaster with pits
  Grunge,          // mid grey with stains, scratches and specks
  FilmDamage,      // mid grey film: grain, vertical scratches and dust
  FineGrain,       // mid grey film grain, one pixel
  CoarseGrain,     // mid grey film grain in clumps
  DarkGrunge,      // dark with faint light stains and scratches
  LightStains,     // light paper with darker stains and burnt edges
  LightLeak,       // black with coloured glows from the edges
  Bokeh,           // dark with soft discs of coloured light
  VignetteMask,    // white centre fading to dark edges
  SoftVignette,    // mid grey centre fading to darker edges
  LeakAlpha,       // coloured glows, transparent elsewhere
  GrungeAlpha,     // stains and scratches, transparent elsewhere
  DustAlpha,       // dust and hairlines, transparent elsewhere
  StainAlpha,      // ringed sepia stains, transparent elsewhere
  VignetteAlpha,   // dark edges, transparent centre
  BlotchAlpha,     // soft floating clouds of tone
  SlideMount,      // an opaque slide mount around a transparent rounded window
  TornBorder,      // a ragged light border around a transparent centre
};

// The colour family of an image (glows, stains, casts).
enum class Palette { Neutral, Warm, Golden, Rose, Cool, Sepia, Green };

struct EffectImageEntry {
  const char* name;
  Look look;
  Palette palette;
  std::uint32_t seed;
};

// Every image the effect scripts name, in name order.
std::span<const EffectImageEntry> effectImageTable();

// The size an image of this look is drawn at, and whether it carries alpha.
cv::Size lookSize(Look look);
bool lookHasAlpha(Look look);

}  // namespace Zal::effect_images
