#pragma once
// Setting an XMP packet's orientation upright, for a file whose pixels were turned.
#include <optional>
#include <string>
#include <string_view>

namespace Zal::io::detail {

// The packet with every value of the Orientation property of the TIFF namespace
// ("http://ns.adobe.com/tiff/1.0/", under whatever prefix it is declared) set to 1, written as an
// attribute or as an element's text (the element may have attributes); not one other byte changes.
// One pass over the packet. Absent when the packet is too malformed to tell where the property is:
// a tag, a quote, a comment, a CDATA section or a processing instruction without its end, an end
// tag that closes another element, an element left open, a prefix never declared, a document type,
// or an Orientation element that holds markup instead of its value.
std::optional<std::string> uprightXmp(std::string_view packet);

}  // namespace Zal::io::detail
