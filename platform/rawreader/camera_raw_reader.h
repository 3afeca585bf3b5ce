#pragma once
// Decodes camera raw files with the system's raw converter (dcraw), which writes a binary PPM
// ("P6") image to its standard output.
#include <opencv2/core/core_c.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace tarnwick::raw {

// The converter's arguments after its name: "-c", the quality, bit-depth and white-balance
// switches, then the file. The file is passed as an absolute path, so that no name can be taken
// for a switch; an empty path adds no argument.
std::vector<std::string> converterArguments(const std::string& path, int quality, int bits,
                                            int useCameraWhiteBalance);

// quality: -1 half size, 0..3 interpolation quality; bits: 16 for 16 bits per sample, else 8;
// useCameraWhiteBalance: non-zero to use the camera's white balance. Returns a 3-channel image
// (R, G, B per pixel, rows without padding) that the caller releases with cvReleaseImage, or null.
// The program exports it as ReadData.
IplImage* readRawImage(const char* path, int quality, int bits, int useCameraWhiteBalance);

struct RawReadLimits {
  std::chrono::milliseconds timeLimit{0};  // the converter is killed after it; 0: no limit
  const std::atomic<bool>* cancel = nullptr;  // the converter is killed soon after it turns true
};

// The same, within `limits`; on failure `error` says why (converter missing, too slow,
// cancelled, its own messages or output that is not an image).
IplImage* readRawImage(const char* path, int quality, int bits, int useCameraWhiteBalance,
                       const RawReadLimits& limits, std::string& error);

// The shooting data the converter reads from a raw file's metadata; a value it does not give, or
// gives as zero, stays absent.
struct RawShootingData {
  std::optional<double> exposureTime;  // seconds
  std::optional<double> fNumber;
  std::optional<double> iso;
};

// Asks the converter to describe the file ("-i -v") within `limits`; nothing when it fails.
RawShootingData readRawShootingData(const std::string& path, const RawReadLimits& limits);

}  // namespace tarnwick::raw
