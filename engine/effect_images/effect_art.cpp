/*
 * Paints procedural textures, glows, stains and frames as floating-point images and packs them
 * into 8 bits. drawEffectImage passes the entry to draw, which sets the size and seed and calls
 * the painter for its look. A painter typically sums weighted noise, grain and scratches into a
 * tone field, colours it from the palette and returns Layers, with alpha filled in only for the
 * looks that carry it. Values may leave 0..1 on the way, because the final conversion clamps them.
 * Randomness derives from the entry's seed, with small offsets separating the layers of one image.
 */
#include "effect_art.h"

#include "procedural.h"

#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace Zal::effect_images {

namespace {

using Colour = cv::Vec3f;  // BGR, 0..1

// The list must never be empty: callers take front() as the main tint, and the glows index it
// modulo its size. Neutral leaves the switch for the return at the end, as would a value outside
// the enumeration.
std::vector<Colour> colours(Palette palette) {
  switch (palette) {
    case Palette::Warm: return {{0.15f, 0.55f, 1.0f}, {0.12f, 0.25f, 0.95f}, {0.3f, 0.85f, 1.0f}};
    case Palette::Golden: return {{0.25f, 0.75f, 1.0f}, {0.5f, 0.9f, 1.0f}, {0.1f, 0.5f, 0.92f}};
    case Palette::Rose: return {{0.7f, 0.3f, 0.95f}, {0.62f, 0.52f, 1.0f}, {0.25f, 0.32f, 1.0f}};
    case Palette::Cool: return {{1.0f, 0.85f, 0.35f}, {1.0f, 0.55f, 0.2f}, {0.75f, 0.85f, 0.35f}};
    case Palette::Sepia: return {{0.45f, 0.62f, 0.8f}, {0.28f, 0.42f, 0.62f}};
    case Palette::Green: return {{0.45f, 0.9f, 0.55f}, {0.3f, 0.8f, 0.75f}, {0.6f, 0.95f, 0.8f}};
    case Palette::Neutral: break;
  }
  return {{1.0f, 1.0f, 1.0f}, {0.92f, 0.96f, 1.0f}};
}

// What a field of tones needs to become a picture.
struct Layers {
  cv::Mat3f colour;
  cv::Mat1f alpha;  // empty for opaque images
};

cv::Mat3f grey(const cv::Mat1f& tone) {
  cv::Mat3f out;
  cv::merge(std::vector<cv::Mat>{tone, tone, tone}, out);
  return out;
}

// A mid-grey texture with the palette's slight colour cast; neutral textures stay grey.
cv::Mat3f midTone(const cv::Mat1f& tone, Palette palette) {
  // Subtracting the mean makes the three offsets sum to zero, so the cast changes hue and hardly
  // the average level. Warm starts with (0.15, 0.55, 1.0), mean 0.567, which gives about -0.033,
  // -0.001 and +0.035. Neutral starts with equal channels and gets no offset.
  const Colour first = colours(palette).front();
  const float mean = (first[0] + first[1] + first[2]) / 3.0f;
  cv::Mat3f out = grey(tone);
  out += cv::Scalar((first[0] - mean) * 0.08, (first[1] - mean) * 0.08, (first[2] - mean) * 0.08);
  return out;
}

cv::Mat3f tinted(const cv::Mat1f& tone, Colour colour) {
  cv::Mat3f out = grey(tone);
  return out.mul(cv::Mat3f(tone.size(), colour));
}

// The shading of a height field lit from the top left, about -1..1.
cv::Mat1f shading(const cv::Mat1f& height) {
  cv::Mat1f dx, dy;
  cv::Sobel(height, dx, CV_32F, 1, 0, 3);
  cv::Sobel(height, dy, CV_32F, 0, 1, 3);
  cv::Mat1f shade = -(dx + dy);
  cv::Scalar mean, deviation;
  cv::meanStdDev(shade, mean, deviation);
  // A slope 2.5 standard deviations from the mean maps to 1 or -1, and steeper ones go beyond, so
  // the caller clamps. The floor on the deviation keeps a flat field from dividing by zero.
  return (shade - mean[0]) / (2.5 * std::max(deviation[0], 1e-6));
}

Layers paper(cv::Size size, std::uint32_t seed, Palette palette) {
  // Cloudy pulp, short fibres and a fine tooth.
  cv::Mat1f tone = 0.5f + 0.07f * fractalNoise(size, 260, 5, 0.5, seed) + 0.02f * fractalNoise(size, 14, 2, 0.5, seed + 1, 2.5) +
                   0.045f * grain(size, 0.7, seed + 2);
  return {midTone(tone, palette), {}};
}

Layers canvas(cv::Size size, std::uint32_t seed, Palette palette) {
  const double period = 7.0;
  cv::Mat1f weave(size);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      // Each wave changes sign every 7 pixels, one thread width, so the sign of the product forms
      // a checkerboard of crossings. The absolute value rounds each thread: it is highest along
      // the middle and falls to -0.6 at the edges. At x = y = 3 both sines are about 0.97, so the
      // vertical thread shows with about 0.37.
      const double warp = std::sin(CV_PI * x / period), weft = std::sin(CV_PI * y / period);
      // Where both waves have the same sign the vertical thread lies on top, else the horizontal.
      weave(y, x) = float(warp * weft > 0 ? std::abs(warp) - 0.6 : std::abs(weft) - 0.6);
    }
  cv::Mat1f tone = 0.5f + 0.1f * weave + 0.06f * fractalNoise(size, 300, 4, 0.5, seed) +
                   0.02f * fractalNoise(size, 12, 2, 0.5, seed + 1) + 0.025f * grain(size, 0.5, seed + 2);
  return {midTone(tone, palette), {}};
}

