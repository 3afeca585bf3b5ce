#pragma once
// How a photograph's colours are stored.
#include <string>
#include <vector>

namespace Zal::io {

struct JpegColours {
  bool grey = false;              // one channel of grey levels
  std::vector<char> iccProfile;   // the embedded ICC profile; empty for none
};

// Read by libjpeg from a JPEG file's header; the defaults when it is not a JPEG that can be read.
JpegColours readJpegColours(const std::string& path);

}  // namespace Zal::io
