// The exported C entry points: thin shims over the library's C++ code, none of which lets an
// exception through.
#include "faldrex/faldrex.h"
#include "pt/curve_builders.h"
#include "pt/export_guard.h"

using namespace faldrex;

extern "C" {

void ptDrawCurve(int count, const double* x, const double* y, int* out) {
  guarded([&] { drawCurve(count, x, y, out); });
}

}
