#pragma once

namespace tarnwick {

class PictureList;

// The pictures of the effect dialog: its face, the preview's frame, the grid's panel, category
// buttons, tile frames and strength bar, and the dialog's buttons.
void addEffectPictures(PictureList& list);

}  // namespace tarnwick
