/*
 * Turns a variant number into colour settings and renders a picture through them. applyColorEffect
 * starts from the defaults, overrides a few for the variant and hands the set to runColorEffect.
 * That builds one colour map, applies it to a private working picture, then runs the curve and the
 * image steps on that picture. dst is written only by the closing copy, so src and dst may be the
 * same image.
 */
#include "fx/colour_effect.h"

#include "fx/byte_filters.h"
#include "fx/kernels.h"
#include "pixel/pipelines/kernel_setup.h"
#include "pt/colour_steps.h"

namespace faldrex {

// Positional values: tint, temperature, lens amount and size, then the nine flags. A field
// inserted in the struct must be inserted here at the same place.
void initColorEffectParams(ColorEffectParams* p) { *p = {1.0f, 6504.0f, 0, 0, false, false, false, false, false, false, false, false, false}; }

void colorEffectMatrixSteps(ColorMap* map, const ColorEffectParams* p) {
  if (p->technicolor1) technicolorPreset1(map);
  if (p->technicolor3) technicolorPreset3(map);
}

void colorEffectPostSteps(IplImage* img, const ColorEffectParams* p) {
  if (p->relief) applyRelief(img, img, 8.0f, p->reliefColour);
  // The other steps read a copy of the picture they write.
  const auto fromCopy = [img](auto step) {
    // The copy lives only for this one step, so a following step copies the picture as its
    // predecessor left it.
    const OwnedImage copy = cloneImage(img);
    step(copy.get(), img);
  };
  if (p->tintSpectrum) fromCopy(gradientTintSpectrum);
  if (p->tintBlueAmber) fromCopy(gradientTintBlueAmber);
  if (p->dotScreenA) fromCopy([](IplImage* s, IplImage* d) { duotoneDotScreen(s, d, 255, 255, 0, 80, 40, 160); });
  if (p->dotScreenB) fromCopy([](IplImage* s, IplImage* d) { duotoneDotScreen(s, d, 255, 255, 255, 0, 0, 0); });
}

void runColorEffect(IplImage* src, IplImage* dst, const ColorEffectParams* p) {
  if (!pxIsImage8(src, 3) || !pxIsImage8(dst, 3) || src->width != dst->width || src->height != dst->height) return;
  ColorMap* map = ptNewColorMap();
  const OwnedImage work(cvCreateImage(cvGetSize(src), src->depth, src->nChannels));
  ptWhiteBalanceSP(map, p->temperature, p->tint);
  ptLensCorrection(map, int(p->lensAmount), int(p->lensSize));
  colorEffectMatrixSteps(map, p);
  ptApplyMap(src, nullptr, work.get(), map, nullptr, nullptr);
  if (p->curve) applyColorEffectCurve(work.get());
  // The map has been rendered into the working picture by now; the remaining steps work on pixels
  // alone.
  ptDeleteColorMap(map);
  colorEffectPostSteps(work.get(), p);
  cvCopy(work.get(), dst);
}

int applyColorEffect(IplImage* src, IplImage* dst, int variant, const EffectRegion*) {
  ColorEffectParams p;
  initColorEffectParams(&p);
  const auto darkCorners = [&p] { p.lensAmount = p.lensSize = -100; };
  switch (variant) {
    case 3: p.technicolor3 = true; break;
    case 4: p.relief = p.reliefColour = true; break;
    case 5: p.relief = true; break;
    case 6: p.tintBlueAmber = true; break;
    case 7: darkCorners(), p.technicolor1 = true; break;
    case 8: p.dotScreenA = true; break;
    case 9: darkCorners(), p.curve = true; break;
    case 10: darkCorners(), p.temperature = 12000, p.tint = 1.3f; break;
    case 11: p.tint = 0.5f; break;
    case 12: p.tintSpectrum = true; break;
    case 13: p.temperature = 4568.6f, p.tint = 0.767f; break;
    case 14: darkCorners(), p.temperature = 4568, p.tint = 1.5f; break;
    case 15: p.dotScreenB = true; break;
    // An unlisted variant is still rendered, with the default settings.
    default: break;
  }
  runColorEffect(src, dst, &p);
  return 1;
}

}  // namespace faldrex
