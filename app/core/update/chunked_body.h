#pragma once
// The body of an answer sent in chunks ("Transfer-Encoding: chunked"), read in one pass.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tarnwick::update {

// `framed` is everything after the headers: chunks, each a size in hexadecimal (optionally followed
// by ";" extensions, which are ignored), CRLF, that many bytes and CRLF; then a chunk of size 0 and
// trailer lines up to an empty line. The joined chunks; nothing when a size is malformed, the body
// would exceed `maxBody`, the framing is cut short or anything follows its end.
std::optional<std::string> chunkedBody(std::string_view framed, std::size_t maxBody);

}  // namespace tarnwick::update
