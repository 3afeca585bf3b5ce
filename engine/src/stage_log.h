#pragma once
// Progress of a run as the program shows it: when a stage starts, one information message whose
// code is the stage's and whose text is the stage's own.
namespace Zal::detail {

class EngineLog;

struct Stage {
  int code;
  const char* text;
};

inline constexpr Stage kLoadingStage{1, "Loading image..."};
inline constexpr Stage kNoiseReductionStage{4, "Noise reducing..."};
inline constexpr Stage kEnhancementStage{5, "Enhancing the image..."};
inline constexpr Stage kSavingStage{6, "Saving image..."};
inline constexpr Stage kProcessingStage{10, "Processing..."};
inline constexpr Stage kRetrievingStage{11, "Retrieving image..."};
inline constexpr Stage kCroppingStage{12, "Cropping..."};

void logStage(EngineLog& log, const Stage& stage);

}  // namespace Zal::detail
