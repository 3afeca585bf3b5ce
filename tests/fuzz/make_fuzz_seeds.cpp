// Writes the fuzzer's seeds into a folder: a small picture in every format read, the JPEG, PNG and
// TIFF with a colour profile, the JPEG also with an EXIF block and an XMP packet. Each seed starts
// with the byte that picks its suffix.
#include "zal/io/image_encoder.h"

#include <opencv2/imgproc.hpp>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The suffixes in the fuzz target's order.
const char* const kSuffixes[] = {".jpg", ".png", ".tif", ".bmp", ".gif", ".hdr", ".exr"};

std::string readAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeSeed(const std::filesystem::path& folder, const std::string& name, unsigned char selector, const std::string& bytes) {
  std::ofstream(folder / name, std::ios::binary) << char(selector) << bytes;
}

std::string segment(unsigned char marker, const std::string& body) {
  const std::size_t length = body.size() + 2;
  return std::string{char(0xFF), char(marker), char(length >> 8), char(length & 0xFF)} + body;
}

// An EXIF block with an orientation, the shooting data and a sub-IFD, as a JPEG carries it.
std::string exifBlock() {
  auto u16 = [](unsigned v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
  auto u32 = [&](unsigned v) { return u16(v & 0xFFFF) + u16(v >> 16); };
  auto entry = [&](unsigned tag, unsigned type, unsigned count, unsigned value) {
    return u16(tag) + u16(type) + u32(count) + u32(value);
  };
  // IFD0 at 8: orientation, Exif IFD pointer; Exif IFD at 38: exposure, f-number, ISO.
  std::string tiff = std::string("II*\0", 4) + u32(8) + u16(2) + entry(274, 3, 1, 6) + entry(34665, 4, 1, 38) + u32(0);
  tiff += u16(3) + entry(33434, 5, 1, 80) + entry(33437, 5, 1, 88) + entry(34855, 3, 1, 200) + u32(0);
  tiff += u32(1) + u32(125) + u32(8) + u32(1);
  return std::string("Exif\0\0", 6) + tiff;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: %s PROFILE_FOLDER SEED_FOLDER\n", argv[0]);
    return 2;
  }
  const std::filesystem::path folder = argv[2];
  std::filesystem::create_directories(folder);
  cv::Mat picture(24, 32, CV_8UC3);
  cv::randu(picture, 0, 255);
  cv::GaussianBlur(picture, picture, {5, 5}, 2);
  cv::Mat radiance;
  picture.convertTo(radiance, CV_32FC3, 4.0 / 255);
  Zal::io::SaveOptions options;
  options.profileFolder = argv[1];
  for (unsigned char selector = 0; selector < std::size(kSuffixes); ++selector) {
    const std::string suffix = kSuffixes[selector];
    if (suffix == ".gif") continue;  // not written by the program
    const std::string path = (folder / ("written" + suffix)).string();
    const bool radiant = suffix == ".hdr" || suffix == ".exr";
    if (!Zal::io::saveImageFile(path, radiant ? radiance : picture, options).ok()) return 1;
    std::string bytes = readAll(path);
    std::filesystem::remove(path);
    if (suffix == ".jpg") {
      // After the start of image: the EXIF block and an XMP packet.
      const std::string xmp = std::string("http://ns.adobe.com/xap/1.0/\0", 29) +
                              "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF/></x:xmpmeta>";
      bytes.insert(2, segment(0xE1, exifBlock()) + segment(0xE1, xmp));
    }
    writeSeed(folder, "seed" + suffix, selector, bytes);
  }
  // A GIF of two pixels, red and blue.
  const std::string gif("GIF89a\x02\0\x01\0\x80\0\0\xFF\0\0\0\0\xFF\x2C\0\0\0\0\x02\0\x01\0\0\x02\x02\x44\x0A\0\x3B", 35);
  writeSeed(folder, "seed.gif", 4, gif);
  return 0;
}
