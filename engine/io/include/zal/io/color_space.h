#pragma once
// The output colour spaces and the names of their ICC profile files in the program folder.

namespace Zal::io {

enum ColorSpace : int { kSRGB = 0, kAdobeRGB = 1, kProPhoto = 2 };

// Values other than kAdobeRGB and kProPhoto mean sRGB.
constexpr const char* profileFileName(int colorSpace) {
  switch (colorSpace) {
    case kAdobeRGB: return "AdobeRGB.icc";
    case kProPhoto: return "Prophoto.icc";
    default: return "sRGB.icc";
  }
}

}  // namespace Zal::io
