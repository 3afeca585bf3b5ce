#pragma once
// One object's part in a run: the images it reads and the entities it writes.
#include "image_set.h"

#include <QSize>

#include <cstdint>
#include <vector>

namespace Zal::detail {

struct OutputPort {
  QSize requestedSize;  // the size set on the entity (0 when none was set)
  int colorSpace = 0;
  ImageSet current;  // what the entity holds before the object writes it
  ImageSet result;
  bool written = false;  // only written ports replace the images of their entity
};

struct Job {
  std::vector<ImageSet> inputs;  // one per input entity, inputs before side inputs, in the project's order
  std::vector<std::uint64_t> inputGenerations;  // of each input's list, in the same order (see ImageStore)
  std::vector<OutputPort> outputs;

  // Hands the first input on to every output unchanged; without inputs nothing is written.
  void passThrough();
};

}  // namespace Zal::detail
