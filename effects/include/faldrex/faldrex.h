/* Faldrex: photo adjustment primitives and effects on OpenCV IplImage buffers owned by the caller.
 * Plain C interface: undecorated names, raw pointers, plain records and opaque handles. No export
 * throws; failures come back as the documented result (false, null, or nothing written). */
#ifndef FALDREX_FALDREX_H
#define FALDREX_FALDREX_H

#include <opencv2/core/core_c.h>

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

/* Samples a natural cubic spline through count points (x[k], y[k]) in 0..1 into out[0..1023], each
 * entry in 0..1023: the curve format of ptApplyCurveSP. The curve is flat before the first and after
 * the last point. One point gives a constant curve, none the identity; a NaN or infinite coordinate
 * counts as 0. */
FALDREX_API void ptDrawCurve(int count, const double* x, const double* y, int* out);

#ifdef __cplusplus
}
#endif

#endif
