// Failures of the HDR computations, with a text the engine shows as it is.
#pragma once

#include <stdexcept>

namespace Zal::hdr {

class HdrError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

}  // namespace Zal::hdr
