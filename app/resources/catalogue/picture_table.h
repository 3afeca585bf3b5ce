#pragma once

#include "art.h"

#include <QSize>
#include <QString>

#include <vector>

namespace tarnwick {

// One picture of the program: where it lies below :/res/tarnwick/Images/, its size, and how it
// is drawn.
struct Picture {
    QString path;
    QSize size;
    Paint paint;
};

// Every picture the program shows, each path once.
const std::vector<Picture>& pictureTable();

}  // namespace tarnwick
