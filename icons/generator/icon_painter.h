#pragma once
// Paints one document icon: a light page with a folded corner, a band in the file type's family
// colour carrying its label, and the program's emblem below it.
#include "../icon_layout.h"

#include <QColor>
#include <QImage>
#include <utility>

namespace wendle {

// Top and bottom colour of a family's label band.
std::pair<QColor, QColor> familyColours(Family family);

// A size x size picture with straight (not premultiplied) alpha; fully transparent around the page.
QImage paintIcon(const GroupInfo& group, int size);

}  // namespace wendle
