#pragma once

namespace tarnwick {

class PictureList;

// The pictures of the crop dialog, its canvas and its navigator.
void addCropPictures(PictureList& list);

}  // namespace tarnwick
