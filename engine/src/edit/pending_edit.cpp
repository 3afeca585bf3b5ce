/*
 * Folds cuts, scalings, quarter turns and colour steps into one description that can be rendered
 * once. An edit starts from over(), and each later cut is given in the coordinates of the result
 * so far. The region stays in base pixels and the size in the axes before the turns, so addRegion
 * undoes first the turns, then the scaling.
 */
#include "edit/pending_edit.h"

#include <cmath>

namespace Zal::detail {

namespace {

// The rectangle of the picture before the turns that shows as `part` after them; `turned` is
// the size after the turns.
cv::Rect2d unturn(const cv::Rect2d& part, int turns, cv::Size turned) {
  // With one turn and a 100 x 200 result, the part (10, 20, 30 x 40) comes from (140, 10, 40 x
  // 30).
  const double w = turned.width, h = turned.height;
  switch (turns) {
    case 1: return {h - part.y - part.height, part.x, part.height, part.width};
    case 2: return {w - part.x - part.width, h - part.y - part.height, part.width, part.height};
    case 3: return {part.y, w - part.x - part.width, part.height, part.width};
    default: return part;
  }
}

cv::Size transposedIf(bool odd, cv::Size size) { return odd ? cv::Size(size.height, size.width) : size; }

}  // namespace

PendingEdit PendingEdit::over(cv::Size base) {
  PendingEdit edit;
  edit.baseSize = base;
  edit.region = cv::Rect2d(0, 0, base.width, base.height);
  edit.frame = edit.region;
  edit.size = base;
  return edit;
}

cv::Size PendingEdit::resultSize() const { return transposedIf(turns % 2 != 0, size); }

bool PendingEdit::isIdentity() const {
  return steps.empty() && turns == 0 && size == baseSize && region == cv::Rect2d(0, 0, baseSize.width, baseSize.height);
}

void PendingEdit::addStep(MapStep step, bool isPositional) {
  // Lens fall-off and aberration are centred on the picture as it stands when they are added.
  if (isPositional && !positional) frame = region;
  // Once set, this keeps the frame fixed, so later cuts do not move the centre of the positional
  // steps.
  positional = positional || isPositional;
  steps.push_back(std::move(step));
}

Status PendingEdit::addRegion(const cv::Rect2d& part, cv::Size shownAt) {
  const cv::Size result = resultSize();
  if (!(part.width > 0 && part.height > 0))  // NaN included
    return Status::failure(QStringLiteral("the region %1 x %2 is empty").arg(part.width).arg(part.height));
  const cv::Rect2d clipped = part & cv::Rect2d(0, 0, result.width, result.height);
  if (clipped.width < 1 || clipped.height < 1)
    return Status::failure(QStringLiteral("the region (%1, %2, %3, %4) lies outside the %5 x %6 picture")
                               .arg(part.x).arg(part.y).arg(part.width).arg(part.height).arg(result.width).arg(result.height));
  // The requested size belongs to the unclipped part: 400 wide shown at 100, clipped to 200, gives
  // 50. At least 1 keeps later divisions by the size valid.
  cv::Size shown = shownAt.width > 0 && shownAt.height > 0
                       ? cv::Size(std::max(1, int(std::lround(shownAt.width * clipped.width / part.width))),
                                  std::max(1, int(std::lround(shownAt.height * clipped.height / part.height))))
                       : cv::Size(std::max(1, int(std::lround(clipped.width))), std::max(1, int(std::lround(clipped.height))));
  // Into the axes before the turns, then into base pixels.
  const cv::Rect2d before = unturn(clipped, turns, result);
  // Base pixels per shown pixel: 4000 shown at 1000 gives 4, so a cut at 100 moves the region by
  // 400.
  const double sx = region.width / size.width, sy = region.height / size.height;
  region = cv::Rect2d(region.x + before.x * sx, region.y + before.y * sy, before.width * sx, before.height * sy);
  size = transposedIf(turns % 2 != 0, shown);
  return {};
}

// The second modulo brings negative turns into range: -1 becomes 3.
void PendingEdit::addTurns(int counterClockwiseQuarterTurns) { turns = ((turns + counterClockwiseQuarterTurns) % 4 + 4) % 4; }

void PendingEdit::dropScaling() {
  size = cv::Size(std::max(1, int(std::lround(region.width))), std::max(1, int(std::lround(region.height))));
}

}  // namespace Zal::detail
