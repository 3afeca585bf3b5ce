/* Faldrex effect entry points: the built-in effect scripts, the older numbered effects and texture
 * blending by mode name. src and dst are 8-bit BGR images of one size (src may be dst); images
 * passed as arguments stay the caller's. */
#ifndef FALDREX_EFFECTS_H
#define FALDREX_EFFECTS_H

#include "faldrex/faldrex.h"

#ifdef __cplusplus
extern "C" {
#endif

/* What fx asks its loader for. */
typedef enum EffectImageKind {
  EffectImageStep = 0,     /* a texture, grain, overlay or layer image named by a script step */
  EffectImageVignette = 1, /* a vignette mask */
  EffectImageFrame = 2     /* a frame picture or frame piece */
} EffectImageKind;

/* Returns a new image made with cvCreateImage, or null when there is none. The image belongs to fx
 * from then on and is released once the step that asked for it is done. name is valid only during
 * the call; user is fx's user argument. */
typedef IplImage* (*EffectImageLoader)(int kind, const char* name, void* user);

/* Runs built-in script presetIndex (0 to 152; any other number runs none), then the vignette mask
 * named vignetteName (null: none), then the frame that frameText describes (null: none), each on the
 * result so far; the first operation that draws reads src, all later ones dst. dst keeps its content
 * when nothing draws. A step whose image the loader cannot supply, or whose arguments do not read,
 * draws nothing.
 * frameText: "type,width,name". Type 1 is one picture laid over the whole image; 2 and 3 a border
 * of width (a fraction of the shorter side, 0.05 when absent) from the eight pieces name_0.png to
 * name_7.png, edges stretched (2) or tiled (3); 4 and 5 take for name "placement,opacity,mode,base":
 * the tiled pieces of base with base_tt.png blended over them by blend mode number mode (0 to 19) at
 * opacity percent, and type 5 then adds the type-3 frame of base without its last two characters. */
FALDREX_API void fx(IplImage* src, IplImage* dst, int presetIndex, const char* vignetteName, const char* frameText,
                    EffectImageLoader load, EffectRegion* region, void* user);

/* kind 1: the numbered effect number (1 to 93; some numbers use texture); kind 2: a vignette with
 * texture as its mask (null: darkened toward the corners); kind 3: texture (BGRA) laid over as a frame.
 * Returns 0 when src or dst is missing or they do not fit together, or when the texture the effect
 * needs is missing or of a kind it cannot read; else 1, also for numbers and kinds that draw nothing.
 * The fourth argument is not read. */
FALDREX_API int AppplyEffect(IplImage* src, IplImage* dst, IplImage* texture, int unused, int kind, int number,
                             EffectRegion* region);

/* Blends texture (8-bit BGR or BGRA, any size, scaled to cover the picture and centred) over src
 * into dst with the blend mode of that exact name at opacity percent: 0 when drawn, 20 when no mode has that name,
 * -1 for images that do not fit. */
FALDREX_API int AppplyTexture2(IplImage* src, IplImage* dst, IplImage* texture, int opacity, const char* merge_type,
                               EffectRegion* region);

#ifdef __cplusplus
}
#endif

#endif
