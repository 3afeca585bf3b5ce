#pragma once
// The built-in effect scripts run by fx, indexed by preset number. A script is a sequence of steps,
// each "@", a keyword and the keyword's arguments, separated by white space.
//
// The kernels read the images the scripts name as 8-bit BGRA when the name ends in ".png" and as
// BGR when it ends in ".jpg", except for six BGR ".png" images: "Texturize1_10.png", "bw1.png",
// "bw2.png", "Beattle_blaky2.png", "Beattle_Monochrome2.png" and "Strumo_Monochrome.png". The
// steps "texture2" and "texture3" and vignette masks take either (the alpha is dropped).
namespace faldrex {

inline constexpr int kEffectPresetCount = 153;

extern const char* const EffectPresetTable[kEffectPresetCount];

}  // namespace faldrex
