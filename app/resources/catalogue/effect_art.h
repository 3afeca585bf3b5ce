#pragma once

#include "picture_table.h"

#include <vector>

namespace tarnwick {

// The pictures of the effect dialog: its face, the preview's frame, the grid's panel, category
// buttons, tile frames and strength bar, and the dialog's buttons.
std::vector<Picture> effectWindowPictures();

}  // namespace tarnwick
