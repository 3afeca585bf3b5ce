/*
 * Pins down the defaults and the equality of SPipelineCommand, and the display text of each
 * pipeline stage. The equality tests start from one fully filled command and alter copies of it.
 */
#include "pipeline_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

// Each field gets a value other than its default, and the lists are filled so that single elements
// can be changed too.
SPipelineCommand fullCommand() {
  SPipelineCommand command;
  command.pid = EPA_EFFECT;
  command.param.value = 3;
  command.param.ints = {1, 17, 40};
  command.param.doubles = {0.5, 2.0};
  command.param.points = {QPoint(1, 2), QPoint(255, 255)};
  command.param.quiet = true;
  command.requestId = 9;
  command.coalesce = true;
  return command;
}

TEST(PipelineCommand, DefaultsNameNoPipelineIdAndChangeNothing) {
  SPipelineCommand command;
  EXPECT_EQ(command.pid, -1);
  EXPECT_EQ(command.param.value, -1);
  EXPECT_EQ(command.requestId, -1);
  EXPECT_FALSE(command.coalesce);
  EXPECT_FALSE(command.param.quiet);
  EXPECT_TRUE(command.param.ints.isEmpty() && command.param.doubles.isEmpty() && command.param.points.isEmpty());
}

TEST(PipelineCommand, EqualOnlyWhenEveryFieldIsEqual) {
  const SPipelineCommand base = fullCommand();
  EXPECT_EQ(base, fullCommand());
  const std::function<void(SPipelineCommand&)> changes[] = {
      [](SPipelineCommand& c) { c.pid = EPA_BLEND; },
      [](SPipelineCommand& c) { c.param.value = 4; },
      [](SPipelineCommand& c) { c.param.ints[2] = 41; },
      [](SPipelineCommand& c) { c.param.ints.append(0); },
      [](SPipelineCommand& c) { c.param.doubles[0] = 0.25; },
      [](SPipelineCommand& c) { c.param.points[1].setY(254); },
      [](SPipelineCommand& c) { c.param.quiet = false; },
      [](SPipelineCommand& c) { c.requestId = 10; },
      [](SPipelineCommand& c) { c.coalesce = false; },
  };
  // Each round starts from a fresh command, so changes do not add up and the printed index names
  // the one that went unnoticed.
  for (size_t i = 0; i < std::size(changes); ++i) {
    SPipelineCommand changed = fullCommand();
    changes[i](changed);
    EXPECT_FALSE(changed == base) << "change " << i;
  }
}

TEST(PipelineCommand, NaNMakesACommandUnequalEvenToItself) {
  SPipelineCommand command = fullCommand();
  command.param.doubles[1] = std::nan("");
  // The copy shares its list storage with the original, as Qt containers do until one is written
  // to. Taking shared storage for equal contents would therefore call the two equal; the elements
  // themselves must be compared.
  const SPipelineCommand copy = command;
  EXPECT_FALSE(copy == command);
}

TEST(PipelineStage, TextsOfTheImageView) {
  const char* const expected[] = {"Rendering & Saving...", "Loading image...", "Tone Mapping...", "Tone Mapping...",
                                  "Noise reducing...", "Enhancing the image...", "Saving image...", "Please wait...",
                                  "Deghosting...", "Aligning images...", "Processing...", "Retrieving image...",
                                  "Cropping..."};
  // The stage number is the index into the table, so 0 to 12 are covered here, and -1 and 13 below
  // are the nearest numbers outside.
  for (int stage = 0; stage < int(std::size(expected)); ++stage)
    EXPECT_EQ(pipelineStageText(stage), QString::fromLatin1(expected[stage])) << stage;
  EXPECT_TRUE(pipelineStageText(-1).isEmpty());
  EXPECT_TRUE(pipelineStageText(13).isEmpty());
}

}  // namespace
