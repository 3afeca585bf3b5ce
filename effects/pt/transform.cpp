/*
 * Creates an identity transform and edits it in place: a shift passes through the current linear
 * part into the translation, while rotation and scaling rewrite only the linear part, so the order
 * of calls matters.
 */
#include "pt/transform.h"

#include "pt/color_map.h"
#include "pt/numeric.h"

#include <cmath>

namespace faldrex {

Transform* newTransform(int x, int y, int width, int height) {
  // 32768 is 1.0 in Q15, so a and d make the matrix start as identity.
  auto* t = static_cast<Transform*>(allocateHandle(sizeof(Transform)));
  *t = {x, y, width, height, 32768, 0, 0, 0, 32768, 0};
  return t;
}

void transformShift(Transform& t, float dx, float dy) {
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  t.tx = truncSaturate(t.tx - std::trunc(double(t.a) * dx + double(t.b) * dy));
  t.ty = truncSaturate(t.ty - std::trunc(double(t.c) * dx + double(t.d) * dy));
}

void transformRotate(Transform& t, float angle) {
  if (!std::isfinite(angle)) return;
  const double cs = float(std::cos(double(angle))), sn = float(std::sin(double(angle)));
  // Each row's two results need both old values, so they are read from a copy.
  const Transform old = t;
  t.a = truncSaturate(old.a * cs - old.b * sn);
  t.b = truncSaturate(old.a * sn + old.b * cs);
  t.c = truncSaturate(old.c * cs - old.d * sn);
  t.d = truncSaturate(old.c * sn + old.d * cs);
}

void transformScale(Transform& t, float sx, float sy) {
  if (!std::isfinite(sx) || !std::isfinite(sy) || sx == 0 || sy == 0) return;
  t.a = truncSaturate(t.a / double(sx));
  t.c = truncSaturate(t.c / double(sx));
  t.b = truncSaturate(t.b / double(sy));
  t.d = truncSaturate(t.d / double(sy));
}

}  // namespace faldrex
