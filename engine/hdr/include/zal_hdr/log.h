// Progress messages of the HDR computations for the engine's log.
#pragma once

#include <functional>
#include <string>

namespace Zal::hdr {

// Stage codes and their texts, as the engine's log passes them on.
inline constexpr int kStageToneMapping = 2;       // preparing the picture for the operator
inline constexpr int kStageToneMappingRun = 3;    // the tone-mapping operator itself
inline constexpr int kStageDeghosting = 8;
inline constexpr int kStageAligning = 9;
inline constexpr const char* kToneMappingText = "Tone Mapping...";
inline constexpr const char* kDeghostingText = "Deghosting...";
inline constexpr const char* kAligningText = "Aligning images...";

// Receives a stage text with its code when the stage starts, and notes on what a stage decided
// (why a frame was left where it was, how much was dropped) with the code of their stage.
// An empty function receives nothing.
using LogFn = std::function<void(const std::string& text, int code)>;

}  // namespace Zal::hdr
