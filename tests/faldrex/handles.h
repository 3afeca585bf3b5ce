#pragma once
// Owning pointers for the library's handles, freed through the exported delete calls.
#include "faldrex/faldrex.h"

#include <memory>

namespace faldrex::testing {

struct HandleDeleter {
  void operator()(void* handle) const { ptDeleteColorMap(handle); }
};
using MapPtr = std::unique_ptr<ColorMap, HandleDeleter>;
using TransformPtr = std::unique_ptr<Transform, HandleDeleter>;
using HistographyPtr = std::unique_ptr<Histography, HandleDeleter>;

}  // namespace faldrex::testing
