// First-order recursive blurs, run forward then backward, whose cost does not depend on the width
// of the blur: v = a x neighbour + (1 - a) x v, the products in double precision and each result
// stored as a float.
#pragma once

namespace trevasc {

void blurRows(float* v, int width, int height, float a);
void blurColumns(float* v, int width, int height, float a);

}  // namespace trevasc
