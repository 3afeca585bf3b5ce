/* Faldrex: photo adjustment primitives and effects on OpenCV IplImage buffers owned by the caller.
 * Plain C interface: undecorated names, raw pointers, plain records and opaque handles. No export
 * throws; failures come back as the documented result (false, null, or nothing written). */
#ifndef FALDREX_FALDREX_H
#define FALDREX_FALDREX_H

#include <opencv2/core/core_c.h>

#ifndef __cplusplus
#include <stdbool.h>
#endif

#if defined(FALDREX_BUILDING)
#define FALDREX_API __attribute__((visibility("default")))
#else
#define FALDREX_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The destination of an effect is the part at (x, y) of a full picture of width x height; statistics
 * come from fullImage and radial effects are centred on the full picture. A null pointer means the
 * destination is the whole picture. */
typedef struct EffectRegion {
  IplImage* fullImage;
  int x;
  int y;
  int width;
  int height;
} EffectRegion;

/* Opaque handles, created by their new/create calls and freed by ptDeleteColorMap (also exported as
 * ptDeleteHistography and ptDeleteTransform: one routine frees all three kinds). */
typedef struct ColorMap ColorMap;       /* a set of adjustments rendered in one pass by ptApplyMap */
typedef struct Transform Transform;     /* a frame rectangle and a 2 x 3 Q15 affine matrix */
typedef struct Histography Histography; /* three channel histograms and an estimated temperature */

/* Caller-owned progress and stop record of ptApplyMap and ptSmoothFilterSP. The caller keeps proceed
 * non-zero (0 stops the pass before its next row); the library writes totalRows before the first
 * row of a pass and currentRow before each row. */
typedef struct PtProgress {
  int proceed;
  int totalRows;
  int currentRow;
} PtProgress;

/* Colour map. A setter's neutral argument leaves the map untouched; tone setters compose their
 * curve after the map's curve, in call order; gain setters multiply the channel gains. A null map
 * is ignored. */
FALDREX_API ColorMap* ptNewColorMap(void);
FALDREX_API ColorMap* ptNewColorMapWithHistography(const Histography* histography);
FALDREX_API ColorMap* ptCloneColorMap(const ColorMap* map);
FALDREX_API void ptDeleteColorMap(void* handle);
FALDREX_API void ptDeleteHistography(void* handle);
FALDREX_API void ptDeleteTransform(void* handle);

/* curve: 1024 entries in 0..1023; entries outside that range count as the nearer end. */
FALDREX_API void ptApplyCurveSP(ColorMap* map, const int* curve);
FALDREX_API void ptBrightnessSP(ColorMap* map, int amount);
FALDREX_API void ptExposureSP(ColorMap* map, int amount);
FALDREX_API void ptLightDarkSP(ColorMap* map, int light, int dark);
FALDREX_API void ptContrastSP(ColorMap* map, int amount);
FALDREX_API void ptWhiteBlackPoint(ColorMap* map, int white, int black);
FALDREX_API void ptRealExposure(ColorMap* map, int ev100);
FALDREX_API void ptWhiteBalanceSP(ColorMap* map, double temperature, double tint);
FALDREX_API void ptAdjustColorGlobalSP(ColorMap* map, int hue, int saturation);
/* 12 entries each, one per 30-degree hue sector starting at red. */
FALDREX_API void ptAdjustColor(ColorMap* map, const int* hue, const int* saturation, const int* lightness);
FALDREX_API void ptBlend(ColorMap* map, int amount);
FALDREX_API void ptTechnicolor(ColorMap* map, float c0, float c1, float c2, float c3, float c4, float c5);
FALDREX_API void ptLensCorrection(ColorMap* map, int amount, int size);
FALDREX_API void ptAberration(ColorMap* map, int red, int blue);
/* Has no effect. */
FALDREX_API void ptFillLightSP(ColorMap* map, int amount);

/* Affine frame transform. Each step composes on the right (acts on output coordinates first).
 * A scale factor of 0 and non-finite arguments are ignored. */
FALDREX_API Transform* ptNewTransform(int x, int y, int width, int height);
FALDREX_API void ptTransformShift(Transform* t, float dx, float dy);
FALDREX_API void ptTransformRotate(Transform* t, float angle);
FALDREX_API void ptTransformScale(Transform* t, float sx, float sy);

/* Colour temperature (kelvin, 1200..12000) and tint (1.0 neutral, 0.02..5). A colour without red or
 * green, and an empty or black picked square, give 6504 K and 1.0. ptPickTemp reads only 8-bit
 * three-channel images and leaves the outputs untouched for others. */
FALDREX_API void ptTempToBalance(double temperature, double tint, int* r, int* g, int* b);
FALDREX_API void ptBalanceToTemp(int r, int g, int b, double* temperature, double* tint);
FALDREX_API void ptColorToTemp(int r, int g, int b, double* temperature, double* tint);
FALDREX_API void ptPickTemp(IplImage* image, int x, int y, int radius, double* temperature, double* tint);

/* Histography of an 8- or 16-bit three-channel image (other images give a zero-filled record),
 * drawn into an 8-bit three-channel canvas at least two pixels wide (others are left alone). */
FALDREX_API Histography* ptCreateHistography(IplImage* image);
FALDREX_API void ptDrawHistography(const Histography* histography, IplImage* canvas);
FALDREX_API void ptGetTemp(const Histography* histography, double* temperature, double* tint);

/* Renders the map onto destination (8-bit BGR): the source (8- or 16-bit BGR) sampled directly, or
 * through the transform and chromatic aberration; blended with secondSource (same element type and
 * size) when the map has a blend. True when every row was rendered; false, destination untouched,
 * when the images do not fit together; false when stopped through progress (earlier rows stay).
 * progress and transform may be null. */
FALDREX_API bool ptApplyMap(IplImage* source, IplImage* secondSource, IplImage* destination, ColorMap* map,
                            Transform* transform, PtProgress* progress);

/* Moves the destination toward (amount < 0) or away from (amount > 0) a Gaussian blur of the source
 * of standard deviation radius; differences up to threshold (0..255) are left alone. True when run
 * or when there is nothing to do; false when stopped through progress or when source and destination
 * are not 8-bit BGR images of one size. */
FALDREX_API bool ptSmoothFilterSP(IplImage* source, IplImage* destination, double radius, int amount, int threshold,
                                  PtProgress* progress);

/* A new 8-bit BGR image (release it with cvReleaseImage) turned by orientation quarter turns
 * clockwise (modulo 4, negative values included), mirrored left to right when mirror is non-zero.
 * Null unless the source is 8-bit BGR. */
FALDREX_API IplImage* ptRotateClone(IplImage* source, int orientation, int mirror);

/* Samples a natural cubic spline through count points (x[k], y[k]) in 0..1 into out[0..1023], each
 * entry in 0..1023: the curve format of ptApplyCurveSP. The curve is flat before the first and after
 * the last point. One point gives a constant curve, none the identity; a NaN or infinite coordinate
 * counts as 0. */
FALDREX_API void ptDrawCurve(int count, const double* x, const double* y, int* out);

#ifdef __cplusplus
}
#endif

#include "faldrex/effects.h"
#include "faldrex/tilt_shift.h"

#endif
