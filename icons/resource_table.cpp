#include "icon_layout.h"
#include "image_blob.h"
#include "wendle.h"

#include <cstring>

namespace wendle {
namespace {

constexpr std::size_t kEntryBytes = 14;
constexpr std::size_t kDirectoryBytes = 6 + kEntryBytes * kImagesPerGroup;
using Directory = std::array<unsigned char, kDirectoryBytes>;

constexpr void put16(unsigned char* at, unsigned value) {
  at[0] = static_cast<unsigned char>(value);
  at[1] = static_cast<unsigned char>(value >> 8);
}

constexpr void put32(unsigned char* at, std::size_t value) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<unsigned char>(value >> (8 * i));
}

// The directory byte of a dimension: 256 does not fit a byte and is written as 0. The 128-pixel
// entry also carries 0 as its height; readers of these groups rely on that byte.
constexpr unsigned char widthByte(int size) { return size == 256 ? 0 : static_cast<unsigned char>(size); }
constexpr unsigned char heightByte(int size) { return size >= 128 ? 0 : static_cast<unsigned char>(size); }

constexpr Directory makeDirectory(int groupId) {
  Directory d{};
  put16(&d[2], 1);  // icon
  put16(&d[4], kImagesPerGroup);
  for (int i = 0; i < kImagesPerGroup; ++i) {
    unsigned char* e = &d[6 + kEntryBytes * i];
    const int size = kSizes[i];
    e[0] = widthByte(size);
    e[1] = heightByte(size);
    e[2] = 1;  // colour count
    put16(&e[4], 1);   // planes
    put16(&e[6], 32);  // bits per pixel
    put32(&e[8], imageBytes(size));
    put16(&e[12], static_cast<unsigned>(firstImageId(groupId) + i));
  }
  return d;
}

constexpr auto makeDirectories() {
  std::array<Directory, kGroups.size()> all{};
  for (std::size_t g = 0; g < kGroups.size(); ++g) all[g] = makeDirectory(kGroups[g].id);
  return all;
}

constexpr auto kDirectories = makeDirectories();

// Offset of every image in the blob, plus the blob's full length at the end.
constexpr auto makeOffsets() {
  std::array<std::size_t, kImageCount + 1> offsets{};
  for (int i = 0; i < kImageCount; ++i) offsets[i + 1] = offsets[i] + imageBytes(kSizes[i % kImagesPerGroup]);
  return offsets;
}

constexpr auto kOffsets = makeOffsets();
static_assert(kOffsets.back() == kAllImageBytes);

constexpr char kManifest[] =
    "<?xml version='1.0' encoding='UTF-8' standalone='yes'?>\r\n"
    "<assembly xmlns='urn:schemas-microsoft-com:asm.v1' manifestVersion='1.0'>\r\n"
    "  <trustInfo xmlns=\"urn:schemas-microsoft-com:asm.v3\">\r\n"
    "    <security>\r\n"
    "      <requestedPrivileges>\r\n"
    "        <requestedExecutionLevel level='asInvoker' uiAccess='false' />\r\n"
    "      </requestedPrivileges>\r\n"
    "    </security>\r\n"
    "  </trustInfo>\r\n"
    "</assembly>\r\n";

struct Found {
  const unsigned char* data = nullptr;
  std::size_t size = 0;
};

Found find(int type, int id) {
  switch (type) {
    case WENDLE_RT_GROUP_ICON:
      if (id < kFirstGroup || id > kLastGroup) return {};
      return {kDirectories[id - kFirstGroup].data(), kDirectoryBytes};
    case WENDLE_RT_ICON: {
      if (id < 1 || id > kImageCount) return {};
      // A library linked with a short image blob must not hand out bytes past its end.
      if (static_cast<std::size_t>(imageBlobEnd() - imageBlobBegin()) != kAllImageBytes) return {};
      return {imageBlobBegin() + kOffsets[id - 1], kOffsets[id] - kOffsets[id - 1]};
    }
    case WENDLE_RT_MANIFEST:
      if (id != 2) return {};
      return {reinterpret_cast<const unsigned char*>(kManifest), sizeof kManifest - 1};
    default:
      return {};
  }
}

}  // namespace
}  // namespace wendle

const unsigned char* wendleFindResource(int type, int id, size_t* size) {
  const wendle::Found found = wendle::find(type, id);
  if (size) *size = found.size;
  return found.data;
}
