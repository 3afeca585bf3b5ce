#pragma once
// Files for the image input and output tests: a scratch folder, JPEGs carrying EXIF blocks, and
// small pixel comparisons.
#include <opencv2/core.hpp>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace zal_io_test {

// A fresh folder for one test, removed with everything in it afterwards.
class ScratchFolder {
 public:
  ScratchFolder();
  ~ScratchFolder();
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::string file(const std::string& name) const { return (path_ / name).string(); }
  std::vector<std::string> entries() const;  // names of the files inside, sorted

 private:
  std::filesystem::path path_;
};

// The values an EXIF block is built with; zero leaves a value out.
struct ExifFields {
  std::uint16_t orientation = 0;
  std::pair<std::uint32_t, std::uint32_t> exposureTime{0, 0};  // numerator, denominator
  std::pair<std::uint32_t, std::uint32_t> fNumber{0, 0};
  std::uint16_t iso = 0;
  std::string make;   // the camera maker, an ASCII tag of IFD0
  std::string model;  // the camera model, an ASCII tag of IFD0
  std::string lens;   // the lens model, an ASCII tag of the Exif IFD
  bool bigEndian = false;
};

// A raw EXIF block as JPEG files carry it: "Exif", two zero bytes, then a TIFF structure with
// IFD0 (maker, model, orientation) and an Exif IFD (exposure time, f-number, ISO, lens).
std::vector<std::uint8_t> buildExifBlock(const ExifFields& fields);

// Writes `bgr` (8UC3) as a JPEG at high quality carrying `fields` as its EXIF block.
void writeJpegWithExif(const std::string& path, const cv::Mat& bgr, const ExifFields& fields);

// The file's stat record (zeroed when it cannot be had).
struct stat statusOf(const std::string& path);

// A JPEG marker segment: 0xFF, the marker, the length and the body.
std::string jpegSegment(unsigned char marker, const std::string& body);
// A PNG chunk saying `length` (by default its body's), with its checksum.
std::string pngChunk(const std::string& type, const std::string& body, std::optional<std::uint32_t> length = {});

// Writes `bytes` to a file.
void writeBytes(const std::string& path, const std::string& bytes);
std::string readBytes(const std::string& path);

// The ICC profile embedded in a JPEG, TIFF or PNG file (FreeImage does not hand out a PNG's);
// empty for none, "unreadable" when the file cannot be read.
std::string embeddedProfile(const std::string& path);

// A real photograph of the test data, scaled to about `megapixels` million pixels (0: full size).
cv::Mat photo(double megapixels = 0.0);
std::string photoPath();  // the file of photo()

// Largest absolute difference of two images of the same type, over all channels.
double maxDifference(const cv::Mat& a, const cv::Mat& b);
// Mean absolute difference over all samples.
double meanDifference(const cv::Mat& a, const cv::Mat& b);

}  // namespace zal_io_test
