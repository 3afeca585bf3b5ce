#pragma once
// IPTC data (the datasets 0x1C, record, number, length, value, one after another) as files carry
// it: among a JPEG's Photoshop image resources (APP13 segments "Photoshop 3.0", resource 0x0404),
// or as a TIFF's tag 33723. The bytes are carried as they are; these only find and check them.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace Zal::io::detail {

// The mark that opens a JPEG's Photoshop segment, with its zero byte.
inline constexpr char kPhotoshopMark[] = "Photoshop 3.0";

// The IPTC data among Photoshop image resources (the bytes of a JPEG's Photoshop segments after
// their mark, joined in order); empty when there is none, when the resources before it are
// damaged, or when it is not whole datasets (isIptcData).
std::vector<std::uint8_t> iptcFromImageResources(const std::uint8_t* resources, std::size_t length);

// Whether the bytes are whole datasets, followed by nothing or by zero bytes of padding.
bool isIptcData(const std::uint8_t* data, std::size_t length);

// The body of a JPEG APP13 segment carrying `iptc` as its only image resource; empty when it does
// not fit one segment.
std::vector<std::uint8_t> jpegIptcSegment(const std::vector<std::uint8_t>& iptc);

}  // namespace Zal::io::detail
