#include "raw_metadata.h"

#include "exif_block.h"
#include "iptc_block.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <optional>

namespace Zal::io::detail {

namespace {

constexpr std::uint16_t kXmpTag = 700, kIptcTag = 33723, kExifIfdTag = 34665, kGpsIfdTag = 34853,
                        kInteroperabilityIfdTag = 40965, kMakerNoteTag = 37500;
// IFD0's fields that describe the photograph rather than the raw data: description, make, model,
// orientation, software, date and time, artist and copyright.
constexpr std::uint16_t kPhotographTags[] = {270, 271, 272, 274, 305, 306, 315, 33432};
// The number after the byte order: TIFF's 42, and that of raw formats built on TIFF (ORF's "RO"
// and "RS", RW2's 0x55).
constexpr std::uint16_t kIdentifiers[] = {42, 0x4F52, 0x5352, 0x55};
constexpr std::uint16_t kLongType = 4;
constexpr std::size_t kEntrySize = 12;
constexpr std::size_t kExifBlockLimit = 65535 - 2;  // the body of one JPEG segment
constexpr std::size_t kPacketLimit = std::size_t(8) << 20;  // as a PNG chunk
constexpr std::uint8_t kExifHeader[] = {'E', 'x', 'i', 'f', 0, 0};

// An entry as the IFD holds it: the values, or their offset, in its last four bytes.
struct Entry {
  std::uint16_t tag, type;
  std::uint32_t count;
  std::uint64_t size;
  std::uint8_t field[4];
};

// A field of an IFD, its values in the file's byte order once read.
struct Field {
  Entry entry;
  std::vector<std::uint8_t> value;
};

std::size_t even(std::size_t size) { return size + (size & 1); }

class RawFile {
 public:
  explicit RawFile(const std::string& path) : file_(std::fopen(path.c_str(), "rb"), std::fclose) {
    std::uint8_t header[8];
    if (!file_ || std::fseek(file_.get(), 0, SEEK_END) != 0) return;
    size_ = std::uint64_t(std::max(0L, std::ftell(file_.get())));
    if (!read(0, sizeof header, header)) return;
    if (header[0] != header[1] || (header[0] != 'I' && header[0] != 'M')) return;
    bigEndian_ = header[0] == 'M';
    const std::uint16_t identifier = readExifUInt16(bigEndian_, header + 2);
    if (std::find(std::begin(kIdentifiers), std::end(kIdentifiers), identifier) == std::end(kIdentifiers)) return;
    firstIfd_ = readExifUInt32(bigEndian_, header + 4);
  }

  bool bigEndian() const { return bigEndian_; }
  std::optional<std::uint64_t> firstIfd() const { return firstIfd_; }

  // The entries of the IFD at `offset`; none when they lie outside the file.
  std::vector<Entry> entries(std::uint64_t offset) {
    std::uint8_t count[2];
    if (!read(offset, 2, count)) return {};
    std::vector<std::uint8_t> table(readExifUInt16(bigEndian_, count) * kEntrySize);
    if (!read(offset + 2, table.size(), table.data())) return {};
    std::vector<Entry> entries(table.size() / kEntrySize);
    for (std::size_t i = 0; i < entries.size(); ++i) {
      const std::uint8_t* e = table.data() + i * kEntrySize;
      Entry& entry = entries[i];
      entry.tag = readExifUInt16(bigEndian_, e);
      entry.type = readExifUInt16(bigEndian_, e + 2);
      entry.count = readExifUInt32(bigEndian_, e + 4);
      entry.size = std::uint64_t(exifTypeSize(entry.type)) * entry.count;
      std::copy(e + 8, e + 12, entry.field);
    }
    return entries;
  }

  // The entry's values; absent when they lie outside the file or exceed `limit` bytes.
  std::optional<std::vector<std::uint8_t>> values(const Entry& entry, std::size_t limit) {
    if (entry.size > limit) return std::nullopt;
    if (entry.size <= 4) return std::vector<std::uint8_t>(entry.field, entry.field + entry.size);
    std::vector<std::uint8_t> bytes(entry.size);
    if (!read(readExifUInt32(bigEndian_, entry.field), bytes.size(), bytes.data())) return std::nullopt;
    return bytes;
  }

  // The IFD an entry points to, when it holds one offset.
  static std::optional<std::uint64_t> pointer(const Entry& entry, bool bigEndian) {
    if (entry.size != 4) return std::nullopt;
    return readExifUInt32(bigEndian, entry.field);
  }