Layers crumpled(cv::Size size, std::uint32_t seed, Palette palette) {
  // The creases are added to the height before shading, so they appear as lit and dark slopes and
  // not as drawn lines.
  const cv::Mat1f height = fractalNoise(size, 220, 3, 0.45, seed) + 0.4f * ridges(size, 150, 3, seed + 1);
  cv::Mat1f tone = 0.5f + 0.16f * cv::min(cv::max(shading(height), -1.0f), 1.0f) +
                   0.025f * grain(size, 0.6, seed + 2);
  return {midTone(tone, palette), {}};
}

Layers concrete(cv::Size size, std::uint32_t seed, Palette palette) {
  // The pits are subtracted from the tone below, so they come out as dark spots.
  const cv::Mat1f pits = smoothStep(fractalNoise(size, 5, 1, 0.5, seed + 3), 0.75f, 1.0f);
  cv::Mat1f tone = 0.54f + 0.07f * fractalNoise(size, 320, 4, 0.5, seed) + 0.05f * fractalNoise(size, 40, 3, 0.6, seed + 1) +
                   0.05f * grain(size, 0.8, seed + 2) - 0.22f * pits;
  return {midTone(tone, palette), {}};
}

Layers grunge(cv::Size size, std::uint32_t seed, Palette palette) {
  Dice dice(seed + 9);
  const cv::Mat1f stains = smoothStep(fractalNoise(size, 220, 5, 0.55, seed), 0.15f, 0.65f);
  cv::Mat1f tone = 0.53f - 0.2f * stains + 0.05f * fractalNoise(size, 30, 3, 0.5, seed + 1) +
                   0.3f * scratches(size, 35, 250, dice) - 0.3f * scratches(size, 10, 350, dice) +
                   0.03f * grain(size, 0.6, seed + 2);
  return {midTone(tone, palette), {}};
}

Layers filmDamage(cv::Size size, std::uint32_t seed, Palette palette) {
  Dice dice(seed + 9);
  cv::Mat1f tone = 0.5f + 0.06f * grain(size, 0.7, seed) + 0.03f * fractalNoise(size, 400, 2, 0.5, seed + 1) +
                   0.32f * scratches(size, 30, 120, dice) - 0.28f * scratches(size, 12, 260, dice);
  return {midTone(tone, palette), {}};
}

Layers filmGrain(cv::Size size, std::uint32_t seed, Palette palette, bool coarse) {
  cv::Mat1f tone = coarse ? cv::Mat1f(0.5f + 0.33f * grain(size, 1.3, seed) + 0.2f * grain(size, 0.5, seed + 1))
                          : cv::Mat1f(0.5f + 0.3f * grain(size, 0.55, seed));
  return {midTone(tone, palette), {}};
}

Layers darkGrunge(cv::Size size, std::uint32_t seed, Palette palette) {
  Dice dice(seed + 9);
  cv::Mat1f tone = 0.05f + 0.13f * smoothStep(fractalNoise(size, 200, 5, 0.55, seed), -0.1f, 0.8f) +
                   0.04f * (fractalNoise(size, 28, 3, 0.5, seed + 1) + 1.0f) + 0.55f * scratches(size, 60, 500, dice) +
                   0.025f * grain(size, 0.6, seed + 2);
  // Only the lower end is clamped here; tones above 1 are left to the saturating 8-bit conversion.
  return {tinted(cv::max(tone, 0.0f), colours(palette).front()), {}};
}

