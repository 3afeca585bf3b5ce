#include "merge_tables.h"

#include <cmath>

namespace trevasc {

const MergeTables& mergeTables() {
  static const MergeTables tables = [] {
    MergeTables t;
    for (int z = 0; z < 256; ++z) {
      const double centred = (z - 127.5) / 127.5;
      const double bell = 1.0 - centred * centred;
      t.weight[z] = float(bell * bell / 3.0);
      t.response[z] = float(std::pow(z / 64.0, 1.7) + 0.0001);
    }
    return t;
  }();
  return tables;
}

}  // namespace trevasc
