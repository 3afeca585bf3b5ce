#pragma once
// The frame option of fx: the text "type,width,name" (as scanned by "%d,%f,%s") and, for types 4
// and 5, the name "placement,opacity,mode,base" (as "%d,%d,%d,%s"). Numbers are decimal with
// optional sign; a number out of int range, or a name longer than its limit (127 characters, 63
// for a base name), makes the text unreadable.
#include "fx/effect_run.h"

#include <optional>
#include <string>

namespace faldrex {

struct FrameText {
  int type = -1;        // 1 to 5
  float width = 0.05f;  // fraction of the shorter side
  std::string name;
};

struct TintedFrameText {
  int placement = -1;
  int opacity = -1;
  int mode = -1;  // blend mode number
  std::string base;
};

// Empty when no frame is to be drawn: nothing read, or a type outside 1 to 5.
std::optional<FrameText> parseFrameText(const char* text);

// Empty when placement, opacity or mode was not read (or reads -1).
std::optional<TintedFrameText> parseTintedFrameText(const std::string& name);

// The frame text of the tiled frame that type 5 adds: type 3, the width and the base name without
// its last two characters; empty for a base name shorter than two characters.
std::optional<std::string> addedFrameText(float width, const std::string& base);

// Draws the frame that text describes; whether it drew.
bool drawFrameText(EffectRun& run, const char* text);

}  // namespace faldrex
