/*
 * Keeps a picture with successively halved copies and picks for a zoom the smallest copy that
 * needs no enlarging, along with the transform that brings its pixels back to picture coordinates.
 */
#include "display_pyramid.h"

void DisplayPyramid::build(const QImage& image, double smallestScale) {
  m_levels.assign(1, image);
  const double smallestWidth = image.width() * smallestScale;
  while (true) {
    const QImage& last = m_levels.back();
    const QSize half(last.width() / 2, last.height() / 2);
    if (half.isEmpty() || half.width() < smallestWidth) break;
    m_levels.push_back(last.scaled(half, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
  }
}

const QImage& DisplayPyramid::levelFor(double zoom, QTransform& toPicture) const {
  static const QImage none;
  toPicture.reset();
  if (m_levels.empty()) return none;
  const QImage& picture = m_levels.front();
  // For a picture 4000 wide at zoom 0.3, the 2000 copy passes (0.5) and the 1000 copy fails
  // (0.25), so level 1 is returned with a scale of 2.
  std::size_t chosen = 0;
  while (chosen + 1 < m_levels.size() && double(m_levels[chosen + 1].width()) / picture.width() >= zoom) ++chosen;
  const QImage& level = m_levels[chosen];
  if (chosen > 0) toPicture.scale(double(picture.width()) / level.width(), double(picture.height()) / level.height());
  return level;
}