Layers lightStains(cv::Size size, std::uint32_t seed, Palette palette) {
  const cv::Mat1f burn = smoothStep(ellipticalDistance(size) + 0.12f * fractalNoise(size, 260, 4, 0.5, seed + 3), 0.8f, 1.5f);
  cv::Mat1f tone = 0.93f - 0.1f * smoothStep(fractalNoise(size, 220, 5, 0.55, seed), 0.0f, 0.9f) - 0.4f * burn +
                   0.025f * fractalNoise(size, 14, 2, 0.5, seed + 1, 2.5) + 0.02f * grain(size, 0.6, seed + 2);
  // The clamp must come before the tinting, which needs both tone and darkness within 0..1.
  tone = cv::min(cv::max(tone, 0.0f), 1.0f);
  // Darker parts take on the palette's colour, as aged paper does.
  const Colour colour = colours(palette).front();
  cv::Mat1f darkness = 1.0f - tone;
  std::vector<cv::Mat> channels(3);
  // The loss grows with darkness times tone, so pure white and pure black stay neutral and middle
  // tones take the most colour. With Sepia, a tone of 0.5 loses 0.5 * 0.5 * 0.55 * 0.8 = 0.11 in
  // blue but only 0.04 in red.
  for (int c = 0; c < 3; ++c) channels[c] = tone - darkness.mul(tone) * (1.0f - colour[c]) * 0.8f;
  cv::Mat3f out;
  cv::merge(channels, out);
  return {out, {}};
}

// Coloured glows summed per channel; the brightest parts run towards white.
cv::Mat3f glowColours(cv::Size size, const std::vector<Colour>& palette, int count, bool atEdges, Dice& dice, cv::Mat1f* total) {
  cv::Mat3f sum(size, Colour(0, 0, 0));
  cv::Mat1f strength(size, 0.0f);
  for (int i = 0; i < count; ++i) {
    // Glows are drawn one at a time so that each can take the next palette colour, starting over
    // when the list runs out. The caller's dice advances through all of them, so changing the
    // count also changes whatever is drawn from it later.
    const cv::Mat1f glow = glows(size, 1, 0.12, 0.35, atEdges, dice);
    sum += tinted(glow, palette[i % palette.size()]);
    strength += glow;
  }
  // The caller may pass null when it has no use for the combined strength, which is capped at 1.
  if (total) *total = cv::min(strength, 1.0f);
  cv::Mat1f core;
  // Cubing keeps the white core to the strongest places: a strength of 0.5 adds 0.35 * 0.125,
  // about 0.04, while full strength adds 0.35.
  cv::pow(cv::min(strength, 1.0f), 3.0, core);
  return sum + grey(0.35f * core);
}

Layers lightLeak(cv::Size size, std::uint32_t seed, Palette palette) {
  Dice dice(seed);
  cv::Mat3f out = glowColours(size, colours(palette), 4 + int(dice.uniform() * 2), true, dice, nullptr);
  out += grey(0.015f + 0.01f * grain(size, 0.8, seed + 1));
  return {out, {}};
}

Layers bokeh(cv::Size size, std::uint32_t seed, Palette palette) {
  Dice dice(seed);
  const std::vector<Colour> tones = colours(palette);
  // Two glows at quarter strength form a dim background. They take their values from the dice
  // before the discs do, so changing them moves every disc.
  cv::Mat3f out = glowColours(size, tones, 2, true, dice, nullptr) * 0.25f;
  out += grey(cv::Mat1f(size, 0.02f));
  const int discs = 45 + int(dice.uniform() * 30);
  for (int i = 0; i < discs; ++i) {
    const double cx = dice.uniform() * size.width, cy = dice.uniform() * size.height;
    const double r = dice.between(10, 55);
    const float brightness = float(dice.between(0.15, 0.6));
    const Colour colour = tones[dice.next() % tones.size()];
    // The box leaves a small margin around the disc for rounding and is cut to the image, so discs
    // may overlap the border without writes outside it. With cx = 100 and r = 20 it covers columns
    // 78 to 122.
    const cv::Rect box = cv::Rect(int(cx - r - 2), int(cy - r - 2), int(2 * r + 5), int(2 * r + 5)) & cv::Rect(cv::Point(), size);
    for (int y = box.y; y < box.y + box.height; ++y)
      for (int x = box.x; x < box.x + box.width; ++x) {
        // Distance in units of the radius, so the edge and rim keep their proportions at every
        // disc size. At d = 0.96 the edge factor is 0.04 / 0.08 = 0.5 and the rim factor about
        // 0.98.
        const double d = std::hypot(x - cx, y - cy) / r;
        if (d >= 1.0) continue;
        // A flat disc with a soft edge and a slightly brighter rim, as out-of-focus lights show.
        const double edge = std::clamp((1.0 - d) / 0.08, 0.0, 1.0);
        const float v = float(brightness * edge * (0.75 + 0.25 * d * d));
        // Discs add up, so overlapping ones look brighter, as overlapping lights do.
        out(y, x) += colour * v;
      }
  }
  cv::GaussianBlur(out, out, cv::Size(), 1.2);
  return {out, {}};
}