 private:
  bool read(std::uint64_t offset, std::size_t size, std::uint8_t* out) {
    if (offset > size_ || size > size_ - offset) return false;
    return std::fseek(file_.get(), long(offset), SEEK_SET) == 0 && std::fread(out, 1, size, file_.get()) == size;
  }

  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file_;
  std::uint64_t size_ = 0;
  bool bigEndian_ = false;
  std::optional<std::uint64_t> firstIfd_;
};

// The fields among `entries` that `take` accepts and that one segment could hold, their values not
// yet read.
template <typename Take>
std::vector<Field> fieldsOf(const std::vector<Entry>& entries, Take take) {
  std::vector<Field> fields;
  for (const Entry& entry : entries)
    if (take(entry.tag) && entry.size <= kExifBlockLimit) fields.push_back({entry, {}});
  return fields;
}

// An IFD's bytes: its count, entries and link, then the values that do not fit in an entry.
std::size_t ifdSize(const std::vector<Field>& fields, std::size_t moreEntries) {
  std::size_t size = 2 + (fields.size() + moreEntries) * kEntrySize + 4;
  for (const Field& f : fields)
    if (f.value.size() > 4) size += even(f.value.size());
  return size;
}

class BlockWriter {
 public:
  explicit BlockWriter(bool bigEndian) : bigEndian_(bigEndian), block_(std::begin(kExifHeader), std::end(kExifHeader)) {
    block_.push_back(bigEndian ? 'M' : 'I');
    block_.push_back(bigEndian ? 'M' : 'I');
    put16(42);
    put32(8);
  }

  Field pointer(std::uint16_t tag, std::uint32_t offset) const {
    std::vector<std::uint8_t> value(4);
    writeExifUInt32(bigEndian_, value.data(), offset);
    return {{tag, kLongType, 1, 4, {}}, std::move(value)};
  }

  // Offsets count from the TIFF header, six bytes into the block.
  std::uint32_t end() const { return std::uint32_t(block_.size() - sizeof kExifHeader); }

  void write(std::vector<Field> fields) {
    std::stable_sort(fields.begin(), fields.end(), [](const Field& a, const Field& b) { return a.entry.tag < b.entry.tag; });
    put16(std::uint16_t(fields.size()));
    std::uint32_t values = end() + std::uint32_t(fields.size() * kEntrySize + 4);
    for (const Field& f : fields) {
      put16(f.entry.tag);
      put16(f.entry.type);
      put32(f.entry.count);
      if (f.value.size() > 4) {
        put32(values);
        values += std::uint32_t(even(f.value.size()));
      } else {
        block_.insert(block_.end(), f.value.begin(), f.value.end());
        block_.resize(block_.size() + 4 - f.value.size(), 0);
      }
    }
    put32(0);  // no next IFD
    for (const Field& f : fields) {
      if (f.value.size() <= 4) continue;
      block_.insert(block_.end(), f.value.begin(), f.value.end());
      block_.resize(block_.size() + (f.value.size() & 1), 0);
    }
  }

  std::vector<std::uint8_t> take() { return std::move(block_); }

 private:
  void put16(std::uint16_t value) {
    block_.resize(block_.size() + 2);
    writeExifUInt16(bigEndian_, block_.data() + block_.size() - 2, value);
  }
  void put32(std::uint32_t value) {
    block_.resize(block_.size() + 4);
    writeExifUInt32(bigEndian_, block_.data() + block_.size() - 4, value);
  }

