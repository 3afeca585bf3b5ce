// The presets of lomo2, color2, texture3 and the colour effect's curve step, and which variant
// takes which. Each number is the float nearest to the decimal written.
#include "pixel/presets/preset_points.h"
#include "pixel/presets/tone_presets.h"

namespace faldrex {

using presets::appendPoints;
using presets::curveSet;

// A point whose y is below its x darkens that input level, and one whose y is above brightens it.
// The first list sends 0.4588 down to 0.3725 but 0.6078 up to 0.6705, which steepens the middle.
// The third list ends at 0.8784, so full input in that channel comes out dimmer.
CurveSet makeCurves_lomo2_1() {
  return curveSet({{0, 0}, {0.4588f, 0.3725f}, {0.6078f, 0.6705f}, {0.7019f, 0.8823f}, {1, 1}},
                  {{0, 0}, {0.3686f, 0.2588f}, {0.6078f, 0.6901f}, {1, 1}},
                  {{0, 0}, {0.1882f, 0.2313f}, {0.5529f, 0.5098f}, {1, 0.8784f}});
}
// All three lists hold both 0 and 1 in place, so the change falls on the levels between: in the
// second, 0.2627 drops to 0.2 and 0.5294 rises to 0.749.
CurveSet makeCurves_lomo2_2() {
  return curveSet({{0, 0}, {0.2705f, 0.247f}, {0.4117f, 0.5411f}, {0.5921f, 0.8705f}, {1, 1}},
                  {{0, 0}, {0.2627f, 0.2f}, {0.5294f, 0.749f}, {1, 1}},
                  {{0, 0}, {0.3372f, 0.298f}, {0.5882f, 0.8313f}, {1, 1}});
}
// The first list's inner points only brighten, by 0.2588 at input 0.3921, while the third ends at
// 0.8313.
CurveSet makeCurves_lomo2_3() {
  return curveSet({{0, 0}, {0.1686f, 0.3019f}, {0.2196f, 0.4078f}, {0.3921f, 0.6509f}, {1, 1}},
                  {{0, 0}, {0.1372f, 0.2078f}, {1, 1}},
                  {{0, 0}, {0.4313f, 0.4823f}, {1, 0.8313f}});
}
// The second and third lists start at 0.0588 and 0.0901 while the first starts at 0, so black
// input comes out tinted.
CurveSet makeCurves_lomo2_4() {
  return curveSet({{0, 0}, {0.1372f, 0.2784f}, {0.6f, 0.7725f}, {1, 1}},
                  {{0, 0.0588f}, {0.0627f, 0.1411f}, {0.4274f, 0.5176f}, {1, 1}},
                  {{0, 0.0901f}, {0.7098f, 0.7607f}, {1, 0.9019f}});
}
CurveSet makeCurves_lomo2_5() {
  return curveSet({{0.0588f, 0}, {0.3607f, 0.5215f}, {1, 0.9176f}},
                  {{0, 0.0784f}, {0.4117f, 0.5019f}, {1, 1}},
                  {{0, 0}, {0.4705f, 0.5176f}, {1, 0.8392f}});
}
// The second list leaves its end levels alone. The third squeezes the full input range into
// outputs 0.3294 to 0.7607, a span of 0.4313, which flattens that channel most.
CurveSet makeCurves_lomo2_6() {
  return curveSet({{0, 0.0156f}, {1, 0.9568f}},
                  {{0, 0}, {1, 1}},
                  {{0, 0.3294f}, {1, 0.7607f}});
}
// The lists reach output 1 before input 1, at 0.8549, 0.9176 and 0.9137. No control point covers
// the inputs above those, so the result there rests on how the table builder treats the ends.
CurveSet makeCurves_lomo2_7() {
  return curveSet({{0.1294f, 0}, {0.4078f, 0.298f}, {0.6549f, 0.6588f}, {0.8549f, 1}},
                  {{0.1176f, 0}, {0.4392f, 0.2784f}, {0.6823f, 0.7411f}, {0.9176f, 1}},
                  {{0.0313f, 0.1176f}, {0.6274f, 0.4784f}, {0.9137f, 1}});
}
CurveSet makeCurves_lomo2_8() {
  return curveSet({{0, 0.0901f}, {0.4117f, 0.5764f}, {1, 1}},
                  {{0.0549f, 0.0705f}, {0.298f, 0.3294f}, {0.6666f, 0.7294f}, {1, 0.9019f}},
                  {{0.1019f, 0.098f}, {0.3843f, 0.396f}, {1, 0.8f}});
}
// The third list spans only 0.3176 to 0.5686 in output, so its channel keeps about a quarter of
// its contrast.
CurveSet makeCurves_lomo2_9() {
  return curveSet({{0.1372f, 0.1686f}, {0.6235f, 0.7607f}, {1, 1}},
                  {{0, 0.1019f}, {0.5529f, 0.6156f}, {1, 0.8549f}},
                  {{0, 0.3176f}, {1, 0.5686f}});
}
CurveSet makeCurves_lomo2_10() {
  return curveSet({{0.0588f, 0.1568f}, {0.4627f, 0.6f}, {0.8588f, 1}},
                  {{0.0509f, 0}, {0.2823f, 0.2313f}, {0.6039f, 0.6901f}, {0.9294f, 1}},
                  {{0.0588f, 0}, {0.3215f, 0.2705f}, {0.6392f, 0.7019f}, {1, 1}});
}
// Each list gives output 0 at an input above 0 (0.1686, 0.1294 and 0.1098), which crushes the
// shadows by a different amount per channel.
CurveSet makeCurves_lomo2_11() {
  return curveSet({{0.1686f, 0}, {0.6509f, 0.8117f}, {1, 1}},
                  {{0.1294f, 0}, {0.4f, 0.3058f}, {0.6352f, 0.7019f}, {1, 0.9372f}},
                  {{0.1098f, 0}, {0.4196f, 0.345f}, {0.6509f, 0.698f}, {1, 1}});
}
CurveSet makeCurves_lomo2_12() {
  return curveSet({{0, 0.1411f}, {0.3411f, 0.3921f}, {0.6392f, 0.7019f}, {1, 1}},
                  {{0, 0}, {0.3019f, 0.2901f}, {0.6392f, 0.7294f}, {1, 1}},
                  {{0.0823f, 0.1176f}, {1, 0.9215f}});
}
CurveSet makeCurves_lomo2_13() {
  return curveSet({{0.1294f, 0.0392f}, {1, 1}},
                  {{0, 0.0588f}, {0.3372f, 0.3686f}, {0.6705f, 0.7607f}, {1, 1}},
                  {{0, 0.0784f}, {1, 0.9215f}});
}
// White input is dimmed in all three channels, to 0.7686, 0.898 and 0.8235, so it also takes on a
// tint.
CurveSet makeCurves_lomo2_14() {
  return curveSet({{0, 0.1215f}, {0.4156f, 0.4745f}, {1, 0.7686f}},
                  {{0, 0.0431f}, {0.2509f, 0.3725f}, {0.5176f, 0.549f}, {1, 0.898f}},
                  {{0, 0}, {0.6156f, 0.6117f}, {1, 0.8235f}});
}
CurveSet makeCurves_lomo2_15() {
  return curveSet({{0.0784f, 0}, {0.5882f, 0.4274f}, {1, 1}},
                  {{0.1176f, 0}, {0.3803f, 0.3607f}, {0.6392f, 0.6745f}, {1, 1}},
                  {{0, 0}, {0.9411f, 1}});
}
// None of these lists has a point at input 0 or 1; the first covers only 0.1882 to 0.8392.
CurveSet makeCurves_lomo2_16() {
  return curveSet({{0.1882f, 0.2196f}, {0.3215f, 0.5058f}, {0.5098f, 0.8078f}, {0.8392f, 1}},
                  {{0.0274f, 0.145f}, {0.2509f, 0.4352f}, {0.549f, 0.745f}, {0.9098f, 0.8627f}},
                  {{0.0078f, 0.3803f}, {0.447f, 0.6f}, {0.898f, 0.6745f}});
}
// This set also serves as the fallback of pxLomo2Preset, so changing a point here alters variant
// 17 and every number outside 1 to 20.
CurveSet makeCurves_lomo2_17() {
  return curveSet({{0.1529f, 0}, {0.3647f, 0.2392f}, {0.5098f, 0.5333f}, {0.6352f, 0.7568f}, {0.8156f, 1}},
                  {{0.1607f, 0}, {0.3607f, 0.2392f}, {0.5019f, 0.5215f}, {0.6431f, 0.7725f}, {0.7843f, 0.9803f}},
                  {{0, 0.0901f}, {0.4901f, 0.498f}, {1, 0.9019f}});
}
// The first list starts by lifting input 0.1568 to 0.6352, far more than the other two lift their
// dark levels.
CurveSet makeCurves_lomo2_18() {
  return curveSet({{0.1568f, 0.6352f}, {0.4235f, 0.7294f}, {0.5568f, 0.8156f}, {0.7568f, 0.8901f}, {0.9372f, 0.9764f}},
                  {{0.0509f, 0.0274f}, {0.2823f, 0.3411f}, {0.4862f, 0.5882f}, {0.7725f, 0.8078f}, {1, 1}},
                  {{0.0313f, 0.0862f}, {0.2235f, 0.3803f}, {0.4392f, 0.5764f}, {0.7215f, 0.8f}, {1, 0.8705f}});
}
// The last points lie near half input, at 0.5019, 0.5176 and 0.5019, with outputs of 0.9843 or 1,
// so the whole tonal range is spent on the darker half.
CurveSet makeCurves_lomo2_19() {
  return curveSet({{0.0705f, 0}, {0.2627f, 0.247f}, {0.4078f, 0.596f}, {0.5019f, 1}},
                  {{0.0901f, 0.0156f}, {0.3411f, 0.4156f}, {0.5176f, 0.9843f}},
                  {{0.0666f, 0}, {0.2627f, 0.247f}, {0.4235f, 0.6823f}, {0.5019f, 0.9843f}});
}
// The third list reaches only 0.4941 at full input, so white loses about half of that channel.
CurveSet makeCurves_lomo2_20() {
  return curveSet({{0.0196f, 0.1921f}, {0.3333f, 0.6784f}, {0.7215f, 0.9764f}},
                  {{0.0901f, 0.1372f}, {0.2549f, 0.298f}, {0.5058f, 0.5686f}, {1, 0.7803f}},
                  {{0.2901f, 0.2705f}, {0.6196f, 0.4196f}, {1, 0.4941f}});
}
// The color2 sets start at 2, which is why pxColor2Preset subtracts 2 to find its entry.
CurveSet makeCurves_color2_2() {
  return curveSet({{0, 0}, {0.4666f, 0.6274f}, {1, 1}},
                  {{0, 0}, {0.3254f, 0.2549f}, {0.6392f, 0.6666f}, {1, 1}},
                  {{0, 0}, {0.5764f, 0.5137f}, {1, 1}});
}
CurveSet makeCurves_color2_3() {
  return curveSet({{0, 0}, {0.5058f, 0.5803f}, {1, 1}},
                  {{0, 0}, {0.3607f, 0.3019f}, {0.6862f, 0.7411f}, {1, 1}},
                  {{0, 0}, {0.6392f, 0.5647f}, {1, 1}});
}
CurveSet makeCurves_color2_4() {
  return curveSet({{0, 0}, {0.4352f, 0.6392f}, {1, 1}},
                  {{0, 0}, {0.2823f, 0.2196f}, {0.6078f, 0.745f}, {1, 1}},
                  {{0, 0}, {0.4039f, 0.2745f}, {0.8313f, 0.9568f}, {1, 1}});
}
// The third list is not monotonic: output goes from 0.6901 at input 0.4039 down to 0.6823 at
// 0.7647 before rising to 1. Code that inverts these curves or expects rising output cannot rely
// on it.
CurveSet makeCurves_color2_5() {
  return curveSet({{0.1568f, 0.1568f}, {0.3372f, 0.5803f}, {1, 1}},
                  {{0, 0.1098f}, {0.2627f, 0.549f}, {0.5568f, 0.8392f}, {1, 1}},
                  {{0, 0.3921f}, {0.4039f, 0.6901f}, {0.7647f, 0.6823f}, {1, 1}});
}
CurveSet makeCurves_color2_6() {
  return curveSet({{0.0588f, 0.1333f}, {0.7254f, 0.9686f}},
                  {{0.098f, 0}, {0.498f, 0.5568f}, {1, 1}},
                  {{0, 0.1764f}, {0.2901f, 0.2588f}, {0.6549f, 0.4705f}, {1, 0.6431f}});
}
CurveSet makeCurves_color2_7() {
  return curveSet({{0.0196f, 0}, {0.3921f, 0.4941f}, {1, 0.898f}},
                  {{0.0823f, 0}, {0.5411f, 0.3686f}, {0.8235f, 0.8666f}},
                  {{0.0509f, 0.1333f}, {0.6313f, 0.5137f}, {1, 0.9607f}});
}
// Every point of the second and third lists lies below its input, while the first list lifts its
// two darkest points slightly, for example 0.1137 to 0.1372.
CurveSet makeCurves_color2_8() {
  return curveSet({{0.1137f, 0.1372f}, {0.2823f, 0.3019f}, {0.5686f, 0.5568f}, {0.7607f, 0.7372f}, {0.9529f, 0.898f}},
                  {{0.1607f, 0.0196f}, {0.3647f, 0.247f}, {0.6862f, 0.5725f}, {0.9725f, 0.8313f}},
                  {{0.1411f, 0.0549f}, {0.4039f, 0.2627f}, {0.745f, 0.5058f}, {1, 0.7176f}});
}
// The second list holds the same points as the second list of makeCurves_texture3_4b, but as a
// separate copy: a change to one does not reach the other.
CurveSet makeCurves_color2_9() {
  return curveSet({{0.0156f, 0.1372f}, {0.2549f, 0.3215f}, {0.4588f, 0.5803f}, {0.6f, 0.8156f}, {0.8078f, 1}},
                  {{0.0509f, 0.0196f}, {0.2901f, 0.3058f}, {0.4274f, 0.5647f}, {0.6117f, 0.7882f}, {0.9803f, 0.9803f}},
                  {{0.0235f, 0.145f}, {0.3647f, 0.4078f}, {0.6392f, 0.7215f}, {0.9333f, 0.8705f}, {1, 0.9294f}});
}
// Every point here darkens, as with 0.5019 to 0.3333 in the second list. Together with
// makeCurves_texture3_1b it is also the pair for variants that have none of their own.
CurveSet makeCurves_texture3_1a() {
  return curveSet({{0.0627f, 0}, {0.5411f, 0.5215f}, {0.7921f, 0.7254f}, {1, 0.8352f}},
                  {{0.3215f, 0}, {0.5019f, 0.3333f}, {0.6784f, 0.5686f}, {1, 0.8117f}},
                  {{0.4235f, 0.2431f}, {0.6901f, 0.5372f}, {1, 0.7215f}});
}
// The first list lifts black to 0.4117, whereas the second gives 0 at input 0.0117, so shadows
// pick up a strong tint.
CurveSet makeCurves_texture3_1b() {
  return curveSet({{0, 0.4117f}, {0.2392f, 0.6549f}, {0.5019f, 0.8666f}, {0.745f, 0.9254f}, {1, 1}},
                  {{0.0117f, 0}, {0.2509f, 0.3843f}, {0.5098f, 0.749f}, {0.749f, 0.8941f}, {1, 1}},
                  {{0.2117f, 0.2431f}, {0.3372f, 0.396f}, {0.5058f, 0.6078f}, {0.749f, 0.7529f}, {1, 0.8705f}});
}
CurveSet makeCurves_texture3_2a() {
  return curveSet({{0.247f, 0.1372f}, {0.5803f, 0.4549f}, {1, 0.8156f}},
                  {{0.2784f, 0}, {0.5843f, 0.3294f}, {1, 0.7333f}},
                  {{0.3333f, 0.0862f}, {0.6941f, 0.3411f}, {1, 0.5803f}});
}
CurveSet makeCurves_texture3_2b() {
  return curveSet({{0.0196f, 0.1647f}, {0.3058f, 0.5058f}, {0.4588f, 0.698f}, {0.7137f, 0.8588f}, {0.9882f, 0.9921f}},
                  {{0, 0}, {0.247f, 0.3294f}, {0.4588f, 0.6156f}, {0.6784f, 0.8f}, {1, 0.945f}},
                  {{0.0313f, 0.1019f}, {0.5098f, 0.5764f}, {0.745f, 0.7725f}, {1, 0.8509f}});
}
// The third list has just two points and tops out at 0.7607, while the others bend through four.
CurveSet makeCurves_texture3_3a() {
  return curveSet({{0.2784f, 0}, {0.4392f, 0.2431f}, {0.6156f, 0.5803f}, {1, 0.9098f}},
                  {{0.3254f, 0}, {0.5411f, 0.4431f}, {0.6745f, 0.6784f}, {1, 0.8745f}},
                  {{0.0627f, 0}, {1, 0.7607f}});
}
CurveSet makeCurves_texture3_3b() {
  return curveSet({{0.1686f, 0}, {0.4274f, 0.345f}, {0.5764f, 0.6549f}, {0.8431f, 1}},
                  {{0.1882f, 0.0039f}, {0.4901f, 0.4588f}, {0.6784f, 0.8274f}, {0.9372f, 1}},
                  {{0, 0.098f}, {0.3921f, 0.4117f}, {0.7411f, 0.6901f}, {1, 0.8941f}});
}
// Lists in one set may differ in length: the first two have five points and the third has six.
CurveSet makeCurves_texture3_4a() {
  return curveSet({{0.0156f, 0.1372f}, {0.2784f, 0.3098f}, {0.549f, 0.6274f}, {0.698f, 0.8745f}, {0.8196f, 1}},
                  {{0.0352f, 0}, {0.2862f, 0.2392f}, {0.549f, 0.6352f}, {0.796f, 0.8784f}, {0.9725f, 0.9725f}},
                  {{0, 0.1215f}, {0.4313f, 0.4f}, {0.5686f, 0.5803f}, {0.7647f, 0.7176f}, {0.9137f, 0.8352f}, {0.9921f, 0.9254f}});
}
CurveSet makeCurves_texture3_4b() {
  return curveSet({{0.0196f, 0.145f}, {0.2705f, 0.3333f}, {0.4666f, 0.5921f}, {0.6156f, 0.8352f}, {0.8156f, 1}},
                  {{0.0509f, 0.0196f}, {0.2901f, 0.3058f}, {0.4274f, 0.5647f}, {0.6117f, 0.7882f}, {0.9803f, 0.9803f}},
                  {{0.0078f, 0.1411f}, {0.247f, 0.2862f}, {0.3647f, 0.4392f}, {0.6862f, 0.745f}, {0.945f, 0.8901f}, {1, 0.9215f}});
}
// The texture3 numbering skips 5, and a request for variant 5 gets the pair of variant 1.
CurveSet makeCurves_texture3_6a() {
  return curveSet({{0.0627f, 0.098f}, {0.2313f, 0.3019f}, {0.396f, 0.5607f}, {0.6784f, 0.8274f}, {1, 0.9294f}},
                  {{0.0941f, 0.0274f}, {0.3333f, 0.2862f}, {0.4862f, 0.5843f}, {0.7254f, 0.8117f}, {0.9764f, 0.898f}},
                  {{0.1176f, 0.0274f}, {0.4117f, 0.3058f}, {0.5882f, 0.5803f}, {0.7843f, 0.7568f}, {1, 0.8f}});
}
CurveSet makeCurves_texture3_6b() {
  return curveSet({{0.0627f, 0.1568f}, {0.2039f, 0.4352f}, {0.4862f, 0.7607f}, {0.6745f, 0.8784f}, {0.9058f, 0.9882f}},
                  {{0.0745f, 0.0196f}, {0.2784f, 0.3294f}, {0.3921f, 0.5686f}, {0.6549f, 0.8313f}, {0.8705f, 0.9803f}},
                  {{0.0823f, 0.0156f}, {0.2627f, 0.196f}, {0.5607f, 0.6549f}, {0.9294f, 0.8941f}});
}
CurveSet makeCurves_texture3_7a() {
  return curveSet({{0.2823f, 0.149f}, {0.7764f, 0.5882f}, {1, 0.6941f}},
                  {{0.2392f, 0.0862f}, {0.6392f, 0.5254f}, {1, 0.7843f}},
                  {{0.2823f, 0.0117f}, {0.7647f, 0.5254f}, {1, 0.6901f}});
}
CurveSet makeCurves_texture3_7b() {
  return curveSet({{0.0392f, 0.1686f}, {0.2431f, 0.4392f}, {0.4509f, 0.6901f}, {0.6431f, 0.8509f}, {1, 0.9529f}},
                  {{0.0117f, 0.1098f}, {0.2078f, 0.3803f}, {0.3254f, 0.5686f}, {0.4274f, 0.7215f}, {0.7058f, 0.9058f}, {0.949f, 0.9882f}},
                  {{0.0313f, 0.0313f}, {0.2705f, 0.4f}, {0.3882f, 0.5725f}, {0.6509f, 0.8705f}, {0.7686f, 0.9215f}, {1, 0.945f}});
}
// Full input falls to between 0.6666 and 0.6901 in all three lists, so white turns into a nearly
// neutral grey.
CurveSet makeCurves_texture3_8a() {
  return curveSet({{0.0862f, 0}, {0.4705f, 0.3058f}, {0.8156f, 0.5411f}, {1, 0.6666f}},
                  {{0.3019f, 0}, {0.5607f, 0.2705f}, {1, 0.6901f}},
                  {{0.1764f, 0}, {0.6235f, 0.3803f}, {1, 0.6784f}});
}
// The first list starts at 0.6705 for input 0.0274 and ends at 0.9921, which leaves its channel
// bright even in the shadows.
CurveSet makeCurves_texture3_8b() {
  return curveSet({{0.0274f, 0.6705f}, {0.3607f, 0.7882f}, {1, 0.9921f}},
                  {{0, 0.0117f}, {0.2392f, 0.3098f}, {0.4313f, 0.5568f}, {0.7294f, 0.7882f}, {1, 1}},
                  {{0, 0.0901f}, {0.2078f, 0.3411f}, {0.4039f, 0.549f}, {0.7294f, 0.8156f}, {0.9372f, 0.9725f}});
}
// None of the selectors below returns this set. Its third list narrows the output to 0.0901 to
// 0.8509, lifting black and dimming white in one channel.
CurveSet makeCurves_ColorEffect() {
  return curveSet({{0, 0}, {0.349f, 0.1725f}, {0.7019f, 0.7411f}, {0.8705f, 1}},
                  {{0, 0}, {0.2509f, 0.2509f}, {0.7254f, 0.8313f}, {1, 1}},
                  {{0, 0.0901f}, {1, 0.8509f}});
}
// Works on a single list passed by reference instead of returning a set. From input 0.1882 to
// 0.3921 the output climbs from 0.0901 to 0.7215, an average slope of about 3.1.
void curvePoints_color2_11(CurvePoints& points) { appendPoints(points, {{0.1882f, 0.0901f}, {0.2627f, 0.3725f}, {0.3921f, 0.7215f}, {0.6431f, 0.9568f}, {1, 1}}); }
void curvePoints_color2_12(CurvePoints& points) { appendPoints(points, {{0.0549f, 0}, {0.498f, 0.5372f}, {0.9372f, 1}}); }

// Hands back the preset function without calling it, so no points are built here. The array order
// is the variant order: 1 picks entry 0 and 20 picks entry 19, while 0 or 21 gets
// makeCurves_lomo2_17. A new entry needs the upper bound raised with it.
CurvePreset pxLomo2Preset(int variant) {
  static constexpr CurvePreset kOwn[] = {
      makeCurves_lomo2_1,  makeCurves_lomo2_2,  makeCurves_lomo2_3,  makeCurves_lomo2_4,  makeCurves_lomo2_5,
      makeCurves_lomo2_6,  makeCurves_lomo2_7,  makeCurves_lomo2_8,  makeCurves_lomo2_9,  makeCurves_lomo2_10,
      makeCurves_lomo2_11, makeCurves_lomo2_12, makeCurves_lomo2_13, makeCurves_lomo2_14, makeCurves_lomo2_15,
      makeCurves_lomo2_16, makeCurves_lomo2_17, makeCurves_lomo2_18, makeCurves_lomo2_19, makeCurves_lomo2_20};
  return variant >= 1 && variant <= 20 ? kOwn[variant - 1] : makeCurves_lomo2_17;
}

// Variant 2 picks entry 0 and 9 picks entry 7. Any other number gives nullptr, including 11 and
// 12, which pxColor2SingleCurve handles, so the result must be tested before it is called.
CurvePreset pxColor2Preset(int variant) {
  static constexpr CurvePreset kOwn[] = {makeCurves_color2_2, makeCurves_color2_3, makeCurves_color2_4,
                                         makeCurves_color2_5, makeCurves_color2_6, makeCurves_color2_7,
                                         makeCurves_color2_8, makeCurves_color2_9};
  return variant >= 2 && variant <= 9 ? kOwn[variant - 2] : nullptr;
}

// Only 11 and 12 have a single curve; nullptr for the rest means the caller must check before
// calling.
CurvePointsPreset pxColor2SingleCurve(int variant) {
  if (variant == 11) return curvePoints_color2_11;
  if (variant == 12) return curvePoints_color2_12;
  return nullptr;
}

// Both members come from the same variant, with the a set first and the b set second, so swapping
// them in a case would exchange their roles.
CurvePresetPair pxTexture3Presets(int variant) {
  switch (variant) {
    case 2: return {makeCurves_texture3_2a, makeCurves_texture3_2b};
    case 3: return {makeCurves_texture3_3a, makeCurves_texture3_3b};
    case 4: return {makeCurves_texture3_4a, makeCurves_texture3_4b};
    case 6: return {makeCurves_texture3_6a, makeCurves_texture3_6b};
    case 7: return {makeCurves_texture3_7a, makeCurves_texture3_7b};
    case 8: return {makeCurves_texture3_8a, makeCurves_texture3_8b};
    // Catches 1 and 5 along with every number outside 1 to 8, so this selector has no failure
    // result to test for.
    default: return {makeCurves_texture3_1a, makeCurves_texture3_1b};
  }
}

}  // namespace faldrex