Layers vignetteMask(cv::Size size, std::uint32_t seed, float centre, float depth) {
  // Noise added to the distance makes the outline of the fade irregular instead of a clean
  // ellipse.
  const cv::Mat1f distance = ellipticalDistance(size) + 0.12f * fractalNoise(size, 300, 4, 0.5, seed);
  // The tone runs from centre down to centre - depth, before grain: 1.0 to 0.15 for VignetteMask
  // and 0.56 to 0.24 for SoftVignette.
  cv::Mat1f tone = centre - depth * smoothStep(distance, 0.45f, 1.4f) + 0.02f * grain(size, 0.7, seed + 1);
  return {grey(tone), {}};
}

Layers leakAlpha(cv::Size size, std::uint32_t seed, Palette palette) {
  Dice dice(seed);
  cv::Mat1f total;
  const cv::Mat3f sum = glowColours(size, colours(palette), 3 + int(dice.uniform() * 2), true, dice, &total);
  // The colour is the glows' mean colour, lightened towards white where they are strong.
  cv::Mat3f colour;
  // Dividing by the strength takes the brightness out of the colour, since alpha carries it
  // instead. The floor avoids division by zero; where there is no glow the sum is zero too, and
  // the colour stays black under zero alpha.
  cv::divide(sum, grey(cv::max(total, 1e-3f)), colour);
  cv::Mat1f whiten;
  cv::pow(total, 2.0, whiten);
  // Moves each channel part of the way to 1: a total of 0.5 goes 0.35 * 0.25, about 9 percent, and
  // full strength 35 percent.
  colour = colour + (grey(cv::Mat1f(size, 1.0f)) - colour).mul(grey(0.35f * whiten));
  // The factor makes the glow fully opaque from a total of 0.8 upwards.
  return {colour, cv::min(1.25f * total, 1.0f)};
}

Layers grungeAlpha(cv::Size size, std::uint32_t seed, Palette palette) {
  Dice dice(seed + 9);
  const cv::Mat1f stains = 0.6f * smoothStep(fractalNoise(size, 200, 5, 0.55, seed), 0.2f, 0.7f);
  const cv::Mat1f marks = scratches(size, 45, 500, dice);
  const cv::Mat1f alpha = cv::max(stains, marks);
  cv::Mat1f share;
  // The share of the alpha that comes from the marks decides between the dark stain colour and the
  // light scratch colour. Stains of 0.6 under marks of 0.3 give alpha 0.6 and a share of 0.5, an
  // even mix; where the marks are the stronger, the share is 1.
  cv::divide(marks, cv::max(alpha, 1e-3f), share);
  const Colour dark = colours(palette).front() * 0.22f;
  cv::Mat3f colour = tinted(1.0f - share, dark) + grey(0.92f * share);
  return {colour, alpha};
}

Layers dustAlpha(cv::Size size, std::uint32_t seed) {
  Dice dice(seed + 9);
  const cv::Mat1f light = scratches(size, 30, 600, dice), dark = scratches(size, 20, 400, dice);
  const cv::Mat1f alpha = cv::max(light, dark);
  cv::Mat1f share;
  // Light and dark marks are weighed against each other where they cross: 0.6 light and 0.2 dark
  // give a share of 0.75 and a grey of 0.725. The floor only matters where there are hardly any
  // marks, and alpha is near zero there.
  cv::divide(light, cv::max(light + dark, 1e-3f), share);
  return {grey(0.05f + 0.9f * share), alpha};
}

