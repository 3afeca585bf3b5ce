/* Trevasc: exposure alignment, merge of 8-bit exposures into 16-bit HDR planes, tone mapping.
 * Plain C interface; every export works synchronously on the caller's buffers. */
#ifndef TREVASC_TREVASC_H
#define TREVASC_TREVASC_H

#include <stdint.h>

#if defined(TREVASC_BUILDING)
#define TREVASC_API __attribute__((visibility("default")))
#else
#define TREVASC_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* One 8-bit exposure, built and owned by the caller. The fields keep their order; on 64-bit
 * Linux the plane pointers have native (8-byte) size. Each plane holds width x height bytes,
 * row-major, without row padding. */
typedef struct LdrImage {
  int width;
  int height;
  float exposure; /* exposure scale of the frame; MergeLDR multiplies its radiance by it */
  uint8_t* plane0;
  uint8_t* plane1; /* the plane on which AlignLDR measures */
  uint8_t* plane2;
} LdrImage;

/* Progress callback: the percentage followed by 0, 0, 0.0, 0.0, 0.0; the result is ignored.
 * A null callback means no reports. */
typedef int (*LdrProgressFn)(int percent, int, int, float, float, float);

/* Aligns `moving` to `ref` and writes moving's planes, rotated and shifted, into `out`.
 * -1 when an image is null or the sizes do not match, else 0. */
TREVASC_API int AlignLDR(LdrImage* ref, LdrImage* moving, LdrImage* out, int refineSteps, int searchRotation,
                         LdrProgressFn progress);

/* Merges `count` exposures, darkest first, into three planes of InvertedFloat16 codes. */
TREVASC_API void MergeLDR(int count, LdrImage* images, uint16_t* out0, uint16_t* out1, uint16_t* out2,
                          LdrProgressFn progress);

/* Copies three HDR planes code for code. */
TREVASC_API void LinearTMO(const uint16_t* in0, const uint16_t* in1, const uint16_t* in2, uint16_t* out0,
                           uint16_t* out1, uint16_t* out2, int width, int height, LdrProgressFn progress);

/* Maps three HDR planes logarithmically between the darkest and the brightest pixel maximum. */
TREVASC_API void LogTMO(const uint16_t* in0, const uint16_t* in1, const uint16_t* in2, uint16_t* out0,
                        uint16_t* out1, uint16_t* out2, int width, int height, LdrProgressFn progress);

/* Copies an interleaved 8-bit image into `dst` and tone-maps the copy with a local operator.
 * 2 for invalid arguments or exhausted memory, else 0. The 9th, 11th and 12th arguments are unused. */
TREVASC_API int LDRTMO(uint8_t* dst, const uint8_t* src, int rowPadding, int width, int height, double amount,
                       int channels, int colourOffset, int, LdrProgressFn progress, int, int);

#ifdef __cplusplus
}
#endif

#endif
