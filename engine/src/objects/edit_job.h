#pragma once
// What the edit objects share: extending the pending edit of their first input, reading pictures
// with the edit rendered, and reporting the stages the program shows.
#include "edit/buffer_pool.h"
#include "edit/pending_edit.h"
#include "job.h"
#include "status.h"

#include <functional>

namespace Zal::detail {

class Node;

// The stages the program shows while a run is under way.
enum class Stage : int { NoiseReduction = 4, Enhancement = 5, Processing = 10, Retrieving = 11, Cropping = 12 };
void logStage(Node& node, Stage stage);

// Hands the first input on with its pending edit (a new one over its first image when it has
// none) changed by `change`; without images the input passes as it is.
Status extendEdit(Job& job, const std::function<Status(PendingEdit&)>& change);
// Adds one colour-map step; an empty step hands the input on unchanged.
Status addMapStep(Job& job, MapStep step, bool positional = false);

// Hands the first input on unchanged when `neutral` is true or it has no images; true when it did.
bool handedOn(Job& job, bool neutral);
// Writes `set` into every output.
void writeOutputs(Job& job, const ImageSet& set);
// The first input with its edit rendered; empty without inputs.
ImageSet renderedInput(const Job& job, std::size_t index, BufferPool* pool = nullptr);
// The pictures of the first input as 8-bit blue-green-red images that the caller may write:
// rendered, converted or copied into buffers of `pool` as needed.
ImageSet writablePictures(const Job& job, BufferPool& pool);
// The size of the base images of a set: what a pending edit starts from.
cv::Size baseSize(const ImageSet& set);

}  // namespace Zal::detail
