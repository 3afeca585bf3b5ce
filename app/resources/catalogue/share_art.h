#pragma once

#include "picture_table.h"

#include <vector>

namespace tarnwick {

// The pictures of the sharing window: its face and tabs, the pages' captions, fields and buttons,
// the login buttons of the networks, the web login's waiting picture and the new-album dialog.
std::vector<Picture> sharePictures();

}  // namespace tarnwick
