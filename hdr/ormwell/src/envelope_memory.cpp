/*
 * Maps the site of a failed allocation to its fixed message; it just prints, so ending the
 * operator is left to the caller.
 */
#include "envelope_memory.h"

#include <cstdio>

namespace ormwell {

void reportAllocationFailure(AllocationSite site) {
  switch (site) {
    case AllocationSite::Planes:
      std::fprintf(stderr, "Error alloacting input.\n");
      break;
    case AllocationSite::Steps:
      std::printf("Sorry! not enough speace!!\n");
      break;
    case AllocationSite::Bytes:
      std::printf("Sorry! not enough space!\n");
      break;
  }
}

}  // namespace ormwell
