#pragma once
// Camera raw files made for the tests: DNG files, the TIFF structure the raw converter reads, and
// RAF headers with their preview.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

namespace zal_io_test {

struct DngFields {
  int orientation = 1;
  std::string make = "Test Camera", model = "Tester", lens = "Test Lens 50mm";
  std::pair<std::uint32_t, std::uint32_t> exposureTime{1, 125};  // numerator, denominator
  std::pair<std::uint32_t, std::uint32_t> fNumber{8, 1};
  std::uint16_t iso = 200;
  std::string xmp;   // tag 700; empty: none
  std::string iptc;  // tag 33723; empty: none
};

// The DNG's picture as stored: 40 x 24 pixels.
constexpr int kDngWidth = 40, kDngHeight = 24;

// Writes a little-endian DNG of 16-bit linear RGB samples with `fields`: make, model, orientation,
// XMP and IPTC in IFD0, the shooting data and the lens in its Exif IFD.
void writeDng(const std::string& path, const DngFields& fields);

// Where a RAF made here keeps its preview, after the header.
constexpr std::uint32_t kRafPreviewAt = 160;

// A RAF's bytes: its header (magic, version, camera), naming a preview at kRafPreviewAt of `length`
// bytes (by default the preview's own), then `preview`, and no raw data.
std::string rafWithPreview(const std::string& preview, std::optional<std::uint32_t> length = {});

}  // namespace zal_io_test
