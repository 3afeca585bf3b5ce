// Build tool: writes the ICC profiles of the output colour spaces into the given folder, from
// their published primaries, white points and tone curves.
#include "zal/io/color_space.h"

#include <lcms2.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace {

struct RgbSpace {
  int colorSpace;
  const char* description;
  cmsCIExyY white;
  cmsCIExyYTRIPLE primaries;
  // Parametric curve of type 4: Y = (aX + b)^g for X >= d, Y = cX below.
  cmsFloat64Number curve[5];
};

const RgbSpace kSpaces[] = {
    // IEC 61966-2-1
    {Zal::io::kSRGB, "sRGB IEC61966-2.1", {0.3127, 0.3290, 1.0},
     {{0.64, 0.33, 1.0}, {0.30, 0.60, 1.0}, {0.15, 0.06, 1.0}},
     {2.4, 1.0 / 1.055, 0.055 / 1.055, 1.0 / 12.92, 0.04045}},
    // Adobe RGB (1998): a pure power of 563/256
    {Zal::io::kAdobeRGB, "Adobe RGB (1998)", {0.3127, 0.3290, 1.0},
     {{0.64, 0.33, 1.0}, {0.21, 0.71, 1.0}, {0.15, 0.06, 1.0}},
     {563.0 / 256.0, 1.0, 0.0, 0.0, 0.0}},
    // ROMM RGB (ISO 22028-2): gamma 1.8 with a linear segment below 1/512 of full scale
    {Zal::io::kProPhoto, "ProPhoto RGB", {0.3457, 0.3585, 1.0},
     {{0.7347, 0.2653, 1.0}, {0.1596, 0.8404, 1.0}, {0.0366, 0.0001, 1.0}},
     {1.8, 1.0, 0.0, 1.0 / 16.0, 1.0 / 32.0}},
};

bool setText(cmsHPROFILE profile, cmsTagSignature tag, const char* text) {
  cmsMLU* mlu = cmsMLUalloc(nullptr, 1);
  const bool ok = mlu && cmsMLUsetASCII(mlu, "en", "US", text) && cmsWriteTag(profile, tag, mlu);
  if (mlu) cmsMLUfree(mlu);
  return ok;
}

bool writeProfile(const RgbSpace& space, const std::filesystem::path& file) {
  cmsToneCurve* curve = cmsBuildParametricToneCurve(nullptr, 4, space.curve);
  if (!curve) return false;
  cmsToneCurve* curves[3] = {curve, curve, curve};
  cmsHPROFILE profile = cmsCreateRGBProfile(&space.white, &space.primaries, curves);
  cmsFreeToneCurve(curve);
  if (!profile) return false;
  const bool ok = setText(profile, cmsSigProfileDescriptionTag, space.description) &&
                  setText(profile, cmsSigCopyrightTag, "No copyright, use freely") &&
                  cmsMD5computeID(profile) && cmsSaveProfileToFile(profile, file.string().c_str());
  cmsCloseProfile(profile);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output folder>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder(argv[1]);
  for (const RgbSpace& space : kSpaces) {
    const std::filesystem::path file = folder / Zal::io::profileFileName(space.colorSpace);
    if (!writeProfile(space, file)) {
      std::fprintf(stderr, "cannot write %s\n", file.string().c_str());
      return 1;
    }
  }
  return 0;
}
