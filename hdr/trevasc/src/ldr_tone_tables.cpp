/*
 * Builds both tables once, on the first call, and gives every later caller the same constant
 * object.
 */
#include "ldr_tone_tables.h"

#include <algorithm>
#include <cmath>

namespace trevasc {

const LdrToneTables& ldrToneTables() {
  static const LdrToneTables tables = [] {
    LdrToneTables t;
    for (int i = 0; i < 256; ++i) {
      // The second branch passes 1 from byte 208 on (0.0004 x 48 x 48 + 0.1 = 1.02), hence the cap
      // below.
      const double w = i < 160 ? 0.9 * std::pow(i / 127.5 - 1.0, 6) + 0.1 : 0.0004 * (i - 160) * (i - 160) + 0.1;
      t.weight[i] = float(std::min(w, 1.0) * 0.333333);

      const float x = float(i) / 255.0f;
      const float d = x < 0.04045f ? x / 12.92f : std::pow((x + 0.055f) / 1.055f, 2.4f);
      t.logBrightness[i] = d >= 1e-8f ? std::log(d) : -8.100040435791016f;
    }
    return t;
  }();
  return tables;
}

}  // namespace trevasc
