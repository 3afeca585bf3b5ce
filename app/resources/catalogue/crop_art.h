#pragma once

#include "picture_table.h"

#include <vector>

namespace tarnwick {

// The pictures of the crop dialog, its canvas and its navigator.
std::vector<Picture> cropPictures();

}  // namespace tarnwick
