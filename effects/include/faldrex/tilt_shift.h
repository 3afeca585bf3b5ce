/* Faldrex tilt-shift: blur whose strength grows with the distance from a sharp disc or band.
 * A state is prepared once from a source picture and rendered from any number of times; it belongs
 * to the caller until its end call. Images passed in stay the caller's. */
#ifndef FALDREX_TILT_SHIFT_H
#define FALDREX_TILT_SHIFT_H

#include "faldrex/faldrex.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef struct TiltShiftState TiltShiftState;         /* linear-light copy and its blurred levels */
typedef struct ApertureShiftState ApertureShiftState; /* sharp copy and three aperture-blurred ones */

/* Pyramid blur. src: 8-bit BGR; null for any other image. Positions and distances are in pixels of
 * src. dst: 8-bit BGR of src's size without a region; with one, the part at (x, y) of a picture of
 * the region's size of which src is a reduced copy. strength: the full blur as a fraction of the
 * picture's smaller side. The inner radius or distance stays sharp, the blur is full from the outer
 * one on; an outer value below the inner one counts as twice the inner one, an equal one as a hard
 * edge. preserve 0 without a region lets the render replace the state's sharp copy (later renders
 * start from the blurred picture). Two equal line points blur everywhere. A null state or a dst
 * that does not fit leaves dst untouched. */
FALDREX_API TiltShiftState* doShiftStart(IplImage* src);
FALDREX_API void AppplyShiftRound(TiltShiftState* state, IplImage* dst, float strength, int cx, int cy, int innerRadius,
                                  int outerRadius, EffectRegion* region, int preserve);
FALDREX_API void AppplyShiftLine(TiltShiftState* state, IplImage* dst, float strength, int x1, int y1, int x2, int y2,
                                 int innerDistance, int outerDistance, EffectRegion* region, int preserve);
FALDREX_API void AppplyShiftBlur(TiltShiftState* state, IplImage* dst, float strength, EffectRegion* region);
FALDREX_API void doShiftEnd(TiltShiftState* state);

/* Aperture blur: src and aperture 8-bit BGR (the aperture of any size; its green channel shapes
 * the blur); null for other images. strength as above, at most 1. The renderers write the whole
 * dst (8-bit BGR of src's size) whatever the region, and return 0, or -1 with dst untouched for a
 * null state or a dst that does not fit. Equal inner and outer values give a hard edge; two equal
 * line points the full blur everywhere. ApplyShiftApBlur's third argument is not read. */
FALDREX_API ApertureShiftState* doShiftApStart(IplImage* src, IplImage* aperture, float strength);
FALDREX_API int ApplyShiftApRound(ApertureShiftState* state, IplImage* dst, int cx, int cy, int innerRadius,
                                  int outerRadius, EffectRegion* region);
FALDREX_API int ApplyShiftApLine(ApertureShiftState* state, IplImage* dst, int x1, int y1, int x2, int y2,
                                 int innerDistance, int outerDistance, EffectRegion* region);
FALDREX_API void ApplyShiftApBlur(ApertureShiftState* state, IplImage* dst, float unused, EffectRegion* region);
FALDREX_API void doShiftApEnd(ApertureShiftState* state);

#ifdef __cplusplus
}
#endif

#endif
