#pragma once
// The fixed shape of the document icons: which groups exist, which images each group owns, and
// how many bytes every image takes. The painter and the library share this one description, so
// the data the painter writes and the offsets the library reads can never drift apart.
#include <array>
#include <cstddef>
#include <cstdint>

namespace wendle {

enum class Family { Standard, Raw, Hdr };

struct GroupInfo {
  int id;
  const char* label;
  Family family;
};

inline constexpr std::array<GroupInfo, 27> kGroups{{
    {101, "JPG", Family::Standard}, {102, "BMP", Family::Standard}, {103, "PNG", Family::Standard},
    {104, "GIF", Family::Standard}, {105, "CR2", Family::Raw},      {106, "CRW", Family::Raw},
    {107, "NEF", Family::Raw},      {108, "MRW", Family::Raw},      {109, "ARW", Family::Raw},
    {110, "SRF", Family::Raw},      {111, "PEF", Family::Raw},      {112, "ORF", Family::Raw},
    {113, "RW2", Family::Raw},      {114, "RAF", Family::Raw},      {115, "DNG", Family::Raw},
    {116, "SRW", Family::Raw},      {117, "RAW", Family::Raw},      {118, "TIF", Family::Raw},
    {119, "ERF", Family::Raw},      {120, "MOS", Family::Raw},      {121, "SR2", Family::Raw},
    {122, "KDC", Family::Raw},      {123, "MFW", Family::Raw},      {124, "MEF", Family::Raw},
    {125, "X3F", Family::Raw},      {126, "HDR", Family::Hdr},      {127, "EXR", Family::Hdr},
}};

inline constexpr int kFirstGroup = 101;
inline constexpr int kLastGroup = 127;

// Every group holds these sizes in this order; image ids run on from group to group.
inline constexpr std::array<int, 9> kSizes{256, 128, 96, 72, 64, 48, 32, 24, 16};
inline constexpr int kImagesPerGroup = static_cast<int>(kSizes.size());
inline constexpr int kImageCount = kImagesPerGroup * static_cast<int>(kGroups.size());

inline constexpr int kDibHeaderBytes = 40;

// A 1-bit mask row is padded to whole 32-bit words.
constexpr std::size_t maskRowBytes(int size) { return static_cast<std::size_t>((size + 31) / 32) * 4; }

// Header, 32-bit colour rows, then the 1-bit transparency mask.
constexpr std::size_t imageBytes(int size) {
  return kDibHeaderBytes + static_cast<std::size_t>(size) * size * 4 + maskRowBytes(size) * size;
}

constexpr std::size_t groupBytes() {
  std::size_t total = 0;
  for (int size : kSizes) total += imageBytes(size);
  return total;
}

inline constexpr std::size_t kAllImageBytes = groupBytes() * kGroups.size();

// The first image id of a group; images of group n are 9 * (n - 101) + 1 onwards.
constexpr int firstImageId(int groupId) { return kImagesPerGroup * (groupId - kFirstGroup) + 1; }

}  // namespace wendle
