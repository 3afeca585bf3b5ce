/*
 * Runs the converter as a child process and turns its standard output into an OpenCV image or into
 * three shooting values. readRawImage finds the program, builds its switches, starts it and hands
 * the process to readConverterImage, which parses the header and then takes the pixels in one
 * exact read. When that gives null, failureText asks the same process for the reason.
 * readRawShootingData starts the converter in a similar way but collects its text and picks
 * labelled numbers out of it. Both pass their deadline and cancel flag through processLimitsOf.
 */
#include "camera_raw_reader.h"

#include "raw_converter_process.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <utility>

namespace tarnwick::raw {

namespace {

constexpr long kMaxSide = 65535;

// The runtime's decimal conversion: leading digits, anything else gives 0.
long leadingNumber(const std::string& text) {
  long value = 0;
  for (char c : text) {
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // Leaving here keeps long digit runs from overflowing: "70000" gives 65536, one above the
    // limit, which the caller's range check on the sides refuses.
    if (value > kMaxSide) return kMaxSide + 1;
  }
  return value;
}

bool readUntil(RawConverterProcess& process, char end, std::string& text) {
  text.clear();
  for (char c; process.readByte(c);) {
    if (c == end) return true;
    text.push_back(c);
    if (text.size() > 64) return false;  // no header line of the converter is this long
  }
  return false;
}

// Frees the header and pixels when readConverterImage leaves early or OpenCV throws.
// cvReleaseImage wants the address of a pointer and clears it, which here is just the parameter's
// copy.
struct ImageRelease {
  void operator()(IplImage* image) const { cvReleaseImage(&image); }
};

// The P6 image on the converter's output; null when the output is anything else.
IplImage* readConverterImage(RawConverterProcess& process, bool sixteen) {
  std::string magic, width, height, maxValue;
  if (!readUntil(process, '\n', magic) || magic != "P6") {
    process.terminate();
    return nullptr;
  }
  // The separators are fixed: a space after the width, one line end after the height and one after
  // the largest sample value. The next unread byte is then the first pixel byte.
  if (!readUntil(process, ' ', width) || !readUntil(process, '\n', height) || !readUntil(process, '\n', maxValue))
    return nullptr;
  const long w = leadingNumber(width), h = leadingNumber(height), max = leadingNumber(maxValue);
  // The depth follows the request; a converter answering with the other depth would be misread.
  if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide || max <= 0 || (max > 255) != sixteen) return nullptr;

  const int sampleBytes = sixteen ? 2 : 1;
  std::unique_ptr<IplImage, ImageRelease> image(
      cvCreateImageHeader(cvSize(int(w), int(h)), sixteen ? IPL_DEPTH_16U : IPL_DEPTH_8U, 3));
  // These fields replace OpenCV's padded row layout and must be set before cvCreateData allocates
  // from them. An 8-bit row of 101 pixels takes 303 bytes here, where the default alignment of 4
  // would make it 304 and shift each following row against the converter's output.
  image->align = 1;
  image->widthStep = int(w) * 3 * sampleBytes;
  image->imageSize = image->widthStep * int(h);
  cvCreateData(image.get());

