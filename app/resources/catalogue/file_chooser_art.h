#pragma once

#include "picture_table.h"

#include <vector>

namespace tarnwick {

// The file chooser's pictures, below FileChooser/: the icons of its tool buttons, its combo boxes'
// arrow and its list header's sort marks, drawn light for the dark dialog.
std::vector<Picture> fileChooserPictures();

}  // namespace tarnwick
