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
inline constexpr Stage kSavingStage{6, "Saving image..."};

void logStage(EngineLog& log, const Stage& stage);

}  // namespace Zal::detail