  auto* data = reinterpret_cast<unsigned char*>(image->imageData);
  const std::size_t size = std::size_t(image->widthStep) * std::size_t(h);
  if (!process.readExactly(data, size)) return nullptr;
  if (sixteen) {
    // PPM samples are big-endian.
    for (std::size_t i = 0; i + 1 < size; i += 2) std::swap(data[i], data[i + 1]);
  }
  // Ownership passes to the caller, so the deleter no longer runs.
  return image.release();
}

// Call it after the reading has failed and while the process object still exists. A stop by time
// or cancellation comes first, because whatever a killed converter had written does not explain
// the failure.
std::string failureText(const RawConverterProcess& process) {
  switch (process.stopped()) {
    case RawConverterProcess::Stop::kTimedOut: return "dcraw took too long and was stopped";
    case RawConverterProcess::Stop::kCancelled: return "loading was cancelled";
    case RawConverterProcess::Stop::kNone: break;
  }
  std::string said = process.errorText();
  while (!said.empty() && std::isspace(static_cast<unsigned char>(said.back()))) said.pop_back();
  return said.empty() ? "dcraw gave no image" : "dcraw gave no image: " + said;
}

// Where the reading of a converter's description gives up: none is this long.
constexpr std::size_t kMaxDescription = 64 * 1024;

// The number after `label` on its line of the description, a fraction "1/125.0" read as one.
std::optional<double> describedValue(const std::string& text, const std::string& label) {
  // The line break in front ties the label to the start of a line, so the same words further along
  // a line do not match. For "Shutter: 1/125.0 sec" strtod stops at the slash, the second call
  // reads 125, and the result is 0.008.
  const std::size_t at = text.find("\n" + label);
  if (at == std::string::npos) return std::nullopt;
  const char* start = text.c_str() + at + 1 + label.size();
  char* end = nullptr;
  double value = std::strtod(start, &end);
  if (end == start) return std::nullopt;
  if (*end == '/') {
    const char* denominator = end + 1;
    const double below = std::strtod(denominator, &end);
    if (end == denominator || below == 0) return std::nullopt;
    value /= below;
  }
  // Zero counts as "not given", like a missing label.
  if (!std::isfinite(value) || value <= 0) return std::nullopt;
  return value;
}

ConverterLimits processLimitsOf(const RawReadLimits& limits) {
  ConverterLimits processLimits{std::chrono::steady_clock::time_point::max(), limits.cancel};
  // A time limit of zero or less leaves the deadline at the clock's maximum, which means none.
  if (limits.timeLimit.count() > 0) processLimits.deadline = std::chrono::steady_clock::now() + limits.timeLimit;
  return processLimits;
}

}  // namespace

RawShootingData readRawShootingData(const std::string& path, const RawReadLimits& limits) {
  RawShootingData data;
  const std::optional<std::string> converter = findOnSystemPath("dcraw");
  if (!converter || path.empty()) return data;
  RawConverterProcess process(*converter, {"-i", "-v", std::filesystem::absolute(path).string()},
                              processLimitsOf(limits));
  if (!process.started()) return data;
  // describedValue looks for a line break before each label; this one lets the first line match
  // too.
  std::string text = "\n";
  // The size is tested before the read, so a converter that keeps talking is dropped at the limit,
  // and the destructor of process ends it.
  for (char c; text.size() < kMaxDescription && process.readByte(c);) text.push_back(c);
  data.exposureTime = describedValue(text, "Shutter: ");
  data.fNumber = describedValue(text, "Aperture: f/");
  data.iso = describedValue(text, "ISO speed: ");
  return data;
}

std::vector<std::string> converterArguments(const std::string& path, int quality, int bits,
                                            int useCameraWhiteBalance) {
  // Quality 3, 16 bits and the camera's white balance give "-c -q 3 -4 -w" and the file. A quality
  // outside -1 to 3 becomes "-q 0".
  std::vector<std::string> arguments{"-c"};
  if (quality == -1) {
    arguments.push_back("-h");  // half size
  } else {
    arguments.push_back("-q");
    arguments.push_back(quality >= 0 && quality <= 3 ? std::to_string(quality) : "0");
  }
  if (bits == 16) arguments.push_back("-4");
  if (useCameraWhiteBalance != 0) arguments.push_back("-w");
  if (!path.empty()) arguments.push_back(std::filesystem::absolute(path).string());
  return arguments;
}

IplImage* readRawImage(const char* path, int quality, int bits, int useCameraWhiteBalance) {
  // Empty limits mean neither deadline nor cancel flag, so this call waits as long as the
  // converter takes.
  std::string ignored;
  return readRawImage(path, quality, bits, useCameraWhiteBalance, {}, ignored);
}

IplImage* readRawImage(const char* path, int quality, int bits, int useCameraWhiteBalance,
                       const RawReadLimits& limits, std::string& error) {
  try {
    const std::optional<std::string> converter = findOnSystemPath("dcraw");
    if (!converter) {
      error = "dcraw is not installed";
      return nullptr;
    }
    RawConverterProcess process(*converter, converterArguments(path ? path : "", quality, bits, useCameraWhiteBalance),
                                processLimitsOf(limits));
    if (!process.started()) {
      error = "dcraw could not be started";
      return nullptr;
    }
    // This test must agree with the one that adds "-4" in converterArguments; otherwise the
    // header's largest sample value contradicts the expected depth and the image is refused.
    IplImage* image = readConverterImage(process, bits == 16);
    if (!image) error = failureText(process);
    return image;
  } catch (...) {
    // Exhausted memory or an OpenCV error: null is the only failure report.
    error = "there is not enough memory";
    return nullptr;
  }
}

}  // namespace tarnwick::raw
