#pragma once
// Our one reader of raw EXIF blocks ("Exif", two zero bytes, then a TIFF structure), as JPEG files
// carry them: the walk over their IFDs, the values read from it, and the orientation reset made
// before a block is copied into a file whose pixels were turned upright.
#include "zal/io/exif_info.h"

#include <cstddef>
#include <cstdint>
#include <functional>

namespace Zal::io::detail {

// Unsigned numbers of 2 and 4 bytes in the block's byte order.
std::uint16_t readExifUInt16(bool bigEndian, const std::uint8_t* bytes);
std::uint32_t readExifUInt32(bool bigEndian, const std::uint8_t* bytes);
void writeExifUInt16(bool bigEndian, std::uint8_t* bytes, std::uint16_t value);
void writeExifUInt32(bool bigEndian, std::uint8_t* bytes, std::uint32_t value);
// Bytes per value of an EXIF field type; 0 for type 0 and unknown types.
std::uint32_t exifTypeSize(std::uint32_t type);

// One entry of an IFD as the walk meets it.
struct ExifEntry {
  bool inFirstIfd;        // IFD0, rather than the Exif, GPS or Interoperability IFD
  std::uint16_t tag;
  std::uint16_t type;
  std::uint32_t count;
  std::uint64_t size;     // bytes of the values
  std::uint8_t* data;     // the values, inline or at their offset; null when they lie outside the block
};

// Walks IFD0 and, depth first, the Exif, GPS and Interoperability IFDs it points to, up to the
// first MakerNote inside the block (whose vendor data may hold anything), calling `visit` for each
// entry. Reads
// stay inside the block, each IFD is walked at most once; a sub-IFD that lies or runs outside the
// block is skipped, as is a pointer whose values do. Returns whether IFD0 could be read: false for
// a block that is not an EXIF block, or whose IFD0 lies or runs outside it.
bool walkExifBlock(std::uint8_t* block, std::size_t length, const std::function<void(const ExifEntry&)>& visit);

// What the program reads of a block: the orientation of IFD0 (1 when absent or not 1..8) and the
// shooting data. A damaged block gives what its whole parts hold.
struct ExifValues {
  int orientation = 1;
  ExifInfo info;
};
ExifValues readExifBlock(const std::uint8_t* block, std::size_t length);

// Sets every orientation entry the walk reaches to 1. True when an entry was rewritten.
bool resetOrientationInExifBlock(std::uint8_t* block, std::size_t length);

// Whether a block can go into a file of upright pixels as it is: its IFD0 can be read and every
// orientation entry the walk reaches says 1 (after resetOrientationInExifBlock), so that no reader
// can take another orientation from it. Other entries and sub-IFDs outside the block do not matter.
bool exifBlockIsUpright(const std::uint8_t* block, std::size_t length);

}  // namespace Zal::io::detail
