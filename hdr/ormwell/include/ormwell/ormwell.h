/* Ormwell: tone mapping of floating-point HDR images into 8-bit pixels, exposure offset and
 * average brightness. Plain C interface; every export works synchronously on the caller's buffers. */
#ifndef ORMWELL_ORMWELL_H
#define ORMWELL_ORMWELL_H

#include <stdint.h>

#if defined(ORMWELL_BUILDING)
#define ORMWELL_API __attribute__((visibility("default")))
#else
#define ORMWELL_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* The parameter record of XDll, built and owned by the caller. The fields keep their order; on
 * 64-bit Linux the pointers have native (8-byte) size. Which of T1, T2 and T5 are non-null selects
 * the operator:
 *   T1, T2, T5 set       local envelope operator
 *   only T1 set          global histogram operator
 *   T2 and T5 set        block-histogram operator
 *   none set             final transform alone on the caller's lumout
 * Any other combination writes nothing. */
typedef struct XDllParams {
  int width;
  int height;
  float* ratio;   /* three consecutive planes of width x height floats: channel / luminance */
  float* lum;     /* luminance plane */
  float* lumout;  /* output levels 0..255 written by the histogram operators; filled by the caller
                     when only the final transform runs */
  float lummax;   /* luminance range of the histogram operators */
  float lmin;
  float intensity; /* strength in [0, 1] */
  float lumoffset; /* added to the luminance before the logarithm; envelope strength of the local
                      envelope operator */
  float gamma;     /* exponent of the colour ratios; envelope strength of the local envelope operator */
  float light;     /* in [0, 1]; block-histogram operator only */
  uint8_t* out;    /* 3 bytes per pixel in plane order 0, 1, 2; rowPadding bytes skipped after each row */
  int rowPadding;
  float* T1;   /* 100001 floats indexed by trunc(v x 100000), v in [0, 1] */
  uint8_t* T2; /* 100001 bytes indexed by trunc(v x 100000), v in [0, 1] */
  float* T3;   /* 100001 floats indexed by trunc(v x 100000), v in [0, 1]: a logarithm */
  float* T4;   /* 200001 floats indexed by trunc(x x 10000), x in [0, 20] */
  float* T5;   /* 200001 floats indexed by trunc(x x 10000), x in [0, 20] */
} XDllParams;

/* Progress of XDll in percent. A null callback means no reports. */
typedef void (*XDllProgressFn)(int percent);

/* Tone-maps params->lum and params->ratio into params->out with the operator selected by the
 * tables. Every call keeps its working state to itself, so calls from several threads run at once;
 * progress is reported in order from the calling thread. */
ORMWELL_API void XDll(XDllParams* params, XDllProgressFn progress);

/* Raises every value of `lum` to maxLum / 2^stops (at least minLumFloor), stores that bound in
 * *outMinLum and returns the offset that puts the plane's geometric mean at its key. The three ints
 * before `lum` are not used. */
ORMWELL_API float bestGuessOffset(double stops, float* outMinLum, float maxLum, float minLumFloor, int width,
                                  int height, int, int, int, float* lum);

/* Adds the average brightness of each of `count` 16-bit images (0..255, logarithmic) to avg[i];
 * the caller clears avg beforehand. A single image gets 128. */
ORMWELL_API void recomputeAvgBrightness(const uint16_t** images, double* avg, int count, int width, int height);

#ifdef __cplusplus
}
#endif

#endif
