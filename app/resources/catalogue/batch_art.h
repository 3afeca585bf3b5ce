#pragma once

namespace tarnwick {

class PictureList;

// The batch window's pictures: the batch dialog, its settings panel and its progress bar.
void addBatchPictures(PictureList& list);

}  // namespace tarnwick