Layers stainAlpha(cv::Size size, std::uint32_t seed, Palette palette) {
  const cv::Mat1f field = fractalNoise(size, 150, 5, 0.5, seed);
  // Both steps read the same field, so the rim follows the stain's outline. The second starts
  // later and ends later, which leaves a band between them; from 0.6 upwards both are 1, the rim
  // is 0 and alpha settles at 0.2.
  const cv::Mat1f inside = smoothStep(field, 0.3f, 0.42f);
  // The dried rim of a stain is darker than its middle.
  const cv::Mat1f rim = cv::max(inside - smoothStep(field, 0.38f, 0.6f), 0.0f);
  const cv::Mat1f alpha = 0.2f * inside + 0.6f * rim;
  return {tinted(0.7f - 0.35f * rim, colours(palette).front()), alpha};
}

Layers vignetteAlpha(cv::Size size, std::uint32_t seed, Palette palette) {
  const cv::Mat1f distance = ellipticalDistance(size) + 0.1f * fractalNoise(size, 300, 4, 0.5, seed);
  return {tinted(cv::Mat1f(size, 0.18f), colours(palette).front()), smoothStep(distance, 0.5f, 1.45f)};
}

Layers blotchAlpha(cv::Size size, std::uint32_t seed, Palette palette) {
  const cv::Mat1f alpha = 0.9f * smoothStep(fractalNoise(size, 360, 4, 0.5, seed), -0.1f, 0.6f);
  const cv::Mat1f tone = 0.5f + 0.35f * fractalNoise(size, 200, 3, 0.5, seed + 1);
  return {tinted(tone, colours(palette).front()), alpha};
}

// Signed distance to a rounded rectangle, negative inside.
float roundedBoxDistance(float x, float y, const cv::Rect2f& box, float radius) {
  // Offsets from the inner box whose corners are the centres of the rounding circles; this needs a
  // radius no larger than half the shorter side.
  const float qx = std::abs(x - (box.x + box.width / 2)) - (box.width / 2 - radius);
  const float qy = std::abs(y - (box.y + box.height / 2)) - (box.height / 2 - radius);
  // The first term measures points beyond the inner box, the second those within it. For a 100 x
  // 80 box with radius 10, the middle of the right edge gives 10 + 0 - 10 = 0 and the centre gives
  // 0 - 30 - 10 = -40.
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

Layers slideMount(cv::Size size, std::uint32_t seed, Palette palette) {
  Dice dice(seed + 9);
  // The fractions leave equal margins on opposite sides: at 1200 x 800 the card is 102 pixels wide
  // left and right and 96 at top and bottom.
  const cv::Rect2f window(size.width * 0.085f, size.height * 0.12f, size.width * 0.83f, size.height * 0.76f);
  const float radius = size.width * 0.035f;
  const cv::Mat1f texture = 0.035f * fractalNoise(size, 150, 4, 0.5, seed) + 0.02f * grain(size, 0.6, seed + 1);
  const cv::Mat1f specks = scratches(size, 4, 120, dice);
  const Colour card = palette == Palette::Neutral ? Colour(0.9f, 0.9f, 0.9f) : Colour(0.78f, 0.88f, 0.95f);
  cv::Mat3f colour(size);
  cv::Mat1f alpha(size);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      // The half pixel measures from the pixel's centre, which the antialiasing below relies on.
      const float d = roundedBoxDistance(x + 0.5f, y + 0.5f, window, radius);
      if (d >= 0.0f) {
        // The card, with a bevel that darkens towards the window's cut.
        const float bevel = 1.0f - 0.3f * std::exp(-d / 3.0f);
        const float tone = bevel * (1.0f + texture(y, x)) - 0.35f * specks(y, x);
        colour(y, x) = card * tone;
        alpha(y, x) = std::min(1.0f, 0.5f + d);  // half a pixel of antialiasing
      } else {
        // The card's shadow falls a little into the window.
        colour(y, x) = Colour(0.02f, 0.02f, 0.02f);
        // Here d is negative, so the shadow fades inwards, from 0.45 at the cut to about 0.17
        // seven pixels in.
        alpha(y, x) = 0.45f * std::exp(d / 7.0f);
      }
    }
  return {colour, alpha};
}