  bool bigEndian_;
  std::vector<std::uint8_t> block_;
};

// The block of IFD0's fields and the Exif and GPS IFDs; where it would exceed one JPEG segment, the
// largest values are left out, and empty where even the entries alone do not fit. Only the values
// admitted are read, so a crafted file costs no more than one segment.
std::vector<std::uint8_t> exifBlock(RawFile& file, std::vector<Field> first, std::vector<Field> exif, std::vector<Field> gps) {
  const auto pointers = [&] { return std::size_t(exif.empty() ? 0 : 1) + (gps.empty() ? 0 : 1); };
  // At most: the entries as they are, their pointers, and the values admitted.
  std::size_t total = sizeof kExifHeader + 8 + 2 + (first.size() + pointers()) * kEntrySize + 4;
  for (const auto* ifd : {&exif, &gps})
    if (!ifd->empty()) total += 2 + ifd->size() * kEntrySize + 4;
  if (total > kExifBlockLimit) return {};
  std::vector<Field*> values;
  for (auto* ifd : {&first, &exif, &gps})
    for (Field& f : *ifd)
      if (f.entry.size > 4) values.push_back(&f);
  std::stable_sort(values.begin(), values.end(), [](const Field* a, const Field* b) { return a->entry.size < b->entry.size; });
  std::vector<Field*> admitted;
  for (Field* f : values)
    if (total + even(f->entry.size) <= kExifBlockLimit) {
      total += even(f->entry.size);
      admitted.push_back(f);
    }
  for (auto* ifd : {&first, &exif, &gps})
    for (Field& f : *ifd)
      if (f.entry.size <= 4) f.value = *file.values(f.entry, 4);
  for (Field* f : admitted)
    if (auto value = file.values(f->entry, kExifBlockLimit)) f->value = std::move(*value);
  // Left out: values too large for what remained, and those outside the file.
  for (auto* ifd : {&first, &exif, &gps})
    std::erase_if(*ifd, [](const Field& f) { return f.value.size() != f.entry.size; });

  BlockWriter writer(file.bigEndian());
  std::uint32_t next = writer.end() + std::uint32_t(ifdSize(first, pointers()));
  if (!exif.empty()) {
    first.push_back(writer.pointer(kExifIfdTag, next));
    next += std::uint32_t(ifdSize(exif, 0));
  }
  if (!gps.empty()) first.push_back(writer.pointer(kGpsIfdTag, next));
  writer.write(std::move(first));
  if (!exif.empty()) writer.write(std::move(exif));
  if (!gps.empty()) writer.write(std::move(gps));
  return writer.take();
}

// The first entry of `tag`: only it is read, however many the IFD repeats.
const Entry* entryIn(const std::vector<Entry>& entries, std::uint16_t tag) {
  const auto e = std::find_if(entries.begin(), entries.end(), [tag](const Entry& entry) { return entry.tag == tag; });
  return e == entries.end() ? nullptr : &*e;
}

std::optional<std::uint64_t> pointerIn(const std::vector<Entry>& entries, std::uint16_t tag, bool bigEndian) {
  const Entry* e = entryIn(entries, tag);
  return e ? RawFile::pointer(*e, bigEndian) : std::nullopt;
}

}  // namespace

CameraRawMetadata readCameraRawMetadata(const std::string& path) {
  CameraRawMetadata metadata;
  RawFile file(path);
  if (!file.firstIfd()) return metadata;
  const bool bigEndian = file.bigEndian();
  const std::vector<Entry> first = file.entries(*file.firstIfd());
  if (const Entry* e = entryIn(first, kXmpTag))
    if (auto packet = file.values(*e, kPacketLimit)) metadata.xmp.assign(packet->begin(), packet->end());
  if (const Entry* e = entryIn(first, kIptcTag))
    if (auto iptc = file.values(*e, kPacketLimit); iptc && isIptcData(iptc->data(), iptc->size())) metadata.iptc = std::move(*iptc);
  const auto isPhotographTag = [](std::uint16_t tag) {
    return std::find(std::begin(kPhotographTags), std::end(kPhotographTags), tag) != std::end(kPhotographTags);
  };
  std::optional<std::uint64_t> exifIfd = pointerIn(first, kExifIfdTag, bigEndian);
  std::optional<std::uint64_t> gpsIfd = pointerIn(first, kGpsIfdTag, bigEndian);
  // Each IFD once: a pointer back to IFD0 or to the other sub-IFD reads nothing twice.
  if (exifIfd == file.firstIfd()) exifIfd.reset();
  if (gpsIfd == file.firstIfd() || gpsIfd == exifIfd) gpsIfd.reset();
  const auto entriesAt = [&](std::optional<std::uint64_t> offset) { return offset ? file.entries(*offset) : std::vector<Entry>(); };
  std::vector<Field> photograph = fieldsOf(first, isPhotographTag);
  std::vector<Field> exif = fieldsOf(entriesAt(exifIfd), [](std::uint16_t tag) {
    return tag != kMakerNoteTag && tag != kInteroperabilityIfdTag && tag != kExifIfdTag && tag != kGpsIfdTag;
  });
  std::vector<Field> gps = fieldsOf(entriesAt(gpsIfd), [](std::uint16_t) { return true; });
  if (!photograph.empty() || !exif.empty() || !gps.empty())
    metadata.exif = exifBlock(file, std::move(photograph), std::move(exif), std::move(gps));
  return metadata;
}

}  // namespace Zal::io::detail
