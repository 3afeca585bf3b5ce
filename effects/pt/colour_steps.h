#pragma once
// The image steps with which the colour effect finishes a picture rendered through a colour map.
#include "faldrex/faldrex.h"

#include <cstdint>

namespace faldrex {

// The sepia tone of one pixel: new red, green and blue from the old ones, each weighted sum capped
// at 255 and truncated.
void sepiaTone(std::uint8_t& r, std::uint8_t& g, std::uint8_t& b);

// A sepia tone in place on raw memory: height rows of width pixels of bytesPerPixel bytes, each
// row followed by rowExtra bytes. The colour bytes of a pixel are red, green and blue at offset,
// offset + 1 and offset + 2 (so offset 1 of a 4-byte pixel is alpha, red, green, blue); the other
// bytes are never touched. Nothing is done unless the three colour bytes lie within the pixel.
// Returns 0.
int sepiaPixels(std::uint8_t* data, int rowExtra, int width, int height, int bytesPerPixel, int offset);

// Technicolor mixes for a colour map (through ptTechnicolor; a null map is ignored).
void technicolorPreset1(ColorMap* map);
void technicolorPreset2(ColorMap* map);
void technicolorPreset3(ColorMap* map);

// Takes two duotone colours; a colour map holds no duotone setting, so the map stays as it was.
void makeDuotoneMatrix(ColorMap* map, float r1, float g1, float b1, float r2, float g2, float b2);

// The colour effect's own tone curves, applied in place to an 8-bit, 3-channel picture; other
// pictures are left as they are.
void applyColorEffectCurve(IplImage* image);

}  // namespace faldrex
