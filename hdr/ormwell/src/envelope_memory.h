// Working planes of the local envelope operator. A plane that cannot be had ends the operator with
// the message of the place that asked for it.
#pragma once

#include "hobrin_block.h"

#include <cstddef>
#include <memory>

namespace ormwell {

enum class AllocationSite {
  Planes,  // the operator's own planes
  Steps,   // blurs, pyramids and the quantile
  Bytes,   // the output bytes
};

struct AllocationFailure {
  AllocationSite site;
};

// Prints the message of a site: standard error for the operator's planes, standard output otherwise.
void reportAllocationFailure(AllocationSite site);

template <class T>
std::unique_ptr<HobrinBlock<T>> allocatePlane(std::size_t count, AllocationSite site) {
  auto plane = std::make_unique<HobrinBlock<T>>(count == 0 ? 1 : count);
  if (!*plane) throw AllocationFailure{site};
  return plane;
}

using FloatPlane = std::unique_ptr<HobrinBlock<float>>;

}  // namespace ormwell
