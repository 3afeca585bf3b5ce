// The presets of lomo, baw, glimmer, pervol, beattle and strumo. Each number is the float nearest
// to the decimal written; the blue list of strumo_3 keeps its points in their given order.
#include "pixel/presets/preset_points.h"
#include "pixel/presets/tone_presets.h"

namespace faldrex {

using presets::curveSet;

// The three lists need not match in length: red and green have four points here, blue two. Red
// already outputs 1 at input 0.87, its last point, while blue's two points run only from 0.09 to
// 0.85.
CurveSet makeCurves_lomo_1() {
  return curveSet({{0, 0}, {0.35f, 0.17f}, {0.7f, 0.74f}, {0.87f, 1}},
                  {{0, 0}, {0.25f, 0.25f}, {0.725f, 0.83f}, {1, 1}},
                  {{0, 0.09f}, {1, 0.85f}});
}
// All three curves end below 1 and by different amounts, so full white becomes 0.9, 0.8784,
// 0.7686: darker, and warmer because blue drops furthest.
CurveSet makeCurves_lomo_2() {
  return curveSet({{0, 0}, {0.5f, 0.5725f}, {1, 0.9f}},
                  {{0, 0}, {0.25f, 0.2627f}, {0.5f, 0.5686f}, {1, 0.8784f}},
                  {{0, 0}, {0.5f, 0.4627f}, {1, 0.7686f}});
}
CurveSet makeCurves_lomo_3() {
  return curveSet({{0, 0}, {0.5f, 0.36f}, {1, 0.84f}},
                  {{0, 0}, {0.5f, 0.4f}, {1, 1}},
                  {{0, 0}, {0.5f, 0.425f}, {1, 1}});
}
CurveSet makeCurves_lomo_4() {
  return curveSet({{0, 0.063f}, {0.25f, 0.39f}, {0.75f, 0.66f}, {1, 0.92f}},
                  {{0, 0}, {0.25f, 0.16f}, {0.75f, 0.83f}, {1, 1}},
                  {{0, 0}, {0.25f, 0.09f}, {0.75f, 0.5f}, {1, 0.88f}});
}
// Black is lifted unevenly, to 0.0588, 0.1529 and 0.1922. pxLomoPreset also falls back on this
// set, so a change here reaches every variant outside 1 to 4.
CurveSet makeCurves_lomo_5() {
  return curveSet({{0, 0.0588f}, {0.25f, 0.2627f}, {0.5098f, 0.5922f}, {0.8157f, 1}},
                  {{0, 0.1529f}, {0.25f, 0.2824f}, {0.5f, 0.5f}, {0.7725f, 1}},
                  {{0, 0.1922f}, {0.25f, 0.298f}, {0.5f, 0.4784f}, {0.7922f, 0.9176f}, {1, 1}});
}
// Blue bends against the usual contrast shape: 0.3215 rises to 0.3647 but 0.6509 drops to 0.5607,
// so shadows gain blue and highlights lose it.
CurveSet makeCurves_baw_1() {
  return curveSet({{0, 0.1137f}, {0.0784f, 0.1882f}, {0.3254f, 0.4039f}, {0.6431f, 0.6509f}, {1, 0.9372f}},
                  {{0, 0.1176f}, {0.1176f, 0.2392f}, {0.2588f, 0.3686f}, {0.5921f, 0.6274f}, {1, 0.945f}},
                  {{0.0078f, 0.1882f}, {0.3215f, 0.3647f}, {0.6509f, 0.5607f}, {1, 0.7803f}});
}
// Green's first point has output 0 at input 0.1568, while red and blue start at (0, 0). All three
// end at (1, 1), so white keeps its value.
CurveSet makeCurves_baw_2() {
  return curveSet({{0, 0}, {0.0352f, 0.0392f}, {0.1843f, 0.149f}, {0.3411f, 0.2705f}, {0.447f, 0.3607f}, {0.5254f, 0.4549f}, {0.6862f, 0.6549f}, {0.8549f, 0.8549f}, {1, 1}},
                  {{0.1568f, 0}, {0.1764f, 0.0549f}, {0.2274f, 0.1333f}, {0.2901f, 0.2156f}, {0.4901f, 0.4627f}, {0.7529f, 0.8039f}, {1, 1}},
                  {{0, 0}, {0.0588f, 0.0627f}, {0.145f, 0.1215f}, {0.2784f, 0.2156f}, {0.4235f, 0.345f}, {0.6235f, 0.5921f}, {0.8f, 0.7882f}, {1, 1}});
}
CurveSet makeCurves_glimmer_1a() {
  return curveSet({{0, 0.0235f}, {0.4f, 0.498f}, {0.6156f, 0.7411f}, {0.9294f, 1}},
                  {{0, 0.0274f}, {0.1843f, 0.2352f}, {0.4f, 0.6117f}, {0.6588f, 0.8705f}, {0.9568f, 1}},
                  {{0.0156f, 0.1882f}, {0.3098f, 0.5294f}, {0.7019f, 0.6823f}, {1, 0.9568f}});
}
CurveSet makeCurves_glimmer_1b() {
  return curveSet({{0, 0.1529f}, {0.1019f, 0.196f}, {0.2823f, 0.2784f}, {0.4705f, 0.4235f}, {0.6666f, 0.6235f}, {0.945f, 0.9098f}},
                  {{0, 0.1764f}, {0.1137f, 0.2431f}, {0.4431f, 0.4078f}, {0.6588f, 0.6431f}, {0.8509f, 0.8392f}, {1, 0.9921f}},
                  {{0, 0.1647f}, {0.4627f, 0.5215f}, {0.7568f, 0.6823f}, {1, 0.8627f}});
}
CurveSet makeCurves_glimmer_3() {
  return curveSet({{0.2235f, 0}, {0.4078f, 0.2352f}, {0.6f, 0.4862f}, {1, 0.9882f}},
                  {{0.1294f, 0.0078f}, {0.5882f, 0.5254f}, {1, 1}},
                  {{0.1294f, 0}, {1, 1}});
}
CurveSet makeCurves_glimmer_4() {
  return curveSet({{0, 0}, {0.3098f, 0.3098f}, {0.7176f, 0.7803f}, {0.9803f, 1}},
                  {{0.0039f, 0}, {0.4901f, 0.5176f}, {0.6627f, 0.7294f}, {1, 1}},
                  {{0.0196f, 0.0156f}, {0.4705f, 0.498f}, {0.7333f, 0.8078f}, {0.9686f, 1}});
}
CurveSet makeCurves_pervol_1a() {
  return curveSet({{0, 0}, {0.2862f, 0.1882f}, {0.4941f, 0.5137f}, {0.6745f, 0.7843f}, {0.8901f, 1}},
                  {{0.0705f, 0.0196f}, {0.2901f, 0.2078f}, {0.4901f, 0.5098f}, {0.6509f, 0.7529f}, {0.8784f, 0.9843f}},
                  {{0.0196f, 0}, {0.1411f, 0.2156f}, {0.4274f, 0.5294f}, {0.7058f, 0.7254f}, {0.9294f, 1}});
}
// Red and green hold identical lists, so equal red and green inputs stay equal; edit both together
// to keep that.
CurveSet makeCurves_pervol_1b() {
  return curveSet({{0, 0.0156f}, {0.1725f, 0.2274f}, {0.5607f, 0.6156f}, {1, 0.996f}},
                  {{0, 0.0156f}, {0.1725f, 0.2274f}, {0.5607f, 0.6156f}, {1, 0.996f}},
                  {{0.1098f, 0}, {0.2313f, 0.1215f}, {0.8078f, 0.8588f}, {0.9058f, 1}});
}
CurveSet makeCurves_pervol_3() {
  return curveSet({{0, 0}, {0.4313f, 0.4039f}, {1, 0.949f}},
                  {{0.0078f, 0}, {0.4784f, 0.4588f}, {1, 0.945f}},
                  {{0.0078f, 0}, {1, 0.8745f}});
}
// Blue is squeezed into a narrow band: its points cover inputs 0.0274 to 0.8078 but outputs only
// 0.4 to 0.7725.
CurveSet makeCurves_beattle_1a() {
  return curveSet({{0, 0.2078f}, {0.149f, 0.3529f}, {0.4862f, 0.6235f}, {1, 1}},
                  {{0, 0.0431f}, {0.0862f, 0.1686f}, {0.4705f, 0.5882f}, {1, 1}},
                  {{0.0274f, 0.4f}, {0.4274f, 0.6274f}, {0.8078f, 0.7725f}});
}
// Both red points output 1, so red is full whatever the pixel's own red was, and the picture's
// detail rests on green and blue.
CurveSet makeCurves_beattle_1b() {
  return curveSet({{0, 1}, {1, 1}},
                  {{0, 0.196f}, {0.1411f, 0.3098f}, {0.4f, 0.647f}, {0.7294f, 1}},
                  {{0, 0.2f}, {0.2666f, 0.2784f}, {0.4901f, 0.4901f}, {0.7294f, 0.7294f}, {1, 1}});
}
CurveSet makeCurves_beattle_4() {
  return curveSet({{0.0078f, 0}, {0.5411f, 0.4549f}, {1, 0.847f}},
                  {{0.0235f, 0}, {1, 0.7058f}},
                  {{0.0431f, 0}, {1, 0.5137f}});
}
// Red is constant as in beattle_1b. Blue's last three points share the output 0.4, which levels it
// from input 0.7529 upwards.
CurveSet makeCurves_beattle_5() {
  return curveSet({{0, 1}, {1, 1}},
                  {{0, 0.2f}, {0.4627f, 0.7254f}, {0.7529f, 1}},
                  {{0, 0.2f}, {0.1254f, 0.2235f}, {0.7529f, 0.4f}, {0.8901f, 0.4f}, {1, 0.4f}});
}
// Every point lies below the diagonal, so the set darkens all three channels; white becomes
// 0.8313, 0.8196, 0.6274.
CurveSet makeCurves_strumo_1a() {
  return curveSet({{0.0549f, 0.0235f}, {0.3725f, 0.2823f}, {0.6117f, 0.4823f}, {0.8274f, 0.6549f}, {1, 0.8313f}},
                  {{0.0392f, 0.0078f}, {0.6117f, 0.4784f}, {1, 0.8196f}},
                  {{0.0509f, 0}, {1, 0.6274f}});
}
CurveSet makeCurves_strumo_1b() {
  return curveSet({{0.0235f, 0}, {0.2588f, 0.3137f}, {0.7176f, 0.8588f}, {0.949f, 1}},
                  {{0.0235f, 0}, {0.298f, 0.3333f}, {0.6235f, 0.7568f}, {0.9529f, 1}},
                  {{0.0196f, 0.0078f}, {0.2549f, 0.3607f}, {0.7019f, 0.8588f}, {0.9294f, 1}});
}
CurveSet makeCurves_strumo_2a() {
  return curveSet({{0.0196f, 0.0078f}, {0.1607f, 0.1529f}, {0.4509f, 0.5333f}, {0.647f, 0.8196f}, {0.9176f, 1}},
                  {{0.0196f, 0.0039f}, {0.3607f, 0.4f}, {0.6f, 0.7647f}, {0.8862f, 1}},
                  {{0.0392f, 0.0274f}, {0.3019f, 0.3254f}, {0.5372f, 0.6705f}, {0.898f, 1}});
}
CurveSet makeCurves_strumo_2b() {
  return curveSet({{0.0313f, 0}, {1, 1}},
                  {{0.0156f, 0}, {1, 1}},
                  {{0.0117f, 0}, {0.2509f, 0.2901f}, {0.5686f, 0.6156f}, {1, 1}});
}
// Blue steps back from input 0.2509 to 0.196, so code that reads these lists must not assume
// rising inputs.
CurveSet makeCurves_strumo_3() {
  return curveSet({{0.047f, 0}, {0.2274f, 0.1725f}, {0.5372f, 0.4901f}, {1, 1}},
                  {{0.0392f, 0}, {1, 1}},
                  {{0, 0}, {0.2509f, 0.2901f}, {0.196f, 0.2588f}, {0.4823f, 0.5686f}, {0.9372f, 1}});
}
CurveSet makeCurves_strumo_5() {
  return curveSet({{0, 0}, {1, 0.9372f}},
                  {{0, 0}, {1, 0.9372f}},
                  {{0.0078f, 0}, {1, 0.8392f}});
}

// The result is the builder itself, never null; no curves are made until the caller calls it.
CurvePreset pxLomoPreset(int variant) {
  // The table is indexed by variant - 1, so 4 reads kOwn[3], and the range test keeps 0, 5 or a
  // negative number from indexing outside it. A further entry needs the upper bound raised with
  // it.
  static constexpr CurvePreset kOwn[] = {makeCurves_lomo_1, makeCurves_lomo_2, makeCurves_lomo_3, makeCurves_lomo_4};
  return variant >= 1 && variant <= 4 ? kOwn[variant - 1] : makeCurves_lomo_5;
}

}  // namespace faldrex
