#pragma once
// The painted icon images, all 243 back to back in image id order, linked into the library.

namespace wendle {

const unsigned char* imageBlobBegin();
const unsigned char* imageBlobEnd();

}  // namespace wendle