Layers tornBorder(cv::Size size, std::uint32_t seed, Palette palette) {
  const cv::Mat1f rough = 0.035f * fractalNoise(size, 60, 4, 0.55, seed) + 0.012f * fractalNoise(size, 6, 2, 0.5, seed + 1);
  const cv::Mat1f texture = 0.03f * fractalNoise(size, 120, 4, 0.5, seed + 2) + 0.02f * grain(size, 0.6, seed + 3);
  const Colour paper = palette == Palette::Neutral ? Colour(0.96f, 0.96f, 0.96f) : Colour(0.84f, 0.92f, 0.97f);
  const float half = 0.5f * std::min(size.width, size.height);
  cv::Mat3f colour(size);
  cv::Mat1f alpha(size);
  for (int y = 0; y < size.height; ++y)
    for (int x = 0; x < size.width; ++x) {
      // Distance to the nearest side, where 1 is half the shorter side, shifted by noise to tear
      // the edge. At 1200 x 800 one unit is 400 pixels, so the border is about 24 pixels wide, its
      // cut 2.4 and its shadow 20.
      const float edge = std::min({x, size.width - 1 - x, y, size.height - 1 - y}) / half + rough(y, x);
      const float border = 1.0f - std::clamp((edge - 0.06f) / 0.006f, 0.0f, 1.0f);
      const float shadow = 0.4f * (1.0f - std::clamp((edge - 0.06f) / 0.05f, 0.0f, 1.0f));
      // Lays the paper over a black shadow. The colour is divided by the combined alpha because it
      // is stored unmultiplied: a border of 0.5 over a shadow of 0.376 gives alpha 0.688 and about
      // 73 percent of the paper's colour. The test for zero guards that division.
      const float a = border + shadow * (1.0f - border);
      alpha(y, x) = a;
      colour(y, x) = a > 0.0f ? (paper * (border * (1.0f + texture(y, x)))) / a : Colour(0, 0, 0);
    }
  return {colour, alpha};
}

Layers draw(const EffectImageEntry& entry) {
  const cv::Size size = lookSize(entry.look);
  // Spreads neighbouring table seeds 7919 apart, so the small offsets the painters add, up to 9,
  // do not run into the next entry's seeds.
  const std::uint32_t seed = entry.seed * 7919u;
  switch (entry.look) {
    case Look::Paper: return paper(size, seed, entry.palette);
    case Look::Canvas: return canvas(size, seed, entry.palette);
    case Look::Crumpled: return crumpled(size, seed, entry.palette);
    case Look::Concrete: return concrete(size, seed, entry.palette);
    case Look::Grunge: return grunge(size, seed, entry.palette);
    case Look::FilmDamage: return filmDamage(size, seed, entry.palette);
    case Look::FineGrain: return filmGrain(size, seed, entry.palette, false);
    case Look::CoarseGrain: return filmGrain(size, seed, entry.palette, true);
    case Look::DarkGrunge: return darkGrunge(size, seed, entry.palette);
    case Look::LightStains: return lightStains(size, seed, entry.palette);
    case Look::LightLeak: return lightLeak(size, seed, entry.palette);
    case Look::Bokeh: return bokeh(size, seed, entry.palette);
    case Look::VignetteMask: return vignetteMask(size, seed, 1.0f, 0.85f);
    case Look::SoftVignette: return vignetteMask(size, seed, 0.56f, 0.32f);
    case Look::LeakAlpha: return leakAlpha(size, seed, entry.palette);
    case Look::GrungeAlpha: return grungeAlpha(size, seed, entry.palette);
    case Look::DustAlpha: return dustAlpha(size, seed);
    case Look::StainAlpha: return stainAlpha(size, seed, entry.palette);
    case Look::VignetteAlpha: return vignetteAlpha(size, seed, entry.palette);
    case Look::BlotchAlpha: return blotchAlpha(size, seed, entry.palette);
    case Look::SlideMount: return slideMount(size, seed, entry.palette);
    case Look::TornBorder: return tornBorder(size, seed, entry.palette);
  }
  // Reached only when look holds a value outside the enumeration, since every enumerator has a
  // case above.
  return paper(size, seed, entry.palette);
}

}  // namespace

cv::Mat drawEffectImage(const EffectImageEntry& entry) {
  const Layers layers = draw(entry);
  std::vector<cv::Mat> channels;
  cv::split(layers.colour, channels);
  // Alpha goes last to give BGRA order. lookHasAlpha must agree with what the painter returned,
  // because merge rejects an empty alpha next to full-size channels.
  if (lookHasAlpha(entry.look)) channels.push_back(layers.alpha);
  cv::Mat merged, bytes;
  cv::merge(channels, merged);
  merged.convertTo(bytes, CV_8U, 255.0);  // saturating and rounding
  return bytes;
}

}  // namespace Zal::effect_images
